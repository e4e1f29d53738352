/*
 * Builds the main city screen and keeps it current. init lays out the scene in a fixed order of
 * build steps, each button being filed under its CityButton key so that later code can find it
 * again. From then on a one-second timer polls the modules and rewrites the header, the bars and
 * the button effects, so a changed value shows within about a second without any notice. The same
 * tick hands newly won generals one at a time to their popup. Chat lines and the level-up
 * animation are drawn on demand by their own methods.
 */
#include "city/main/MainUI.h"

#include "Module/Mod_General.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Login.h"
#include "Module/Mod_Mail.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "app/SoundMgr.h"
#include "city/general/HuoDeWuJiangUI.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/sheetframe.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"
#include "ui/UIThreeImage2.h"

#include <cmath>
#include <cstdio>

using engine::HAlign;
using engine::VAlign;
using engine::Vec2;
namespace act = engine::act;

namespace
{
// The energy and stamina texts carry the same 150 inside their format strings, so the two must
// change together.
constexpr int kBarMax = 150; // energy and stamina shown against this
constexpr float kRefreshSeconds = 1.0f;
constexpr int kLoginRewardDays = 6;
constexpr engine::Color4 kPurseText{73, 46, 2, 255};
constexpr engine::Color3 kCream{254, 242, 179};

std::string format(const char* pattern, int n)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// A quotient for a bar that is full when it cannot be read.
float barProgress(int value, int max)
{
    // 75 of 150 gives 0.5 and 200 of 150 gives a full bar. The test is written as "not below 1"
    // because 0 / 0 is NaN, which fails every comparison and so also ends up full; a negative
    // quotient does too.
    float p = float(value) / float(max);
    if (!(p < 1.0f) || p < 0.0f) return 1.0f;
    return p;
}

// A sign's bubble that bobs up and down for ever.
void bob(engine::Node* node, Vec2 at)
{
    // Both moves use absolute targets, so the bubble returns to its exact place each time and
    // never drifts.
    node->setPosition(at);
    node->perform(act::forever(act::sequence({act::moveTo(1, {at.x, at.y + 5}), act::moveTo(1, at)})));
}
} // namespace

// Undoes what init registered: the listener list holds a plain pointer to this form and the
// timer's lambda captures it, so neither may outlive it.
MainUI::~MainUI()
{
    NetListenerMgr::getSingleton().removeListener(this);
    stopTimer("refresh");
}

bool MainUI::init()
{
    if (!UIForm2::init()) return false;
    NetListenerMgr::getSingleton().addListener(this);
    engine::Size win = engine::Director::instance().designSize();
    // The size is stored before any build step, since the header and the top row place themselves
    // from the height and the experience bar takes its length from the width.
    m_width = int(win.width);
    m_height = int(win.height);
    setContentSize(float(m_width), float(m_height));

    // The order matters. buildHeader ends by filling the mask count and bubble that buildBuildings
    // makes, and buildDecorations hangs its pointer on the elite button, so the buildings must
    // come before both.
    buildCity();
    buildBuildings();
    buildHeader();
    buildTopRow();
    buildBottomRow();
    buildDecorations();

    refreshGuideOpenBtn();
    startTimer(
        "refresh", [this](float dt) { refresh(dt); }, kRefreshSeconds);
    auto& ui = vrm::UIMgr::getSingleton();
    ui.returnContext = vrm::kReturnNone;

    // These calls reach for the task, mail and online buttons without a null test, so they have to
    // follow the two button rows.
    setTaskEffect();
    setMailEffect();
    setOnlineState();
    // The flag lives in the UI manager, so a level gained while the city was closed is still
    // celebrated when it is built; clearing it keeps the next build from playing the animation
    // again.
    if (ui.levelUpPending)
    {
        showSJ();
        ui.levelUpPending = false;
    }
    // The newest world line fills the chat strip at once; with no list or an empty one the strip
    // stays blank.
    if (auto* lines = Mod_Chat::getSingleton().GetChat(Mod_Chat::kWorld); lines && !lines->empty())
        showChat(lines->back());
    return true;
}

// Creates a button and files it under its key. Filing a second button under the same key replaces
// the first in the table but does not remove it from the screen.
UIButton2* MainUI::add(CityButton b, engine::Node* parent, const std::string& frame,
                       void (MainUI::*fn)(_UIButton*, engine::ControlEvent))
{
    UIButton2* button = addButton(parent, frame, this, fn);
    m_buttons[size_t(b)] = button;
    return button;
}

void MainUI::buildCity()
{
    addImage(nullptr, "ui_main_back.png");
    addImage(nullptr, "ui_main_jytback.png");

    UIImage2* cloud = addImage(nullptr, "ui_main_icon_yun.png");
    float cw = float(cloud->getWidth());
    // The zero-second move puts the cloud just outside the left edge, then it drifts to the right
    // edge in 90 seconds and starts over. A 200-wide cloud on an 800-wide screen covers 1000
    // units, about 11 a second.
    cloud->perform(
        act::forever(act::sequence({act::moveTo(0, {-cw, 376}), act::moveTo(90, {float(m_width), 376})})));

    addImage(nullptr, "ui_main_btn_liaoback.png")->setPosition(0, 12);
    add(CityButton::Chat, nullptr, "ui_main_btn_liaotian.png", &MainUI::pressBtn_Chat)->setPosition(0, 12);
    m_chatLine = addLabel(nullptr, "", 16, HAlign::Left, 200, 50, VAlign::Center);
    m_chatLine->setPosition(65, 9);
}

void MainUI::buildBuildings()
{
    UIButton2* masks = add(CityButton::Masks, nullptr, "ui_main_btn_mianju.png", &MainUI::pressBtn_MianJu);
    masks->setPosition(327, 199);
    UIImage2* maskSign = addImage(masks->innerButton(), "ui_main_zmjg.png");
    maskSign->setPosition(26, 128);
    m_maskBubble = addImage(maskSign, "ui_main_tipsnew.png");
    bob(m_maskBubble, {78, 20});
    m_maskCount = addLabel(m_maskBubble, "", 16, HAlign::Center, 100, 100, VAlign::Bottom);
    m_maskCount->setPosition(-35, 7);

    add(CityButton::Campaign, nullptr, "ui_main_btn_zhanyi.png", &MainUI::pressBtn_ZhanYi)
        ->setPosition(464, 78);
    addImage(nullptr, "ui_main_zzy.png")->setPosition(484, 148);

    UIButton2* elite = add(CityButton::Elite, nullptr, "ui_main_btn_jingying.png", &MainUI::pressBtn_ShiLian);
    elite->setPosition(43, 230);
    UIImage2* eliteSign = addImage(elite->innerButton(), "ui_main_zjy.png");
    eliteSign->setPosition(62, 55);
    m_eliteBubble = addImage(eliteSign, "ui_main_tipsnew.png");
    bob(m_eliteBubble, {65, 20});
    m_eliteCount = addLabel(m_eliteBubble, "", 16, HAlign::Center, 100, 100, VAlign::Bottom);
    m_eliteCount->setPosition(-35, 7);
    // Links the button to its count label and the label to its bubble, so code that holds just the
    // button can reach both.
    elite->setUserData(m_eliteCount);
    m_eliteCount->setUserData(m_eliteBubble);

    add(CityButton::Souls, nullptr, "ui_main_btn_wuhun.png", &MainUI::pressBtn_JiangHun)
        ->setPosition(565, 284);
    addImage(nullptr, "ui_main_zjhd.png")->setPosition(569, 322);

    UIButton2* equ = add(CityButton::Equipment, nullptr, "ui_main_btn_equ.png", &MainUI::pressBtn_Equ);
    equ->setPosition(577, 163);
    // The forge overlaps the campaign gate: only its opaque pixels take the finger.
    equ->innerButton()->setAlphaImg("ui_main_btn_equ.png", 2);
    addImage(nullptr, "ui_main_zwqk.png")->setPosition(682, 219);

    add(CityButton::Troops, nullptr, "ui_main_btn_bingzhong.png", &MainUI::pressBtn_BingZhong)
        ->setPosition(97, 99);
    addImage(nullptr, "ui_main_zmb.png")->setPosition(219, 185);
}

void MainUI::buildHeader()
{
    const float h = float(m_height);
    add(CityButton::Portrait, nullptr, "ui_main_icon_back.png", &MainUI::pressBtn_Base)
        ->setPosition(8, h - 69);
    m_energyBar = addThreeImage2(nullptr, "ui_main_jiling.png", 146, engine::Rect(2, 0, 1, 9));
    m_energyBar->setPosition(78, h - 43);
    m_energyBar->chgProgress(1);
    m_staminaBar = addThreeImage2(nullptr, "ui_main_tili.png", 146, engine::Rect(2, 0, 1, 9));
    m_staminaBar->setPosition(78, h - 60);
    m_staminaBar->chgProgress(1);
    addImage(nullptr, "ui_main_icon_money.png")->setPosition(129, h - 84);
    addImage(nullptr, "ui_main_icon_gold.png")->setPosition(55, h - 84);
    addImage(nullptr, "ui_main_icon_flash.png")->setPosition(67, h - 46);
    addImage(nullptr, "ui_main_icon_gem.png")->setPosition(67, h - 64);

    m_name = addLabel(nullptr, "", 16, HAlign::Left, 700, 100, VAlign::Bottom);
    m_name->setPosition(68, h - 30);
    // Eight units shorter than the screen and set at x 4, which leaves a margin of 4 on either
    // side.
    m_expBar = addThreeImage2(nullptr, "ui_main_expback.png", m_width - 8, engine::Rect(0, 0, 1, 6));
    m_expBar->setPosition(4, 2);
    setExpBar();
    // Ten marks split the bar into tenths. The product comes before the integer division to keep
    // precision: at width 800 the first mark stands at 794 / 10 + 3 = 82 and the last at 797.
    for (int k = 1; k <= 10; ++k)
        addImage(nullptr, "ui_main_l.png")->setPosition(float((m_width - 6) * k / 10 + 3), 1);

    m_level = addLabel(nullptr, "", 22, HAlign::Center, 50, 100, VAlign::Bottom);
    m_level->setPosition(14, h - 50);
    m_coins = addLabel(nullptr, "", 16, HAlign::Left, 100, 100, VAlign::Bottom);
    m_coins->setPosition(149, h - 84);
    m_coins->setFillColor(kPurseText);
    m_ingots = addLabel(nullptr, "", 16, HAlign::Left, 100, 100, VAlign::Bottom);
    m_ingots->setPosition(75, h - 84);
    m_ingots->setFillColor(kPurseText);
    m_energy = addLabel(nullptr, "", 14, HAlign::Center, 146, 100, VAlign::Bottom);
    m_energy->setPosition(78, h - 46);
    m_stamina = addLabel(nullptr, "", 14, HAlign::Center, 146, 100, VAlign::Bottom);
    m_stamina->setPosition(78, h - 64);
    m_vip = addImage(nullptr, "VV0.png");
    m_vip->setPosition(185, h - 27);
    m_vip->reload(format("VV%d.png", Mod_User::getSingleton().vipLevel()));
    // Comes last because it writes to the labels and bars made above.
    setHeaderTexts();
}

void MainUI::buildTopRow()
{
    const float top = float(m_height - 70);
    int week = Mod_Kfhd::getSingleton().GetWeek();
    // Only weeks 0 and 1 get the button, with week1.png and week2.png as its sign. In other weeks
    // the table has no server-week button, which is why refresh tests for it.
    if (week == 0 || week == 1)
    {
        UIButton2* kfhd =
            add(CityButton::ServerWeek, nullptr, "ui_main_btn_kfhd.png", &MainUI::pressBtn_kfhd);
        // The x values in this row match the defaults in city::Gates, so a button moved here
        // should be moved there too.
        kfhd->setPosition(370, top);
        addImage(kfhd, week == 0 ? "week1.png" : "week2.png")->setPosition(8, -15);
    }
    add(CityButton::FirstRecharge, nullptr, "ui_main_btn_shouchong.png", &MainUI::pressBtn_ShouChong)
        ->setPosition(440, top);
    setFirstRechargeState();

    UIButton2* online = add(CityButton::Online, nullptr, "ui_main_btn_zxlb.png", &MainUI::pressBtn_zxlb);
    online->setPosition(720, top);
    online->setColor(kCream);
    m_onlineLabel = addLabel(online, "", 14, HAlign::Left, 226, 53, VAlign::Bottom);
    m_onlineLabel->setPosition(3, -14);
    online->setUserData(m_onlineLabel);

    UIButton2* tasks = add(CityButton::Tasks, nullptr, "ui_main_btn_tzsl.png", &MainUI::pressBtn_tzsl);
    tasks->setPosition(510, top);
    m_taskBadge = addImage(tasks->innerButton(), "ui_main_rr.png");
    m_taskBadge->setPosition(36, 31);
    m_taskCount = addLabel(m_taskBadge, "", 16, HAlign::Center, 100, 100, VAlign::Bottom);
    m_taskCount->setPosition(-37, 6);
    int left = int(Mod_Task::getSingleton().GetInfo().attempts.get());
    // With no attempts left the text is blank and the badge hidden; a count of 0 is not shown.
    m_taskCount->setString(left != 0 ? UIForm2::getNumString(left) : "");
    m_taskBadge->setVisible(left != 0);

    add(CityButton::LoginReward, nullptr, "ui_main_btn_dljl.png", &MainUI::pressBtn_Dllb)
        ->setPosition(720, float(m_height - 140));
    // Must follow the add above, because it looks the button up in the table.
    setLoginRewardEffect();
    add(CityButton::Hub, nullptr, "ui_main_btn_huodong.png", &MainUI::pressBtn_HuoDong)
        ->setPosition(650, top);
}

void MainUI::buildBottomRow()
{
    add(CityButton::Generals, nullptr, "ui_main_btn_wujiang.png", &MainUI::pressBtn_WuJiang)
        ->setPosition(380, 15);
    add(CityButton::Bag, nullptr, "ui_main_btn_bag.png", &MainUI::pressBtn_Bag)->setPosition(450, 15);
    add(CityButton::Formation, nullptr, "ui_main_btn_buzhen.png", &MainUI::pressBtn_BuZhen)
        ->setPosition(520, 15);
    add(CityButton::Mail, nullptr, "ui_main_btn_youjian.png", &MainUI::pressBtn_YouJian)
        ->setPosition(590, 15);
    add(CityButton::Friends, nullptr, "ui_main_btn_haoyou.png", &MainUI::pressBtn_HaoYou)
        ->setPosition(660, 15);
    add(CityButton::Shop, nullptr, "ui_main_btn_shop.png", &MainUI::pressBtn_Shop)->setPosition(730, 15);
}

void MainUI::buildDecorations()
{
    // Places two mirrored lines of three figures that spread apart as they go down. For 359, 354
    // and 349 the left ones stand at (359, 104), (354, 99) and (349, 94), the right ones at x 389,
    // 394 and 399 on the same heights. A missing animation just leaves its place empty.
    for (int n : {359, 354, 349})
    {
        if (engine::Sprite* a = createAni("ani_1_", 4, 0.3f))
        {
            a->setAnchor(0, 0);
            a->setMirrorX(true);
            a->setPosition(float(n), float(n - 255));
        }
        if (engine::Sprite* b = createAni("ani_2_", 3, 0.35f))
        {
            b->setAnchor(0, 0);
            b->setPosition(float(748 - n), float(n - 255));
        }
    }

    UIImage2* pointer = addImage(button(CityButton::Elite)->innerButton(), "ui_main_sj.png");
    pointer->setPosition(37, 325);
    // The pointer starts high at y 325, drops to 90 in the first second and from then on swings
    // between 90 and 105, since the loop never names the starting height.
    pointer->perform(act::forever(act::sequence({act::moveTo(1, {37, 90}), act::moveTo(1, {37, 105})})));

    UIImage2* smoke = addImage(nullptr, "ui_main_yan.png");
    smoke->setPosition(600, 253);
    // Three loops run side by side, each one second long with an instant reset: the puff grows to
    // double size, rises and fades, then jumps back. Their lengths must stay equal or the resets
    // fall out of step.
    smoke->perform(act::forever(act::sequence({act::scaleTo(1, 2), act::scaleTo(0, 1)})));
    smoke->perform(act::forever(act::sequence({act::moveTo(1, {610, 273}), act::moveTo(0, {600, 253})})));
    smoke->perform(act::forever(act::sequence({act::fadeOut(1), act::fadeIn(0)})));
}

void MainUI::setHeaderTexts()
{
    auto& user = Mod_User::getSingleton();
    m_name->setString(user.GetRoleName());
    m_level->setString(UIForm2::getNumString(user.level()));
    m_coins->setString(UIForm2::getNumString(user.coins()));
    m_ingots->setString(UIForm2::getNumString(user.ingots()));
    m_energy->setString(format("%d/150", user.energy()));
    m_stamina->setString(format("%d/150", user.stamina()));
    m_energyBar->chgProgress(barProgress(user.energy(), kBarMax));
    m_staminaBar->chgProgress(barProgress(user.stamina(), kBarMax));
    // One turn for every 5 energy, rounded down: 37 energy shows 7, and below 5 the bubble
    // disappears.
    int energyTurns = user.energy() / 5;
    m_maskCount->setString(energyTurns != 0 ? UIForm2::getNumString(energyTurns) : "");
    m_maskBubble->setVisible(energyTurns != 0);
}

void MainUI::setExpBar()
{
    auto& user = Mod_User::getSingleton();
    // Measured against the requirement of the next level: 150 of 600 fills a quarter. A
    // requirement of 0 or less gives a full bar instead of a division by zero.
    int need = user.GetExp(user.level() + 1);
    m_expBar->chgProgress(need > 0 ? float(user.experience()) / float(need) : 1.0f);
}

// Runs once a second. The task and mail effects are not set here, so a change in either needs its
// own call to setTaskEffect or setMailEffect.
void MainUI::refresh(float)
{
    if (vrm::GuideMgr::getSingleton().step <= 998) guide();
    setHeaderTexts();
    m_vip->reload(format("VV%d.png", Mod_User::getSingleton().vipLevel()));
    setExpBar();
    announcePendingGeneral();
    setOnlineState();
    if (UIButton2* kfhd = button(CityButton::ServerWeek))
    {
        if (Mod_Kfhd::getSingleton().HasAward())
            kfhd->setTX1(-8, -10);
        else
            kfhd->stopTX();
    }
    setFirstRechargeState();
    setLoginRewardEffect();
}

// Shows at most one general per call and waits while the popup is open, so several won together
// appear one after another, the last in the list first: with 3 and 7 waiting, 7 comes first and 3
// on a tick after that popup has closed. Without a game layer the list is left untouched for a
// later tick.
void MainUI::announcePendingGeneral()
{
    auto& pending = Mod_General::getSingleton().NewGenerals();
    vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
    if (pending.empty() || !layer || layer->isShown(vrm::Screen::HuoDeWuJiangUI)) return;
    // The id has to be announced before the popup is shown, because the popup reads it while it is
    // being built.
    HuoDeWuJiangUI::announce(pending.back());
    pending.pop_back();
    layer->showHuoDeWuJiangUI();
}

void MainUI::setOnlineState()
{
    UIButton2* online = button(CityButton::Online);
    auto& mod = Mod_Online::getSingleton();
    // Three states: a reward that is ready glows without text, one still counting down shows the
    // time left, and id 0 means neither text nor glow.
    if (mod.GetOnlineID() != 0 && mod.GetCountdownMs() == 0)
    {
        m_onlineLabel->setString("");
        // A hidden button gets no effect, which would otherwise glow over an empty place.
        if (online->innerButton()->isVisible())
            online->setTX1(-10, -10);
        else
            online->stopTX();
    }
    else if (mod.GetOnlineID() != 0)
    {
        // Milliseconds are cut to whole seconds, so 61500 shows as 61 seconds; during the last
        // second the text is already at zero while the glow waits for the countdown itself to
        // reach 0.
        m_onlineLabel->setString(UIForm2::getTimeString(mod.GetCountdownMs() / 1000));
        online->stopTX();
    }
    else
    {
        m_onlineLabel->setString("");
        online->stopTX();
    }
}

void MainUI::setTaskEffect()
{
    if (Mod_Task::getSingleton().CanCompleteTask())
        button(CityButton::Tasks)->setTX1(-10, -10);
    else
        button(CityButton::Tasks)->stopTX();
}

void MainUI::setMailEffect()
{
    bool unread = false;
    // One mail with read equal to 0 is enough; an empty mailbox turns the effect off.
    for (const auto& mail : Mod_Mail::getSingleton().GetUserMail()) unread = unread || mail.read == 0;
    if (unread)
        button(CityButton::Mail)->setTX1(-10, -10);
    else
        button(CityButton::Mail)->stopTX();
}

void MainUI::setLoginRewardEffect()
{
    bool any = false;
    // Days count from 0 to 5, and once one of them answers true the remaining days are not asked.
    for (int day = 0; day < kLoginRewardDays; ++day)
        any = any || Mod_Login::getSingleton().IsGetLoginAward(day);
    if (any)
        button(CityButton::LoginReward)->setTX1(-10, -10);
    else
        button(CityButton::LoginReward)->stopTX();
}

void MainUI::setFirstRechargeState()
{
    auto& user = Mod_User::getSingleton();
    UIButton2* b = button(CityButton::FirstRecharge);
    // Two similarly named questions decide here: IsGetFirstGift hides the button, while
    // IsFirstGift makes a visible one glow.
    b->setVisible(!user.IsGetFirstGift());
    if (user.IsFirstGift() && b->innerButton()->isVisible())
        b->setTX1(-10, -10);
    else
        b->stopTX();
}

void MainUI::showChat(const Mod_Chat::Chat& chat)
{
    // Sender 0 stands for the player, whose line takes the role name instead of the name in the
    // message.
    const std::string& name = chat.senderId == 0 ? Mod_User::getSingleton().GetRoleName() : chat.name;
    m_chatLine->setString("[" + name + "]说: " + chat.text);
}

void MainUI::showSJ()
{
    // An animation still running is taken off first, so two level-ups in quick succession do not
    // overlap.
    if (engine::Sprite* old = m_levelUp.get()) old->leaveParent();
    engine::Sprite* s = engine::Sprite::withFrame("ui_tx_sj_1.png");
    if (!s) return;
    s->setAnchor(0, 0);
    s->setPosition(250, 250);
    addChild(s, 128);
    m_levelUp = s;
    std::vector<engine::Ptr<engine::SheetFrame>> frames;
    // All 15 pictures at 0.1 seconds each play for 1.5 seconds, then hideSJ clears up. A picture
    // missing from the library is skipped and shortens the run; if the first is missing, the
    // method has already returned without animation or sound.
    for (int i = 1; i <= 15; ++i)
        if (engine::SheetFrame* f = engine::FrameLibrary::instance().find(format("ui_tx_sj_%d.png", i)))
            frames.emplace_back(f);
    s->perform(act::sequence({act::frames(frames, 0.1f), act::call([this] { hideSJ(); })}));
    SoundMgr::getSingleton().playEffect("8.mp3");
}

// Does nothing but reset the handle when the sprite is already gone, so it can be called at any
// time.
void MainUI::hideSJ()
{
    if (engine::Sprite* s = m_levelUp.get())
    {
        s->setVisible(false);
        s->leaveParent();
    }
    m_levelUp.reset();
}
