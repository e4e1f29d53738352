// Buttons: the tutorial's lock, greying, titles, effects and hit masks.
#include "UiKit.h"
#include "engine/scene.h"
#include "ui/KTLabelFX.h"
#include "ui/PressGate.h"
#include "ui/UIForm2.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets two live buttons that log "A" and "B", on a shown form, with a fresh lock
// installed in the gate. Presses go through the driver's taps, so a test sees what the whole touch
// path lets through.
class ButtonTest : public uikit::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        PressGate::install(&lock);
        form = UIForm2::create();
        a = form->addButton(nullptr, "ui_main_btn_ok.png", note("A"));
        a->setPosition(100, 100);
        b = form->addButton(nullptr, "ui_main_btn_cancel.png", note("B"));
        b->setPosition(400, 100);
        driver.show(form);
    }
    // The gate was given the address of a fixture member, so it has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { PressGate::install(nullptr); }

    void press(UIButton2* button) { driver.tap(kvtest::Driver::centreOf(button->innerButton())); }

    ButtonLock lock;
    UIForm2* form = nullptr;
    UIButton2* a = nullptr;
    UIButton2* b = nullptr;
};
} // namespace

TEST_F(ButtonTest, WhileTheLockHoldsALiveButtonOnlyThatOneReacts)
{
    lock.set(a);
    // B is refused while the lock points at A: nothing is logged and the lock stays. A's own press
    // then runs its handler and clears the lock, after which B works, so the log grows from "" to
    // "A" to "AB".
    press(b);
    EXPECT_EQ(log, "");
    EXPECT_EQ(lock.button(), a) << "a refused press leaves the lock where it was";
    press(a);
    EXPECT_EQ(log, "A");
    EXPECT_EQ(lock.button(), nullptr) << "the locked button's press lifts the lock";
    press(b);
    EXPECT_EQ(log, "AB");
}

TEST_F(ButtonTest, ALockOnAButtonThatCannotBePressedLocksNothing)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(UIButton2*);
    };
    const Case cases[] = {
        {"hidden", [](UIButton2* x) { x->setVisible(false); }},
        {"disabled", [](UIButton2* x) { x->setEnabled(false); }},
        {"its screen taken off the stage", [](UIButton2* x) { x->leaveParent(); }},
    };
    for (const Case& c : cases)
    {
        // Every row needs a new button, since the row before left its own one hidden, disabled or
        // detached.
        UIButton2* locked = form->addButton(nullptr, "ui_main_btn_ok.png", note("L"));
        locked->setPosition(100, 300);
        driver.frames(1);
        lock.set(locked);
        // The lock is set while the button is still pressable and the button is spoiled
        // afterwards, so the lock's target has to be judged at the time of the press, not when it
        // was set.
        c.spoil(locked);
        log.clear();
        press(b);
        EXPECT_EQ(log, "B") << c.name;
    }

    // Destroyed: the lock's pointer must not outlive its button.
    {
        // This button is never given a parent, so nothing keeps it alive past the next frame.
        // After that frame the local pointer must not be used.
        UIButton2* gone = UIButton2::create("ui_main_btn_ok.png");
        lock.set(gone);
        driver.frames(1); // the release pool drains: the button is destroyed
        EXPECT_EQ(lock.button(), nullptr);
        log.clear();
        press(b);
        EXPECT_EQ(log, "B") << "destroyed";
    }
}

TEST_F(ButtonTest, AButtonWithoutHandlerStillLiftsTheLockAndADialogButtonKeepsIt)
{
    // An empty handler leaves nothing to log, so the state of the lock is the evidence that the
    // press was taken.
    UIButton2* bare = form->addButton(nullptr, "ui_main_btn_ok.png", UIButton2::Handler{});
    bare->setPosition(100, 300);
    driver.frames(1);
    lock.set(bare);
    press(bare);
    EXPECT_EQ(lock.button(), nullptr);

    lock.set(a);
    b->setAlwaysPressable(true); // a message box's OK
    press(b);
    EXPECT_EQ(log, "B") << "works under the lock";
    EXPECT_EQ(lock.button(), a) << "and leaves it as it was";
}

TEST_F(ButtonTest, DisablingGreysAndRefusesHidingKeepsTheTitle)
{
    b->setEnabled(false);
    // Disabling tints the background to half brightness, 128 of 255; enabling must bring back the
    // full 255, or the button would stay grey.
    EXPECT_EQ(b->innerButton()->background(engine::ControlState::Normal)->color(),
              (engine::Color3{128, 128, 128}));
    press(b);
    EXPECT_EQ(log, "");
    b->setEnabled(true);
    EXPECT_EQ(b->innerButton()->background(engine::ControlState::Normal)->color(),
              (engine::Color3{255, 255, 255}));
    press(b);
    EXPECT_EQ(log, "B");

    a->setString("出征", 10, 5);
    a->setVisible(false);
    // The title keeps its own visible flag and text while its button is hidden, so showing the
    // button again needs no new setString.
    EXPECT_TRUE(a->titleLabel()->isVisible());
    EXPECT_EQ(a->titleLabel()->text(), "出征");
    press(a);
    // The log still holds the "B" from the press above; a reaction from A would have made it "BA".
    EXPECT_EQ(log, "B") << "a hidden button takes no touch";
}

TEST_F(ButtonTest, OneEffectRunsPerButtonAndAnotherNumberOnlyMovesIt)
{
    a->stopTX(); // nothing runs: nothing happens
    a->setTX5(0, 0);
    // The pointer is kept to compare identity: a later setTX call with any of these numbers must
    // reuse the running sprite.
    engine::Sprite* effect = a->effectSprite();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->frameName(), "ui_tx_5_1.png");
    a->setTX5(10, 20);
    // Effect 5 is still running, so asking for 7 starts nothing new and just moves the sprite to
    // (-5, 3).
    a->setTX7(-5, 3);
    EXPECT_EQ(a->effectSprite(), effect);
    EXPECT_EQ(effect->position(), engine::Vec2(-5, 3));
    driver.frames(3);
    EXPECT_NE(effect->frameName(), "ui_tx_5_1.png") << "the effect plays";
    a->stopTX();
    EXPECT_EQ(a->effectSprite(), nullptr);
    // The old pointer is read before another frame runs, because running frames drains the release
    // pool.
    EXPECT_EQ(effect->parent(), nullptr);
    // With the slot emptied by stopTX, a different number now starts its own effect from its own
    // first frame.
    a->setTX13(0, 0);
    ASSERT_NE(a->effectSprite(), nullptr);
    EXPECT_EQ(a->effectSprite()->frameName(), "ui_tx_13_ (1).png");
}
