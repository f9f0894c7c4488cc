// ir-gas64-class: where an argument travels under the two conventions of
// the 64-bit backend. System V (linux): six general and eight XMM
// registers given out by kind, structures of up to 16 bytes split into
// eight-byte words by the class of what each word holds. Windows x64
// (every other target): four positions shared by both kinds, structures of
// 1, 2, 4 or 8 bytes by value, all others as the address of a copy.
#include "ir-gas64.h"
#include "symb-struct.h"
#include "symb-type.h"
#include "symb.h"

bool gas64IsSysV() { return coreOptionGet(optTargetOs) == osLinux; }

static bool isStructValue(uint32_t dtype) {
    return typeLow(dtype) == btStruct && typePtrDepth(dtype) == 0;
}

static Gas64ParamClass classifySysV(uint32_t dtype, SymbolRecord *udt, int32_t &pos, int32_t &gpr,
                                    int32_t &xmm) {
    if (!isStructValue(dtype)) {
        if (gas64IsFloat(dtype)) {
            if (xmm < 8) {
                xmm++;
                return pcXmm;
            }
        } else if (gpr < 6) {
            gpr++;
            return pcGpr;
        }
        pos++;
        return pcMemory;
    }
    if (udt == nullptr || udt->length > 16) return pcMemory;
    switch (symtabUdtRegClass(udt)) {
    case 1:
        if (gpr < 6) { gpr++; return pcGpr; }
        break;
    case 2:
        if (xmm < 8) { xmm++; return pcXmm; }
        break;
    case 5:
        if (gpr < 5) { gpr += 2; return pcGprPair; }
        break;
    case 9:
        if (gpr < 6 && xmm < 8) { gpr++; xmm++; return pcGprXmm; }
        break;
    case 6:
        if (gpr < 6 && xmm < 8) { gpr++; xmm++; return pcXmmGpr; }
        break;
    case 10:
        if (xmm < 7) { xmm += 2; return pcXmmPair; }
        break;
    default: break;
    }
    return pcMemory;
}

static Gas64ParamClass classifyWin64(uint32_t dtype, SymbolRecord *udt, int32_t &pos, int32_t &gpr,
                                     int32_t &xmm) {
    pos++;
    gpr = xmm = pos;
    if (!isStructValue(dtype)) {
        if (pos > 4) return pcMemory;
        return gas64IsFloat(dtype) ? pcXmm : pcGpr;
    }
    int64_t len = udt != nullptr ? udt->length : 0;
    if (len > 8 || len == 3 || len == 5 || len == 6 || len == 7)
        return pos > 4 ? pcRefOnStack : pcRefInReg;
    // a structure of 1, 2, 4 or 8 bytes travels as an integer of its size,
    // whatever its fields, as C compilers for these targets pass it
    return pos > 4 ? pcSmallUdtStack : pcGpr;
}

Gas64ParamClass gas64ClassifyParam(uint32_t dtype, SymbolRecord *udt, int32_t &pos, int32_t &gpr,
                                   int32_t &xmm) {
    if (gas64IsSysV()) return classifySysV(dtype, udt, pos, gpr, xmm);
    return classifyWin64(dtype, udt, pos, gpr, xmm);
}
