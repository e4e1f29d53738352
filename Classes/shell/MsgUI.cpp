/*
 * Fills one box either with a message and a lone OK or with a question and an OK and Cancel pair,
 * and carries out the action behind the question's OK. Every fill goes through prepare(), which
 * picks the button set, while m_kind tells close() and ok() what the box is about. Messages also
 * save the tutorial's locked button for close() to give back; a question drops the lock instead. A
 * refused sale or rank-up turns the open question into a message in the same box.
 */
#include "shell/MsgUI.h"

#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "engine/director.h"
#include "engine/log.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"

#include <map>
#include <utility>

namespace
{

// Tested before the table, so -1 reads the same in every category and a row with code -1 would
// never be found.
constexpr int kUnknownCode = -1;
constexpr int kCategorySale = 9;
constexpr int kCategoryIngotRank = 16;
constexpr int kCategoryRegister = 32;
constexpr int kCategoryLogin = 33;
constexpr engine::Color3 kTextColour{255, 255, 0};

// (category, code) -> text. Sales and ingot rank-ups are refused with the item and formation
// modules' own codes, so those codes have rows of their own.
const std::map<std::pair<int, int>, const char*>& texts()
{
    // Built once, on the first call. Categories 32 and 33 have no rows, since categoryText()
    // answers them before it looks here.
    static const std::map<std::pair<int, int>, const char*> table = {
        {{1, 1}, "未找到数据"},
        {{1, 2}, "无法使用"},
        {{3, 1}, "次数不足"},
        {{3, 2}, "元宝不足"},
        {{4, 1}, "武将未招募"},
        {{4, 2}, "专属武器未开启"},
        {{4, 3}, "专属武器已到最大等级"},
        {{4, 4}, "道具不足"},
        {{5, 1}, "已到最高等级"},
        {{5, 2}, "道具不够"},
        {{6, 1}, "已到最高等级"},
        {{6, 2}, "铜币不足"},
        {{6, 3}, "等级不足"},
        {{7, 1}, "已到最高阶"},
        {{7, 2}, "道具不足"},
        {{7, 3}, "等级不足"},
        {{8, 1}, "已经最高精炼"},
        {{8, 2}, "道具不足"},
        {{kCategorySale, 1}, "找不到道具"},
        {{kCategorySale, 2}, "数量错误"},
        {{kCategorySale, 3}, "不可出售"},
        {{kCategorySale, kItemSellTooMany}, "数量错误"},
        {{kCategorySale, kItemNotForSale}, "不可出售"},
        {{10, 1}, "不销售"},
        {{10, 2}, "VIP等级不足"},
        {{10, 3}, "元宝不足"},
        {{10, 4}, "背包已满"},
        {{11, 1}, "未开启"},
        {{11, 2}, "已经领取"},
        {{12, 1}, "铜币不足"},
        {{12, 2}, "募兵超过上限"},
        {{13, 1}, "好友列表已满"},
        {{13, 2}, "该好友已在列表中"},
        {{13, 5}, "未找到指定姓名的玩家\n无法添加好友"},
        {{14, -2}, "行动力不足"},
        {{14, -3}, "背包不足"},
        {{15, 1}, "未在cd状态"},
        {{15, 2}, "清除次数不足"},
        {{kCategoryIngotRank, kFormationTierAtTop}, "已到最高阶"},
        {{kCategoryIngotRank, kFormationNoMaterials}, "道具不足"},
        {{kCategoryIngotRank, kFormationTierLevelTooLow}, "等级不足"},
        {{kCategoryIngotRank, kFormationNoIngots}, "元宝不足"},
        {{34, 0}, "创建失败"},
        {{vrm::kMsgCategoryLink, 1}, "游戏服务器断开\n请重启游戏"},
    };
    return table;
}

} // namespace

bool MsgUI::init()
{
    if (!UIForm2::init()) return false;
    setBackImage("ui_main_back_msg.png");
    engine::Size window = engine::Director::instance().designSize();
    setPosition({float((int(window.width) - getWidth()) / 2), float((int(window.height) - getHeight()) / 2)});

    // The lone OK only closes the box; a question's action hangs on m_confirm, which shows the
    // same picture.
    m_ok = addButton(nullptr, "ui_main_btn_ok.png", this, &MsgUI::close);
    m_ok->setPosition({135, 20});
    m_confirm = addButton(nullptr, "ui_main_btn_ok.png", this, &MsgUI::ok);
    m_confirm->setPosition({60, 20});
    m_cancel = addButton(nullptr, "ui_main_btn_cancel.png", this, &MsgUI::close);
    m_cancel->setPosition({200, 20});
    // The box must answer whatever the tutorial locks.
    for (UIButton2* b : {m_ok, m_confirm, m_cancel}) b->setAlwaysPressable(true);

    m_label = addLabel(nullptr, "", 18, engine::HAlign::Center, 280, 80, engine::VAlign::Center);
    m_label->setPosition({47, 85});
    m_label->setColor(kTextColour);
    setTouchPriority(-102);
    prepare(false);
    return true;
}

const std::string& MsgUI::text() const
{
    return m_label->string();
}

bool MsgUI::asking() const
{
    return m_confirm->innerButton()->isVisible();
}

void MsgUI::prepare(bool asking)
{
    setTouchPriority(kTouchPriority);
    m_ok->setVisible(!asking);
    m_confirm->setVisible(asking);
    m_cancel->setVisible(asking);
    m_label->setPosition({47, 85});
}

// A null m_lockBefore can't tell "there was no lock" from "nothing saved yet", hence the separate
// flag.
void MsgUI::rememberLock()
{
    if (m_lockRemembered) return; // refilled in place: the lock from before the box stays
    m_lockBefore = vrm::GuideMgr::getSingleton().lockedButton();
    m_lockRemembered = true;
}

// The fixed answers come before the table. Code 1 in category 32 is a success and any other code
// but -1 a failure; category 33 reads as a failed login for every code but -1. An unlisted pair
// gives an empty string with found false.
std::string MsgUI::categoryText(int category, int code, bool& found)
{
    found = true;
    if (code == kUnknownCode) return "未知错误";
    if (category == kCategoryRegister) return code == 1 ? "注册成功" : "注册失败";
    if (category == kCategoryLogin) return "登陆失败";
    auto it = texts().find({category, code});
    if (it != texts().end()) return it->second;
    found = false;
    return {};
}

void MsgUI::showMsg(int category, int code)
{
    rememberLock();
    prepare(false);
    m_kind = category;
    bool found = false;
    std::string text = categoryText(category, code, found);
    if (found)
        m_label->setString(text);
    else
        KV_LOG("message %d/%d has no text", category, code);
}

// showMsg() leaves the label alone when a pair has no text, so the pair is looked up first and an
// unlisted code is replaced by -1, which has a text in every category. A sale refused with 2 reads
// "数量错误"; one refused with an unlisted code reads "未知错误".
void MsgUI::showRefusal(int category, int code)
{
    // The question must not stay on a box that now has only its OK.
    bool found = false;
    categoryText(category, code, found);
    if (found)
        showMsg(category, code);
    else
        showMsg(category, kUnknownCode);
}

// m_kind keeps its value here, so plain text laid over a lost-link message still ends in the
// restart when the box is closed.
void MsgUI::showMsg(const std::string& text)
{
    rememberLock();
    prepare(false);
    m_label->setString(text);
}

// The first entry with the code wins. Its callback runs last, after the text is set, and nothing
// of the box is touched after it.
void MsgUI::showMsgEx(int code, const std::vector<MSG_INFO>& list)
{
    rememberLock();
    prepare(false);
    for (const MSG_INFO& m : list)
    {
        if (m.code != code) continue;
        m_label->setString(m.text);
        if (m.callback) m.callback(code);
        return;
    }
}

// With the saved lock forgotten, close() leaves the tutorial's lock alone after a question. A new
// kind needs a place both in the test below and in the switch of ok(); without them its text is
// not set and its OK does nothing.
void MsgUI::showMsg2(int kind, const std::string& text)
{
    // No button is restricted while a question is open.
    vrm::GuideMgr::getSingleton().clearLock();
    m_lockRemembered = false;
    m_lockBefore.reset();
    prepare(true);
    m_kind = kind;
    if (kind == vrm::kMsgSell || kind == vrm::kMsgQuit || kind == vrm::kMsgIngotRank)
        m_label->setString(text);
}

void MsgUI::closeBox()
{
    vrm::UIMgr& ui = vrm::UIMgr::getSingleton();
    if (vrm::GameSceneLayer* layer = ui.gameLayer())
        layer->hideMsgUI();
    else if (vrm::WarDialogs* war = ui.warLayer())
        war->hideMsgUI();
}

// Serves the lone OK and Cancel alike. The members are read and reset before closeBox(), so the
// steps after it work from locals. A saved button that has died meanwhile reads as null, and the
// lock is then cleared instead of set.
void MsgUI::close(_UIButton*, engine::ControlEvent)
{
    engine::Ptr<MsgUI> self(this); // the layer's hide releases the box
    int kind = m_kind;
    bool restore = m_lockRemembered;
    UIButton2* before = m_lockBefore.get();
    m_lockRemembered = false;
    m_lockBefore.reset();
    closeBox();
    if (restore)
    {
        if (before)
            vrm::GuideMgr::getSingleton().setLockedButton(before);
        else
            vrm::GuideMgr::getSingleton().clearLock();
    }
    // Comes after the restore on purpose: the lock just given back is dropped again, so none is
    // carried into the restart.
    if (kind == vrm::kMsgCategoryLink)
    {
        vrm::GuideMgr::getSingleton().clearLock();
        vrm::UIMgr::getSingleton().restartGame();
    }
}

void MsgUI::ok(_UIButton*, engine::ControlEvent)
{
    engine::Ptr<MsgUI> self(this);
    vrm::UIMgr& ui = vrm::UIMgr::getSingleton();
    switch (m_kind)
    {
    case vrm::kMsgQuit:
        engine::Director::instance().quit();
        break;
    case vrm::kMsgSell:
    {
        // The whole stack goes, counted now and not when the question was asked: an entry of 7 is
        // sold as 7. Without an entry the count is 0, and SellItem()'s result decides what the box
        // does.
        Mod_Item::UserItem entry;
        int count = Mod_Item::getSingleton().GetUserItem(ui.sellItemId, entry) ? entry.count : 0;
        int result = Mod_Item::getSingleton().SellItem(ui.sellItemId, count);
        if (result != 0)
            showRefusal(kCategorySale, result);
        else
            closeBox();
        break;
    }
    case vrm::kMsgIngotRank:
    {
        // The general and the piece are read from the equipment screen at this moment, so it must
        // still be open. With no game layer, an empty slot or a screen that is not an EquipChoice,
        // choice is null and the question closes without a rank-up.
        vrm::GameSceneLayer* layer = ui.gameLayer();
        auto* choice = layer ? dynamic_cast<EquipChoice*>(layer->slot(vrm::Screen::EquUI)) : nullptr;
        if (!choice)
        {
            closeBox();
            break;
        }
        int result =
            Mod_Formation::getSingleton().UpJieEquYB(choice->selectedGeneral(), choice->selectedPiece());
        if (result != 0)
            showRefusal(kCategoryIngotRank, result);
        else
            closeBox();
        break;
    }
    default:
        break;
    }
}
