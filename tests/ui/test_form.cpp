// The form's touch routing: which of its buttons a finger reaches, and when it blocks what lies
// behind it.
#include "UiKit.h"
#include "engine/scene.h"
#include "ui/KTLabelFX.h"
#include "ui/UIForm2.h"

#include <gtest/gtest.h>

namespace
{
class FormTest : public uikit::UiTest
{
protected:
    // Two full-window forms, "front" shown over "back", each with one button at the same place.
    void SetUp() override
    {
        UiTest::SetUp();
        scene = engine::Scene::make();
        back = UIForm2::create();
        back->addButton(nullptr, "ui_main_btn_ok.png", note("back"))->setPosition(100, 100);
        front = UIForm2::create();
        frontButton = front->addButton(nullptr, "ui_main_btn_ok.png", note("front"));
        frontButton->setPosition(100, 100);
        scene->addChild(back);
        scene->addChild(front);
        driver.run(scene);
    }

    engine::Scene* scene = nullptr;
    UIForm2* back = nullptr;
    UIForm2* front = nullptr;
    UIButton2* frontButton = nullptr;
};
} // namespace

TEST_F(FormTest, AShownFormBlocksTheFormsBehindItButARefusingOneLetsTouchesThrough)
{
    frontButton->setPosition(500, 300); // nothing of the front form lies over the back's button
    struct Case
    {
        const char* name;
        void (*change)(UIForm2*);
        const char* behind;    // a tap where only the back form's button lies
        const char* ownButton; // a tap on the front form's button, which the engine reaches directly
    };
    const Case cases[] = {
        {"shown", [](UIForm2*) {}, "", "front"},
        {"no touch", [](UIForm2* f) { f->setNoTouch(true); }, "back", "front"},
        {"hidden", [](UIForm2* f) { f->setVisible(false); }, "back", ""},
        {"disabled", [](UIForm2* f) { f->setEnabled(false); }, "back", "front"},
    };
    for (const Case& c : cases)
    {
        front->setNoTouch(false);
        front->setVisible(true);
        front->setEnabled(true);
        c.change(front);
        log.clear();
        driver.tap(uikit::UiTest::middle(100, 100));
        EXPECT_EQ(log, c.behind) << c.name;
        log.clear();
        driver.tap(uikit::UiTest::middle(500, 300));
        EXPECT_EQ(log, c.ownButton) << c.name;
    }
}

TEST_F(FormTest, ADialogAheadOfItsOwnButtonsRoutesTheFingerToThemItself)
{
    // A box ahead of every handler, its buttons included: they are reached only through the form.
    front->setTouchPriority(-128);
    UIButton2* over = front->addButton(nullptr, "ui_main_btn_cancel.png", note("over"));
    over->setPosition(130, 110); // overlaps the first button; added last, so offered first
    driver.frames(1);

    struct Case
    {
        const char* name;
        engine::Vec2 at;
        const char* heard;
    };
    const Case cases[] = {
        {"overlap goes to the last added", {140, 120}, "over"},
        {"only the first button", {105, 105}, "front"},
        {"neither", {600, 50}, ""},
    };
    for (const Case& c : cases)
    {
        log.clear();
        driver.tap(c.at);
        EXPECT_EQ(log, c.heard) << c.name;
    }

    over->setVisible(false);
    log.clear();
    driver.tap(140, 120);
    EXPECT_EQ(log, "front") << "a hidden button is skipped";
    over->setVisible(true);
    over->setEnabled(false);
    log.clear();
    driver.tap(140, 120);
    EXPECT_EQ(log, "front") << "a disabled button is skipped";
}

TEST_F(FormTest, ATouchEndCallbackTakesEveryTapAndLeavesNoButtonHeld)
{
    front->setTouchPriority(-128); // the dialogue screen's buttons go through the form
    int taps = 0;
    front->setTouchEnded([&] { ++taps; });
    driver.frames(1);
    for (int i = 0; i < 2; ++i) driver.tap(uikit::UiTest::middle(100, 100));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(log, "");
    EXPECT_FALSE(frontButton->innerButton()->isHighlighted()) << "the press was let go";

    front->setTouchEnded(nullptr);
    driver.tap(uikit::UiTest::middle(100, 100));
    EXPECT_EQ(log, "front") << "the button takes a new press again";
}

TEST_F(FormTest, AHandlerMayCloseItsOwnForm)
{
    UIForm2* form = front;
    frontButton->setHandler([form](_UIButton*, engine::ControlEvent) { form->leaveParent(); });
    engine::Weak<UIForm2> gone(front);
    driver.tap(uikit::UiTest::middle(100, 100));
    driver.frames(2);
    EXPECT_FALSE(gone) << "the closed form is released once its handler is over";
    driver.tap(uikit::UiTest::middle(100, 100));
    EXPECT_EQ(log, "back");
}

TEST_F(FormTest, WidgetsAreAddedWhereAndHowTheScreensExpect)
{
    KTLabelFX* onForm =
        front->addLabel(nullptr, "", 18, engine::HAlign::Center, 280, 80, engine::VAlign::Center);
    KTLabelFX* high =
        front->addLabel(nullptr, "", 18, engine::HAlign::Left, 100, 20, engine::VAlign::Bottom, 5);
    EXPECT_EQ(onForm->z(), 1) << "labels lie over the images at z 0";
    EXPECT_EQ(high->z(), 5);
    EXPECT_FALSE(onForm->isVisible()) << "hidden until it has a text";
    EXPECT_EQ(onForm->anchor(), engine::Vec2(0, 0));

    front->setBackImage("ui_form_back.png");
    EXPECT_EQ(front->getWidth(), 780);
    EXPECT_EQ(front->getHeight(), 440);
    front->setBackImage("black.png");
    EXPECT_EQ(front->getWidth(), 64) << "a later back image replaces the frame and the size";
    EXPECT_EQ(front->backImage()->z(), 0);
}

TEST(FormText, TimesReadAsHoursMinutesAndSeconds)
{
    const std::pair<long long, const char*> cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3600, "01:00:00"}, {90061, "25:01:01"}, {-5, "00:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(UIForm2::getTimeString(seconds), text) << seconds;
    EXPECT_EQ(UIForm2::getNumString(-42), "-42");
}
