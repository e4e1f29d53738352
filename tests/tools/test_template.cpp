// The art kit's template language: expressions, includes and id prefixes.
#include "Template.h"

#include <gtest/gtest.h>

using assetbuild::Params;

// Results are compared as text, so number formatting is checked too: (100-8)/3 must come out as
// 30.667 and 100/2+40*0.25 as 60, without decimals.
TEST(Template, EvaluatesExpressions)
{
    // The caption is eight bytes but four characters, so len giving 4 shows that characters are
    // counted. The text "0" in "on" has to act as false, which is why on?1:2 gives 2.
    const Params params = {{"w", "100"}, {"h", "40"}, {"fill", "jade"}, {"caption", "确定<>"}, {"on", "0"}};
    // Edge cases among the rows: -40%7 keeps the sign of the left side and gives -5, dividing by
    // zero gives 0 instead of an error, and a caption used alone comes out escaped for markup.
    const struct
    {
        const char* expr;
        const char* want;
    } cases[] = {
        {"w/2+h*0.25", "60"},
        {"(w-8)/3", "30.667"},
        {"-h%7", "-5"},
        {"w/0", "0"},
        {"on?1:2", "2"},
        {"w>50&&h<50", "1"},
        {"w<50||on", "0"},
        {"fill", "#4f9a7d"},
        {"light(fill,1)", "#ffffff"},
        {"mix('#000000','#ff0000',0.5)", "#800000"},
        {"dark(ink,0)", "#1c1411"},
        {"len(caption)", "4"},
        {"ch(caption,1)", "定"},
        {"caption", "确定&lt;&gt;"},
        {"pick(4,'a','b','c')", "b"},
        {"rnd(3)==rnd(3)", "1"},
        {"max(1,min(5,3))+abs(-2)", "5"},
    };
    for (const auto& c : cases)
    {
        std::string out, error;
        ASSERT_TRUE(assetbuild::evaluate(c.expr, params, out, error)) << c.expr << ": " << error;
        EXPECT_EQ(out, c.want) << c.expr;
    }
}

TEST(Template, RejectsBadExpressionsWithAReason)
{
    const Params params = {{"w", "10"}};
    // mix(w,w,1) is well formed but passes a number where colours belong; the other rows fail on
    // unknown names, missing operands, unbalanced brackets, an open string or a choice without its
    // second branch.
    for (const char* expr : {"nosuch+1", "w+", "(w", "w)", "frob(w)", "mix(w,w,1)", "'open", "w ? 1"})
    {
        std::string out, error;
        EXPECT_FALSE(assetbuild::evaluate(expr, params, out, error)) << expr;
        EXPECT_FALSE(error.empty()) << expr;
    }
}

TEST(Template, IncludesPiecesWithTheirOwnIdsAndDefaults)
{
    assetbuild::Kit kit;
    // The header gives r a default of 2. The first include in "pair" leaves r out and gets it; the
    // second passes r=5.
    kit.add("dot", "<?kit r=2?><circle id=\"@@c\" r=\"${r}\" fill=\"${fill}\"/>");
    kit.add("pair", "{{dot w=${w/2} h=${h} fill=${fill}}}{{dot x=${w/2} w=${w/2} h=${h} r=5 fill=red}}");
    std::string error;
    // The scale 2 doubles the outer size to 40 x 20, while the viewBox stays at 20 x 10.
    auto doc = kit.document("pair", {{"w", "20"}, {"h", "10"}, {"fill", "cream"}}, 2, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_NE(doc->find("width=\"40\" height=\"20\" viewBox=\"0 0 20 10\""), std::string::npos);
    EXPECT_NE(doc->find("r=\"2\" fill=\"#fef2b3\""), std::string::npos) << "default r, palette colour";
    EXPECT_NE(doc->find("r=\"5\" fill=\"red\""), std::string::npos);
    EXPECT_NE(doc->find("<svg x=\"10\" y=\"0\" width=\"10\""), std::string::npos);
    const size_t first = doc->find("id=\""), second = doc->find("id=\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    // Eight characters are id=" plus the first four of the id itself, so the two ids must differ
    // that early.
    EXPECT_NE(doc->substr(first, 8), doc->substr(second, 8)) << "two instances share an id";
}

TEST(Template, ReportsMissingPiecesAndRunawayIncludes)
{
    assetbuild::Kit kit;
    // This piece includes itself, so document must give up with an error instead of recursing
    // without end.
    kit.add("loop", "{{loop w=1 h=1}}");
    kit.add("uses", "{{ghost w=1 h=1}}");
    kit.add("nosize", "{{uses}}");
    for (const char* piece : {"loop", "uses", "nosize", "absent"})
    {
        std::string error;
        EXPECT_FALSE(kit.document(piece, {{"w", "4"}, {"h", "4"}}, 2, error)) << piece;
        EXPECT_FALSE(error.empty()) << piece;
    }
}
