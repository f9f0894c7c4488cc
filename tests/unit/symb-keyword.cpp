// Unit tests of the keyword table and its loading per dialect.
#include "symb-fixture.h"

#include <cstring>
#include <set>

namespace {

using SymbolKeywords = SymbolTableTest;

TEST(KeywordTable, CountsAndInvariants)
{
    // Counting stops at the first row without a name, and the loop at the end wants each slot from
    // there on to be empty, so a gap between two named rows fails that loop.
    int32_t used = 0;
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (const KeywordRow &row : symtabKeywordTable) {
        if (!row.name)
            break;
        used++;
        ids.insert(row.tokenId);
        EXPECT_GE(row.tokenId, 260) << row.name;
        EXPECT_LE(row.tokenId, 518) << row.name;
        EXPECT_TRUE(row.tokenClass == 1 || row.tokenClass == 2 || row.tokenClass == 5) << row.name;
        for (const char *p = row.name; *p; p++)
            EXPECT_FALSE(*p >= 'a' && *p <= 'z') << row.name;
        // SCREEN is the one name with two rows (one of them qb only).
        if (std::strcmp(row.name, "SCREEN") != 0) {
            // insert() returns false in second for a name already in the set, which is how a
            // duplicate is caught.
            EXPECT_TRUE(names.insert(row.name).second) << row.name;
        }
    }
    EXPECT_EQ(used, keywordCount);
    // As many distinct ids as rows means that no two rows share a token id, not even the two
    // SCREEN rows (509 and 510).
    EXPECT_EQ(int32_t(ids.size()), keywordCount);
    for (int32_t i = used; i < keywordTableSlots; i++)
        EXPECT_EQ(symtabKeywordTable[i].name, nullptr);
}

struct KeywordCase {
    int32_t dialect;
    const char *name;
    int32_t tokenId;    // tkIdentifier when it is no keyword there
    int32_t tokenClass;
};

// The same token can need another spelling per dialect: 297 is "shl" in dlZq and "__shl" in dlQb,
// and each of these is a plain identifier in the other. Mixed-case input such as "Print" shows
// that letter case does not matter.
const KeywordCase keywordCases[] = {
    {dlZq, "shl", 297, tcOperator},
    {dlQb, "SHL", tkIdentifier, tcIdentifier},
    {dlQb, "__shl", 297, tcOperator},
    {dlZq, "__SHL", tkIdentifier, tcIdentifier},
    {dlZq, "SCREEN", 509, tcSharedKeyword},
    {dlQb, "SCREEN", 510, tcSharedKeyword},
    {dlQb, "__SCREEN", 509, tcSharedKeyword},
    {dlZqlite, "Print", 462, tcSharedKeyword},
    {dlDeprecated, "wend", 275, tcKeyword},
    {dlQb, "INTEGER", 361, tcKeyword},
    {dlQb, "__UINTEGER", 362, tcKeyword},
    {dlZq, "__THISCALL", 384, tcKeyword},
    {dlQb, "__THISCALL", 384, tcKeyword},
};

TEST_F(SymbolKeywords, LookupInEachDialect)
{
    for (const KeywordCase &c : keywordCases) {
        // Each case starts a new module, because the set of keywords depends on the dialect given
        // here.
        startModule(c.dialect);
        int32_t id = 0, cls = 0;
        symtabLookupIdentifier(c.name, &id, &cls);
        EXPECT_EQ(id, c.tokenId) << c.name << " in dialect " << c.dialect;
        EXPECT_EQ(cls, c.tokenClass) << c.name << " in dialect " << c.dialect;
    }
}

TEST_F(SymbolKeywords, StringKeywordsCarryTheStringType)
{
    SymbolRecord *mid = symtabLookupClassIn(&symtab.globalNs, "MID", scKeyword, zqFalse, zqFalse);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->type, TypeWord(btString));
    EXPECT_TRUE(mid->attrs & saSuffixed);
    SymbolRecord *dim = symtabLookupClassIn(&symtab.globalNs, "DIM", scKeyword, zqFalse, zqFalse);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->type, typeNone);
}

TEST_F(SymbolKeywords, KeywordTexts)
{
    EXPECT_STREQ(symtabKeywordText(361), "INTEGER");
    EXPECT_STREQ(symtabKeywordText(297), "SHL");
    // 261 lies inside the id range but has no text; the result must be an empty string, since
    // EXPECT_STREQ fails on a null pointer here.
    EXPECT_STREQ(symtabKeywordText(261), "");
    startModule(dlQb);
    EXPECT_STREQ(symtabKeywordText(297), "SHL"); // without the qb prefix
}

} // namespace
