// The main city's navigation, level gates, hints, tutorial entry and notifications.
#include "Module/Mod_Arms.h"
#include "Module/Mod_Boss.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Cook.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Mail.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "Module/Notify.h"
#include "city/main/CityRules.h"
#include "city/main/MainUI.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "ui/KTLabelFX.h"
#include "ui/UIImage2.h"

#include <initializer_list>
#include <utility>

namespace
{
using Pair = std::pair<int, int>;
// Both pairs are (step, sub-step), in the order that isEquVal and refresh of the guide take them.
struct Move
{
    Pair from, to;
};

// bBingzhongTips walks the troop types as 0 to 4.
constexpr int kTroopTypes = 5;
// The tutorial opened buttons of the city.
constexpr int kNotifyButtonsOpened = 13;
// showMsg finds the message by this category and code together.
constexpr int kPlayerNotFoundCategory = 13;
constexpr int kPlayerNotFoundCode = 5;

// Moves the tutorial along the first pair that matches its position.
void advance(std::initializer_list<Move> moves)
{
    // At most one move is made per call. Returning after the first match keeps one press from
    // moving the guide twice, should a later pair start where an earlier one ends. When no pair
    // matches, the tutorial stays where it is, so the handlers can call this on every press,
    // tutorial or not.
    auto& g = vrm::GuideMgr::getSingleton();
    for (const Move& m : moves)
        if (g.isEquVal(m.from.first, m.from.second))
        {
            g.refresh(m.to.first, m.to.second);
            return;
        }
}

// Can be null, so each caller tests the result before using it.
vrm::GameSceneLayer* router()
{
    return vrm::UIMgr::getSingleton().gameLayer();
}

// Leaves the city for a full-window screen.
template <class Show> void leaveFor(Show show)
{
    // Without a layer nothing is hidden or shown, but the handler that called this still goes on
    // to its advance.
    vrm::GameSceneLayer* layer = router();
    if (!layer) return;
    // The city is hidden first, then the screen is opened through the member pointer. The pointer
    // is called without arguments, so a show method that needs one can't go through here.
    layer->hideMainUI();
    (layer->*show)();
}

int level()
{
    return Mod_User::getSingleton().level();
}

void hint(UIButton2* b, bool on, int number, float x, float y)
{
    // The server-week button, for one, is null when no week runs. Otherwise the effect is set or
    // stopped on each call, so a hint goes out at the first refresh that finds its condition
    // false.
    if (!b) return;
    if (on)
        b->setTX(number, x, y);
    else
        b->stopTX();
}
} // namespace

// --- navigation ---

void MainUI::pressBtn_Chat(_UIButton*, engine::ControlEvent)
{
    // Ends the effect that onProc puts on this button for a kNotifyChatLine with sub 1.
    button(CityButton::Chat)->stopTX();
    leaveFor(&vrm::GameSceneLayer::showChatUI);
}

void MainUI::pressBtn_ZhanYi(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showMapUI);
    // Each entry moves only the sub-step and keeps the step: a press at (4, 0) gives (4, 10),
    // while a press at (4, 10) matches nothing and changes nothing.
    advance({{{0, 10}, {0, 20}},
             {{2, 0}, {2, 10}},
             {{4, 0}, {4, 10}},
             {{6, 0}, {6, 10}},
             {{7, 0}, {7, 10}},
             {{10, 10}, {10, 20}},
             {{11, 0}, {11, 10}},
             {{13, 0}, {13, 10}},
             {{14, 10}, {14, 20}},
             {{17, 10}, {17, 20}}});
}

void MainUI::pressBtn_ShiLian(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showJingYingFbUI);
    // guide starts a later step at sub-step 10, but these moves wait for 20, so a press before the
    // step's dialogue has brought it there doesn't count. The same holds for the other entries
    // that start at 20.
    advance({{{25, 20}, {25, 30}}, {{26, 20}, {26, 30}}});
}

void MainUI::pressBtn_MianJu(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = router())
    {
        // Written out instead of using leaveFor because showMianjuUI takes an argument.
        layer->hideMainUI();
        layer->showMianjuUI(0);
    }
    advance({{{9, 10}, {9, 20}}, {{21, 10}, {21, 20}}, {{22, 10}, {22, 20}}});
}

void MainUI::pressBtn_JiangHun(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showHunUI);
    // Steps 32 and 40 are the ones guideTarget sends to this button. The list also accepts 27 and
    // 44, whose target is the equipment button.
    advance({{{1, 10}, {1, 20}},
             {{3, 10}, {3, 20}},
             {{12, 10}, {12, 30}},
             {{15, 10}, {15, 30}},
             {{19, 10}, {19, 20}},
             {{27, 20}, {27, 40}},
             {{32, 20}, {32, 30}},
             {{40, 20}, {40, 30}},
             {{44, 20}, {44, 40}}});
}

void MainUI::pressBtn_Equ(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showEquUI);
    // Takes the same starting positions as the souls button and gives the same results except at
    // step 3, which goes to sub-step 30 here and to 20 there. A change to one list usually has to
    // be weighed against the other.
    advance({{{1, 10}, {1, 20}},
             {{3, 10}, {3, 30}},
             {{12, 10}, {12, 30}},
             {{15, 10}, {15, 30}},
             {{19, 10}, {19, 20}},
             {{27, 20}, {27, 40}},
             {{32, 20}, {32, 30}},
             {{40, 20}, {40, 30}},
             {{44, 20}, {44, 40}}});
}

void MainUI::pressBtn_BingZhong(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showBingZhongUI);
    advance({{{5, 10}, {5, 20}}, {{29, 20}, {29, 30}}});
}

void MainUI::pressBtn_BuZhen(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showZhenUI);
    advance({{{20, 10}, {20, 20}}});
}

void MainUI::pressBtn_HuoDong(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showHuoDongUI);
    advance({{{28, 20}, {28, 30}}});
}

void MainUI::pressBtn_WuJiang(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showHeroUI);
    advance({{{38, 20}, {38, 30}}});
}

void MainUI::pressBtn_Bag(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showBagUI);
}

void MainUI::pressBtn_Shop(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showShopUI);
}

void MainUI::pressBtn_tzsl(_UIButton*, engine::ControlEvent)
{
    leaveFor(&vrm::GameSceneLayer::showTzslUI);
}

void MainUI::pressBtn_kfhd(_UIButton*, engine::ControlEvent)
{
    vrm::GameSceneLayer* layer = router();
    if (!layer) return;
    // Here the new screen is shown before the city is hidden, the reverse of the order in
    // leaveFor.
    layer->showKfhdUI();
    layer->hideMainUI();
}

void MainUI::pressBtn_zxlb(_UIButton*, engine::ControlEvent)
{
    // An id of 0 means that today's online rewards are finished, so a message appears instead of
    // the screen.
    if (Mod_Online::getSingleton().GetOnlineID() != 0)
    {
        if (vrm::GameSceneLayer* layer = router()) layer->showZaiXianJiangLiUI();
    }
    else
        vrm::UIMgr::getSingleton().showMsg("今日已完成");
    // Runs on both paths, so the tutorial gets past (8, 10) even when there is no reward left to
    // open.
    advance({{{8, 10}, {8, 20}}});
}

void MainUI::pressBtn_Dllb(_UIButton*, engine::ControlEvent)
{
    // The city isn't hidden here, nor in the four handlers below, so these screens open over it.
    if (vrm::GameSceneLayer* layer = router()) layer->showZXHUI();
}

void MainUI::pressBtn_ShouChong(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = router()) layer->showShouChongUI();
}

void MainUI::pressBtn_Base(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = router()) layer->showBaseUI();
}

void MainUI::pressBtn_HaoYou(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = router()) layer->showFriendUI();
}

void MainUI::pressBtn_YouJian(_UIButton*, engine::ControlEvent)
{
    if (vrm::GameSceneLayer* layer = router()) layer->showMailUI();
}

// --- level gates and hints ---

void MainUI::refreshGuideOpenBtn()
{
    const int L = level();
    const city::Gates g = city::gatesForLevel(L, Mod_User::getSingleton().IsGetFirstGift());
    // The top-row buttons share this height and differ only in x.
    const float top = float(m_height - 70);

    // Hiding only: a level gained while the city is shown reveals a button at its next build.
    auto gate = [](UIButton2* b, bool open)
    {
        if (b && !open) b->setVisible(false);
    };
    // Gates come before the hints below, because bHuoDongTips reads whether the hub button is
    // visible.
    gate(button(CityButton::Online), g.online);
    gate(button(CityButton::Formation), g.formation);
    gate(button(CityButton::Elite), g.elite);
    gate(button(CityButton::Hub), g.hub);
    gate(button(CityButton::Masks), g.masks);
    gate(button(CityButton::Tasks), g.tasks);
    auto place = [top](UIButton2* b, int x)
    {
        // A negative x means that the rules give no new place, and the button keeps the one it
        // has.
        if (b && x >= 0) b->setPosition(float(x), top);
    };
    place(button(CityButton::Online), g.onlineX);
    place(button(CityButton::Hub), g.hubX);
    place(button(CityButton::Tasks), g.tasksX);
    place(button(CityButton::FirstRecharge), g.firstRechargeX);
    place(button(CityButton::ServerWeek), g.serverWeekX);
    if (g.bottomRowShifted)
    {
        button(CityButton::Generals)->setPosition(450, 15);
        button(CityButton::Bag)->setPosition(520, 15);
    }

    // Below the hint level the method ends here: no hint is started or stopped, and the elite
    // count isn't updated.
    if (L < city::kHintLevel) return;
    hint(button(CityButton::Campaign), bFightTips(), 17, -10, -15);
    hint(button(CityButton::Equipment), bEquTips(), 17, -12, 2);
    hint(button(CityButton::Souls), bHunTips(), 17, -10, 2);
    hint(button(CityButton::Troops), bBingzhongTips(), 17, -22, 2);
    hint(button(CityButton::Hub), bHuoDongTips(), 1, -10, -10);
    // Called for its effect on the count and bubble of the elite button; the result isn't needed.
    bShilianTips();
}

bool MainUI::bFightTips() const
{
    Mod_War::War war;
    int next = city::nextCampaignWar(Mod_War::getSingleton().GetLastWarId());
    // GetWar fills war only when the next campaign exists, so its level may be read only after the
    // call has succeeded. With no next campaign there is no hint.
    return Mod_War::getSingleton().GetWar(next, war) && war.level <= level();
}

// True as soon as one piece of one placed general can be improved. At player level 30, a piece of
// strength 29 counts if the coins cover its next cost, while one of strength 30 doesn't and must
// qualify through its upgrade items instead.
bool MainUI::bEquTips() const
{
    auto& formation = Mod_Formation::getSingleton();
    auto& items = Mod_Item::getSingleton();
    const int L = level();
    const int coins = Mod_User::getSingleton().coins();
    for (int post = 0; post < Mod_Formation::kSlots; ++post)
    {
        if (formation.GetSlot(post).generalId == 0) continue;
        for (int piece = 0; piece < 3; ++piece)
        {
            if (coins >= formation.GetCurEquMoney(post, piece) &&
                formation.GetCurEquStrength(post, piece) < L)
                return true;
            int ids[3] = {}, counts[3] = {};
            // False means the piece has no upgrade to look at, and ids and counts are not used.
            if (!formation.GetCurEquJieItem(post, piece, ids, counts)) continue;
            Mod_Item::Item first;
            if (!items.GetItem(ids[0], first)) continue;
            // The level needed for the upgrade is that of the first item, which is why GetItem has
            // to succeed before this test.
            if (items.GetItemNum(ids[0]) >= 1 && items.GetItemNum(ids[1]) >= counts[1] &&
                items.GetItemNum(ids[2]) >= counts[2] && L >= first.level)
                return true;
        }
    }
    // Reached when no piece qualified. One refine stone is enough for the hint, even with every
    // post empty.
    return items.GetItemNum(Mod_Formation::kRefineStone) >= 1;
}

bool MainUI::bHunTips() const
{
    auto& formation = Mod_Formation::getSingleton();
    for (int post = 0; post < Mod_Formation::kSlots; ++post)
    {
        const Mod_Formation::Slot& slot = formation.GetSlot(post);
        // Three things must hold for the same post: a general stands there, his soul level is
        // below the player's level, and at least one of the item that post needs is in the bag.
        if (slot.generalId != 0 && slot.soulLevel < level() &&
            Mod_Item::getSingleton().GetItemNum(formation.GetCurFormationItem(post)) >= 1)
            return true;
    }
    return false;
}

bool MainUI::bBingzhongTips() const
{
    auto& arms = Mod_Arms::getSingleton();
    const int L = level();
    // Numbers are tested first and settle the result alone: at level 10, a single type with fewer
    // than 40 troops is enough.
    for (int type = 0; type < kTroopTypes; ++type)
        if (arms.GetArmsNum(type) < 4 * L) return true;
    // From tutorial step 29 on, which is the step that leads to this button, only morale is asked
    // about, and the skill test below is no longer reached.
    if (vrm::GuideMgr::getSingleton().step >= 29)
    {
        for (int type = 0; type < kTroopTypes; ++type)
            if (arms.IsUpMorale(type)) return true;
        return false;
    }
    // Before step 29 the two skills of each type count, but only from level 23.
    if (L >= 23)
        for (int type = 0; type < kTroopTypes; ++type)
            if (arms.IsUpArmsSkill(type, 0) || arms.IsUpArmsSkill(type, 1)) return true;
    return false;
}

bool MainUI::bHuoDongTips() const
{
    UIButton2* hub = button(CityButton::Hub);
    // A hub button that is absent or hidden gives no hint, whatever is open behind it.
    if (!hub || !hub->innerButton()->isVisible()) return false;
    auto& cook = Mod_Cook::getSingleton();
    // A meal counts while it is open and not yet taken. If neither does, an open boss still lights
    // the hint.
    for (int meal = 0; meal < 2; ++meal)
        if (cook.IsOpen(meal) == 1 && !cook.IsGet(meal)) return true;
    return Mod_Boss::getSingleton().IsOpen();
}

// Not const, since it also redraws the badge. Rows whose today is 0 are counted: values 0, 1, 0
// give 2, so the label reads "2" and the bubble shows. A count of 0 empties the label and hides
// the bubble.
bool MainUI::bShilianTips()
{
    int open = 0;
    for (const auto& row : Mod_War::getSingleton().GetEliteWars())
        if (row.today == 0) ++open;
    m_eliteCount->setString(open >= 1 ? UIForm2::getNumString(open) : "");
    m_eliteBubble->setVisible(open >= 1);
    return open >= 1;
}

// --- tutorial ---

namespace
{
// The city button that the later steps lead to after their dialogue; Count for none.
CityButton guideTarget(int step)
{
    // A step added to the tutorial that leads to a city button needs a case here; without one,
    // guideCanStart doesn't check that its button is visible.
    switch (step)
    {
    case 25:
    case 26:
        return CityButton::Elite;
    case 27:
    case 44:
        return CityButton::Equipment;
    case 28:
        return CityButton::Hub;
    case 29:
        return CityButton::Troops;
    case 32:
    case 40:
        return CityButton::Souls;
    case 38:
        return CityButton::Generals;
    default:
        return CityButton::Count;
    }
}
} // namespace

bool MainUI::guideCanStart(int step) const
{
    // Nothing may be open over the city: the step's dialogue would open under a popup and the
    // finger would point past it.
    if (vrm::GameSceneLayer* layer = router())
        for (int i = 0; i < vrm::kScreenCount; ++i)
        {
            auto id = vrm::Screen(i);
            // The city itself is passed over, as it is normally shown at this point and would
            // block every step.
            if (id != vrm::Screen::MainUI && layer->isShown(id)) return false;
        }
    CityButton target = guideTarget(step);
    // A step without a target button needs only a clear city.
    if (target == CityButton::Count) return true;
    UIButton2* b = button(target);
    return b && b->innerButton()->isVisible();
}

void MainUI::guide()
{
    auto& g = vrm::GuideMgr::getSingleton();
    // A negative result means that no step is due. A due step that can't start now isn't recorded
    // anywhere; it is worked out again on the next call.
    int step = city::unlockedGuideStep(g.step, g.subStep, level());
    if (step >= 0 && guideCanStart(step)) g.refresh(step, 10);
    // Runs whether or not a step was started, so the gates and hints are brought up to date by
    // each call.
    refreshGuideOpenBtn();
}

// --- notifications ---

int MainUI::onProc(int code, int sub, long long)
{
    switch (code)
    {
    case kNotifyButtonsOpened:
        refreshGuideOpenBtn();
        break;
    case kNotifyGeneralGained:
        announcePendingGeneral();
        break;
    case kNotifyTasksChanged:
        setTaskEffect();
        break;
    case kNotifyPlayerNotFound:
        vrm::UIMgr::getSingleton().showMsg(kPlayerNotFoundCategory, kPlayerNotFoundCode);
        break;
    case kNotifyChatLine:
        // Sub 0 copies the newest world line to the city; a null or empty list leaves the old line
        // standing. Sub 1 only lights the chat button, and pressBtn_Chat puts it out.
        if (sub == 0)
        {
            if (auto* lines = Mod_Chat::getSingleton().GetChat(Mod_Chat::kWorld); lines && !lines->empty())
                showChat(lines->back());
        }
        else if (sub == 1)
            button(CityButton::Chat)->setTX1(-12, -20);
        break;
    case kNotifyMailChanged:
        setMailEffect();
        break;
    default:
        break;
    }
    // The result is 1 for every code, including those ignored here.
    return 1;
}
