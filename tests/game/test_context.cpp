// The UI manager's shared rules (grades, bag tabs, colours, routing without a layer), the notice
// bar's texts and fading, the tutorial's saved position and the drag manager's refusals.
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "common/TempDir.h"
#include "module/WireKit.h"
#include "shell/DragMgr.h"
#include "shell/GuideMgr.h"
#include "shell/NotifyUI.h"
#include "shell/UIMgr.h"
#include "ui/_UIButton.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace vrm;

namespace
{
// Apart from the mask 320011 the rows share type 2 and yet end up in three bag tabs, so it is the
// id and not the type that these tests sort by. The colour column runs from 0 to 5 to cover values
// with and without a text colour.
const char* const kItems = "id,name,icon,color,type,mask,overlay,level,buy,sell,param1,param2,param3,param4,"
                           "param5,buymask,describe,describe2\n"
                           "202001,锋刃石,fr,1,2,0,99,0,0,100,0,0,0,0,0,0,,\n"
                           "320011,青铜面具,mj,3,3,0,1,0,0,0,0,0,0,0,0,0,,\n"
                           "401001,体力丹,tl,4,2,0,99,0,0,10,0,0,0,0,0,0,,\n"
                           "499999,残卷,cj,0,2,0,99,0,0,10,0,0,0,0,0,0,,\n"
                           "300001,铜牌,tp,5,2,0,99,0,0,10,0,0,0,0,0,0,,\n";

// The tables have to be written before the Init calls, which read them. The folder belongs to the
// calling test.
void loadItems(TempDir& dir)
{
    dir.write("item.csv", kItems);
    dir.write("vip.csv", "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n"
                         "0,0,0,0,0,0,0,0,20,20\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
}
} // namespace

// Ten levels make one grade: 55 is level 5 of the sixth grade and 100 level 10 of the tenth. A
// remainder of 0 is written as 10, which is why level 0 also reads as 10. Past 100 there is no
// grade left, so 101 shows the number alone.
TEST(UIMgrRules, EquipmentGradeText)
{
    struct Case
    {
        int level;
        const char* text;
    } cases[] = {{0, "凡品10级"}, {1, "凡品1级"},    {10, "凡品10级"}, {11, "普品1级"},
                 {55, "逸品5级"}, {100, "神品10级"}, {101, "1级"}};
    for (const Case& c : cases) EXPECT_EQ(UIMgr::equLevelText(c.level), c.text) << c.level;
}

TEST(UIMgrRules, BagTabsAndColours)
{
    TempDir dir;
    loadItems(dir);
    for (int item : {202001, 401001, 499999, 300001})
        Mod_Item::getSingleton().AddUserItem(item, 1, kStaminaEnergyCap);
    UIMgr& ui = UIMgr::getSingleton();
    // The tabs are filled by this call, so the items must be in the bag before it.
    ui.refreshBag();
    // Sorted, since the test does not pin the order of entries within a tab.
    auto ids = [&ui](int tab)
    {
        std::vector<int> out;
        for (const auto& e : ui.bagTabs[size_t(tab)]) out.push_back(e.itemid);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(0), (std::vector<int>{401001, 499999}));
    EXPECT_EQ(ids(1), (std::vector<int>{202001}));
    EXPECT_EQ(ids(2), (std::vector<int>{300001}));

    struct Case
    {
        int item;
        // Black stands for no colour: 499999 has colour 0, 300001 has 5, and 555555 is not in the
        // table at all.
        engine::Color3 colour;
    } cases[] = {{202001, {0, 255, 60}}, {320011, {249, 31, 255}}, {401001, {255, 168, 3}},
                 {499999, {0, 0, 0}},    {300001, {0, 0, 0}},      {555555, {0, 0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(ui.getItemColor(c.item), c.colour) << c.item;
    EXPECT_EQ(ui.getNameColor(-5), (engine::Color3{0, 0, 0}));
    EXPECT_EQ(UIMgr::color(10), (engine::Color3{254, 242, 179}));
    EXPECT_EQ(UIMgr::color(21), (engine::Color3{0, 0, 0}));
}

TEST(UIMgrRules, NothingRunsWithoutALayer)
{
    UIMgr& ui = UIMgr::getSingleton();
    // The calls below mean something only while no layer is registered, so a layer left over from
    // elsewhere stops the test here.
    ASSERT_EQ(ui.gameLayer(), nullptr);
    ui.showMsg("无处显示");
    ui.showMsg(99, 1);
    ui.showMsg2(kMsgQuit, "是否退出游戏？");
    ui.hideMsg2();
    ui.setGuideDuiHua(10, 0);
    // The dialogue id is stored even though there is no layer to show it.
    EXPECT_EQ(ui.guideDialogueId, 10);
    static_assert(sizeof(ui.sellItemId) == 8, "bag entry ids are 64 bits");
}

// Opacity climbs to 255 over the first half of the duration and falls over the second. At 500 of
// 2000 that is 255 * 500 / 1000, cut down to 127. Past the end it stays 0, and a duration of 0
// must give 0 without a division by it.
TEST(NoticeBar, FadesInAndOut)
{
    struct Case
    {
        int age, duration, opacity;
    } cases[] = {{0, 2000, 0},    {500, 2000, 127}, {1000, 2000, 255}, {1500, 2000, 127},
                 {2000, 2000, 0}, {2500, 2000, 0},  {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(NotifyUI::opacityAt(c.age, c.duration), c.opacity) << c.age << "/" << c.duration;
}

TEST(NoticeBar, ChangeTexts)
{
    TempDir dir;
    loadItems(dir);
    // A count of 1 is left out of the text, and a change of 0 reads as a loss with its count.
    // Losing a mask gives no text while gaining one does, and an unknown item gives none either
    // way.
    struct Case
    {
        int item;
        long long change;
        const char* text;
    } cases[] = {
        {202001, 1, "您获得了锋刃石"},
        {202001, 5, "您获得了锋刃石*5"},
        {202001, -1, "您失去了锋刃石"},
        {202001, -3, "您失去了锋刃石*3"},
        {202001, 0, "您失去了锋刃石*0"},
        {320011, -1, ""},
        {320011, 1, "您获得了青铜面具"},
        {555555, 4, ""},
        {202001, (1LL << 32) + 7, "您获得了锋刃石*7"}, // the low 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotifyUI::changeText(c.item, c.change), c.text) << c.item << " " << c.change;
}

// A saved step usually resumes at the next one, as 16 does at 17. The last cleared stage can carry
// it further: 13 goes to 14 with nothing cleared but to 15 after 10301. Saved 5 with 10101 stays
// where it is.
TEST(Tutorial, ResumesAndCatchesUp)
{
    struct Case
    {
        int saved, cleared, step;
    } cases[] = {{16, 0, 17},   {18, 0, 19},   {13, 0, 14},     {13, 10301, 15},
                 {0, 10101, 1}, {0, 10102, 0}, {11, 10203, 12}, {5, 10101, 5}};
    Outbox out;
    for (const Case& c : cases)
    {
        // This has to replace the held step and not add to it: the first case leaves 17 behind,
        // and the second must start from 18.
        Mod_User::getSingleton().ChgValue(kValueGuideStep, c.saved);
        Wire w(kMsgUserWar, kMsgUserWarLen); // the last cleared stage at 5
        w.u32(5, uint32_t(c.cleared));
        Mod_War::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
        // Cleared after the feeding, so that only what init sends is counted.
        out.sent.clear();
        GuideMgr::getSingleton().init();
        EXPECT_EQ(GuideMgr::getSingleton().step, c.step) << c.saved << " " << c.cleared;
        EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueGuideStep), c.step);
        EXPECT_EQ(out.sent.empty(), c.saved == c.step) << "a moved step is sent, an unmoved one is not";
    }
}

TEST(Tutorial, RefreshSavesOnlyANewStep)
{
    Outbox out;
    GuideMgr& guide = GuideMgr::getSingleton();
    guide.refresh(3, 0);
    // Counted after the first call, which saves step 3. The second call changes only the sub-step
    // and must add nothing.
    size_t sent = out.sent.size();
    EXPECT_GT(sent, 0u);
    guide.refresh(3, 20);
    EXPECT_EQ(out.sent.size(), sent);
    EXPECT_TRUE(guide.isEquVal(3, 20));
    EXPECT_FALSE(guide.isEquVal(3, 10));
    EXPECT_FALSE(guide.isEquVal(2, 20));
}

TEST(DragManager, DropsThatMeanNothing)
{
    // No screens: a formation drop finds no formation screen, a mask drop without a record or onto
    // a slot outside 0..3 does nothing; none of them may crash.
    auto* a = _UIButton::create("ui_main_btn_ok.png");
    auto* b = _UIButton::create("ui_main_btn_ok.png");
    // No parent owns these buttons, so the two holders keep them alive through all the drops.
    engine::Ptr<_UIButton> ka(a), kb(b);
    a->setDragId(kDragMask);
    b->setDragId(kDragFormation);
    DragMgr& drag = DragMgr::getSingleton();
    drag.onDrag(kDragMask, a, b);
    // The slot number travels as the pointer value itself, so it must not be followed as an
    // address. 7 lies outside the four slots.
    b->setUserData(reinterpret_cast<void*>(intptr_t(7)));
    drag.onDrag(kDragMask, a, b);
    drag.onDrag(kDragFormation, a, b);
    drag.onDrag(kDragFormation, b, b);
    drag.onDrag(5, a, b);
    drag.onDrag(kDragMask, nullptr, b);
    SUCCEED();
}
