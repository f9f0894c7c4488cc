// ir-gas64: the 64-bit x86 backend ("gas64"), in its plain form: it
// publishes its capabilities and opens and closes its ".asm" output.
#include "ir-plain.h"
#include "ir.h"

static zqbool gas64Init() {
    irVregPoolInit();
    irBackendCaps |= capIntFlagBranch | capIntSelfOps | capPartialMathOps;
    return zqTrue;
}

static void gas64End() {
    irVregPoolEnd();
}

const IrBackendTable gas64OpTable = irPlainTable(gas64Init, gas64End, plainGetOptionValue);
