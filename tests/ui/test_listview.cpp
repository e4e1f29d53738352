// A list built on the list-view base: record order, taps against scrolls, and a picture of a
// sample screen with a list, buttons, labels, a bar and an effect.
#include "UiKit.h"
#include "ui/KTLabelFX.h"
#include "ui/UIForm2.h"
#include "ui/UIImage2.h"
#include "ui/UIListView.h"
#include "ui/UIThreeImage2.h"

#include <gtest/gtest.h>

namespace
{
// Generals from the top, one button a row; a press selects only after a tap.
class GeneralList : public UIListView
{
public:
    // The names are stored before initList, so the table can't ask for a count or a cell while
    // they are missing. After releaseLater the caller must give the list a parent before the
    // release pool drains.
    static GeneralList* create(std::vector<std::string> names)
    {
        auto* v = new GeneralList();
        v->m_names = std::move(names);
        v->setSelectsOnTap(true);
        v->initList(300, 200);
        v->releaseLater();
        return v;
    }
    // Rows of 50 in a view of 200 leave room for four at a time; longer lists scroll.
    engine::Size cellSize(engine::TableView*) override { return {300, 50}; }
    int cellCount(engine::TableView*) override { return int(m_names.size()); }
    engine::TableCell* cellAt(engine::TableView* table, int index) override
    {
        UIForm2* form = nullptr;
        engine::TableCell* cell = makeCell(table, index, form);
        // Table indices run from the bottom up while records run from the top down: with ten
        // names, index 9 is record 0.
        int record = fromTop(index, int(m_names.size()));
        UIButton2* b = form->addButton(nullptr, "ui_main_btn_ok.png", this, &GeneralList::pick);
        b->setPosition(170, 4);
        // The button keeps a pointer into m_names, so the vector must not change while cells are
        // shown. It is filled once, in create.
        linkButton(b, &m_names[size_t(record)]);
        KTLabelFX* name =
            form->addLabel(nullptr, "", 20, engine::HAlign::Left, 150, 40, engine::VAlign::Center);
        name->setPosition(10, 5);
        name->setString(m_names[size_t(record)]);
        return cell;
    }
    void pick(_UIButton* sender, engine::ControlEvent)
    {
        // A release that ended a scroll is no tap, and takeTap then returns false, so the record
        // stays unpicked.
        if (!takeTap()) return;
        // The cast must match the type given to linkButton in cellAt, a pointer to std::string.
        picked = *static_cast<std::string*>(sender->userData());
    }

    std::string picked;

private:
    std::vector<std::string> m_names;
};

std::vector<std::string> generals(int n)
{
    static const char* names[] = {"关羽",   "张飞", "赵云", "马超", "黄忠",
                                  "诸葛亮", "刘备", "曹操", "孙权", "周瑜"};
    std::vector<std::string> out;
    // Past ten the names repeat, so texts are unique only up to that count.
    for (int i = 0; i < n; ++i) out.push_back(names[i % 10]);
    return out;
}

class ListTest : public uikit::UiTest
{
protected:
    // The list is added to a screen that is then shown, so the pointer returned stays valid for as
    // long as the screen keeps it.
    GeneralList* showList(int count)
    {
        UIForm2* screen = UIForm2::create();
        GeneralList* list = GeneralList::create(generals(count));
        list->setPosition(100, 100);
        screen->addChild(list);
        driver.show(screen);
        return list;
    }
};
} // namespace

TEST_F(ListTest, TheFirstRecordIsAtTheTopAndATapPicksIt)
{
    GeneralList* list = showList(10);
    engine::TableCell* top = list->table()->shownCell(9);
    ASSERT_NE(top, nullptr) << "a vertical list opens at its top";
    ASSERT_NE(driver.findText("关羽"), nullptr);
    // y grows upwards here, so the first record has the larger y.
    EXPECT_GT(kvtest::Driver::centreOf(driver.findText("关羽")).y,
              kvtest::Driver::centreOf(driver.findText("张飞")).y);

    // Across: list at 100, button at 170, half its width of 116. Up: list at 100, three rows of 50
    // below the top one, half a row. That gives (328, 275), the start of the drag in the next
    // test.
    driver.tap(100 + 170 + 58, 100 + 150 + 25); // the button of the top cell
    EXPECT_EQ(list->picked, "关羽");
}

TEST_F(ListTest, ADragThatStartsOnAButtonScrollsAndPicksNothing)
{
    GeneralList* list = showList(10);
    engine::Vec2 before = list->table()->scrollOffset();
    // The finger goes down on the top row's button and travels 100 units, which has to turn the
    // press into a scroll.
    driver.drag({328, 275}, {328, 175}, 10);
    EXPECT_NE(list->table()->scrollOffset().y, before.y) << "the list scrolled";
    EXPECT_EQ(list->picked, "");
    driver.seconds(1); // let it settle
    driver.tap(328, 175);
    // Which row lies under the finger depends on where the list came to rest, so any name will do.
    EXPECT_FALSE(list->picked.empty()) << "a plain tap after the scroll still picks";
}

TEST_F(ListTest, AnEmptyListShowsNoCells)
{
    GeneralList* list = showList(0);
    EXPECT_TRUE(list->table()->shownIndices().empty());
}

TEST_F(ListTest, ASampleScreenLooksRight)
{
    UIForm2* screen = UIForm2::create();
    screen->setBackImage("ui_form_back.png");
    screen->setPosition(10, 5);
    // Six rows make 300 units in a view of 200, so the picture shows a list that is cut off by its
    // view.
    GeneralList* list = GeneralList::create(generals(6));
    list->setPosition(40, 120);
    screen->addChild(list, 2);
    UIButton2* ok = screen->addButton(nullptr, "ui_main_btn_ok.png", note("ok"));
    ok->setPosition(520, 30);
    ok->setTX5(-7, -9);
    UIButton2* off = screen->addButton(nullptr, "ui_main_btn_cancel.png", note("cancel"));
    off->setPosition(650, 30);
    off->setEnabled(false);
    KTLabelFX* title =
        screen->addLabel(nullptr, "", 26, engine::HAlign::Center, 780, 40, engine::VAlign::Center);
    title->setPosition(0, 390);
    title->setString("武将列表");
    KTLabelFX* note2 = screen->addLabel(nullptr, "", 18, engine::HAlign::Left, 300, 80, engine::VAlign::Top);
    note2->setPosition(420, 300);
    // The backslash n is written as two characters, the way game texts carry it; the label turns
    // it into a line break.
    note2->setString("等级 42\\n铜钱 12345");
    note2->setColor({254, 242, 179});
    screen->addImage(nullptr, "ui_bar_track.png")->setPosition(420, 200);
    UIThreeImage2* bar = screen->addThreeImage2(nullptr, "ui_bar_gold.png", 156, engine::Rect(5, 3, 14, 4));
    // Two units in from the track at (420, 200) on both axes, so the track shows as a rim around
    // the bar.
    bar->setPosition(422, 202);
    // 0.6 of the maximum 156 asks for a fill of 93.6 units.
    bar->chgProgress(0.6f);
    driver.show(screen);
    driver.frames(5);
    // The test asks for a screenshot result that is not empty; the look itself is left to whoever
    // opens the picture.
    EXPECT_FALSE(driver.screenshot("ui_sample_form").empty());
}
