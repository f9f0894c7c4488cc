// ir-c: the C backend ("gcc"), in its plain form: it publishes its
// capabilities and opens and closes its ".c" output.
#include "ir-plain.h"
#include "ir.h"

static zqbool cbeInit() {
    irVregPoolInit();
    irBackendCaps |= capFloatImmediates | capPartialMathOps;
    return zqTrue;
}

static void cbeEnd() {
    irVregPoolEnd();
}

const IrBackendTable cbeOpTable = irPlainTable(cbeInit, cbeEnd, plainGetOptionValue);
