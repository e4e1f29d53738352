// The message box and the confirmation dialog: their texts, the tutorial's lock around them, the
// box's own questions and the do-not-ask-again tick.
#include "ShellKit.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Tips.h"
#include "Module/Mod_User.h"
#include "module/WireKit.h"
#include "shell/GuideMgr.h"
#include "shell/MsgUI.h"
#include "shell/MsgUI2.h"
#include "ui/UIForm2.h"

using namespace vrm;

namespace
{

class Dialogs : public shellkit::ShellTest
{
protected:
    // Null means the box is closed; the tests below rely on this to see whether a press closed it.
    MsgUI* box() const { return layer->screen<MsgUI>(); }
    MsgUI2* dialog() const { return layer->screen<MsgUI2>(); }
    // The frame after the tap lets its effects settle before the caller looks. A failed ASSERT
    // here leaves this helper only; the calling test goes on.
    void press(UIButton2* b)
    {
        ASSERT_NE(b, nullptr);
        driver.tap(b->innerButton());
        driver.frames(1);
    }
    // A screen under the dialogs with one button, which the tutorial may lock.
    UIButton2* lockableButton()
    {
        // The form goes in at order 1, beneath the dialogs, and its button counts its presses so a
        // test can tell a blocked tap from one that got through.
        auto* form = UIForm2::create();
        layer->addChild(form, 1);
        UIButton2* b = form->addButton(nullptr, "ui_btn_fight.png",
                                       [this](_UIButton*, engine::ControlEvent) { ++pressed; });
        b->setPosition({20, 20});
        return b;
    }
    int pressed = 0;
};

} // namespace

TEST(MsgUIText, CategoryTable)
{
    struct Case
    {
        int category, code;
        const char* text; // null: the table lacks the pair
    } cases[] = {
        {32, 1, "注册成功"},
        {32, 0, "注册失败"},
        {32, -1, "未知错误"},
        {33, 7, "登陆失败"},
        {34, 0, "创建失败"},
        {34, 1, nullptr},
        {14, 1, nullptr},
        {14, -2, "行动力不足"},
        {9, 1, "找不到道具"},
        {9, kItemSellTooMany, "数量错误"},
        {9, kItemNotForSale, "不可出售"},
        {16, 32, "道具不足"},
        {16, 34, "元宝不足"},
        {99, 1, "游戏服务器断开\n请重启游戏"},
        {13, 5, "未找到指定姓名的玩家\n无法添加好友"},
    };
    for (const Case& c : cases)
    {
        // Whether the pair exists is reported through the flag, apart from the text. The text is
        // compared just for pairs the table has.
        bool found = false;
        std::string text = MsgUI::categoryText(c.category, c.code, found);
        EXPECT_EQ(found, c.text != nullptr) << c.category << "/" << c.code;
        if (c.text)
        {
            EXPECT_EQ(text, c.text) << c.category << "/" << c.code;
        }
    }
}

// Under the tutorial's lock every kind of message still closes with its OK, and the lock is back
// on its button afterwards.
TEST_F(Dialogs, MessagesCloseUnderTheLockAndGiveItBack)
{
    // The list case asks for code 5, the second entry, so the lookup goes by code and not by
    // position. The lambda holds the list by reference, so the list has to outlive the loop.
    const std::vector<MsgUI::MSG_INFO> list = {{4, "第四条"}, {5, "第五条"}};
    struct Case
    {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"text", [] { ui().showMsg("铜币不足"); }},
        {"coded", [] { ui().showMsg(6, 2); }},
        {"list", [&list] { ui().showMsgEx(5, list); }},
        {"twice",
         []
         {
             ui().showMsg(6, 2);
             ui().showMsg("再来一条");
         }},
    };
    UIButton2* locked = lockableButton();
    for (const Case& c : cases)
    {
        // The lock is set afresh each round so that one case does not depend on what the one
        // before left behind. In the "twice" case the second message arrives while the first is
        // open, and a single OK must close the box.
        GuideMgr::getSingleton().setLockedButton(locked);
        c.show();
        driver.frames(1);
        ASSERT_NE(box(), nullptr) << c.name;
        press(box()->okButton());
        EXPECT_EQ(box(), nullptr) << c.name << ": the OK did not close the box";
        EXPECT_EQ(GuideMgr::getSingleton().lockedButton(), locked) << c.name;
    }
    // The lock still holds: only its button reacts, once.
    press(locked);
    // The tap on the locked button both runs its callback and lifts the lock.
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(GuideMgr::getSingleton().lockedButton(), nullptr);
}

TEST_F(Dialogs, LockOnAGoneButtonLocksNothing)
{
    {
        UIButton2* b = lockableButton();
        GuideMgr::getSingleton().setLockedButton(b);
        ui().showMsg(6, 2);
        // Taking the form off the layer destroys the button while the message box is still holding
        // the lock aside. The pointer b is dead after the frames below, so its scope ends with
        // them.
        b->parent()->leaveParent();
        driver.frames(2); // the screen and its button are gone
    }
    press(box()->okButton());
    // Closing the box must not bring back a lock on a destroyed button. If it did, no other button
    // would react and the press below would count nothing.
    EXPECT_EQ(GuideMgr::getSingleton().lockedButton(), nullptr);
    UIButton2* other = lockableButton();
    press(other);
    EXPECT_EQ(pressed, 1);
}

TEST_F(Dialogs, RoutingDropsWhatHasNothingToShow)
{
    // An empty text and a code missing from the list (3, where the list has just 4) must both
    // leave the box closed.
    ui().showMsg("");
    ui().showMsgEx(3, {{4, "第四条"}});
    EXPECT_EQ(box(), nullptr);
    int called = 0;
    static int* calls = &called;
    // Two entries share code 4. The first one wins: its text is shown and its callback runs once
    // with the code, so the sum is 4. A second call would make it 8.
    std::vector<MsgUI::MSG_INFO> list = {{4, "甲"}, {4, "乙"}};
    list[0].callback = [](int code) { *calls += code; };
    ui().showMsgEx(4, list);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->text(), "甲");
    EXPECT_EQ(called, 4);
}

TEST_F(Dialogs, LostConnectionKeepsOneBoxAndRestartsOnce)
{
    int restarts = 0;
    ui().setRestart([&restarts] { ++restarts; });
    GuideMgr::getSingleton().setLockedButton(lockableButton());
    // Six reports of the lost link reach the box in all, with a plain text between them, yet one
    // OK must lead to one restart.
    for (int i = 0; i < 5; ++i) ui().showMsg(kMsgCategoryLink, 1);
    ui().showMsg("随后的提示"); // a plain text keeps the box's kind
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->kind(), kMsgCategoryLink);
    ui().showMsg(kMsgCategoryLink, 1);
    driver.screenshot("msgbox_lost_connection");
    press(box()->okButton());
    EXPECT_EQ(restarts, 1);
    // Unlike other messages, this one does not give the lock back: the restart leaves no button
    // locked.
    EXPECT_EQ(GuideMgr::getSingleton().lockedButton(), nullptr);
    // The handler refers to a local counter, and the router of messages outlives this test, so the
    // handler must be taken out before returning.
    ui().setRestart(nullptr);
}

TEST_F(Dialogs, QuestionOfAnotherKindOnlyCancels)
{
    // No action belongs to kind 77. Confirm must leave the question standing, and Cancel is what
    // closes it.
    ui().showMsg2(77, "别的问题");
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->asking());
    press(box()->confirmButton());
    ASSERT_NE(box(), nullptr);
    press(box()->cancelButton());
    EXPECT_EQ(box(), nullptr);
}

// A sale asked in the box: refused sales say why; the entry id keeps all 64 bits.
TEST_F(Dialogs, SaleByTheBox)
{
    withoutPack();
    // Both tables must be written before the Init calls below. The two items sell for the same 100
    // but differ in their mask, 0 and 2; the one with 2 is expected to be refused.
    driver.data().write(
        "item.csv", "id,name,icon,color,type,mask,overlay,level,buy,sell,param1,param2,param3,param4,param5,"
                    "buymask,describe,describe2\n"
                    "202001,锋刃石,fr,1,2,0,99,0,0,100,0,0,0,0,0,0,,\n"
                    "202002,御赐金牌,jp,4,2,2,99,0,0,100,0,0,0,0,0,0,,\n");
    driver.data().write("vip.csv", "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n"
                                   "0,0,0,0,0,0,0,0,20,20\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Outbox out;
    // The value is 3 * 4294967296 + 5 = 12884901893. Cut to 32 bits it becomes 5, the id of the
    // other entry, so any narrowing on the way would pick the wrong item.
    constexpr int64_t kHigh = (int64_t(3) << 32) + 5; // differs from entry 5 only above bit 31
    auto entry = [](int64_t id, int item, int count)
    {
        // The fields lie back to back: the 8-byte id at 5 ends at 13, the 4-byte item at 13 ends
        // at 17, and the count takes the byte at 17.
        Wire w(7, 34);
        w.u64(5, uint64_t(id)).u32(13, uint32_t(item)).u8(17, uint8_t(count));
        return Mod_Item::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
    };
    ASSERT_NE(entry(5, 202002, 2), 0);
    ASSERT_NE(entry(kHigh, 202001, 3), 0);

    // The question carries just a kind and a text, so the entry to sell is passed through this
    // member and has to be set before the confirm button is pressed.
    ui().sellItemId = 5;
    ui().showMsg2(kMsgSell, "是否出售");
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->text(), "是否出售");
    press(box()->confirmButton());
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->text(), "不可出售");
    // The refusal is a plain message with an OK, no longer a question.
    EXPECT_FALSE(box()->asking());
    press(box()->okButton());

    ui().sellItemId = kHigh;
    ui().showMsg2(kMsgSell, "是否出售");
    press(box()->confirmButton());
    EXPECT_EQ(box(), nullptr);
    Mod_Item::UserItem left;
    // A result of 0 means the entry was not found, so the first check proves the sale and the
    // second that the low entry survived it.
    EXPECT_EQ(Mod_Item::getSingleton().GetUserItem(kHigh, left), 0) << "the 64-bit entry was sold";
    EXPECT_NE(Mod_Item::getSingleton().GetUserItem(5, left), 0) << "entry 5 was not touched";
}

namespace
{
struct Counter : Module
{
    int runs = 0;
    int run() { return ++runs, 0; }
};
} // namespace

TEST_F(Dialogs, ConfirmationTickAndCancel)
{
    Counter counter;
    bool noAsk = false;
    // The dialog receives the addresses of the flag and the counter, so both have to live until it
    // is closed.
    auto ask = [&] { ui().showMsg2("是否花费元宝", &noAsk, &counter, &Counter::run, "Counter"); };

    ask();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->tickButton()->innerButton()->isVisible());
    ask(); // dropped while one is open
    // Ticking and then cancelling must leave the flag false; the tick is written back by OK alone.
    press(dialog()->tickButton());
    press(dialog()->cancelButton());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(noAsk) << "Cancel writes no flag";
    EXPECT_EQ(counter.runs, 0);

    ask();
    EXPECT_FALSE(dialog()->ticked()) << "the tick starts empty every time";
    press(dialog()->tickButton());
    driver.screenshot("confirmation_ticked");
    press(dialog()->okButton());
    EXPECT_TRUE(noAsk);
    EXPECT_EQ(counter.runs, 1);
    EXPECT_EQ(dialog(), nullptr);

    ask(); // ticked before: runs at once
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(counter.runs, 2);

    ui().showMsg("先开着的消息");
    // With a null flag there is nowhere to store the tick, so the tick button is hidden.
    ui().showMsg2("无勾选", nullptr, &counter, &Counter::run, "Counter");
    EXPECT_EQ(box(), nullptr) << "a confirmation closes the message box first";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->tickButton()->innerButton()->isVisible());
    press(dialog()->okButton());
    EXPECT_EQ(counter.runs, 3);
    EXPECT_EQ(box(), nullptr) << "no tips text, no message";
}
