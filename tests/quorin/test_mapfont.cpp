/*
 * Builds a font of digit pictures and checks how MapFont turns text into placed glyph sprites.
 * FontMgr::insertWord2Font ties a byte to a picture with a width cut and a drop; setString then
 * breaks the text into lines and places one child per drawable glyph, and size, wrap width and
 * alignment shift the result. Expected positions are in the label's own coordinates, before its
 * scale applies.
 */
#include "engine/EngineFixture.h"
#include "quorin/FontMgr.h"
#include "quorin/MapFont.h"

using engine::Vec2;
using quorin::FontMgr;
using quorin::MapFont;

namespace
{
// Digit glyphs 20 x 30 design units (40 x 60 pixels); '-' is narrower by 4 and sits 3 lower;
// '7' names a picture that does not exist.
class BitmapFont : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        writeSolidPng("digits.png", 400, 60, {255, 255, 255, 255});
        std::vector<FrameSpec> frames;
        for (int d = 0; d < 10; ++d) frames.push_back({"d" + std::to_string(d) + ".png", d * 40, 0, 40, 60});
        dir.write("digits.plist", sheetText("digits.png", frames));
        ASSERT_TRUE(engine::FrameLibrary::instance().addSheet("digits.plist"));
        for (char c = '0'; c <= '9'; ++c)
            FontMgr::insertWord2Font(
                font, c, c == '7' ? "missing.png" : ("d" + std::string(1, c) + ".png").c_str(), 0, 0);
        // The 4 and 3 give an advance of 20 - 4 = 16 and a y of -3, as the offsets case below
        // expects.
        FontMgr::insertWord2Font(font, '-', "d0.png", 4, 3);
    }

    static std::vector<Vec2> positions(const MapFont* label)
    {
        std::vector<Vec2> v;
        for (auto& g : label->glyphs()) v.push_back(g->position());
        return v;
    }

    MapFont::Font font;
};
} // namespace

TEST_F(BitmapFont, LaysTextOutInLines)
{
    struct Case
    {
        const char* what;
        const char* text;
        int wrap;
        std::vector<Vec2> at;
        int width, lines, height;
    };
    // Two lines sit 37 apart and, with the line offset, 7 lower per extra line.
    const Case cases[] = {
        {"digits", "123", 300, {{0, 0}, {20, 0}, {40, 0}}, 60, 1, 30},
        {"backslash n breaks", "1\\n2", 300, {{0, -7}, {0, -44}}, 20, 2, 67},
        {"no glyph leaves a gap", "1a2", 300, {{0, 0}, {35, 0}}, 55, 1, 30},
        {"a lone backslash is a byte", "1\\x2", 300, {{0, 0}, {50, 0}}, 70, 1, 30},
        {"a missing picture advances like no glyph", "171", 300, {{0, 0}, {35, 0}}, 55, 1, 30},
        {"offsets", "-1", 300, {{0, -3}, {16, 0}}, 36, 1, 30},
        {"a glyph starting at the wrap width goes down", "123", 40, {{0, -7}, {20, -7}, {0, -44}}, 40, 2, 67},
        {"no wrap width keeps one line", "123", 0, {{0, 0}, {20, 0}, {40, 0}}, 60, 1, 30},
        {"empty", "", 300, {}, 0, 1, 30},
    };
    // A byte without a picture advances by half the size, 30 / 2 = 15: in 1a2 the 2 starts at 20 +
    // 15 = 35 and the line is 55 wide. Two lines are 30 + 37 = 67 high, the first at -7 and the
    // second at -7 - 37 = -44. At wrap width 40 the 3 would start at exactly 40, which is already
    // too far.
    for (const Case& c : cases)
    {
        MapFont* label = MapFont::create(font, 30, c.wrap, 0);
        label->setString(c.text);
        EXPECT_EQ(positions(label), c.at) << c.what;
        EXPECT_EQ(label->childCount(), c.at.size()) << c.what;
        EXPECT_EQ(label->getWidth(), c.width) << c.what;
        EXPECT_EQ(label->getLineCount(), c.lines) << c.what;
        EXPECT_EQ(label->getHeight(), c.height) << c.what;
    }
}

TEST_F(BitmapFont, SizeScalesTheLabelAndAlignmentUsesTheWrapWidth)
{
    struct Case
    {
        int size, align;
        const char* text;
        float scale;
        Vec2 first;
    };
    // The scale applies to positions too, so a right-aligned 1 of size 15 sits at 580 x 0.5 = 290
    // and, 10 wide, ends at the wrap width of 300. Centred, it starts at 145 and its middle is at
    // 150.
    const Case cases[] = {
        {30, 1, "12", 1.0f, {130, 0}}, // (300 - 40) / 2
        {30, 2, "12", 1.0f, {260, 0}}, // 300 - 40
        {15, 0, "1", 0.5f, {0, 15}},   // one line of 15 sits 30 - 15 higher
        {15, 2, "1", 0.5f, {580, 15}}, // 280, and 300 x (1 - 0.5) / 0.5 more
        {15, 1, "1", 0.5f, {290, 15}}, // 140, and half of the above
        {0, 2, "1", 0.0f, {280, 30}},  // a size of 0 must not divide by zero
    };
    for (const Case& c : cases)
    {
        MapFont* label = MapFont::create(font, c.size, 300, c.align);
        label->setString(c.text);
        ASSERT_EQ(label->glyphs().size(), 1u + (c.text[1] != 0));
        EXPECT_FLOAT_EQ(label->scale(), c.scale) << c.size << "/" << c.align;
        EXPECT_EQ(label->glyphs()[0]->position(), c.first) << c.size << "/" << c.align;
    }
    MapFont* small = MapFont::create(font, 15, 300, 0);
    small->setString("1a1");
    // The a makes no glyph, so index 1 is the last digit: 20 + 15 / 2 is 20 + 7 = 27 in whole
    // numbers.
    EXPECT_EQ(small->glyphs()[1]->position().x, 27); // the gap is size / 2
}

TEST_F(BitmapFont, ANewTextReplacesTheOldAndKeepsTheLabelsTint)
{
    MapFont* label = MapFont::create(font, 30, 300, 0);
    label->setString("12345");
    label->setColor(255, 0, 0);
    label->setOpacity(128);
    for (auto& g : label->glyphs()) EXPECT_EQ(g->color(), (engine::Color3{255, 0, 0}));
    // No setter is called after this text, so the label itself has to pass its tint on to the new
    // glyphs.
    label->setString("89");
    EXPECT_EQ(label->childCount(), 2u);
    EXPECT_EQ(label->getString(), "89");
    for (auto& g : label->glyphs())
    {
        EXPECT_EQ(g->color(), (engine::Color3{255, 0, 0}));
        EXPECT_EQ(g->opacity(), 128);
    }
    label->releaseAll();
    EXPECT_EQ(label->childCount(), 0u);
    EXPECT_EQ(label->getString(), "");
    label->setString(nullptr);
    EXPECT_EQ(label->getWidth(), 0);
}

TEST_F(BitmapFont, FontsKeepTheirFirstGlyphsAndNames)
{
    MapFont::Font f;
    FontMgr::insertWord2Font(f, '1', "d1.png", 0, 0);
    FontMgr::insertWord2Font(f, '1', "d2.png", 5, 5);
    FontMgr::insertWord2Font(f, char(0xE4), "d4.png", 0, 0); // a byte above 127 from signed storage
    FontMgr::insertWord2Font(f, 300, "d3.png", 0, 0);
    // Two entries remain: the second 1 is ignored and 300 is no byte. Where char is signed, 0xE4
    // arrives as -28 and must still be found as byte 0xE4.
    EXPECT_EQ(f.size(), 2u);
    EXPECT_EQ(f.at('1').image, "d1.png");

    FontMgr& fonts = FontMgr::getSingleton();
    fonts.addFont("normal", f);
    fonts.addFont("normal", font);
    ASSERT_NE(fonts.getFont("normal"), nullptr);
    EXPECT_EQ(fonts.getFont("normal")->size(), 2u);
    EXPECT_EQ(fonts.getFont("vip"), nullptr);

    MapFont* label = MapFont::create(*fonts.getFont("normal"), 30, 300, 0);
    // The literal is split because \xE4 directly before 1 would be read as one longer hex escape.
    label->setString("\xE4"
                     "1");
    EXPECT_EQ(label->glyphs().size(), 2u);
    EXPECT_EQ(label->glyphs()[0]->frameName(), "d4.png");
}
