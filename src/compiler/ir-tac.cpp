// ir-tac: the default 32-bit x86 backend ("gas"), in its plain form: it
// publishes its capabilities and opens and closes its ".asm" output.
#include "ir-plain.h"
#include "ir.h"

static zqbool tacInit() {
    irVregPoolInit();
    irBackendCaps |= capIntFlagBranch | capIntSelfOps | capScaledIndex;
    if (coreOptionGet(optFpu) == 1) irBackendCaps |= capSseFloat;
    return zqTrue;
}

static void tacEnd() {
    irVregPoolEnd();
}

// Blocks up to 16 bytes are copied and cleared inline.
static int32_t tacGetOptionValue(int32_t id) {
    return id == 1 ? 16 : plainGetOptionValue(id);
}

const IrBackendTable tacOpTable = irPlainTable(tacInit, tacEnd, tacGetOptionValue);
