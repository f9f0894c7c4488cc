// rtl-print: the declarations of PRINT, LPRINT, WRITE and PRINT USING: one
// procedure per item type, each taking the file number (0 the console), the
// item and the mask that says what follows it.
#include "rtl-tables.h"

#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "rtl-build.h"
#include "rtl.h"

// The Print, LPrint and Write groups each hold 14 rows in the order of printWords, because
// familyProc finds a row by adding the word number to the index of the group's Void row; a row
// inserted or moved inside one group breaks that sum. The LPrint rows bring in the printer
// libraries through rtlCbPrinterLibs. SPC, TAB and the PRINT USING items and end are shared by
// PRINT and LPRINT and have no callback, so their builders call it themselves. Narrow strings go
// by reference to a string, wide ones as a pointer.
extern constexpr DeclTableRow rtlPrintDeclTable[] = {
    // file number, item, mask
    declRow("zq_PrintVoid", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong))}),
    declRow("zq_PrintBool", nullptr, btAny, ccDefault, nullptr, DeclQbPrefixed,
            {byValOpt(cst(btLong), 0), byVal(cst(btBoolean)), byVal(cst(btLong))}),
    declRow("zq_PrintByte", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btByte)), byVal(cst(btLong))}),
    declRow("zq_PrintUByte", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUbyte)), byVal(cst(btLong))}),
    declRow("zq_PrintShort", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btShort)), byVal(cst(btLong))}),
    declRow("zq_PrintUShort", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUshort)), byVal(cst(btLong))}),
    declRow("zq_PrintInt", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong)), byVal(cst(btLong))}),
    declRow("zq_PrintUInt", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlong)), byVal(cst(btLong))}),
    declRow("zq_PrintLongint", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLongint)), byVal(cst(btLong))}),
    declRow("zq_PrintULongint", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlongint)), byVal(cst(btLong))}),
    declRow("zq_PrintSingle", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btSingle)), byVal(cst(btLong))}),
    declRow("zq_PrintDouble", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btDouble)), byVal(cst(btLong))}),
    declRow("zq_PrintString", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byRef(cst(btString)), byVal(cst(btLong))}),
    declRow("zq_PrintWstr", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(ptrTo(btWstring))), byVal(cst(btLong))}),
    declRow("zq_LPrintVoid", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong))}),
    declRow("zq_LPrintBool", nullptr, btAny, ccDefault, rtlCbPrinterLibs, DeclQbPrefixed,
            {byValOpt(cst(btLong), 0), byVal(cst(btBoolean)), byVal(cst(btLong))}),
    declRow("zq_LPrintByte", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btByte)), byVal(cst(btLong))}),
    declRow("zq_LPrintUByte", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUbyte)), byVal(cst(btLong))}),
    declRow("zq_LPrintShort", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btShort)), byVal(cst(btLong))}),
    declRow("zq_LPrintUShort", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUshort)), byVal(cst(btLong))}),
    declRow("zq_LPrintInt", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong)), byVal(cst(btLong))}),
    declRow("zq_LPrintUInt", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlong)), byVal(cst(btLong))}),
    declRow("zq_LPrintLongint", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLongint)), byVal(cst(btLong))}),
    declRow("zq_LPrintULongint", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlongint)), byVal(cst(btLong))}),
    declRow("zq_LPrintSingle", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btSingle)), byVal(cst(btLong))}),
    declRow("zq_LPrintDouble", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btDouble)), byVal(cst(btLong))}),
    declRow("zq_LPrintString", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byRef(cst(btString)), byVal(cst(btLong))}),
    declRow("zq_LPrintWstr", nullptr, btAny, ccDefault, rtlCbPrinterLibs, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(ptrTo(btWstring))), byVal(cst(btLong))}),
    // file number, count or column
    declRow("zq_PrintSPC", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btInteger))}),
    declRow("zq_PrintTab", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong))}),
    // file number, item, mask
    declRow("zq_WriteVoid", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong))}),
    declRow("zq_WriteBool", nullptr, btAny, ccDefault, nullptr, DeclQbPrefixed,
            {byValOpt(cst(btLong), 0), byVal(cst(btBoolean)), byVal(cst(btLong))}),
    declRow("zq_WriteByte", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btByte)), byVal(cst(btLong))}),
    declRow("zq_WriteUByte", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUbyte)), byVal(cst(btLong))}),
    declRow("zq_WriteShort", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btShort)), byVal(cst(btLong))}),
    declRow("zq_WriteUShort", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUshort)), byVal(cst(btLong))}),
    declRow("zq_WriteInt", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLong)), byVal(cst(btLong))}),
    declRow("zq_WriteUInt", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlong)), byVal(cst(btLong))}),
    declRow("zq_WriteLongint", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btLongint)), byVal(cst(btLong))}),
    declRow("zq_WriteULongint", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btUlongint)), byVal(cst(btLong))}),
    declRow("zq_WriteSingle", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btSingle)), byVal(cst(btLong))}),
    declRow("zq_WriteDouble", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(btDouble)), byVal(cst(btLong))}),
    declRow("zq_WriteString", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byRef(cst(btString)), byVal(cst(btLong))}),
    declRow("zq_WriteWstr", nullptr, btAny, ccDefault, nullptr, 0,
            {byValOpt(cst(btLong), 0), byVal(cst(ptrTo(btWstring))), byVal(cst(btLong))}),
    // the format, then per item file number, item, mask, then the end
    declRow("zq_PrintUsingInit", nullptr, btLong, ccDefault, nullptr, 0, {byRef(cst(btString))}),
    declRow("zq_PrintUsingStr", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byRef(cst(btString)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingWstr", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(ptrTo(btWstring))), byVal(cst(btLong))}),
    declRow("zq_PrintUsingSingle", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btSingle)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingDouble", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btDouble)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingLongint", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btLongint)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingULongint", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btUlongint)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingBoolean", nullptr, btLong, ccDefault, nullptr, 0,
            {byVal(cst(btLong)), byVal(cst(btBoolean)), byVal(cst(btLong))}),
    declRow("zq_PrintUsingEnd", nullptr, btLong, ccDefault, nullptr, 0, {byVal(cst(btLong))}),
    declRow("zq_LPrintUsingInit", nullptr, btLong, ccDefault, rtlCbPrinterLibs, 0,
            {byRef(cst(btString))}),
    declEnd(),
};

// Declares the rows that familyProc and the PRINT USING builders below look up by name and index.
void rtlPrintInit()
{
    rtlLoadDeclTable(rtlPrintDeclTable);
}

// ---- PRINT, LPRINT and WRITE -------------------------------------------------

// What follows a PRINT item: a new line, the next print zone; and the qb
// dialect's way of printing numbers.
constexpr int32_t printMaskNewLine = 0x1, printMaskNextZone = 0x2, printMaskQb = 0x10;
// A PRINT USING item that ends the statement: a new line after the last item.
constexpr uint32_t usingMaskLastItem = 0x80000001u;

// The item words of a family in table order; a family's procedures are its
// prefix followed by the word, numbered from the family's first index.
static const char *const printWords[] = {
    "Void",    "Bool",     "Byte",   "UByte",  "Short",  "UShort", "Int",
    "UInt",    "Longint",  "ULongint", "Single", "Double", "String", "Wstr",
};
// Positions in printWords, which must change together with it. The integer words 2 (Byte) to 9
// (ULongint) have no constants because printWordOf computes them.
constexpr int32_t wordVoid = 0, wordBool = 1, wordSingle = 10, wordDouble = 11,
                  wordString = 12, wordWstr = 13;

// Lets addItemCall serve three statements that differ only in the procedures they call.
struct PrintFamily {
    // The start of the procedure name, completed by a word from printWords.
    const char *prefix;
    // Index of the family's Void row; the Double row, for example, lies 11 further on.
    int32_t firstIndex;
};
// The prefix and the index must name the same group of rows, since the lookup uses both.
constexpr PrintFamily familyPrint = {"zq_Print", rpiPrintVoid};
// Same items and masks as PRINT; the printer libraries come with the rows themselves.
constexpr PrintFamily familyLPrint = {"zq_LPrint", rpiLPrintVoid};
// WRITE shares the new line and next zone bits with PRINT but gets no qb bit.
constexpr PrintFamily familyWrite = {"zq_Write", rpiWriteVoid};

// A structure or enum item becomes text where a cast allows it (a number for
// PRINT USING), a pointer an unsigned integer of its width; a structure that
// stays one is refused.
static SyntaxNode *prepareItem(SyntaxNode *item, TypeWord structTarget)
{
    // Takes the address of the item because the cast may replace the node, or leave none, which is
    // why null is tested right after.
    astUdtToStringCast(&item);
    if (!item)
        return nullptr;
    // Read only now, since the cast above may have changed the type.
    TypeWord low = typeLow(item->dtype);
    if (low == btStruct || low == btEnum) {
        // Covers what is still a structure or enum after the string cast. A null result travels
        // back to addItemCall, which then gives up on the item.
        item = astTryConversion(structTarget, nullptr, item);
    } else if (typePtrDepth(item->dtype) > 0) {
        // A failed conversion leaves the pointer expression with this function, so it is discarded
        // here before null is returned.
        SyntaxNode *converted = astMakeConversion(btUinteger, nullptr, item, 0, nullptr);
        if (!converted)
            astDiscardTree(item);
        // Null after a failed conversion, so the caller never sees the discarded tree.
        item = converted;
    }
    return item;
}

// The item word of a type, -1 when no procedure prints it.
static int32_t printWordOf(TypeWord type)
{
    // Booleans have a word of their own outside the sized integers, so they are settled before the
    // size is looked at.
    if (typeLow(type) == btBoolean)
        return wordBool;
    // The text tests come before the integer test, which would otherwise have to tell characters
    // from numbers.
    if (rtlIsNarrowString(type))
        return wordString;
    if (rtlIsWstring(type))
        return wordWstr;
    if (typeLow(type) == btSingle)
        return wordSingle;
    if (typeLow(type) == btDouble)
        return wordDouble;
    // A btZstring that gets this far was not accepted as a narrow string, and it is refused rather
    // than printed as a number.
    if (rtlTypeClass(type) != typeClassInteger || typeLow(type) == btZstring)
        return -1;
    // The sized index runs from 1 to 8 for the integer types, while their words start at 2, after
    // Void and Bool. Index 1 therefore gives word 2, "Byte", and index 8 gives word 9, "ULongint";
    // an index outside the range gives -1.
    int32_t index = rtlSizedIndex(type);
    return index >= 1 && index <= 8 ? index + 1 : -1;
}

// Needs a word from 0 to 13, as nothing is checked here; addItemCall has already turned away -1.
static SymbolRecord *familyProc(const PrintFamily &family, int32_t word)
{
    // With familyWrite and wordDouble this builds "zq_WriteDouble" and looks it up under
    // rpiWriteVoid + 11.
    std::string name = std::string(family.prefix) + printWords[word];
    return rtlFindProc(name.c_str(), family.firstIndex + word);
}

// Gives an omitted file number the constant 0, the console, so that the calls below can pass the
// argument explicitly instead of relying on the default in the table.
static SyntaxNode *fileNumber(SyntaxNode *fileNum)
{
    return fileNum ? fileNum : rtlLongConst(0);
}

// The call of one item (or of none) with the mask, added as a statement.
static zqbool addItemCall(const PrintFamily &family, SyntaxNode *fileNum, SyntaxNode *item,
                          int32_t mask)
{
    // Filled in first, so the refusal path below has a real node to discard whether or not a file
    // number was given.
    fileNum = fileNumber(fileNum);
    // Stays in force when there is no item, as in a bare PRINT that only ends the line.
    int32_t word = wordVoid;
    if (item) {
        // Structures and enums are offered a conversion to string here, whereas PRINT USING asks
        // for a double.
        item = prepareItem(item, btString);
        // The word follows the type after preparation, so a pointer is classed as the unsigned
        // integer it became.
        word = item ? printWordOf(item->dtype) : -1;
        if (word < 0) {
            // The operands belong to this function once it is called, so a refused item takes the
            // file number with it.
            astDiscardTree(fileNum);
            astDiscardTree(item);
            return zqFalse;
        }
    }
    SymbolRecord *proc = familyProc(family, word);
    // The Void rows have no item parameter, so the mask is their second argument instead of their
    // third.
    SyntaxNode *call = item ? rtlCallProcWith(proc, {{fileNum}, {item}, {rtlLongConst(mask)}})
                            : rtlCallProcWith(proc, {{fileNum}, {rtlLongConst(mask)}});
    // No statement is added when the call could not be built, and the caller learns of it through
    // zqFalse.
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// Emits one call per item; a statement with several items is a series of these calls, each telling
// through its mask what comes after it.
zqbool rtlBuildPrint(SyntaxNode *fileNum, zqbool commaFollows, zqbool semicolonFollows,
                     SyntaxNode *item, zqbool isLprint)
{
    // The comma wins over the semicolon, and only the absence of both ends the line. In the qb
    // dialect an item followed by a comma gets 0x10 | 0x2 = 0x12, and with a semicolon just 0x10;
    // in the other dialects a lone semicolon gives 0.
    int32_t mask = coreOptionGet(optDialect) == dlQb ? printMaskQb : 0;
    if (commaFollows)
        mask |= printMaskNextZone;
    else if (!semicolonFollows)
        mask |= printMaskNewLine;
    return addItemCall(isLprint ? familyLPrint : familyPrint, fileNum, item, mask);
}

// Has a single separator flag, so each call ends either in the next zone or in a new line; unlike
// PRINT, the mask is never 0.
zqbool rtlBuildWrite(SyntaxNode *fileNum, zqbool separatorFollows, SyntaxNode *item)
{
    return addItemCall(familyWrite, fileNum, item,
                       separatorFollows ? printMaskNextZone : printMaskNewLine);
}

// The count is passed on without prepareItem, so only the conversion to the parameter type
// applies: btInteger for SPC, btLong for TAB.
zqbool rtlBuildPrintSpcTab(SyntaxNode *fileNum, SyntaxNode *count, zqbool isTab, zqbool isLprint)
{
    // The SPC and TAB rows serve both statements and carry no callback, so LPRINT has to ask for
    // the printer libraries here.
    if (isLprint)
        rtlCbPrinterLibs(nullptr);
    SyntaxNode *call = isTab ? rtlCallWith(rpiPrintTab, "zq_PrintTab",
                                           {{fileNumber(fileNum)}, {count}})
                             : rtlCallWith(rpiPrintSPC, "zq_PrintSPC",
                                           {{fileNumber(fileNum)}, {count}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// ---- PRINT USING -----------------------------------------------------------

zqbool rtlBuildPrintUsingBegin(SyntaxNode *format, zqbool isLprint)
{
    // Opens the sequence of begin, one call per item, then end. Only the format is passed; the
    // file number comes with the items and the end. LPRINT has a start procedure of its own whose
    // row already carries the printer callback, so none is called by hand.
    SyntaxNode *call = isLprint ? rtlCallWith(rpiLPrintUsingInit, "zq_LPrintUsingInit", {{format}})
                                : rtlCallWith(rpiPrintUsingInit, "zq_PrintUsingInit", {{format}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// The PRINT USING procedure of an item type: text, single, signed and
// unsigned integers, booleans, and doubles for everything else.
static const char *usingProcOf(TypeWord type, int32_t *index)
{
    // Keeps a name and its index together, so a choice cannot mix the name of one procedure with
    // the index of another.
    struct UsingProc {
        const char *name;
        int32_t index;
    };
    static const UsingProc str = {"zq_PrintUsingStr", rpiPrintUsingStr},
                           wstr = {"zq_PrintUsingWstr", rpiPrintUsingWstr},
                           sng = {"zq_PrintUsingSingle", rpiPrintUsingSingle},
                           dbl = {"zq_PrintUsingDouble", rpiPrintUsingDouble},
                           lng = {"zq_PrintUsingLongint", rpiPrintUsingLongint},
                           ulng = {"zq_PrintUsingULongint", rpiPrintUsingULongint},
                           boolean = {"zq_PrintUsingBoolean", rpiPrintUsingBoolean};
    // Doubles are the fallback, so this function has an answer for every type and reports no
    // failure.
    const UsingProc *pick = &dbl;
    // Pointers skip the switch and stay with the double procedure, whatever they point to.
    if (typePtrDepth(type) == 0) {
        switch (typeBase(type)) {
        case btZstring:
        case btString:
        case btFixString: pick = &str; break;
        case btWstring: pick = &wstr; break;
        case btSingle: pick = &sng; break;
        // The signed types of every width share one procedure, whose parameter is a btLongint wide
        // enough for them; the unsigned ones below do the same with btUlongint.
        case btByte:
        case btShort:
        case btLong:
        case btInteger:
        case btLongint: pick = &lng; break;
        case btUbyte:
        case btUshort:
        case btUlong:
        case btUinteger:
        case btUlongint: pick = &ulng; break;
        // Booleans are kept apart from the integers, since they have a procedure that takes a
        // btBoolean.
        case btBoolean: pick = &boolean; break;
        default: break;
        }
    }
    *index = pick->index;
    return pick->name;
}

zqbool rtlBuildPrintUsingItem(SyntaxNode *fileNum, SyntaxNode *item, zqbool commaFollows,
                              zqbool semicolonFollows, zqbool isLprint)
{
    // Items have no LPRINT variant and their rows no callback, so the libraries are requested
    // here.
    if (isLprint)
        rtlCbPrinterLibs(nullptr);
    fileNum = fileNumber(fileNum);
    if (item) {
        // Text is tried first, so a structure or enum with a string cast is printed by the string
        // procedure and only the rest become doubles.
        astUdtToStringCast(&item);
        // The cast may leave no item; typeNone then keeps the next test from touching a null node.
        TypeWord low = item ? typeLow(item->dtype) : typeNone;
        if (low == btStruct || low == btEnum)
            item = astTryConversion(btDouble, nullptr, item);
    }
    // Reached with no item at all, after a failed cast and after a failed conversion to double;
    // the file number is the one tree left to discard.
    if (!item) {
        astDiscardTree(fileNum);
        return zqFalse;
    }
    int32_t index = 0;
    // Chosen before the pointer is converted. Picked afterwards, the same item would count as an
    // unsigned integer and go to zq_PrintUsingULongint instead of the double procedure.
    const char *name = usingProcOf(item->dtype, &index);
    // A pointer reaches the double parameter as the unsigned number it holds.
    if (typePtrDepth(item->dtype) > 0) {
        // The integer type follows the target's pointer width, so 8-byte pointers become
        // btUlongint and others btUlong without losing bits.
        SyntaxNode *number = astMakeConversion(core.ptrByteSize == 8 ? btUlongint : btUlong, nullptr,
                                               item, convNoCheck, nullptr);
        // If the conversion fails, the original item is still there and is passed on as it is.
        if (number)
            item = number;
    }
    // A comma or semicolon after the item means more may follow and gives 0. Otherwise the inner
    // cast to int32_t turns 0x80000001 into -2147483647, which fits the signed 32-bit mask
    // parameter; widened directly it would be 2147483649, beyond that range.
    int64_t mask = commaFollows || semicolonFollows ? 0 : int64_t(int32_t(usingMaskLastItem));
    SyntaxNode *call = rtlCallWith(index, name, {{fileNum}, {item}, {rtlLongConst(mask)}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// Closes the sequence begun by rtlBuildPrintUsingBegin and takes the file number again, as the
// begin call has none.
zqbool rtlBuildPrintUsingEnd(SyntaxNode *fileNum, zqbool isLprint)
{
    // The end procedure is shared with PRINT, and its row carries no callback.
    if (isLprint)
        rtlCbPrinterLibs(nullptr);
    SyntaxNode *call = rtlCallWith(rpiPrintUsingEnd, "zq_PrintUsingEnd", {{fileNumber(fileNum)}});
    if (!call)
        return zqFalse;
    rtlAddStatement(call);
    return zqTrue;
}

// ---- WIDTH of a device -----------------------------------------------------

SyntaxNode *rtlBuildDeviceWidth(SyntaxNode *device, SyntaxNode *width, zqbool isFunction)
{
    // Done for the statement and the function form alike, as the device may be a printer.
    rtlCbPrinterLibs(nullptr);
    // Worked out before the call is built, because the call takes over the width node.
    bool widthGiven = rtlWidthGiven(width);
    // An omitted width is passed as -1, so the runtime can tell it from a real one.
    SyntaxNode *call = rtlCallWith(rpiWidthDev, "zq_WidthDev",
                                   {{device}, {width ? width : rtlLongConst(-1)}});
    // The function form adds nothing, leaving the call to be used in an expression; a call that
    // failed adds nothing either.
    if (call && !isFunction)
        rtlAddStatement(rtlWidthStatement(call, widthGiven));
    // Null when the call could not be built. In the statement form this is the call that was
    // already handed to rtlWidthStatement.
    return call;
}
