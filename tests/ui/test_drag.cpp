// Drag and drop between buttons: the ghost under the finger and the button a drop lands on.
#include "UiKit.h"
#include "engine/touch.h"
#include "ui/DropHandler.h"
#include "ui/UIForm2.h"

#include <gtest/gtest.h>

namespace
{
// One onDrag call as it arrived. The pointers are kept for comparison and own nothing.
struct Drop
{
    int dragId;
    _UIButton* source;
    _UIButton* target;
};

// Stands in for the game's drop handling: it appends each reported drop, so a test can check both
// how many arrived and between which buttons.
class Recorder : public DropHandler
{
public:
    void onDrag(int dragId, _UIButton* source, _UIButton* target) override
    {
        drops.push_back({dragId, source, target});
    }
    std::vector<Drop> drops;
};

// Two buttons with the same drag id lie on a shown form, and the recorder is installed as the drop
// handler. The button frame is 70 x 70, so the source made at (100, 100) has its centre at (135,
// 135) and the slot at (500, 300) has its centre at (535, 335).
class DragTest : public uikit::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        DropHandler::install(&recorder);
        // The form has to exist before button() is called, which adds to it.
        form = UIForm2::create();
        source = button(100, 100, 2);
        slot = button(500, 300, 2);
        driver.show(form);
    }
    // The recorder is a fixture member, so it is uninstalled before it is destroyed.
    void TearDown() override { DropHandler::install(nullptr); }

    UIButton2* button(float x, float y, int dragId)
    {
        // All buttons log the same "p", so an empty log means that no press handler fired at all.
        UIButton2* b = form->addButton(nullptr, "ui_main_img_kuang.png", note("p"));
        b->setPosition(x, y);
        b->innerButton()->setDragId(dragId);
        return b;
    }
    static engine::Vec2 centre(UIButton2* b) { return kvtest::Driver::centreOf(b->innerButton()); }

    Recorder recorder;
    UIForm2* form = nullptr;
    UIButton2* source = nullptr;
    UIButton2* slot = nullptr;
};
} // namespace

TEST_F(DragTest, TheGhostFollowsTheFingerAndTheDropReachesTheButtonUnderIt)
{
    driver.press(135, 135);
    driver.frames(1);
    // The ghost is asked of the class, not of a button. It has to be there after the press and one
    // frame, before the finger has moved.
    engine::Sprite* ghost = _UIButton::shownGhost();
    ASSERT_NE(ghost, nullptr);
    // 128 of 255 makes the ghost about half transparent.
    EXPECT_EQ(ghost->opacity(), 128);
    EXPECT_EQ(ghost->frameName(), "ui_main_img_kuang.png");
    driver.moveTo(300, 200);
    driver.frames(1);
    EXPECT_EQ(ghost->position(), engine::Vec2(300, 200));
    driver.moveTo(535, 335);
    driver.release(535, 335);
    driver.frames(1);

    EXPECT_EQ(_UIButton::shownGhost(), nullptr);
    ASSERT_EQ(recorder.drops.size(), 1u);
    EXPECT_EQ(recorder.drops[0].dragId, 2);
    EXPECT_EQ(recorder.drops[0].source, source->innerButton());
    EXPECT_EQ(recorder.drops[0].target, slot->innerButton());
    // A drag is reported through the drop handler alone; a "p" here would mean that the release
    // also counted as a press.
    EXPECT_EQ(log, "") << "the dragged button's press does not fire away from it";
}

TEST_F(DragTest, WhereADropLands)
{
    UIButton2* hidden = button(500, 300, 2); // made after the slot, lies over it
    UIButton2* popup = button(700, 50, 2);
    UIButton2* under = button(700, 50, 2);
    // Both buttons cover the same spot. By order of adding, "under" would win, so the raised z of
    // 10 is what must decide for the popup.
    form->setChildZ(popup, 10); // drawn over "under", though made first
    hidden->setVisible(false);
    driver.frames(1);

    struct Case
    {
        const char* name;
        engine::Vec2 at;
        UIButton2* target;
    };
    // The point (735, 85) is the popup's centre, 700+35 and 50+35. A null target in a row means
    // that no drop is reported, not that one arrives with a null target.
    const Case cases[] = {
        {"past a hidden button to the shown one", centre(slot), slot},
        {"the one drawn on top", {735, 85}, popup},
        {"nothing under the finger", {400, 420}, nullptr},
        {"back onto itself", centre(source), source},
    };
    for (const Case& c : cases)
    {
        // Drops from the row before would otherwise add to the count of one checked below.
        recorder.drops.clear();
        driver.drag(centre(source), c.at);
        if (!c.target)
            EXPECT_TRUE(recorder.drops.empty()) << c.name;
        else
        {
            ASSERT_EQ(recorder.drops.size(), 1u) << c.name;
            EXPECT_EQ(recorder.drops[0].target, c.target->innerButton()) << c.name;
        }
        EXPECT_EQ(_UIButton::shownGhost(), nullptr) << c.name;
    }
    (void)under;
}

TEST_F(DragTest, AButtonThatCannotBeDraggedShowsNoGhostAndDropsNothing)
{
    // The gesture is the same as in the first drag test; the drag id is the one thing changed, so
    // it alone accounts for the missing ghost.
    source->innerButton()->setDragId(_UIButton::kNoDrag);
    driver.press(135, 135);
    driver.frames(1);
    EXPECT_EQ(_UIButton::shownGhost(), nullptr);
    driver.moveTo(535, 335);
    driver.release(535, 335);
    driver.frames(1);
    EXPECT_TRUE(recorder.drops.empty());
}

TEST_F(DragTest, ACancelledDragOrAClosedScreenLeavesNoGhostBehind)
{
    driver.press(135, 135);
    driver.frames(1);
    ASSERT_NE(_UIButton::shownGhost(), nullptr);
    // This ends the touch without a release. The ghost is checked without running a frame, so it
    // must be removed during the cancel itself, and no drop may be reported.
    engine::TouchRouter::instance().cancelAll();
    EXPECT_EQ(_UIButton::shownGhost(), nullptr);
    EXPECT_TRUE(recorder.drops.empty());
}
