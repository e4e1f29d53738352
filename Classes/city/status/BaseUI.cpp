/*
 * Fills a centred panel of twelve text lines from Mod_User and lets the player buy stamina or
 * energy. init builds the widgets, calls refresh once so the lines are filled before the first
 * tick, and starts the timer that repeats it. Each refresh turns both values and the one timer
 * they share into waiting times, then ends in setBuyButtons. Both "+" buttons lead to buy, which
 * leaves the chosen kind on the user before the purchase call reads it.
 */
#include "city/status/BaseUI.h"

#include "Module/Mod_Tips.h"
#include "Module/Mod_User.h"
#include "app/Utility.h"
#include "engine/director.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"

#include <cstdio>

namespace
{
constexpr int kVipDailyBuys = 7; // the VIP privilege: purchases of each kind a day

// Where each line stands on the panel.
constexpr engine::Vec2 kLabelAt[BaseUI::kLabels] = {
    {77, 340}, {77, 317},  {92, 294},  {75, 269}, {91, 242}, {91, 209},
    {91, 175}, {159, 153}, {145, 130}, {91, 106}, {158, 80}, {144, 54},
};

std::string fmt(const char* pattern, int n)
{
    // The pattern must hold exactly one %d. snprintf cuts a longer result to 127 bytes plus the
    // terminator.
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
} // namespace

BaseUI::RegenTimes BaseUI::regenTimes(int value, long long msLeft)
{
    RegenTimes t;
    // At or above the cap nothing regenerates, and both times stay 0.
    if (value >= kRegenCap) return t;
    t.next = msLeft / 1000;
    // The steps k >= 1 that still leave the value below the cap.
    const long long steps = (static_cast<long long>(kRegenCap) - 1 - value) / kRegenStep;
    // The first step takes what is left on the timer, each later one a full 1200 s. From 140, (149
    // - 140) / 5 gives 1 further step, so full is next + 1200; from 145 it gives 0, and full
    // equals next.
    t.full = t.next + static_cast<long long>(kRegenSeconds) * steps;
    return t;
}

int BaseUI::purchasesToday(int kind, int dailyMarks)
{
    // The marks pack several counters as decimal digits, two for each kind. 305000000 gives 3 for
    // stamina and 5 for energy.
    return kind == kBuyStamina ? dailyMarks / 100000000 % 100 : dailyMarks / 1000000 % 100;
}

BaseUI::~BaseUI()
{
    // The timer's function holds this pointer, so it must not outlive the panel.
    stopTimer("refresh");
}

bool BaseUI::init()
{
    if (!UIForm2::init()) return false;
    setBackImage("ui_main_back_base.png");
    engine::Size win = engine::Director::instance().designSize();
    setPosition(float((int(win.width) - getWidth()) / 2), float((int(win.height) - getHeight()) / 2));

    m_ok = addButton(nullptr, "ui_main_btn_ok.png", this, &BaseUI::close);
    m_ok->setPosition(105, 15);
    for (KTLabelFX*& l : m_labels)
        l = addLabel(nullptr, "", 16, engine::HAlign::Left, 700, 100, engine::VAlign::Bottom);
    m_addStamina = addButton(m_labels[6], "btn+.png", this, &BaseUI::add1);
    m_addStamina->setPosition(62, -3);
    m_labels[6]->setUserData(m_addStamina);
    m_addEnergy = addButton(m_labels[9], "btn+.png", this, &BaseUI::add2);
    m_addEnergy->setPosition(62, -3);
    m_labels[9]->setUserData(m_addEnergy);

    refresh(0);
    startTimer(
        "refresh", [this](float dt) { refresh(dt); }, 1.0f);
    return true;
}

void BaseUI::refresh(float)
{
    auto& user = Mod_User::getSingleton();
    const int S = user.stamina();
    const int E = user.energy();
    const long long msLeft = user.GetValue(kValueRegenLeft);
    const RegenTimes st = regenTimes(S, msLeft);
    const RegenTimes et = regenTimes(E, msLeft);
    // GetExp gives -1 when there is no next level, and the line then shows the text for the
    // maximum level.
    const int need = user.GetExp(user.level() + 1);

    // The order must match kLabelAt, and entries 6 and 9 must stay stamina and energy, because
    // init hangs the "+" buttons on those labels.
    const std::string texts[kLabels] = {
        user.GetRoleName() + "(vip" + getNumString(user.vipLevel()) + ")",
        getNumString(user.level()),
        need == -1 ? std::string("满级") : getNumString(user.experience()) + "/" + getNumString(need),
        getNumString(user.honour()),
        getNumString(user.ingots()),
        getNumString(user.coins()),
        getNumString(S) + "/150",
        getTimeString(st.next),
        getTimeString(st.full),
        getNumString(E) + "/150",
        getTimeString(et.next),
        getTimeString(et.full),
    };
    for (int i = 0; i < kLabels; ++i)
    {
        m_labels[i]->setString(texts[i]);
        m_labels[i]->setPosition(kLabelAt[i]);
    }
    setBuyButtons();
}

void BaseUI::setBuyButtons()
{
    auto& user = Mod_User::getSingleton();
    // The "+" hangs on its label; a label is shown whenever it has text, so the button's own state
    // says whether it can be pressed.
    m_addStamina->setEnabled(user.stamina() < kRegenCap);
    m_addEnergy->setEnabled(user.energy() < kRegenCap);
}

void BaseUI::close(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer()) layer->hideBaseUI();
}

void BaseUI::add1(_UIButton*, engine::ControlEvent)
{
    buy(kBuyStamina);
}

void BaseUI::add2(_UIButton*, engine::ControlEvent)
{
    buy(kBuyEnergy);
}

void BaseUI::buy(int kind)
{
    auto& user = Mod_User::getSingleton();
    // Set before either path, because AddJLorTL takes no argument and the confirmation may call it
    // much later.
    user.m_nChoice = kind;
    if (purchasesToday(kind, user.dailyMarks()) < user.GetVipRoot(kVipDailyBuys))
    {
        const char* question = kind == kBuyStamina ? "是否花费%d元宝补充体力" : "是否花费%d元宝补充精力";
        vrm::UIMgr::getSingleton().showMsg2(fmt(question, user.GetAddJLorTLYB(kind)), nullptr, &user,
                                            static_cast<int (Mod_User::*)()>(&Mod_User::AddJLorTL),
                                            "Mod_User");
    }
    else
    {
        // With the day's purchases used up there is no price question: the call is made at once
        // and its result selects the tip.
        int r = user.AddJLorTL();
        vrm::UIMgr::getSingleton().showMsg(
            Mod_Tips::getSingleton().GetValue(_GetSub("Mod_User::getSingleton().AddJLorTL()"), r));
    }
    // After a question, nothing has been bought yet at this point; the next refresh picks up the
    // new value.
    setBuyButtons();
}
