// Controls on a real stage, driven through the window's pixel mapping and the touch dispatch.
#include "engine/button.h"
#include "engine/editbox.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/slider.h"
#include "engine/sprite.h"
#include "engine/tableview.h"
#include "support/Driver.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{
// Collects one character per event in order of arrival, so comparing it checks both who was
// reached and in what sequence.
std::string g_log;

ColorLayer* block(float w, float h, Color4 c = {90, 120, 160, 255})
{
    return ColorLayer::make(c, Size(w, h));
}

// A screen: claims every finger that reaches it, as a modal form does.
struct Screen : Control
{
    // releaseLater hands the new screen to the release pool, so it lives on only if a parent takes
    // it before the pool lets it go. The pointers kept in the tests do not own it.
    static Screen* make(char name)
    {
        auto* s = new Screen();
        s->init();
        s->name = name;
        s->setTouchEnabled(true);
        s->releaseLater();
        return s;
    }
    // The letter is logged before the answer is given, so a hidden screen still shows up in g_log.
    // Returning false passes the finger on to the next target; returning true claims it.
    bool fingerDown(Touch&) override
    {
        g_log += name;
        return isShown();
    }
    char name = '?';
};

// The letter is logged on the lift, not on the press, so it proves that the button kept the finger
// for the whole tap. name is captured by value because the handler outlives this call.
Button* button(char name, float x, float y, Node* parent)
{
    Button* b = Button::make(block(100, 40));
    b->setPosition(x, y);
    b->addHandler(kLiftedInside, [name](Control*, ControlEvent) { g_log += name; });
    parent->addChild(b);
    return b;
}
} // namespace

TEST(Controls, ButtonsAreAskedBeforeTheirScreenAndTheTopScreenBlocksTheOneBeneath)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    Screen* below = Screen::make('B');
    button('b', 100, 100, below);
    scene->addChild(below);
    driver.run(scene);

    driver.tap(100, 100);
    EXPECT_EQ(g_log, "b") << "a press on the button reaches it first";
    g_log.clear();
    driver.tap(400, 300);
    EXPECT_EQ(g_log, "B") << "the screen takes what no button took";

    Screen* top = Screen::make('T'); // shown later: asked first
    scene->addChild(top);
    driver.frames(1);
    g_log.clear();
    driver.tap(100, 100);
    EXPECT_EQ(g_log, "T");

    top->setVisible(false); // a hidden screen lets the finger through
    g_log.clear();
    driver.tap(100, 100);
    // T comes from the hidden screen being asked and refusing, b from the button beneath. B is
    // missing because the button took the finger before its screen was asked.
    EXPECT_EQ(g_log, "Tb");
}

TEST(Controls, ButtonEventsFollowTheFinger)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    Button* b = Button::make(block(100, 40));
    b->setPosition(200, 200);
    scene->addChild(b);
    std::string events;
    b->addHandler(kAllEvents,
                  [&](Control*, ControlEvent e)
                  {
                      // An event without a letter adds nothing, so only these six kinds can show
                      // up in the string.
                      events += e == kFingerDown        ? "d"
                                : e == kMovedOut        ? "x"
                                : e == kMovedIn         ? "e"
                                : e == kLiftedInside    ? "U"
                                : e == kLiftedOutside   ? "O"
                                : e == kFingerCancelled ? "C"
                                                        : "";
                  });
    driver.run(scene);

    driver.press(200, 200);
    EXPECT_TRUE(b->isHighlighted());
    driver.moveTo(400, 400);
    EXPECT_FALSE(b->isHighlighted());
    driver.moveTo(210, 205);
    driver.release(210, 205);
    driver.press(200, 200);
    driver.moveTo(400, 400);
    driver.release(400, 400);
    b->setEnabled(false);
    driver.tap(200, 200);
    // The first press gives d, leaving the button x, coming back e and the lift on it U. The
    // second gives d, x and, lifted at 400, 400, O. The tap on the disabled button adds no letter.
    EXPECT_EQ(events, "dxeUdxO");
    EXPECT_EQ(b->scale(), 1.0f) << "the zoom ends with the finger";
}

TEST(Controls, AHandlerMayRemoveItsOwnScreenDuringTheTouch)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    Screen* screen = Screen::make('S');
    Button* close = button('c', 100, 100, screen);
    // button() has already added the handler that logs c. This one runs second and takes the
    // screen, and the button with it, off the stage while the event is still being delivered.
    close->addHandler(kLiftedInside, [&](Control*, ControlEvent) { screen->leaveParent(); });
    // A second handler of the same event still runs after the removal.
    close->addHandler(kLiftedInside,
                      [&](Control* sender, ControlEvent) { g_log += sender->isOnStage() ? "R" : "-"; });
    scene->addChild(screen);
    driver.run(scene);
    // A weak pointer does not keep the screen alive and turns false once it is deleted, so it can
    // still be tested when the plain pointer may no longer be used.
    Weak<Screen> gone(screen);
    driver.tap(100, 100);
    // The release comes after the event, so frames are run before the weak pointer is read.
    driver.frames(2);
    // c is logged before the removal. The last handler still gets a living sender, but one that is
    // off the stage, hence the dash.
    EXPECT_EQ(g_log, "c-");
    EXPECT_FALSE(gone) << "the removed screen was released after the event";
    driver.tap(100, 100); // nothing is registered any more
    EXPECT_EQ(g_log, "c-");
}

TEST(Controls, MenuActivatesTheItemUnderTheLiftedFinger)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    Menu* menu = Menu::make();
    std::string hits;
    for (int i = 0; i < 3; ++i)
    {
        // i is captured by value, so each item keeps its own digit, while all three append to the
        // same hits.
        ImageMenuItem* item = ImageMenuItem::make(block(80, 40), block(80, 40, {200, 0, 0, 255}), nullptr,
                                                  [&hits, i](MenuItem*) { hits += char('0' + i); });
        item->setPosition(100 + 100 * i, 100);
        menu->addChild(item);
    }
    // The menu spans 800 by 450, so the tap at 50, 50 below lands inside the menu and misses only
    // its items.
    menu->setContentSize(Size(800, 450));
    scene->addChild(menu);
    driver.run(scene);
    driver.tap(140, 120);
    driver.press(140, 120);
    driver.moveTo(340, 120); // slides onto item 2
    driver.release(340, 120);
    driver.press(140, 120);
    driver.moveTo(140, 300); // off every item
    driver.release(140, 300);
    driver.tap(50, 50); // empty space: the menu does not take it
    // The tap gives 0. The slide from item 0 to item 2 gives only 2, because the item under the
    // lift counts and not the one first pressed. The lift at 140, 300 and the tap on empty space
    // give nothing.
    EXPECT_EQ(hits, "02");
}

TEST(Controls, SliderValueFollowsTheFingerAndEveryChangeIsReported)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    Sprite* progress = Sprite::make();
    Slider* slider = Slider::make(block(200, 20), progress, block(20, 30, {250, 250, 250, 255}));
    slider->setPosition(400, 200); // the track runs from x 300 to 500
    int reports = 0;
    slider->addHandler(kValueChanged, [&](Control*, ControlEvent) { ++reports; });
    // The maximum is set before the value, since a value is held to the range in force.
    slider->setMaximum(30);
    slider->setValue(1);
    scene->addChild(slider);
    driver.run(scene);
    EXPECT_EQ(slider->value(), 1);
    // The finger ends at 520, 20 beyond the track, so the value has to be cut to 30.
    driver.drag({300, 200}, {520, 200}, 4);
    EXPECT_EQ(slider->value(), 30) << "past the end stays at the maximum";
    // The thumb now rests at the right end, so the drag starts there. At 400 the finger is halfway
    // along the track: (400 - 300) / 200 * 30 = 15.
    driver.drag({500, 200}, {400, 200}, 2);
    EXPECT_NEAR(slider->value(), 15, 0.01);
    // The limit holds for values set by code as well as for those set by the finger.
    slider->setValue(99);
    EXPECT_EQ(slider->value(), 30);
    EXPECT_GT(reports, 4);
}

TEST(Controls, EditBoxTakesInputMethodTextCountingCharacters)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    EditBox* box = EditBox::make(Size(250, 40), block(250, 40, {30, 30, 30, 255}));
    box->setPosition(100, 100);
    box->setPlaceholder("Input your name.");
    // The limit counts characters, not bytes: each Chinese character used here takes three bytes
    // in UTF-8, so a byte limit of 4 would leave room for just one.
    box->setMaxChars(4);
    std::string ended;
    box->onEnd = [&](EditBox* b) { ended = b->text(); };
    scene->addChild(box);
    driver.run(scene);

    EXPECT_EQ(box->shownText(), "Input your name.");
    driver.type("ignored"); // no focus yet
    driver.tap(200, 120);
    ASSERT_TRUE(box->isEditing());
    driver.compose("zhu", 3);
    EXPECT_EQ(box->shownText(), "zhu");
    // Committed text takes the place of the composition, so zhu is gone from the next shown text.
    driver.type("诸葛");
    driver.compose("liang");
    // The shown text has seven characters although the limit is four: a composition is not cut,
    // only what is committed.
    EXPECT_EQ(box->shownText(), "诸葛liang");
    driver.type("亮孔明"); // two characters of room are left of four
    EXPECT_EQ(box->text(), "诸葛亮孔");
    // One backspace removes a whole character, all three bytes of it, and so leaves valid UTF-8.
    driver.backspace();
    EXPECT_EQ(box->text(), "诸葛亮");
    // The box covers x 100 to 350, so 600, 400 is outside it. Losing the focus calls onEnd, which
    // copies the text for the check below.
    driver.tap(600, 400); // a finger elsewhere ends the editing
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(ended, "诸葛亮");
    driver.type("x");
    EXPECT_EQ(box->text(), "诸葛亮");
}

TEST(Controls, PasswordBoxShowsMasksAndReturnEndsEditing)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    EditBox* box = EditBox::make(Size(250, 40));
    box->setPosition(100, 100);
    box->setTextKind(EditBox::TextKind::Password);
    bool returned = false;
    box->onReturn = [&](EditBox*) { returned = true; };
    scene->addChild(box);
    driver.run(scene);
    driver.tap(200, 120);
    driver.type("密ab");
    EXPECT_EQ(box->text(), "密ab");
    // One mask stands for one character, not one byte: the text is five bytes long but three
    // characters. text() keeps the real input, while the label is given only the masks.
    EXPECT_EQ(box->shownText(), "●●●");
    EXPECT_EQ(box->label()->text(), "●●●");
    driver.enter();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(box->isEditing());
}

namespace
{
// Records, one cell per index, which cells the table asked for and recycled.
struct Records : TableDataSource, TableDelegate
{
    explicit Records(int count) : count(count) {}
    Size cellSize(TableView*) override { return {200, 50}; }
    int cellCount(TableView*) override { return count; }
    // Asks the table for a spare cell first and makes a new one only when there is none, so made +
    // reused equals the number of calls. The children are cleared because a spare cell still
    // carries the content of its earlier index.
    TableCell* cellAt(TableView* table, int index) override
    {
        TableCell* cell = table->takeSpareCell();
        if (cell)
            ++reused;
        else
        {
            cell = TableCell::make();
            ++made;
        }
        cell->clearChildren();
        cell->addChild(block(200, 48));
        return cell;
    }
    void cellTapped(TableView*, TableCell* cell) override { touched.push_back(cell->index()); }
    void cellLeaving(TableView*, TableCell*) override { ++recycled; }
    // Read afresh on each cellCount call, so a test may change it and then reload the table.
    int count;
    int made = 0, reused = 0, recycled = 0;
    std::vector<int> touched;
};

// Puts a table of 200 by 120 at 100, 100 on a running scene, so the view covers x 100 to 300 and y
// 100 to 220. The tests choose their finger positions from these numbers.
struct TableStage
{
    explicit TableStage(int count, ScrollView::Direction direction = ScrollView::Direction::Vertical)
        : records(count), driver()
    {
        // The table is given the address of a member, so a TableStage must not be copied or moved
        // once built.
        table = TableView::make(&records, Size(200, 120));
        table->setDirection(direction);
        table->setTableDelegate(&records);
        table->setPosition(100, 100);
        Scene* scene = Scene::make();
        scene->addChild(table);
        driver.run(scene);
    }
    // Members are destroyed in reverse order of declaration, so this has to stay declared before
    // driver.
    Records records; // outlives the stage that asks it
    kvtest::Driver driver;
    // Not owned here: the scene holds the table as its child.
    TableView* table;
};
} // namespace

TEST(Table, CellZeroIsAtTheBottomAndTheTableOpensAtTheTop)
{
    struct Case
    {
        int count;
        std::vector<int> shown;
    };
    // The view is 120 high and a cell 50: three cells show, partly.
    const Case cases[] = {{10, {7, 8, 9}}, {3, {0, 1, 2}}, {1, {0}}, {0, {}}};
    for (const Case& c : cases)
    {
        TableStage stage(c.count);
        // Ten cells make the content 500 high, and it opens at offset 120 - 500 = -380. Cell 9
        // then covers 70 to 120 of the view, cell 8 covers 20 to 70 and cell 7 covers -30 to 20,
        // cut by the lower edge.
        EXPECT_EQ(stage.table->shownIndices(), c.shown) << c.count << " cells";
        if (c.count == 0) continue;
        // The highest cell touches the top of the view.
        TableCell* top = stage.table->shownCell(c.count - 1);
        ASSERT_NE(top, nullptr);
        // The top of the view is at 100 + 120 = 220, and the point 0, 50 is the cell's upper left
        // corner. The case of one cell shows that content shorter than the view also hangs from
        // the top.
        EXPECT_FLOAT_EQ(top->toWorld(Vec2(0, 50)).y, 220) << c.count << " cells";
        if (c.count > 1)
        {
            EXPECT_LT(stage.table->shownCell(c.shown.front())->toWorld(Vec2()).y, top->toWorld(Vec2()).y)
                << "lower indices lie lower";
        }
    }
}

TEST(Table, AHorizontalTableRunsFromTheLeft)
{
    TableStage stage(5, ScrollView::Direction::Horizontal); // cells 200 wide in a view 200 wide
    // Cell 0 fills the view exactly. Cell 1 begins right at its edge and does not count as shown.
    EXPECT_EQ(stage.table->shownIndices(), std::vector<int>{0});
    float opening = stage.table->scrollOffset().y;
    // The drag covers 160 and a cell is 200 wide, so cell 0 leaves the view only if the glide adds
    // at least 40 more.
    stage.driver.drag({280, 150}, {120, 150}, 8); // the finger goes left, and the row glides on
    stage.driver.seconds(2);
    EXPECT_LT(stage.table->scrollOffset().x, -100);
    // A fatal check, because front() on an empty vector is undefined.
    ASSERT_FALSE(stage.table->shownIndices().empty());
    EXPECT_GT(stage.table->shownIndices().front(), 0) << "the cells on the left went out of view";
    EXPECT_FLOAT_EQ(stage.table->scrollOffset().y, opening) << "a horizontal table does not move up or down";
}

namespace
{
// A button on a cell that hands a copy of its finger to the table, so a drag on it scrolls.
struct ForwardingButton : Button
{
    // The target is kept as a plain pointer and not owned, so it must outlive the button's
    // touches.
    static ForwardingButton* make(TouchTarget* to)
    {
        auto* b = new ForwardingButton();
        b->init();
        b->setBackground(ControlState::Normal, block(100, 40));
        b->setButtonSize(Size(100, 40));
        b->to = to;
        b->releaseLater();
        return b;
    }
    // The table's answer is dropped and the button's own decides the claim. The button therefore
    // stays the owner of the finger, and the table learns of moves and the lift only because they
    // are passed on below.
    bool fingerDown(Touch& t) override
    {
        to->fingerDown(t);
        return Button::fingerDown(t);
    }
    void fingerMove(Touch& t) override
    {
        to->fingerMove(t);
        Button::fingerMove(t);
    }
    // The table handles the lift before the button does, so it has settled whether this was a tap
    // or a drag first.
    void fingerUp(Touch& t) override
    {
        to->fingerUp(t);
        Button::fingerUp(t);
    }
    TouchTarget* to = nullptr;
};
} // namespace

TEST(Table, ADragThatStartsOnACellButtonScrollsTheTable)
{
    TableStage stage(10);
    int presses = 0;
    ForwardingButton* b = ForwardingButton::make(stage.table);
    // Cell 9 covers y 170 to 220 on the stage and begins at x 100, so this point of the cell lies
    // at 200, 195, where the finger goes down below.
    b->setPosition(100, 25);
    b->addHandler(kLiftedInside, [&](Control*, ControlEvent) { ++presses; });
    stage.table->shownCell(9)->addChild(b);
    stage.driver.frames(1);
    Vec2 before = stage.table->scrollOffset();
    stage.driver.tap(200, 195);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(stage.table->scrollOffset(), before) << "a tap does not scroll";
    // One tap has two effects here: the button reports its press and the table reports the cell.
    EXPECT_EQ(stage.records.touched, std::vector<int>{9}) << "the copy of a tap is a tap of the cell";
    // The table opens at its top with offset -380, so moving the finger up goes in the direction
    // that still has cells to show.
    stage.driver.drag({200, 195}, {200, 215}, 4); // starts on the button, moves 20
    EXPECT_GT(stage.table->scrollOffset().y, before.y + 10);
    EXPECT_EQ(stage.records.touched.size(), 1u) << "a drag is no tap";
}

TEST(Table, ScrollingReusesCellsAndTapsReachTheDelegate)
{
    TableStage stage(10);
    Records& r = stage.records;
    stage.driver.tap(200, 200); // the top cell, index 9
    EXPECT_EQ(r.touched, std::vector<int>{9});

    // Finger up moves the content up, towards cell 0.
    for (int i = 0; i < 5; ++i) stage.driver.drag({200, 110}, {200, 210}, 5);
    // Five drags of 100 make 500, more than the 380 between the top and the bottom, so the content
    // has to be stopped at offset 0.
    stage.driver.seconds(2); // glide and settle
    EXPECT_EQ(stage.table->shownIndices().front(), 0);
    EXPECT_FLOAT_EQ(stage.table->scrollOffset().y, 0) << "held at the bottom edge";
    EXPECT_EQ(r.touched.size(), 1u) << "a drag is not a tap";
    // A view of 120 can touch at most four cells of 50 at once, for example with 10 + 50 + 50 +
    // 10. Without reuse, ten cells would have been made on the way down.
    EXPECT_LE(r.made, 5) << "cells that left the view were reused";
    EXPECT_GT(r.reused, 0);
    // Every cell handed out was counted once as made or reused, and every cell that left once as
    // recycled. The difference is therefore the number still in view.
    EXPECT_EQ(r.recycled, r.made + r.reused - int(stage.table->shownIndices().size()));

    stage.table->reload();
    EXPECT_EQ(stage.table->shownIndices(), (std::vector<int>{7, 8, 9})) << "a reload opens at the top again";
}

TEST(Table, ACellHandlerMayReloadTheTableUnderItsOwnFinger)
{
    TableStage stage(10);
    Records& r = stage.records;
    // A button on the top cell reloads the table with fewer records when pressed.
    Button* b = Button::make(block(100, 40));
    b->setPosition(100, 25);
    b->addHandler(kLiftedInside,
                  [&](Control*, ControlEvent)
                  {
                      // The count is lowered before the reload, which asks for it again. The cell
                      // being rebuilt is the one whose button is still delivering this event.
                      r.count = 2;
                      stage.table->reload();
                  });
    stage.table->shownCell(9)->addChild(b);
    Weak<Button> pressed(b);
    stage.driver.frames(1);
    stage.driver.tap(200, 195);
    stage.driver.frames(2);
    // Two cells are 100 high together and fit into the view of 120, so both show.
    EXPECT_EQ(stage.table->shownIndices(), (std::vector<int>{0, 1}));
    // Either outcome will do: the button has been deleted, or something still holds it but it is
    // off the stage.
    EXPECT_TRUE(!pressed || !pressed->isOnStage()) << "the old cell left the stage";
}

TEST(Controls, APanelOfControlsLooksRight)
{
    kvtest::Driver driver;
    Scene* scene = Scene::make();
    scene->addChild(ColorLayer::make({40, 34, 30, 255}, Size(800, 450)));

    Button* ok = Button::make(block(120, 44, {150, 60, 40, 255}));
    ok->setPosition(120, 380);
    if (Label* title = Label::make("确定", 22))
    {
        // The label is centred on its position, and 60, 22 is the middle of the 120 by 44 button.
        title->setAnchor(0.5f, 0.5f);
        title->setPosition(60, 22);
        ok->addChild(title);
    }
    scene->addChild(ok);

    EditBox* name = EditBox::make(Size(250, 40), block(250, 40, {20, 20, 20, 255}));
    name->setPosition(220, 360);
    name->setPlaceholder("Input your name.");
    scene->addChild(name);
    EditBox* empty = EditBox::make(Size(250, 40), block(250, 40, {20, 20, 20, 255}));
    empty->setPosition(500, 360);
    empty->setPlaceholder("Input your name.");
    scene->addChild(empty);

    Slider* slider =
        Slider::make(block(300, 12, {90, 90, 90, 255}), Sprite::make(), block(16, 28, {230, 210, 160, 255}));
    slider->setPosition(400, 300);
    slider->setMaximum(30);
    slider->setValue(10);
    scene->addChild(slider);

    // A list partly scrolled: the cells stop at the view's edges.
    struct Lines : TableDataSource
    {
        Size cellSize(TableView*) override { return {300, 40}; }
        int cellCount(TableView*) override { return 12; }
        TableCell* cellAt(TableView* table, int index) override
        {
            TableCell* cell = table->takeSpareCell();
            if (!cell) cell = TableCell::make();
            cell->clearChildren();
            // The green part steps through 90, 100 and 110, so neighbouring rows differ. A block
            // of 38 in a row of 40 leaves a gap of 2.
            cell->addChild(block(300, 38, {70, uint8_t(90 + 10 * (index % 3)), 120, 255}));
            if (Label* l = Label::make("第" + std::to_string(index) + "行", 18))
            {
                l->setAnchor(0, 0.5f);
                l->setPosition(10, 19);
                cell->addChild(l);
            }
            return cell;
        }
    } lines;
    TableView* table = TableView::make(&lines, Size(300, 220));
    table->setPosition(250, 40);
    // The dark backing is 10 larger than the table on each side. It is added before the table so
    // that it is drawn beneath it.
    scene->addChild(ColorLayer::make({10, 10, 10, 255}, Size(320, 240)));
    // back() is the layer added just above, so nothing may be added between these two lines.
    scene->children().back()->setPosition(240, 30);
    scene->addChild(table);
    driver.run(scene);
    // Twelve rows of 40 make 480, so the table opens at 220 - 480 = -260. Moving the content up by
    // 25 cuts the top row at the view's upper edge.
    table->setScrollOffset(table->scrollOffset() + Vec2(0, 25));

    driver.tap(300, 380);
    driver.type("诸葛亮");
    driver.compose("kong");
    driver.frames(1);
    EXPECT_EQ(name->shownText(), "诸葛亮kong");
    // This asks only that a screenshot came back; the picture is not compared with another one
    // here.
    EXPECT_FALSE(driver.screenshot("controls").empty());
}
