// The runtime library's C prototypes against the compiler's declaration
// rows: every prototype has a row of its name whose result and parameters,
// written as C types, are the prototype's own.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "../../src/rtlib/zq-gfx-procs.h"
#include "../../src/rtlib/zq-rt-procs.h"
#include "rtl-decl.h"
#include "rtl-tables.h"
#include "rtl.h"

namespace {

// A C type as text with the host's sizes: "i32", "u8", "f64", "char",
// "void", "ZQSTRING", with "const " and "*" for pointers.
template <class T> std::string cName()
{
    if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_pointer_t<T>;
        std::string text = std::is_const_v<Target> ? "const " : "";
        return text + cName<std::remove_cv_t<Target>>() + "*";
    } else if constexpr (std::is_void_v<T>) {
        return "void";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_same_v<T, ZQSTRING>) {
        return "ZQSTRING";
    } else if constexpr (std::is_same_v<T, ZQARRAY>) {
        return "ZQARRAY";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "f" + std::to_string(sizeof(T) * 8);
    } else {
        static_assert(std::is_integral_v<T>, "a type the rows cannot declare");
        return (std::is_signed_v<T> ? "i" : "u") + std::to_string(sizeof(T) * 8);
    }
}

template <class F> struct Proto;
template <class R, class... A> struct Proto<R(A...)> {
    static std::string text()
    {
        std::vector<std::string> params = {cName<A>()...};
        std::string out = cName<R>() + "(";
        for (size_t i = 0; i < params.size(); i++)
            out += (i ? ", " : "") + params[i];
        return out + ")";
    }
};
template <class R, class... A> struct Proto<R(A..., ...)> {
    static std::string text()
    {
        std::string out = Proto<R(A...)>::text();
        out.pop_back();
        return out + (sizeof...(A) ? ", ...)" : "...)");
    }
};

// The C text of a row's type: the base type, the const of the innermost
// data, one "*" per pointer level (a pointer's own constness is not part of
// a C signature).
std::string rowTypeText(TypeWord type)
{
    std::string base;
    switch (typeBase(type)) {
    case btAny: base = "void"; break;
    case btBoolean: base = cName<zq_boolean>(); break;
    case btByte: base = "i8"; break;
    case btUbyte: base = "u8"; break;
    case btShort: base = "i16"; break;
    case btUshort: base = "u16"; break;
    case btInteger: base = cName<intptr_t>(); break;
    case btUinteger: base = cName<uintptr_t>(); break;
    case btLong: base = "i32"; break;
    case btUlong: base = "u32"; break;
    case btLongint: base = "i64"; break;
    case btUlongint: base = "u64"; break;
    case btSingle: base = "f32"; break;
    case btDouble: base = "f64"; break;
    case btZstring: base = "char"; break;
    case btWstring: base = cName<zq_wchar>(); break;
    case btString: base = "ZQSTRING"; break;
    default: return "?";
    }
    int32_t depth = typePtrDepth(type);
    std::string text = depth > 0 && typeIsConstAt(type, depth) ? "const " + base : base;
    for (int32_t i = 0; i < depth; i++)
        text += "*";
    return text;
}

std::string rowText(const DeclTableRow &row)
{
    TypeWord result = row.resultType;
    // String results come back as a pointer to the descriptor or the text.
    if (typeLow(result) == btString || typeLow(result) == btWstring)
        result = typeAddPtr(result);
    std::string out = rowTypeText(result) + "(";
    for (int32_t i = 0; i < row.paramCount; i++) {
        const DeclParamSlot &slot = row.params[i];
        std::string text;
        if (slot.mode == pmVarArg)
            text = "...";
        else if (slot.mode == pmByRef)
            text = rowTypeText(typeAddPtr(slot.type)); // the reference is a pointer
        else if (slot.mode == pmByVal)
            text = rowTypeText(slot.type);
        else if (slot.mode == pmByDesc) // the address of the array's descriptor
            text = typeIsConstAt(slot.type, 0) ? "const ZQARRAY*" : "ZQARRAY*";
        else
            text = "?";
        out += (i ? ", " : "") + text;
    }
    return out + ")";
}

// The rows whose emitted symbol is the procedure's name (a keyword's row
// names the procedure in its alias); overloads can give one symbol twice.
std::vector<const DeclTableRow *> findRows(const char *symbol)
{
    std::vector<const DeclTableRow *> rows;
    for (const DeclTableRow *table :
         {rtlSystemDeclTable, rtlStringDeclTable, rtlPrintDeclTable, rtlErrorDeclTable,
          rtlConsoleDeclTable, rtlDataDeclTable, rtlGosubDeclTable, rtlFileDeclTable,
          rtlArrayDeclTable, rtlMathDeclTable, rtlMemoryDeclTable, rtlTypeTestDeclTable,
          rtlGfxDeclTable})
        for (const DeclTableRow *row = table; row->name; row++)
            if (std::string(row->alias ? row->alias : row->name) == symbol)
                rows.push_back(row);
    return rows;
}

struct ProtoCase {
    const char *name;
    std::string text;
};

#define ZQ_PROTO_CASE(proc) {#proc, Proto<decltype(proc)>::text()},

TEST(RuntimePrototypes, MatchTheDeclarationRows)
{
    const ProtoCase cases[] = {ZQ_RT_DECLARED_PROCS(ZQ_PROTO_CASE)};
    EXPECT_EQ(std::size(cases), 439u);
    for (const ProtoCase &c : cases) {
        std::vector<const DeclTableRow *> rows = findRows(c.name);
        ASSERT_FALSE(rows.empty()) << c.name << " has no declaration row";
        for (const DeclTableRow *row : rows)
            EXPECT_EQ(rowText(*row), c.text) << c.name;
    }
}

// The procedures of the graphics rows, port I/O included.
TEST(RuntimePrototypes, GraphicsMatchTheDeclarationRows)
{
    const ProtoCase cases[] = {ZQ_GFX_DECLARED_PROCS(ZQ_PROTO_CASE)};
    EXPECT_EQ(std::size(cases), 69u);
    for (const ProtoCase &c : cases) {
        std::vector<const DeclTableRow *> rows = findRows(c.name);
        ASSERT_FALSE(rows.empty()) << c.name << " has no declaration row";
        for (const DeclTableRow *row : rows)
            EXPECT_EQ(rowText(*row), c.text) << c.name;
    }
}

// The comparison itself tells the kinds apart that the rows distinguish.
TEST(RuntimePrototypes, RowTextsOfTheTypeKinds)
{
    struct Case {
        TypeWord type;
        int32_t mode;
        const char *text;
    };
    const Case cases[] = {
        {btLong | declConst, pmByVal, "i32"},
        {btAny | declConst, pmByRef, "const void*"},
        {btAny, pmByRef, "void*"},
        {btString | declConst, pmByRef, "const ZQSTRING*"},
        {declPtr(btZstring) | declConstData, pmByVal, "const char*"},
        {declPtr(declPtr(btZstring)), pmByVal, "char**"},
    };
    for (const Case &c : cases) {
        DeclTableRow row{"x", nullptr, btAny, declDefaultCc, nullptr, 0, 1, {}};
        row.params[0] = {c.type, c.mode, 0, 0};
        EXPECT_EQ(rowText(row), std::string("void(") + c.text + ")");
    }
}

// The flag words the compiler passes mean to the library what they mean to
// the compiler.
TEST(RuntimePrototypes, FlagWordsAgree)
{
    EXPECT_EQ(int32_t(cfResultUsed), int32_t(ZQ_CLOSE_RESULT_USED));
    EXPECT_EQ(int32_t(cfNotOpenIgnored), int32_t(ZQ_CLOSE_NOT_OPEN_IGNORED));
}

} // namespace
