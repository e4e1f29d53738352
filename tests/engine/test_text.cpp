#include "EngineFixture.h"
#include "engine/textlayout.h"

using namespace engine;

namespace
{
// One unit per character, whatever its script.
float chars(std::string_view s)
{
    float n = 0;
    size_t pos = 0;
    while (pos < s.size())
    {
        nextCodePoint(s, pos);
        ++n;
    }
    return n;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "|" : "") + lines[i];
    return s;
}

class Text : public EngineTest
{
};
} // namespace

TEST(TextLayout, BreaksBetweenIdeographsAtSpacesAndLineFeeds)
{
    struct Case
    {
        const char* text;
        float width;
        const char* lines;
    };
    const Case cases[] = {
        {"天下大势分久必合", 4, "天下大势|分久必合"},
        {"天下，大势", 2, "天|下，|大势"},     // a comma never starts a line
        {"《三国》演义", 3, "《三|国》演|义"}, // an opening mark never ends one
        {"hello big world", 9, "hello big|world"},
        {"攻击+50提升", 4, "攻击|+50提|升"}, // a number stays whole
        {"abcdefgh", 3, "abc|def|gh"},       // a word wider than the box is cut
        {"一\n二三", 10, "一|二三"},
        {"一二\n\n三", 0, "一二||三"}, // no width: line feeds only
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(breakLines(c.text, c.width, chars)), c.lines) << c.text << " in " << c.width;
}

TEST(TextLayout, TabsTakeNoWidthAndBadBytesSurvive)
{
    EXPECT_EQ(joined(breakLines("12\t345", 0, chars)), "12345");
    EXPECT_EQ(joined(breakLines("1\t2\t3\t4", 2, chars)), "12|34");
    // A cut multi-byte sequence and a stray continuation byte count as characters.
    std::string bad = "ab\xe4\xb8"
                      "cd\x80";
    auto lines = breakLines(bad, 2, chars);
    std::string all;
    for (auto& l : lines) all += l;
    EXPECT_EQ(all, bad);
}

TEST_F(Text, SameTextMakesNoNewTextureAndATabHasNoWidth)
{
    Label* l = Label::make("兵力：100", 12);
    Scene* s = stage();
    s->addChild(l);
    frames(1);
    uint64_t before = Label::renderCount();
    ASSERT_GT(l->textWidth(), 0);
    for (int i = 0; i < 5; ++i)
    {
        l->setText("兵力：100");
        frames(1);
    }
    EXPECT_EQ(Label::renderCount(), before);
    l->setText("兵力：101");
    frames(1);
    EXPECT_EQ(Label::renderCount(), before + 1);

    Label* plain = Label::make("1234", 12);
    Label* tabbed = Label::make("12\t34", 12);
    EXPECT_FLOAT_EQ(plain->textWidth(), tabbed->textWidth());
    // A font name that is no file falls back to the default font.
    Label* named = Label::make("1234", 12, {}, HAlign::Left, VAlign::Top, "no-such-font");
    EXPECT_FLOAT_EQ(named->textWidth(), plain->textWidth());
}

TEST_F(Text, ChineseWrapsInABoxAndTheBoxIsTheContentSize)
{
    Label* l = Label::make("天下大势分久必合合久必分", 20, {90, 0});
    EXPECT_GT(l->lineCount(), 1);
    EXPECT_LE(l->textWidth(), 90.0f);
    EXPECT_FLOAT_EQ(l->contentSize().width, 90.0f);
    Label* one = Label::make("天下", 20, {90, 0});
    EXPECT_EQ(one->lineCount(), 1);
    EXPECT_LT(one->contentSize().height, l->contentSize().height);
}
