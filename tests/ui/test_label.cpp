// The effect label: what it draws, when it draws, and that any text is safe to draw.
#include "UiKit.h"
#include "ui/KTLabelFX.h"
#include "ui/UIForm2.h"

#include <gtest/gtest.h>

using engine::Label;

namespace
{
// A text as the game hands it over and the exact bytes that should be left to draw.
struct TextCase
{
    const char* name;
    std::string given;
    std::string shown;
};

class LabelTest : public uikit::UiTest
{
protected:
    // Makes a label with a 300 x 100 box and shows it at once. With the default empty text it
    // starts hidden.
    KTLabelFX* label(const std::string& text = "")
    {
        KTLabelFX* l = KTLabelFX::create(text, "", 20, {300, 100}, engine::HAlign::Left, engine::VAlign::Top);
        driver.show(l);
        return l;
    }
};
} // namespace

TEST(LabelText, LineBreaksAndUnsafeCharactersAreTurnedIntoWhatCanBeDrawn)
{
    // Each byte that is not part of a valid character becomes one replacement character, EF BF BD:
    // the cut E5 AD gives two, the surrogate ED A0 80 gives three. Some literals are split because
    // a hex escape swallows any hex digits after it, as "def" would be. The explicit length 12
    // keeps the zero byte in the control row.
    const TextCase cases[] = {
        {"backslash n breaks", "第一行\\n第二行", "第一行\n第二行"},
        {"trailing pair", "完\\n", "完\n"},
        {"lone backslash stays", "a\\b\\", "a\\b\\"},
        {"format characters are plain text", "%s%n%d%%", "%s%n%d%%"},
        {"name cut inside a character", std::string("赵云") + "\xE5\xAD", "赵云\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"overlong encoding", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"direction override dropped",
         "abc\xE2\x80\xAE"
         "def",
         "abcdef"},
        {"zero width space and BOM dropped",
         "\xE2\x80\x8B"
         "关\xEF\xBB\xBF羽",
         "关羽"},
        {"control bytes dropped, tab and line feed kept", std::string("a\x01\x1b[2J\tb\nc\0d", 12),
         "a[2J\tb\ncd"},
    };
    // convertString goes first so that a written backslash n is already a real line feed when
    // safeText filters control bytes, and line feeds pass that filter.
    for (const auto& c : cases)
        EXPECT_EQ(KTLabelFX::safeText(KTLabelFX::convertString(c.given)), c.shown) << c.name;
}

TEST(LabelText, AVeryLongTextIsCutAtACharacterBoundary)
{
    std::string huge;
    // Each character takes three bytes, 15000 in all, so a safe size that divides by 3 means the
    // cut fell between characters.
    for (int i = 0; i < 5000; ++i) huge += "长";
    std::string safe = KTLabelFX::safeText(huge);
    EXPECT_LE(safe.size(), KTLabelFX::kMaxTextBytes);
    EXPECT_EQ(safe.size() % 3, 0u) << "no character is cut in half";
    // Cleaning a text that is already clean and cut must change nothing, so running it twice does
    // no harm.
    EXPECT_EQ(KTLabelFX::safeText(safe), safe);
}

TEST_F(LabelTest, AnEmptyTextHidesTheLabelAndTheNextTextShowsIt)
{
    KTLabelFX* l = label();
    EXPECT_FALSE(l->isVisible()) << "a new empty label is hidden";
    l->setString("铜钱");
    EXPECT_TRUE(l->isVisible());
    l->setString("");
    EXPECT_FALSE(l->isVisible());
    l->setString("铜钱");
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->text(), "铜钱");
}

TEST_F(LabelTest, TheTextShownAlreadyMakesNoNewTexture)
{
    KTLabelFX* l = label();
    const std::string texts[] = {"体力 120", "两行\\n文字", "未知错误"};
    for (const std::string& t : texts)
    {
        l->setString(t);
        // The counter belongs to the class, so it is read after the first setString and only the
        // difference matters. The frames below catch a texture made late, at draw time.
        uint64_t before = Label::renderCount();
        for (int i = 0; i < 3; ++i) l->setString(t);
        driver.frames(2);
        EXPECT_EQ(Label::renderCount(), before) << t;
        // The search is for the two written characters backslash and n, as in the given text, not
        // for a line feed.
        EXPECT_EQ(l->lineCount(), t.find("\\n") != std::string::npos ? 2 : 1) << t;
    }
}

TEST_F(LabelTest, AColourGivenWhileHiddenIsKeptForTheNextText)
{
    KTLabelFX* l = label();
    l->setFillColor({255, 255, 0, 255});
    EXPECT_FALSE(l->isVisible());
    l->setString("黄色");
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->fillColor(), (engine::Color4{255, 255, 0, 255}));
}

TEST_F(LabelTest, TextFromOtherPlayersIsDrawnWithoutHarm)
{
    std::string longest;
    // E5 90 95 is a whole character, and the E5 after it is a lead byte that the next round's E5
    // cuts short. This makes 1200 bytes.
    for (int i = 0; i < 300; ++i) longest += "\xE5\x90\x95\xE5"; // every other character broken
    // The length 4 keeps the zero byte, which would otherwise end the string. The last text is
    // made of direction overrides, which safeText drops entirely.
    const std::string texts[] = {"%s%s%s%n%n", std::string("\xFF\xFE\x00\x01", 4), longest,
                                 "\xE2\x80\xAE\xE2\x80\xAE\xE2\x80\xAE"};
    for (const std::string& t : texts)
    {
        KTLabelFX* l = label(t);
        driver.frames(1);
        engine::Size s = l->contentSize();
        // The label must stay inside its 300 x 100 box whatever the text; the half unit allows for
        // rounding.
        EXPECT_LE(s.width, 300.5f);
        EXPECT_LE(s.height, 100.5f);
        EXPECT_EQ(l->isVisible(), !l->text().empty());
    }
}
