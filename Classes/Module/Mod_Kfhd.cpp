/*
 * Keeps the state of the first server week and carries out its claims and card turns. Server
 * messages drive it: 1/38 overwrites tiers, cards and flags, the daily refresh advances the event
 * day, and 1/39 answers a claim. Get only sends a request, so rewards and claimed marks change
 * when 1/39 arrives, whereas a card turn stores its new digit at once and then reports it. The
 * countdown m_secondsLeft gates all these requests; it stays 0 until 1/38 has arrived. Init must
 * have loaded the tables before a claim answer comes, since both weeks look up their reward sets
 * here.
 */
#include "Module/Mod_Kfhd.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Kfhd2.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "Module/Mod_Wave.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4: the daily reset).

// The goals whose claimed flags 1/38 carries, in its order.
constexpr int kFlagGoals[8] = {2, 3, 4, 5, 6, 8, 9, 10};

// end counts seconds from the server's open mark; it is not an absolute time.
int secondsLeftUntil(int64_t end)
{
    return rules::kfhdSecondsLeft(Mod_User::getSingleton().GetOpenMark(), end, engine::nowSeconds());
}
} // namespace

// Any result other than 0 and 1 becomes kKfhdClaimRefused, so an unlisted code such as 7 still
// reaches the screens as a refusal.
int Mod_Kfhd::ClaimAnswer(int result)
{
    return result == 0 ? 0 : result == 1 ? kKfhdWeekOver : kKfhdClaimRefused;
}

Mod_Kfhd& Mod_Kfhd::getSingleton()
{
    static Mod_Kfhd kfhd;
    return kfhd;
}

// OnLoadEnd appends, so without the clearing a second Init would double both tables.
void Mod_Kfhd::Init()
{
    m_tiers.clear();
    m_sets.clear();
    load("kfcz.csv");
    load("kfhd.csv");
}

void Mod_Kfhd::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "kfcz.csv") == 0)
    {
        // m_tiersClaimed indexes m_tiers by position, not by id, so the rows must stand in the
        // order in which tiers are claimed.
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            m_tiers.push_back({c.integer("id"), c.integer("cznum"), c.integer("flnum")});
        }
        return;
    }
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        Kfhd set;
        set.id = c.integer("id");
        set.name = c.text("name");
        for (int j = 0; j < 8; ++j)
        {
            char col[16];
            // Column names count from 1: j = 0 reads award1 and num1, j = 7 reads award8 and num8.
            std::snprintf(col, sizeof col, "award%d", j + 1);
            set.award[j] = c.integer(col);
            std::snprintf(col, sizeof col, "num%d", j + 1);
            set.num[j] = c.integer(col);
        }
        m_sets.push_back(std::move(set));
    }
}

int Mod_Kfhd::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserKfhd) return onUserKfhd(r);
    if (r.id() == kMsgGetKfhd) return onGetKfhd(r);
    return 0;
}

int Mod_Kfhd::onRefresh(quorin::MsgReader& r)
{
    if (r.atLeast(kMsgRefreshLen) && r.u8() == kRefreshDaily && m_eventDay < kMaxEventDay) ++m_eventDay;
    return 0; // the daily reset travels on to the other modules
}

// A message that is too short is consumed without touching the state. The reads must keep the
// order of the layout, as each one moves the reader on.
int Mod_Kfhd::onUserKfhd(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserKfhdLen)) return 1;
    m_tiersClaimed = r.u8();
    m_cards = r.i32();
    m_cardsAgain = r.i32();
    if (m_cards < 0) m_cards = 0;
    if (m_cardsAgain < 0) m_cardsAgain = 0;
    for (int& f : m_flags) f = r.u8() == 1 ? 1 : 0;
    m_eventDay = std::min(int(r.u8()), int(kMaxEventDay));
    // Must be set before GetTime, which does nothing until then; the countdown is thus valid at
    // once and not only after the next Run.
    m_started = true;
    GetTime();
    return 1;
}

// The meaning of value depends on the goal: an input to the tier rule for recharge, the card
// number for the cards, a reward set id for the flagged goals.
int Mod_Kfhd::onGetKfhd(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgGetKfhdLen)) return 1;
    int goal = r.u8();
    int result = r.u8();
    int value = r.i32();
    if (result == 0)
    {
        Mod_Item& items = Mod_Item::getSingleton();
        if (goal == kKfhdRecharge)
        {
            std::vector<int> cznum, flnum;
            for (const Kfcz& t : m_tiers)
            {
                cznum.push_back(t.cznum);
                flnum.push_back(t.flnum);
            }
            int bonus = 0;
            // The rule returns the new number of claimed tiers and puts their bonus into the last
            // argument, so several tiers can be paid in one grant.
            m_tiersClaimed = rules::kfhdClaimTiers(cznum, flnum, m_tiersClaimed, value, bonus);
            if (bonus != 0) items.AddUserItem(kItemIngots, bonus, kStaminaEnergyCap);
        }
        else if (goal == kKfhdCardsGoal)
        {
            // A repeated answer grants nothing twice; a negative value grants nothing at all.
            if (!cardsClaimed())
            {
                // The last digit multiplies the number before it: 1234563 gives 123456 * 3 =
                // 370368 coins. The product cannot exceed value itself, so it does not overflow.
                int copper = value > 0 ? value / 10 * (value % 10) : 0;
                if (copper > 0) items.AddUserItem(kItemCoins, copper, kStaminaEnergyCap);
                // The claim is recorded inside m_cards, where cardsClaimed looks for 10000000 or
                // more; the check above keeps it from being added twice.
                m_cards += rules::kKfhdCardGoalClaimed;
            }
        }
        else if (int i = flagIndex(goal); i >= 0)
        {
            if (!m_flags[i])
            {
                Kfhd set;
                if (GetKfhd(value, set))
                    GrantSet(set);
                else
                    KV_WARN("week goal %d: no reward set %d", goal, value);
                // Set even when no reward set matched, so a repeated answer is ignored in that
                // case too.
                m_flags[i] = 1;
            }
        }
        else
            KV_WARN("week goal %d unknown", goal);
    }
    // Sent for refusals as well, and only after items and flags have changed, so listeners read
    // the new state.
    NetListenerMgr::getSingleton().onProc(kNotifyKfhdClaim, goal, ClaimAnswer(result));
    return 1;
}

// An empty slot is skipped and does not end the set; later slots are still granted.
void Mod_Kfhd::GrantSet(const Kfhd& set) const
{
    Mod_Item& items = Mod_Item::getSingleton();
    for (int j = 0; j < 8; ++j)
        if (set.award[j] != 0 && set.num[j] > 0)
            items.AddUserItem(set.award[j], set.num[j], kStaminaEnergyCap);
}

// Goal 7 does not exist, so index and goal drift apart: goal 6 is index 4, but goal 8 is index 5.
int Mod_Kfhd::flagIndex(int goal)
{
    for (int i = 0; i < 8; ++i)
        if (kFlagGoals[i] == goal) return i;
    return -1;
}

bool Mod_Kfhd::flag(int goal) const
{
    int i = flagIndex(goal);
    return i >= 0 && m_flags[i] != 0;
}

int Mod_Kfhd::GetCard(int card) const
{
    return rules::kfhdCardDigit(m_cards, card);
}

// kDone means that the request went out, not that the reward was granted.
int Mod_Kfhd::Get(int goal)
{
    if (m_secondsLeft <= 0) return kKfhdWeekOver;
    if (!GetAble(goal)) return kKfhdNotReachable;
    Request(kReqKfhd, kReqKfhdLen).u8(uint8_t(goal)).u8(kKfhdClaim).i32(0).send();
    return kDone;
}

int Mod_Kfhd::TurnCard(int card)
{
    if (card < 0 || card >= rules::kKfhdCards) return kBadArgument;
    if (m_secondsLeft <= 0) return kKfhdTurnOver;
    if (cardsClaimed()) return kKfhdTurnClaimed;
    if (GetCard(card) != 0) return kKfhdCardTurned;
    // A card's index is also the event day it needs: card 0 is open from day 0, card 3 from day 3.
    if (m_eventDay < card) return kKfhdCardLocked;

    int value = card == rules::kKfhdCards - 1 ? QRandom::getSingleton().Random(3) + 1
                                              : QRandom::getSingleton().Random(10);
    m_cards = rules::kfhdWithCard(m_cards, card, value);
    // Card and value share one integer: card 6 with value 2 is sent as 62.
    Request(kReqKfhd, kReqKfhdLen).u8(kKfhdCardsGoal).u8(kKfhdTurnCard).i32(card * 10 + value).send();
    return kDone;
}

// m_cardsAgain uses the same digit layout as m_cards, with a 1 marking each card whose paid turn
// is used up. Every refusal comes before the ingots are taken, so a refused turn costs nothing.
int Mod_Kfhd::TurnCardAgain(int card)
{
    if (card < 0 || card >= rules::kKfhdCards) return kBadArgument;
    if (m_secondsLeft <= 0) return kKfhdAgainOver;
    if (cardsClaimed()) return kKfhdAgainClaimed;
    int c = GetCard(card);
    if (c == 0) return kKfhdAgainNotTurned;
    if (rules::kfhdCardDigit(m_cardsAgain, card) != 0) return kKfhdAgainDone;
    if (c == 9) return kKfhdAgainNine;
    Mod_User& user = Mod_User::getSingleton();
    if (user.GetValue(kValueIngots) < kAgainPrice) return kKfhdAgainNoIngots;

    // The draw starts at the present digit, so a paid turn does not lower the card. With a limit
    // of 10 and a card showing 4, Random(6) is added to 4. A span of 0 or less keeps the digit and
    // skips the draw.
    int span = rules::kfhdReturnLimit(card) - c;
    int value = span > 0 ? c + QRandom::getSingleton().Random(span) : c;
    user.ChgValue(kValueIngots, -kAgainPrice);
    m_cards = rules::kfhdWithCard(m_cards, card, value);
    m_cardsAgain = rules::kfhdWithCard(m_cardsAgain, card, 1);
    Request(kReqKfhd, kReqKfhdLen).u8(kKfhdCardsGoal).u8(kKfhdTurnAgain).i32(card * 10 + value).send();
    ModuleHost::get().refreshKfhdScreen(-1);
    return kDone;
}

// Only gathers the facts from the other modules; rules::kfhdReachable decides.
bool Mod_Kfhd::GetAble(int goal) const
{
    const Mod_User& user = Mod_User::getSingleton();
    Mod_Arms& arms = Mod_Arms::getSingleton();
    rules::KfhdFacts f;
    // The number of claimed tiers is also the index of the next one: with 2 claimed, m_tiers[2] is
    // tested. The size check must come first, as the index runs past the end once all are claimed.
    f.tierReached = m_tiersClaimed >= 0 && size_t(m_tiersClaimed) < m_tiers.size() &&
                    user.GetValue(kValueRecharged) >= m_tiers[size_t(m_tiersClaimed)].cznum;
    f.lastCardTurned = GetCard(rules::kKfhdCards - 1) != 0;
    f.cardsClaimed = cardsClaimed();
    f.soulLevel0 = Mod_Formation::getSingleton().GetSlot(0).soulLevel;
    // Without the test for 0, a missing player and a missing holder would compare equal.
    f.holdsRanking = user.GetPlayerId() != 0 && user.GetRankHolderId() == user.GetPlayerId();
    f.elitePassed = Mod_War::getSingleton().IsPassEliteWar(kEliteGoalStage) != 0;
    f.masks = Mod_Item::getSingleton().GetMaskNum();
    f.lowestTier = Mod_Formation::getSingleton().GetCurEquMinJie();
    // Starting at the maximum lets the first troop type set the minimum; one lagging type then
    // holds the whole goal back.
    f.lowestMorale = INT32_MAX;
    f.lowestTroopSkill = INT32_MAX;
    for (int t = 0; t < Mod_Arms::kTypes; ++t)
    {
        f.lowestMorale = std::min(f.lowestMorale, arms.GetMoraleLevel(t));
        f.lowestTroopSkill =
            std::min({f.lowestTroopSkill, arms.GetSkillLevel(t, 0), arms.GetSkillLevel(t, 1)});
    }
    f.waveFlag = Mod_Wave::getSingleton().IsEventFlag();
    for (int g = 2; g < rules::kKfhdGoals; ++g) f.claimed[g] = flag(g);
    return rules::kfhdReachable(goal, f);
}

// Recharge counts as claimed from the first tier on, although GetAble may still offer a further
// tier. The rank goal needs both its flag and the rank itself, so it stops counting when another
// player takes over.
bool Mod_Kfhd::Geted(int goal) const
{
    const Mod_User& user = Mod_User::getSingleton();
    switch (goal)
    {
    case kKfhdRecharge:
        return m_tiersClaimed >= 1;
    case kKfhdCardsGoal:
        return cardsClaimed();
    case kKfhdRankHolder:
        return flag(goal) && user.GetPlayerId() != 0 && user.GetRankHolderId() == user.GetPlayerId();
    default:
        return flag(goal);
    }
}

// Only the rank goal can be lost to someone else; a holder id of 0 means that nobody has taken it
// yet.
bool Mod_Kfhd::IsOver(int goal) const
{
    const Mod_User& user = Mod_User::getSingleton();
    return goal == kKfhdRankHolder && user.GetRankHolderId() != 0 &&
           user.GetRankHolderId() != user.GetPlayerId();
}

// out is left unchanged when 0 is returned.
int Mod_Kfhd::GetKfhd(int id, Kfhd& out) const
{
    for (const Kfhd& set : m_sets)
        if (set.id == id)
        {
            out = set;
            return 1;
        }
    return 0;
}

// Returns 0 for the first week, 1 for the second and -1 when neither runs, which includes the time
// before 1/38 arrives.
int Mod_Kfhd::GetWeek() const
{
    if (m_secondsLeft > 0) return 0;
    return Mod_Kfhd2::getSingleton().IsOpen() ? 1 : -1;
}

bool Mod_Kfhd::HasAward() const
{
    if (Mod_User::getSingleton().GetPlayerId() == 0) return false;
    int week = GetWeek();
    if (week == 0)
    {
        for (int g = 0; g < kKfhdGoals; ++g)
            if (GetAble(g)) return true;
    }
    else if (week == 1)
    {
        for (int g = 0; g < Mod_Kfhd2::kGoals; ++g)
            if (Mod_Kfhd2::getSingleton().GetAble(g)) return true;
    }
    return false;
}

void Mod_Kfhd::GetTime()
{
    if (m_started) m_secondsLeft = secondsLeftUntil(rules::kKfhdWeek1End);
}

// The time left is recomputed from the clock instead of counting down by the frame time, so pauses
// cause no drift.
void Mod_Kfhd::Run(float)
{
    GetTime();
}
