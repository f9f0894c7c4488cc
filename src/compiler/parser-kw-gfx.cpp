// parser-kw-gfx: the graphics statements PSET, PRESET, LINE, CIRCLE, PAINT,
// DRAW, DRAW STRING, VIEW, WINDOW, PALETTE, PUT, GET and SCREEN, and the
// functions POINT and IMAGECREATE. Points are [STEP] (x, y), rectangles
// point - point; optional operands are left empty between commas; the first
// operand may name the image to draw into instead of the screen.
#include <cctype>
#include <string>

#include "ast-areas.h"
#include "ast-expr.h"
#include "ast.h"
#include "diag.h"
#include "lex.h"
#include "parser-expr.h"
#include "parser.h"
#include "rtl-gfx.h"
#include "rtl.h"
#include "symb-array.h"
#include "symb-type.h"

namespace {

struct GfxPoint {
    SyntaxNode *x, *y;
    bool relative;
};

struct GfxRect {
    GfxPoint from, to;
};

// The mode of PUT and DRAW STRING with what goes with it.
struct GfxPutMode {
    int32_t mode;
    SyntaxNode *alpha;       // ALPHA and ADD: the alpha value
    SyntaxNode *customProc;  // CUSTOM: the blender and its parameter
    SyntaxNode *customParam;
};

} // namespace

static std::string upperToken()
{
    std::string text = lexerTokenText();
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

static bool atWord(const char *word)
{
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass != tcIdentifier && tokenClass != tcKeyword && tokenClass != tcSharedKeyword)
        return false;
    return upperToken() == word;
}

static void discard(std::initializer_list<SyntaxNode *> trees)
{
    for (SyntaxNode *tree : trees)
        astDiscardTree(tree);
}

static void discardPoint(GfxPoint *p) { discard({p->x, p->y}); }

// A statement refused part way: the rest of it is skipped.
static zqbool refuse(std::initializer_list<SyntaxNode *> trees)
{
    discard(trees);
    parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
    return zqFalse;
}

static SyntaxNode *coordinate()
{
    SyntaxNode *value = exprOrError(btSingle);
    return value ? value : astMakeFloatConst(0.0, btSingle);
}

// [STEP] '(' x ',' y ')'
static void parsePoint(GfxPoint *p)
{
    p->relative = lexerEatToken(kwStep, lfCheckSuffix);
    kwRequireOpen();
    p->x = coordinate();
    kwRequireComma();
    p->y = coordinate();
    kwRequireClose();
}

static bool atPoint()
{
    int32_t id = lexerTokenId(lfNone);
    return id == '(' || id == kwStep;
}

// point '-' point; false (nothing kept) without the '-'.
static bool parseRect(GfxRect *r)
{
    parsePoint(&r->from);
    if (!lexerEatToken('-', lfNone)) {
        diagError(15, false, nullptr);
        discardPoint(&r->from);
        return false;
    }
    parsePoint(&r->to);
    return true;
}

// ',' expression, where the expression may be left out; null without it.
static SyntaxNode *optionalOperand(bool *commaSeen)
{
    *commaSeen = lexerEatToken(',', lfNone);
    return *commaSeen ? exprParse() : nullptr;
}

// Whether the tree names an array: its variable, the descriptor of a
// dynamic one, a by-descriptor parameter, or a field with dimensions.
static SymbolRecord *arrayOf(const SyntaxNode *tree)
{
    if (!tree)
        return nullptr;
    if ((tree->kind == nkVar || tree->kind == nkIdx || tree->kind == nkField) && tree->sym) {
        SymbolRecord *sym = tree->sym;
        if ((sym->attrs & saDescriptor) && sym->var.array)
            return sym->var.array;
        if (sym->symClass == scVariable || sym->symClass == scParam ||
            sym->symClass == scField) {
            if (sym->var.dimCount != 0 || (sym->attrs & saParamByDesc))
                return sym;
        }
    }
    if (SymbolRecord *found = arrayOf(tree->l))
        return found;
    return arrayOf(tree->r);
}

// The array argument GET passes along with its destination image.
static SyntaxNode *arrayArgument(SymbolRecord *array, const SyntaxNode *expr)
{
    if (array->symClass == scField) {
        const SyntaxNode *field = expr;
        while (field && !(field->kind == nkField && field->sym == array))
            field = field->l;
        return field ? astCopyTree(const_cast<SyntaxNode *>(field)) : nullptr;
    }
    if (!(array->attrs & (saDynamic | saParamByDesc)))
        symtabEnsureArrayDescVar(array);
    return astMakeVar(array, 0, array->type, array->subtype);
}

// The address of the first element of a whole array: from its descriptor
// for dynamic arrays (variables and fields) and by-descriptor parameters,
// else the array itself.
static SyntaxNode *firstElementAddress(SyntaxNode *whole)
{
    SyntaxNode *array = astStripWholeArray(whole);
    SymbolRecord *sym = array->sym;
    TypeWord elementPtr = typeAddPtr(array->dtype);
    SymbolRecord *subtype = array->subtype;
    SyntaxNode *desc = nullptr;
    if (sym && array->kind == nkVar && (sym->attrs & saParamByDesc)) {
        desc = astMakeVar(sym, 0, typeAddPtr(btByte), nullptr);
        astDiscardTree(array);
    } else if (sym && array->kind == nkVar && (sym->attrs & saDynamic) && sym->var.descriptor) {
        SymbolRecord *d = sym->var.descriptor;
        desc = astMakeAddrOf(astMakeVar(d, 0, d->type, d->subtype));
        astDiscardTree(array);
    } else if (sym && array->kind == nkField && (sym->attrs & saDynamic)) {
        // A dynamic array field is its descriptor.
        desc = astMakeAddrOf(array);
    } else {
        return astMakeAddrOf(array);
    }
    desc = astMakeConversion(typeAddPtr(btByte), nullptr, desc, convNoCheck, nullptr);
    SyntaxNode *at = astMakeBinOp(opAdd, desc,
                                  astMakeIntConst(symtabArrayLayout.ptr, btInteger, nullptr),
                                  nullptr, bopResultReg);
    at = astMakeConversion(typeAddPtr(elementPtr), subtype, at, convNoCheck, nullptr);
    return astMakeDeref(at, elementPtr, subtype, 0);
}

// An image operand as a pointer: a whole array stands for its first
// element, a structure for its cast to ANY PTR, an element or array field
// for its address. arrayOut, when given, receives the array an element or
// whole array belongs to; field is the whole array field the element lies
// in, when it is an element of one.
static SyntaxNode *gfxImageArg(SyntaxNode *expr, bool isSource, SyntaxNode **arrayOut,
                               SyntaxNode *field = nullptr)
{
    if (arrayOut)
        *arrayOut = nullptr;
    expr = astDropPlainRetype(expr);
    if (!expr) {
        astDiscardTree(field);
        return nullptr;
    }
    // Only an element that is no structure is checked against its field.
    if (field && (!arrayOut || expr->kind == nkNidxArray || typePtrDepth(expr->dtype) != 0 ||
                  typeLow(expr->dtype) == btStruct)) {
        astDiscardTree(field);
        field = nullptr;
    }
    if (expr->kind == nkNidxArray) {
        if (arrayOut) {
            SymbolRecord *array = arrayOf(expr);
            if (array)
                *arrayOut = arrayArgument(array, expr);
        }
        expr = firstElementAddress(expr);
    } else if (typePtrDepth(expr->dtype) == 0) {
        if (typeLow(expr->dtype) == btStruct) {
            zqbool failed = zqFalse;
            SymbolRecord *cast =
                astFindCastOverload(typeAddPtr(btAny), nullptr, expr, zqFalse, &failed);
            if (cast) {
                SyntaxNode *call = astCallProcWith(cast, expr, nullptr, nullptr);
                return call ? call : astMakeIntConst(0, typeAddPtr(btAny), nullptr);
            }
            if (!failed) {
                std::string extra = " \"";
                extra += symtabTypeToText(expr->dtype, expr->subtype, 0, zqFalse);
                extra += ".cast() as any ptr\"";
                diagError(99, true, extra.c_str());
            }
            expr = astMakeAddrOf(expr);
        } else {
            SymbolRecord *array = arrayOf(expr);
            bool element = field || expr->kind == nkIdx || expr->kind == nkDeref ||
                           (expr->kind == nkField && array == expr->sym);
            if (element && arrayOut && (field || array)) {
                // The field is found again from a copy of the structure's
                // address, which must not call anything a second time.
                if ((field || expr->kind == nkField) && astTreeHasCall(expr)) {
                    diagError(28, true, nullptr);
                    astDiscardTree(field);
                    astDiscardTree(expr);
                    return astMakeIntConst(0, typeAddPtr(btAny), nullptr);
                }
                *arrayOut = field ? field : arrayArgument(array, expr);
                field = nullptr;
            }
            if (!element)
                diagError(28, true, nullptr);
            expr = astMakeAddrOf(expr);
        }
    }
    if (!isSource && expr && typePtrDepth(expr->dtype) > 0 && typeIsConstAt(expr->dtype, 1))
        diagError(119, true, nullptr);
    return expr;
}

// One image operand; null when there is none.
static SyntaxNode *gfxParseImage(bool isSource, SyntaxNode **arrayOut = nullptr)
{
    if (arrayOut) {
        *arrayOut = nullptr;
        exprFieldArrayWatch();
    }
    SyntaxNode *expr = exprParseCallArg(-1);
    SyntaxNode *field = arrayOut ? exprFieldArrayTake(astSkipPlainRetype(expr)) : nullptr;
    if (!expr)
        return nullptr;
    return gfxImageArg(expr, isSource, arrayOut, field);
}

// The image a drawing goes into, followed by ','; null (the screen) when a
// point comes first.
static SyntaxNode *gfxParseTarget(bool isSource)
{
    if (atPoint() || lexerTokenId(lfNone) == '-')
        return nullptr;
    SyntaxNode *image = gfxParseImage(isSource);
    kwRequireComma();
    return image;
}

// The coordinate flags of the single-point statements.
static int32_t pointFlags(const GfxPoint &p, const SyntaxNode *colour)
{
    uint32_t flags = p.relative ? gcfRelative : gcfAbsolute;
    if (!colour)
        flags |= gcfNoColour;
    return int32_t(flags);
}

// The CUSTOM blender: FUNCTION (ULONG source, ULONG destination, ANY PTR
// parameter) AS ULONG, every parameter by value (in reverse for PASCAL).
static bool isBlenderProc(const SyntaxNode *proc)
{
    const SymbolRecord *sym = nullptr;
    const SyntaxNode *e = proc;
    if ((e->kind == nkAddrOf || e->kind == nkOffset) && e->l && e->l->sym &&
        e->l->sym->symClass == scProc)
        sym = e->l->sym;
    else if (typeLow(e->dtype) == btFunction + typePtrLevel && e->subtype)
        sym = e->subtype;
    if (!sym || sym->symClass != scProc || typeLow(sym->type) != btUlong ||
        sym->proc.paramCount != 3)
        return false;
    const SymbolRecord *params[3];
    int32_t count = 0;
    for (const SymbolRecord *param = sym->proc.params.head; param && count < 3;
         param = param->next)
        params[count++] = param;
    if (count != 3)
        return false;
    bool reversed = sym->proc.callConv == ccPascal;
    for (int32_t i = 0; i < 3; i++) {
        const SymbolRecord *param = params[reversed ? 2 - i : i];
        if (param->param.mode != pmByVal)
            return false;
        TypeWord t = typeLow(param->type);
        if (i < 2 ? t != btUlong : typePtrDepth(t) == 0)
            return false;
    }
    return true;
}

// PSET | PRESET | TRANS | AND | OR | XOR | ALPHA [, alpha] | ADD [, alpha]
// | CUSTOM, blender [, parameter]
static bool gfxParsePutMode(GfxPutMode *out)
{
    *out = {pmodeXor, nullptr, nullptr, nullptr};
    switch (lexerTokenId(lfNone)) {
    case kwAnd: out->mode = pmodeAnd; lexerAdvance(lfCheckSuffix); return true;
    case kwOr: out->mode = pmodeOr; lexerAdvance(lfCheckSuffix); return true;
    case kwXor: out->mode = pmodeXor; lexerAdvance(lfCheckSuffix); return true;
    default: break;
    }
    int32_t tokenClass = lexerTokenClass(lfNone);
    if (tokenClass != tcIdentifier && tokenClass != tcKeyword && tokenClass != tcSharedKeyword) {
        diagError(17, false, nullptr);
        return false;
    }
    std::string word = upperToken();
    static const struct {
        const char *word;
        int32_t mode;
    } words[] = {{"PSET", pmodePset},   {"PRESET", pmodePreset}, {"TRANS", pmodeTrans},
                 {"ADD", pmodeAdd},     {"ALPHA", pmodeAlpha},   {"CUSTOM", pmodeCustom}};
    int32_t mode = -1;
    for (const auto &row : words)
        if (word == row.word)
            mode = row.mode;
    if (mode < 0) {
        diagError(17, false, nullptr);
        return false;
    }
    lexerAdvance(lfCheckSuffix);
    out->mode = mode;
    if (mode == pmodeAdd) {
        out->alpha = lexerEatToken(',', lfNone) ? exprOrError(btUlong) : nullptr;
        if (!out->alpha)
            out->alpha = astMakeIntConst(255, btUinteger, nullptr);
    } else if (mode == pmodeAlpha) {
        if (lexerEatToken(',', lfNone)) {
            out->alpha = exprOrError(btUlong);
            out->mode = pmodeBlend;
        }
    } else if (mode == pmodeCustom) {
        kwRequireComma();
        out->customProc = exprOrError(typeAddPtr(btAny));
        if (lexerEatToken(',', lfNone))
            out->customParam = exprOrError(typeAddPtr(btAny));
        if (!out->customProc || !isBlenderProc(out->customProc)) {
            if (out->customProc)
                diagError(20, false, nullptr);
            discard({out->customProc, out->customParam, out->alpha});
            *out = {pmodeXor, nullptr, nullptr, nullptr};
            return false;
        }
    }
    return true;
}

// ---- statements ------------------------------------------------------------

// PSET|PRESET [target,] [STEP] (x, y) [, colour]
static zqbool gfxPset(bool isPreset)
{
    SyntaxNode *target = gfxParseTarget(false);
    GfxPoint p;
    parsePoint(&p);
    SyntaxNode *colour = lexerEatToken(',', lfNone) ? exprOrError(btUlong) : nullptr;
    return rtlBuildGfxPset(target, p.x, p.y, colour, pointFlags(p, colour), isPreset);
}

// LINE [target,] [[STEP] (x1, y1)] - [STEP] (x2, y2) [, [colour] [, [B|BF] [, style]]]
static zqbool gfxLine()
{
    SyntaxNode *target = nullptr;
    GfxPoint from;
    if (lexerTokenId(lfNone) != '-')
        target = gfxParseTarget(false);
    if (atPoint()) {
        parsePoint(&from);
    } else {
        from = {astMakeFloatConst(0.0, btSingle), astMakeFloatConst(0.0, btSingle), true};
    }
    if (!lexerEatToken('-', lfNone)) {
        diagError(15, false, nullptr);
        return refuse({target, from.x, from.y});
    }
    GfxPoint to;
    parsePoint(&to);
    bool comma;
    SyntaxNode *colour = optionalOperand(&comma);
    int32_t box = 0;
    SyntaxNode *style = nullptr;
    if (comma && lexerEatToken(',', lfNone)) {
        if (atWord("B")) {
            box = 1;
            lexerAdvance(lfCheckSuffix);
        } else if (atWord("BF")) {
            box = 2;
            lexerAdvance(lfCheckSuffix);
        }
        if (lexerEatToken(',', lfNone))
            style = exprOrError(btUlong);
    }
    uint32_t flags = (from.relative ? gcfRelativeFirst : 0u) | (to.relative ? gcfRelativeSecond : 0u);
    if (!colour)
        flags |= gcfNoColour;
    return rtlBuildGfxLine(target, from.x, from.y, to.x, to.y, colour, box, style, int32_t(flags));
}

// CIRCLE [target,] [STEP] (x, y), radius [, [colour] [, [start] [, [end]
// [, [aspect] [, F]]]]]
static zqbool gfxCircle()
{
    SyntaxNode *target = gfxParseTarget(false);
    GfxPoint p;
    parsePoint(&p);
    kwRequireComma();
    SyntaxNode *radius = exprOrError(btSingle);
    SyntaxNode *values[4] = {nullptr, nullptr, nullptr, nullptr}; // colour, start, end, aspect
    bool comma = true;
    for (SyntaxNode *&value : values) {
        value = optionalOperand(&comma);
        if (!comma)
            break;
    }
    bool fill = false;
    if (comma && lexerEatToken(',', lfNone)) {
        if (!atWord("F")) {
            diagError(9, false, nullptr);
            return refuse({target, p.x, p.y, radius, values[0], values[1], values[2], values[3]});
        }
        lexerAdvance(lfCheckSuffix);
        fill = true;
    }
    if (!radius)
        return refuse({target, p.x, p.y, values[0], values[1], values[2], values[3]});
    return rtlBuildGfxCircle(target, p.x, p.y, radius, values[0], values[3], values[1], values[2],
                             fill, pointFlags(p, values[0]));
}

// PAINT [target,] [STEP] (x, y) [, [colour | pattern] [, border]]
static zqbool gfxPaint()
{
    SyntaxNode *target = gfxParseTarget(false);
    GfxPoint p;
    parsePoint(&p);
    bool comma;
    SyntaxNode *paint = optionalOperand(&comma);
    SyntaxNode *border = comma && lexerEatToken(',', lfNone) ? exprOrError(btUlong) : nullptr;
    int32_t flags = pointFlags(p, paint);
    if (!border)
        flags |= int32_t(gcfNoBorder);
    return rtlBuildGfxPaint(target, p.x, p.y, paint, border, flags);
}

// DRAW STRING [target,] [STEP] (x, y), text [, [colour] [, [font] [, mode]]]
static zqbool gfxDrawString()
{
    lexerAdvance(lfCheckSuffix);
    SyntaxNode *target = gfxParseTarget(false);
    GfxPoint p;
    parsePoint(&p);
    kwRequireComma();
    SyntaxNode *text = exprOrError(btString);
    bool comma;
    SyntaxNode *colour = optionalOperand(&comma);
    SyntaxNode *font = nullptr;
    GfxPutMode mode = {pmodeTrans, nullptr, nullptr, nullptr};
    if (comma && lexerEatToken(',', lfNone)) {
        font = gfxParseImage(true);
        if (lexerEatToken(',', lfNone) && !gfxParsePutMode(&mode))
            return refuse({target, p.x, p.y, text, colour, font});
    }
    if (!text)
        return refuse({target, p.x, p.y, colour, font, mode.alpha, mode.customProc,
                       mode.customParam});
    return rtlBuildGfxDrawString(target, p.x, p.y, text, colour, font, pointFlags(p, colour),
                                 mode.mode, mode.alpha, mode.customProc, mode.customParam);
}

// DRAW [target,] commands | DRAW STRING ...
static zqbool gfxDraw()
{
    if (lexerTokenId(lfNone) == kwString)
        return gfxDrawString();
    SyntaxNode *first = exprParseCallArg(-1);
    if (!first) {
        diagError(9, false, nullptr);
        return refuse({});
    }
    if (lexerEatToken(',', lfNone)) {
        SyntaxNode *target = gfxImageArg(first, false, nullptr);
        SyntaxNode *commands = exprOrError(btString);
        if (!commands)
            return refuse({target});
        return rtlBuildGfxDraw(target, commands);
    }
    if (first->kind == nkNidxArray) {
        diagError(73, true, nullptr);
        return refuse({first});
    }
    return rtlBuildGfxDraw(nullptr, first);
}

// VIEW [SCREEN] [(x1, y1)-(x2, y2) [, [colour] [, border]]]
// WINDOW [SCREEN] [(x1, y1)-(x2, y2)]
static zqbool gfxViewWindow(bool isView)
{
    int32_t flags = 0;
    int32_t id = lexerTokenId(lfNone);
    if (id == kwScreen || id == kwScreenQb) {
        lexerAdvance(lfCheckSuffix);
        flags = 1;
    }
    if (!atPoint()) {
        if (isView)
            return rtlBuildGfxView(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, flags);
        return rtlBuildGfxWindow(nullptr, nullptr, nullptr, nullptr, flags);
    }
    GfxRect r;
    if (!parseRect(&r))
        return refuse({});
    if (!isView)
        return rtlBuildGfxWindow(r.from.x, r.from.y, r.to.x, r.to.y, flags);
    bool comma;
    SyntaxNode *colour = optionalOperand(&comma);
    SyntaxNode *border = comma && lexerEatToken(',', lfNone) ? exprOrError(btUlong) : nullptr;
    uint32_t bits = uint32_t(flags);
    if (!colour)
        bits |= gcfNoColour;
    if (!border)
        bits |= gcfNoBorder;
    return rtlBuildGfxView(r.from.x, r.from.y, r.to.x, r.to.y, colour, border, int32_t(bits));
}

// A PALETTE GET target.
static SyntaxNode *paletteTarget()
{
    SyntaxNode *target = exprLvalueParse(0);
    if (!target) {
        diagError(14, false, nullptr);
        return nullptr;
    }
    if (astHasConstValue(target))
        diagError(119, true, nullptr);
    return target;
}

// Whether a PALETTE USING table (a pointer to its first entry) holds
// colours: integers of any size, or memory of no type.
static bool isColourTable(TypeWord table)
{
    TypeWord entry = typeLow(typeRemovePtr(table));
    switch (entry) {
    case btAny: case btByte: case btUbyte: case btShort: case btUshort: case btInteger:
    case btUinteger: case btEnum: case btLong: case btUlong: case btLongint: case btUlongint:
        return true;
    default:
        return false;
    }
}

// PALETTE [GET] [USING image | index [, colour] | index, red, green, blue]
static zqbool gfxPalette()
{
    bool isGet = false;
    if (atWord("GET")) {
        isGet = true;
        lexerAdvance(lfCheckSuffix);
    }
    if (lexerEatToken(kwUsing, lfCheckSuffix)) {
        SyntaxNode *array = nullptr;
        SyntaxNode *image = gfxParseImage(!isGet, &array);
        if (!image) {
            diagError(14, false, nullptr);
            return refuse({});
        }
        if (!isColourTable(image->dtype)) {
            diagError(24, true, nullptr);
            return refuse({image, array});
        }
        // A table of any other element type is read as one of INTEGERs.
        int64_t size = symtabPointeeSize(image->dtype, image->subtype);
        if (size != symtabTypeSize(btLong, nullptr) && size != symtabTypeSize(btLongint, nullptr))
            size = symtabTypeSize(btInteger, nullptr);
        bool is64 = size == symtabTypeSize(btLongint, nullptr);
        TypeWord table = typeAddPtr(is64 ? btLongint : btLong);
        if (typeLow(image->dtype) != table) {
            SyntaxNode *retyped = astMakeConversion(table, nullptr, image, convNoCheck, nullptr);
            if (retyped)
                image = retyped;
        }
        return rtlBuildGfxPaletteUsing(image, array, isGet, is64);
    }
    SyntaxNode *index = exprParse();
    if (!index) {
        if (isGet) {
            diagError(9, false, nullptr);
            return refuse({});
        }
        return rtlBuildGfxPalette(nullptr, nullptr, nullptr, nullptr, false);
    }
    // PALETTE index alone gives that entry its default colour back.
    if (!isGet && lexerTokenId(lfNone) != ',')
        return rtlBuildGfxPalette(index, nullptr, nullptr, nullptr, false);
    kwRequireComma();
    SyntaxNode *colour = isGet ? paletteTarget() : exprOrError(btLong);
    if (!colour)
        return refuse({index});
    SyntaxNode *green = nullptr, *blue = nullptr;
    if (lexerEatToken(',', lfNone)) {
        green = isGet ? paletteTarget() : exprOrError(btLong);
        kwRequireComma();
        blue = isGet ? paletteTarget() : exprOrError(btLong);
        if (!green || !blue)
            return refuse({index, colour, green, blue});
    }
    return rtlBuildGfxPalette(index, colour, green, blue, isGet);
}

// PUT [target,] [STEP] (x, y), source [, [STEP] (x1, y1) - [STEP] (x2, y2)] [, mode]
static zqbool gfxPut()
{
    SyntaxNode *target = gfxParseTarget(false);
    GfxPoint p;
    parsePoint(&p);
    int32_t flags = p.relative ? int32_t(gcfRelativeFirst) : 0;
    kwRequireComma();
    SyntaxNode *source = gfxParseImage(true);
    if (!source) {
        diagError(14, false, nullptr);
        return refuse({target, p.x, p.y});
    }
    GfxRect area = {{nullptr, nullptr, false}, {nullptr, nullptr, false}};
    GfxPutMode mode = {pmodeXor, nullptr, nullptr, nullptr};
    if (lexerEatToken(',', lfNone)) {
        bool modeFollows = true;
        if (atPoint()) {
            if (!parseRect(&area))
                return refuse({target, p.x, p.y, source});
            if (area.to.relative)
                flags |= int32_t(gcfRelativeSecond);
            modeFollows = lexerEatToken(',', lfNone);
        }
        if (modeFollows && !gfxParsePutMode(&mode))
            return refuse({target, p.x, p.y, source, area.from.x, area.from.y, area.to.x,
                           area.to.y});
    }
    return rtlBuildGfxPut(target, p.x, p.y, source, area.from.x, area.from.y, area.to.x,
                          area.to.y, mode.mode, mode.alpha, mode.customProc, mode.customParam,
                          flags);
}

// GET [source,] [STEP] (x1, y1) - [STEP] (x2, y2), destination
static zqbool gfxGet()
{
    SyntaxNode *source = gfxParseTarget(true);
    GfxRect r;
    if (!parseRect(&r))
        return refuse({source});
    uint32_t flags = (r.from.relative ? gcfRelativeFirst : 0u) |
                     (r.to.relative ? gcfRelativeSecond : 0u);
    kwRequireComma();
    SyntaxNode *array = nullptr;
    SyntaxNode *destination = gfxParseImage(false, &array);
    if (!destination) {
        diagError(14, false, nullptr);
        return refuse({source, r.from.x, r.from.y, r.to.x, r.to.y});
    }
    return rtlBuildGfxGet(source, r.from.x, r.from.y, r.to.x, r.to.y, destination,
                          int32_t(flags), array);
}

// ',' [value]: the value, or null when it is left out or no ',' follows.
static SyntaxNode *nextOptional()
{
    return lexerEatToken(',', lfNone) ? exprParse() : nullptr;
}

// SCREEN mode [, [depth] [, [pages] [, [flags] [, refresh]]]]
// SCREEN [mode] [, [colour switch] [, [active] [, visible]]] (qb form)
// SCREEN , active [, visible] selects the pages only.
static zqbool gfxScreen(bool qbForm)
{
    SyntaxNode *mode = exprParse();
    if (qbForm) {
        if (lexerTokenId(lfNone) == ',')
            astDiscardTree(nextOptional()); // the colour switch has no meaning here
        SyntaxNode *active = nextOptional();
        SyntaxNode *visible = nextOptional();
        if (!mode)
            return rtlBuildPageSet(active, visible, zqFalse) ? zqTrue : zqFalse;
        return rtlBuildGfxScreenQb(mode, active, visible);
    }
    SyntaxNode *depth = nextOptional();
    SyntaxNode *pages = nextOptional();
    if (!mode)
        return rtlBuildPageSet(depth, pages, zqFalse) ? zqTrue : zqFalse;
    SyntaxNode *flags = nextOptional();
    SyntaxNode *refresh = nextOptional();
    return rtlBuildGfxScreen(mode, depth, pages, flags, refresh);
}

zqbool gfxStmtDispatch(int32_t tokenId)
{
    switch (tokenId) {
    case kwPut: case kwGet: case kwLine: case kwView: case kwPset: case kwPreset:
    case kwCircle: case kwWindow: case kwPalette: case kwScreen: case kwScreenQb:
    case kwPaint: case kwDraw:
        break;
    default:
        return zqFalse;
    }
    if (!compoundAllowed(ccExecutable)) {
        parseRecoverTo(-1, zqFalse, lfNone, zqFalse);
        return zqFalse;
    }
    lexerAdvance(lfCheckSuffix);
    switch (tokenId) {
    case kwPut: return gfxPut();
    case kwGet: return gfxGet();
    case kwLine: return gfxLine();
    case kwView: return gfxViewWindow(true);
    case kwWindow: return gfxViewWindow(false);
    case kwPset: return gfxPset(false);
    case kwPreset: return gfxPset(true);
    case kwCircle: return gfxCircle();
    case kwPalette: return gfxPalette();
    case kwScreen: return gfxScreen(false);
    case kwScreenQb: return gfxScreen(true);
    case kwPaint: return gfxPaint();
    default: return gfxDraw();
    }
}

// ---- functions -------------------------------------------------------------

// POINT(x [, y [, image]])
static SyntaxNode *gfxPoint()
{
    kwRequireOpen();
    SyntaxNode *x = coordinate();
    SyntaxNode *y = nullptr, *image = nullptr;
    if (lexerEatToken(',', lfNone)) {
        y = coordinate();
        if (lexerEatToken(',', lfNone)) {
            image = gfxParseImage(true);
            if (!image) {
                diagError(9, false, nullptr);
                discard({x, y});
                parseRecoverTo(')', zqTrue, lfNone, zqFalse);
                return nullptr;
            }
        }
    }
    kwRequireClose();
    return rtlBuildGfxPoint(image, x, y);
}

// IMAGECREATE(width, height [, [colour] [, depth]])
static SyntaxNode *gfxImageCreate()
{
    kwRequireOpen();
    SyntaxNode *width = exprOrError(btLong);
    kwRequireComma();
    SyntaxNode *height = exprOrError(btLong);
    bool comma;
    SyntaxNode *colour = optionalOperand(&comma);
    SyntaxNode *depth = comma && lexerEatToken(',', lfNone) ? exprOrError(btLong) : nullptr;
    kwRequireClose();
    if (!width || !height) {
        discard({width, height, colour, depth});
        return nullptr;
    }
    int32_t flags = colour ? 0 : int32_t(gcfNoColour);
    return rtlBuildGfxImageCreate(width, height, colour, depth, flags);
}

SyntaxNode *gfxFuncDispatch(int32_t tokenId)
{
    switch (tokenId) {
    case kwPoint:
        lexerAdvance(lfCheckSuffix);
        return gfxPoint();
    case kwImagecreate:
        lexerAdvance(lfCheckSuffix);
        return gfxImageCreate();
    default:
        return nullptr;
    }
}
