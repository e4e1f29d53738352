// Bars, images and the input box.
#include "UiKit.h"
#include "engine/log.h"
#include "ui/UIForm2.h"
#include "ui/UIImage2.h"
#include "ui/UIInput2.h"
#include "ui/UIThreeImage2.h"

#include <gtest/gtest.h>

namespace
{
class WidgetTest : public uikit::UiTest
{
};
} // namespace

// The length is progress times the maximum, held between the natural 24 and 200: 0.5 gives 100,
// 1.5 is held at 200, and 0.05 would give 10 but stays at 24. At zero or below the bar is hidden.
TEST_F(WidgetTest, ABarGrowsWithItsProgressBetweenItsNaturalAndMaximumLength)
{
    // "ui_bar_green.png" is 24 x 10.
    UIThreeImage2* bar = UIThreeImage2::create("ui_bar_green.png", 200, engine::Rect(5, 3, 14, 4));
    driver.show(bar);
    struct Case
    {
        float progress;
        bool shown;
        float width;
    };
    // One bar goes through all rows, so the last one also shows that it comes back at 60 after
    // having been hidden.
    const Case cases[] = {{1, true, 200}, {1.5f, true, 200},  {0.5f, true, 100}, {0.05f, true, 24},
                          {0, false, 24}, {-0.5f, false, 24}, {0.3f, true, 60}};
    float lastWidth = 0;
    for (const Case& c : cases)
    {
        bar->chgProgress(c.progress);
        EXPECT_EQ(bar->bar()->isVisible(), c.shown) << c.progress;
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(bar->bar()->contentSize().width, c.width) << c.progress;
            lastWidth = c.width;
        }
        EXPECT_FLOAT_EQ(bar->bar()->contentSize().height, 10) << c.progress;
    }
    // Confirms that the last row took the visible branch, where the width is checked: 0.3 of 200
    // is 60.
    EXPECT_EQ(lastWidth, 60);

    // The final true makes the bar vertical, so half of 100 goes to the height.
    UIThreeImage2* up = UIThreeImage2::create("ui_bar_green.png", 100, engine::Rect(5, 3, 14, 4), true);
    up->chgProgress(0.5f);
    EXPECT_FLOAT_EQ(up->bar()->contentSize().height, 50);
    EXPECT_FLOAT_EQ(up->bar()->contentSize().width, 24) << "a vertical bar changes only its height";
}

TEST_F(WidgetTest, ABarWhoseMaximumIsBelowItsNaturalLengthIsReportedAndStaysNatural)
{
    // The soft assert is raised while the bar is created, so it has to be announced to the driver
    // before that.
    driver.expectSoftAsserts(1);
    UIThreeImage2* bar = UIThreeImage2::create("ui_bar_green.png", 10, engine::Rect(5, 3, 14, 4));
    // 0.7 of 10 would be 7, yet the width must stay at the frame's natural 24.
    bar->chgProgress(0.7f);
    EXPECT_FLOAT_EQ(bar->bar()->contentSize().width, 24);
    bool logged = false;
    for (const std::string& line : driver.logLines())
        logged |= line.find("[UIThreeImage2 init] -- invalid maxWidth") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(WidgetTest, AnImageKeepsItsSizeForLayoutAndItsEffectRules)
{
    UIImage2* img = UIImage2::create("ui_main_btn_ok.png");
    driver.show(img);
    EXPECT_EQ(img->getWidth(), 116);
    EXPECT_EQ(img->getHeight(), 42);
    // The same object takes another frame, and its reported size must follow to 70 x 70, or
    // layouts would go on using the old one.
    img->reload("ui_main_img_kuang.png");
    EXPECT_EQ(img->getWidth(), 70);
    EXPECT_EQ(img->getHeight(), 70);

    img->setTX4(1, 1);
    img->setTX4(5, 6);
    ASSERT_NE(img->effectSprite(), nullptr);
    EXPECT_EQ(img->effectSprite()->position(), engine::Vec2(5, 6)) << "effects 1-13 move";
    // Effect 4 has to be stopped first, so that effect 14 starts as a new one at (1, 1).
    img->stopTX();
    img->setTX14(1, 1);
    img->setTX14(5, 6);
    EXPECT_EQ(img->effectSprite()->position(), engine::Vec2(1, 1)) << "effect 14 stays where it began";
    img->stopTX();
    img->setTX15(0, 0);
    ASSERT_NE(img->effectSprite(), nullptr) << "effect 15 exists on images";
    EXPECT_EQ(img->effectSprite()->frameName(), "ui_tx_15_1.png");
}

TEST_F(WidgetTest, AnInputBoxMasksAPasswordButAnswersTheClearText)
{
    UIForm2* form = UIForm2::create();
    UIInput2* input = form->addInput({250, 40}, "null.png");
    input->setPosition(200, 200);
    input->m_pInput->setPlaceholder("Input your password.");
    input->m_pInput->setMaxChars(16);
    // The placeholder must stay readable in a password box; masking is meant for typed text.
    input->m_pInput->setTextKind(engine::EditBox::TextKind::Password);
    driver.show(form);
    EXPECT_EQ(input->m_pInput->shownText(), "Input your password.");

    // The box spans 250 x 40 from (200, 200), so this is its middle. The tap gives it the focus
    // that the typing needs.
    driver.tap(325, 220);
    driver.type("秘密password12345678");
    // Two Chinese characters, eight letters and six digits make the 16 allowed, though they take
    // 20 bytes; the last two digits are dropped.
    EXPECT_EQ(input->m_pInput->text(), "秘密password123456") << "the limit counts characters, not bytes";
    EXPECT_EQ(input->m_pInput->shownText().find("秘密"), std::string::npos);
}
