// Unit tests of constants, enums, labels and the literal pools.
#include "symb-fixture.h"

#include <cstring>

namespace {

using SymbolConsts = SymbolTableTest;

// Starts from a value-initialised ConstValue so no indeterminate data reaches the table. The value
// carries no type of its own; the caller names that separately, and it decides how the bits are
// read.
ConstValue intValue(int64_t v)
{
    ConstValue c{};
    c.intValue = v;
    return c;
}

ConstValue floatValue(double v)
{
    ConstValue c{};
    c.floatValue = v;
    return c;
}

TEST_F(SymbolConsts, FalseAndTrueAreRedefinable)
{
    ConstValue zero = intValue(0), one = intValue(1);
    // Fetched before any definition so the later checks can tell the predefined record itself from
    // a replacement.
    SymbolRecord *f = symtabLookupClassIn(&symtab.globalNs, "FALSE", scConstant, zqFalse, zqFalse);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->status & ssRedefinable);
    // The same value: the predefined record, now an ordinary constant.
    EXPECT_EQ(symtabDefineConstant("false", btBoolean, nullptr, &zero, 0), f);
    // The first definition uses up the permission to redefine. A second one with another value, 1
    // instead of 0, is therefore refused with null, and the spelling "false" or "FALSE" makes no
    // difference.
    EXPECT_FALSE(f->status & ssRedefinable);
    EXPECT_EQ(symtabDefineConstant("FALSE", btBoolean, nullptr, &one, 0), nullptr);

    SymbolRecord *t = symtabLookupClassIn(&symtab.globalNs, "TRUE", scConstant, zqFalse, zqFalse);
    // The notice goes to standard output, so the capture has to surround just the defining call.
    testing::internal::CaptureStdout();
    // Type and value both count: TRUE as an integer 1 does not match the predefined constant, so a
    // second record is made instead of reusing t.
    SymbolRecord *mine = symtabDefineConstant("TRUE", btInteger, nullptr, &one, 0);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, t);
    EXPECT_NE(out.find("Redefinition of intrinsic"), std::string::npos) << out;
    // Without a hash item the old record can no longer be found by name, which is what lets the
    // next lookup return mine.
    EXPECT_EQ(t->hashItem, nullptr);
    EXPECT_NE(t->list, nullptr); // still listed
    EXPECT_EQ(symtabLookupClassIn(&symtab.globalNs, "TRUE", scConstant, zqFalse, zqFalse), mine);
    EXPECT_EQ(mine->con.value.intValue, 1);

    // Starting a module ends the running table first, so f, t and mine must not be used from here
    // on.
    startModule(dlQb);
    EXPECT_NE(symtabLookupClassIn(&symtab.globalNs, "__TRUE", scConstant, zqFalse, zqFalse),
              nullptr);
}

TEST_F(SymbolConsts, ConstantTexts)
{
    ConstValue tenth = floatValue(0.1), big = intValue(-1), neg = intValue(-42);
    SymbolRecord *s = symtabCreateConstant("S", btSingle, nullptr, &tenth, 0);
    SymbolRecord *d = symtabCreateConstant("D", btDouble, nullptr, &tenth, 0);
    // All 64 bits of -1 are set, so the same stored value reads as 18446744073709551615 once the
    // type is unsigned.
    SymbolRecord *u = symtabCreateConstant("U", btUlongint, nullptr, &big, 0);
    SymbolRecord *i = symtabCreateConstant("I", btInteger, nullptr, &neg, 0);
    ConstValue text{};
    // A string constant holds a pointer to a literal's record, not the characters, so the literal
    // must exist before the constant.
    text.literal = symtabStringLiteral("hello", -1);
    SymbolRecord *z = symtabCreateConstant("Z", btString, nullptr, &text, 0);
    EXPECT_EQ(symtabConstantText(s), "0.1");
    EXPECT_EQ(symtabConstantText(d), "0.1");
    EXPECT_EQ(symtabConstantText(u), "18446744073709551615");
    EXPECT_EQ(symtabConstantText(i), "-42");
    EXPECT_EQ(symtabConstantText(z), "hello");
    // The clone keeps type and value but gets neither name nor hash item, so no lookup can reach
    // it.
    SymbolRecord *copy = symtabCloneConstant(i);
    EXPECT_EQ(copy->id, nullptr);
    EXPECT_EQ(copy->hashItem, nullptr);
    EXPECT_EQ(copy->con.value.intValue, -42);
}

TEST_F(SymbolConsts, EnumMembersAndValues)
{
    SymbolRecord *e = symtabCreateEnum("COLOR", nullptr, 0, zqTrue);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(symtabCreateEnum("COLOR", nullptr, 0, zqTrue), nullptr);
    // Members are added with the enum as the current context. It has to be popped before the plain
    // lookups below, which search from whatever context is current.
    symtabHooks.pushContext(e, 0);
    SymbolRecord *red = symtabAddEnumConst(e, "RED", 0, 0);
    SymbolRecord *green = symtabAddEnumConst(e, "GREEN", 5, 0);
    // The duplicate name yields null and no new record, yet memberCount still rises: it ends at 3
    // while the chain of constants holds only RED and GREEN.
    EXPECT_EQ(symtabAddEnumConst(e, "RED", 9, 0), nullptr); // counted anyway
    symtabHooks.popContext(0);
    EXPECT_EQ(e->enm.memberCount, 3);
    EXPECT_EQ(symtabEnumFirstConst(e), red);
    EXPECT_EQ(symtabEnumNextConst(red), green);
    EXPECT_EQ(symtabEnumNextConst(green), nullptr);
    EXPECT_EQ(green->con.value.intValue, 5);
    EXPECT_EQ(green->subtype, e);
    EXPECT_EQ(symtabLookupClassIn(e, "green", scConstant, zqFalse, zqFalse), green);
    // The member lives in the enum's own table, so an unqualified search misses it until
    // symtabUsingNamespace imports that table.
    EXPECT_EQ(lookup("GREEN"), nullptr); // until the enum is imported
    ASSERT_TRUE(symtabUsingNamespace(e));
    EXPECT_EQ(lookup("GREEN"), green);
}

TEST_F(SymbolConsts, StringLiteralsArePooledOncePerModule)
{
    SymbolRecord *a = symtabStringLiteral("abc", -1);
    // A length of -1 means the text is measured, so it must land on the same pooled record as the
    // explicit 3.
    SymbolRecord *b = symtabStringLiteral("abc", 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Three characters plus the terminator.
    EXPECT_EQ(a->length, 4);
    EXPECT_STREQ(a->var.text, "abc");
    EXPECT_EQ(a->attrs & (saShared | saLiteral | saConst), uint32_t(saShared | saLiteral | saConst));
    EXPECT_NE(symtabStringLiteral("ABC", -1), a); // case kept
    // The two sides of the pooling limit: 122 characters still share one record, while at 123 each
    // call makes a new one.
    std::string at122(122, 'x'), at123(123, 'x');
    EXPECT_EQ(symtabStringLiteral(at122.c_str(), -1), symtabStringLiteral(at122.c_str(), -1));
    EXPECT_NE(symtabStringLiteral(at123.c_str(), -1), symtabStringLiteral(at123.c_str(), -1));
    // Narrow and wide literals are pooled apart, so equal text does not make them one record.
    SymbolRecord *w = symtabWstringLiteral("abc", -1);
    EXPECT_EQ(w, symtabWstringLiteral("abc", -1));
    EXPECT_NE(w, a);
    EXPECT_EQ(w->type, TypeWord(btWstring));
}

TEST_F(SymbolConsts, WideLiteralsArePooledOnEveryWideCharacterSize)
{
    // The escaped id grows with the wide-character size (up to 16 bytes a
    // character); it is pooled all the same up to 30 characters.
    std::string at30(30, 'w'), at31(31, 'w');
    for (TargetChoice target : {dos32, win32, linux64}) {
        // Each pass begins with a new table, so w is compared only with literals made for the same
        // target.
        startModule(dlZq, target);
        SymbolRecord *w = symtabWstringLiteral(at30.c_str(), -1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(symtabWstringLiteral(at30.c_str(), -1), w) << target.os;
        // Thirty characters plus the terminator, times the target's character size; with 2-byte
        // characters that is 62.
        EXPECT_EQ(w->length, 31 * symtabTypeSize(btWstring, nullptr)) << target.os;
        EXPECT_EQ(std::strncmp(w->id, "{zqwc}", 6), 0);
        EXPECT_NE(symtabWstringLiteral(at31.c_str(), -1), symtabWstringLiteral(at31.c_str(), -1));
    }
}

TEST_F(SymbolConsts, NumericLiteralsAreKeyedOnBitsAndType)
{
    SymbolRecord *i1 = symtabNumericLiteral(1, btInteger);
    // The id spells the bits in hex, padded to the size of the type: eight digits for 4 bytes,
    // sixteen for 8.
    EXPECT_STREQ(i1->id, "{zqnc}0x00000001");
    EXPECT_EQ(symtabNumericLiteral(1, btInteger), i1);
    SymbolRecord *l1 = symtabNumericLiteral(1, btLong);
    EXPECT_NE(l1, i1); // same bits and size, another type
    // Equal ids on different records mean that the id alone cannot identify a pooled number; its
    // type has to match as well.
    EXPECT_STREQ(l1->id, i1->id);
    // A single 1.0 and an integer of the same bits are two variables.
    SymbolRecord *one = symtabNumericLiteralFromValue(1.0, btSingle);
    // 0x3F800000 is the IEEE single pattern of 1.0: sign 0, biased exponent 127, fraction 0.
    SymbolRecord *sameBits = symtabNumericLiteral(0x3F800000, btUlong);
    EXPECT_STREQ(one->id, sameBits->id);
    EXPECT_NE(one, sameBits);
    EXPECT_EQ(one->type, TypeWord(btSingle));
    EXPECT_EQ(one->length, 4);
    startModule(dlZq, linux64);
    EXPECT_STREQ(symtabNumericLiteral(1, btInteger)->id, "{zqnc}0x0000000000000001");
}

TEST_F(SymbolConsts, LiteralSourceTextsLexBackToTheSameString)
{
    // Plain text takes the $ form with quotes doubled. One control or non-ASCII character switches
    // the whole text to the ! form, where even ordinary letters are escaped: the t of "tab"
    // becomes \x74.
    struct {
        const char *text;
        const char *source;
    } cases[] = {
        {"plain", "$\"plain\""},
        {"say \"hi\"", "$\"say \"\"hi\"\"\""},
        {"tab\there", "!\"\\x74\\x61\\x62\\x09\\x68\\x65\\x72\\x65\""},
        {"\xE9", "!\"\\xE9\""},
        {"", "$\"\""},
    };
    for (auto &c : cases)
        EXPECT_EQ(symtabLiteralSourceText(symtabStringLiteral(c.text, -1)), c.source) << c.text;
    EXPECT_EQ(symtabLiteralSourceTextWide(symtabStringLiteral("A", -1)), "!\"\\u0041\"");
}

TEST_F(SymbolConsts, LabelsReferencedThenDefined)
{
    // Without lcfDefine the call is a mere reference: it makes an undefined record, or returns the
    // existing one whatever the case of the name.
    SymbolRecord *ref = symtabCreateLabel("TARGET", 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_FALSE(ref->label.defined);
    EXPECT_EQ(symtabCreateLabel("target", 0), ref);
    // A nonzero count shows that the definition copies the current statement number, since
    // startModule sets it to 0.
    parser.stmtCounter = 7;
    EXPECT_EQ(symtabCreateLabel("TARGET", lcfDefine), ref);
    EXPECT_TRUE(ref->label.defined);
    EXPECT_EQ(ref->label.stmtCounter, 7);
    // A label can be referenced repeatedly but defined once; the second definition gives null.
    EXPECT_EQ(symtabCreateLabel("TARGET", lcfDefine), nullptr);
    EXPECT_STREQ(ref->alias, "TARGET");
    SymbolRecord *gen = symtabCreateLabel("OTHER", lcfDefine | lcfGenAlias);
    EXPECT_EQ(std::strncmp(gen->alias, ".L_", 3), 0);
    // With no name there is nothing to hash, but the label still gets an alias to be emitted
    // under.
    SymbolRecord *anon = symtabCreateLabel(nullptr, 0);
    EXPECT_EQ(anon->id, nullptr);
    EXPECT_EQ(anon->hashItem, nullptr);
    EXPECT_NE(anon->alias, nullptr);
    SymbolRecord *copy = symtabCloneLabel(ref);
    EXPECT_TRUE(copy->label.defined);
    EXPECT_EQ(copy->id, nullptr);
}

TEST_F(SymbolConsts, UndefinedLabelsAreReportedOnce)
{
    symtabCreateLabel("NOWHERE", 0);
    symtabCreateLabel("HERE", lcfDefine);
    symtabCreateLabel(nullptr, 0); // unnamed: never reported
    testing::internal::CaptureStdout();
    int32_t count = symtabReportUndefinedLabels(symtab.globalNs.table.members.head);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count, 1);
    // Comparing the entire output also proves that neither HERE nor the unnamed label added a
    // line.
    EXPECT_EQ(out, "error 48: Undefined label, NOWHERE\n");
}

TEST_F(SymbolConsts, LabelsInsideAProcedureGoToItsOwnList)
{
    SymbolRecord *mainProc = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scProc,
                                                "MAINPROC", nullptr, 0, nullptr, 0, 0);
    SymbolRecord *proc = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scProc, "SUBPROC",
                                            nullptr, 0, nullptr, 0, 0);
    // Gives the locals table its owner and an empty list, so the label has somewhere to go.
    proc->proc.locals = {proc, nullptr, nullptr};
    // A main procedure different from the current one, together with scope level 1, puts the
    // parser inside an ordinary procedure.
    core.mainProc = mainProc;
    parser.currentProc = proc;
    parser.scopeLevel = 1;
    SymbolRecord *label = symtabCreateLabel("INSIDE", lcfDefine);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->attrs & saLocal);
    EXPECT_EQ(label->list, &proc->proc.locals);
    EXPECT_EQ(proc->proc.params.head, nullptr);
    // lcfGlobal overrides the current procedure and sends the label to the global member list.
    SymbolRecord *global = symtabCreateLabel("OUTSIDE", lcfGlobal);
    EXPECT_FALSE(global->attrs & saLocal);
    EXPECT_EQ(global->list, &symtab.globalNs.table.members);
    // Undoes the hand-made parser state while both procedures still exist, before TearDown ends
    // the table.
    parser.currentProc = mainProc;
    parser.scopeLevel = 0;
    core.mainProc = nullptr;
    parser.currentProc = nullptr;
}

} // namespace
