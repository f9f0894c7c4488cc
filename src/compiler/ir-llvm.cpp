// ir-llvm: the LLVM backend ("llvm"), in its plain form: it publishes its
// capabilities and opens and closes its ".ll" output.
#include "ir-plain.h"
#include "ir.h"

static zqbool llbeInit() {
    irVregPoolInit();
    irBackendCaps |= capFloatImmediates | capPartialMathOps;
    return zqTrue;
}

static void llbeEnd() {
    irVregPoolEnd();
}

const IrBackendTable llbeOpTable = irPlainTable(llbeInit, llbeEnd, plainGetOptionValue);
