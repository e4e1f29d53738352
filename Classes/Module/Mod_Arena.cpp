/*
 * Server messages fill the public fields, and the player's operations test those fields, change
 * them and the ingots on the client at once, and send a request without waiting for an answer.
 * GetNewData has to run first: it raises haveData, without which RefEnemy, AddNum, ClearCD, Fight
 * and GetAward return kBadArgument. needFetch keeps repeated visits from asking again; a fetch
 * clears it, and a started fight or a closed connection sets it. Between messages onIdel ages the
 * log and runs the cool-down.
 */
#include "Module/Mod_Arena.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/ArmyRules.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint8_t kMsgRefreshId = 12;

// What notification 20 carries as its first argument.
constexpr int kArenaChangedList = 0;
constexpr int kArenaChangedState = 1;
constexpr int kArenaChangedReset = 2;

constexpr int kInspireCeiling = 9099; // basis points of attack bonus beyond which inspiring adds nothing
constexpr int kInspireStep = 1000;

Mod_User& user()
{
    return Mod_User::getSingleton();
}
void notifyArena(int a)
{
    NetListenerMgr::getSingleton().onProc(kNotifyArenaChanged, a, 0);
}
} // namespace

Mod_Arena& Mod_Arena::getSingleton()
{
    static Mod_Arena arena;
    return arena;
}

int Mod_Arena::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    switch (r.id())
    {
    case kMsgRefreshId:
        return onRefresh(r);
    case kMsgUserArena1:
        return onUserArena1(r);
    case kMsgUserArena2:
        return onUserArena2(r);
    case kMsgUserArena3:
        return onUserArena3(r);
    default:
        return 0;
    }
}

// The refresh message is shared by several modules, so any other kind returns 0, which leaves it
// unclaimed.
int Mod_Arena::onRefresh(quorin::MsgReader& r)
{
    if (!r.atLeast(6) || r.u8() != kRefreshArena) return 0;
    notifyArena(kArenaChangedReset);
    return 1;
}

void Mod_Arena::copyPlayer()
{
    level = user().level();
    name = user().GetRoleName();
}

// The message is grouped by field, not by opponent, so all columns are read in wire order before
// entry i is put together from the i-th value of each. A short message is claimed but changes
// nothing.
int Mod_Arena::onUserArena1(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserArena1Len)) return 1;
    int64_t ids[4];
    int ranks[4], levels[4], generals[4];
    std::string names[4];
    for (int64_t& id : ids) id = r.i64();
    for (int& v : ranks) v = r.i32();
    for (std::string& n : names) n = r.name();
    for (int& v : levels) v = r.u8();
    for (int& v : generals) v = r.i32();

    copyPlayer();
    enemies.clear();
    // A player id of 0 marks an empty place, so the list may hold fewer than four opponents; Fight
    // checks its index against the real size.
    for (int i = 0; i < 4; ++i)
        if (ids[i] != 0)
            enemies.push_back({names[i], int(int32_t(ids[i])), levels[i], ranks[i], generals[i]});
    // Fight takes an index into this sorted order, not the server's. Equal ranks keep the order
    // they arrived in.
    std::stable_sort(enemies.begin(), enemies.end(),
                     [](const Enemy& a, const Enemy& b) { return a.rank < b.rank; });
    notifyArena(kArenaChangedList);
    return 1;
}

int Mod_Arena::onUserArena2(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserArena2Len)) return 1;
    copyPlayer();
    rank = r.i32();
    for (int& v : values) v = r.i32();
    challengesLeft = r.u8();
    bought = r.u8();
    int seconds = r.i16();
    // Kept in milliseconds for onIdel: 90 seconds become 90000, and a negative value counts as no
    // cool-down.
    cooldown = seconds > 0 ? seconds * 1000 : 0;
    awardCoins = r.i32();
    awardHonour = r.i32();
    notifyArena(kArenaChangedState);
    return 1;
}

int Mod_Arena::onUserArena3(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserArena3Len)) return 1;
    ArenaLog entry;
    entry.age = r.i32() * 1000;
    entry.challenged = r.u8();
    // A name that fills its field without a terminator is dropped; the entry stays.
    bool terminated = std::memchr(r.data() + r.offset(), 0, quorin::kNameField) != nullptr;
    // Read even when the name will be dropped, because the read moves the cursor on to the won
    // flag.
    std::string n = r.name();
    if (terminated) entry.name = n;
    entry.won = r.u8();
    entry.rankResult = r.i32();
    log.push_back(entry);
    return 1;
}

int Mod_Arena::send(int op)
{
    Request(kReqUserArena, 6).u8(uint8_t(op)).send();
    return kDone;
}

// Does nothing while needFetch is clear. The later-fetch operation goes out only when an earlier
// fetch was sent and the caller passes flag; otherwise the first-fetch one is used.
int Mod_Arena::GetNewData(bool flag)
{
    if (!needFetch) return kDone;
    send(haveData && flag ? kArenaOpLaterFetch : kArenaOpFirstFetch);
    haveData = 1;
    needFetch = 0;
    return kDone;
}

// Only pays and asks: the old opponents stay listed until the next 1/15 message replaces them.
int Mod_Arena::RefEnemy()
{
    if (!haveData) return kBadArgument;
    if (user().ingots() < rules::kArenaRefreshPrice) return kArenaRefreshNoIngots;
    user().ChgValue(kValueIngots, -rules::kArenaRefreshPrice);
    return send(kArenaOpRefresh);
}

int Mod_Arena::AddNum()
{
    if (!haveData) return kBadArgument;
    if (challengesLeft >= rules::kArenaMaxChallenges) return kArenaChallengesFull;
    if (user().ingots() < rules::kArenaChallengePrice) return kArenaBuyNoIngots;
    // VIP privilege 2 is the limit on bought challenges; a limit of 3 refuses the purchase once
    // bought has reached 3.
    if (bought >= user().GetVipRoot(2)) return kArenaBuyLimit;
    user().ChgValue(kValueIngots, -rules::kArenaChallengePrice);
    ++challengesLeft;
    ++bought;
    send(kArenaOpBuyChallenge);
    notifyArena(kArenaChangedState);
    return kDone;
}

int Mod_Arena::ClearCD()
{
    if (!haveData) return kBadArgument;
    if (cooldown == 0) return kArenaNoCooldown;
    if (user().ingots() < rules::kArenaClearCdPrice) return kArenaClearNoIngots;
    user().ChgValue(kValueIngots, -rules::kArenaClearCdPrice);
    cooldown = 0;
    send(kArenaOpClearCD);
    notifyArena(kArenaChangedState);
    return kDone;
}

int Mod_Arena::Fight(int index)
{
    if (!haveData || index < 0 || index >= int(enemies.size())) return kBadArgument;
    if (cooldown > 0) return kArenaCooling;
    if (challengesLeft <= 0) return kArenaNoChallenge;
    const Enemy& e = enemies[size_t(index)];
    // The war module needs the opponent's id, not the list index. Task progress, lastOpponent and
    // needFetch change only after the start was not refused.
    if (Mod_War::getSingleton().BeginWar(int64_t(e.id), kBattleArena, 0, 0) == kWarNoEnergy)
        return kArenaBattleRefused;
    Mod_Task::getSingleton().CompleteTask(kTaskArenaFight, 1);
    lastOpponent = e.name;
    // challengesLeft and cooldown are not changed here; the 1/16 message brings their new values,
    // so the next GetNewData has to ask.
    needFetch = 1;
    return kDone;
}

int Mod_Arena::GetAward()
{
    if (!haveData) return kBadArgument;
    if (awardCoins == 0) return kArenaNoAward;
    send(kArenaOpAward);
    // Clearing the amounts makes a second call return kArenaNoAward until the server reports a new
    // award.
    awardCoins = 0;
    awardHonour = 0;
    return kDone;
}

int Mod_Arena::GetDisplayAward(int& silver, int& honour) const
{
    Mod_Formation::Grow g;
    // Without a growth row for the rank, silver and honour stay untouched and the result is still
    // 0, so callers should set both beforehand.
    if (!Mod_Formation::getSingleton().GetGrowNode(rank, g)) return 0;
    rules::ArenaAward a = rules::arenaAward(rank, g.grow[0], g.grow[1]);
    silver = a.silver;
    honour = a.honour;
    return 0;
}

int Mod_Arena::GuWu()
{
    if (user().ingots() < rules::kArenaInspirePrice) return kArenaClearNoIngots;
    ModuleHost& host = ModuleHost::get();
    // The bonus is tested before the step: 9099 still gets another 1000, 9100 gets none.
    if (host.battleAttackBonus() <= kInspireCeiling) host.inspireBattle(kInspireStep);
    Mod_Item::getSingleton().AddUserItem(kItemIngots, -rules::kArenaInspirePrice, kStaminaEnergyCap);
    Request(kReqGuWu, 6).send();
    return kDone;
}

void Mod_Arena::onIdel(float dt)
{
    int t = int(dt * 1000.0f);
    for (ArenaLog& e : log) e.age += t;
    if (cooldown != 0)
    {
        // Clamped so that the last step lands on exactly 0, the value ClearCD and Fight test: 100
        // ms left and a 250 ms frame give 0. The countdown is refreshed on that step too.
        cooldown = cooldown > t ? cooldown - t : 0;
        ModuleHost::get().refreshArenaCountdown();
    }
}

std::string Mod_Arena::ArenaLog::GetLog() const
{
    std::string s = "[";
    // Whole hours choose the wording: under one hour is "just now", 1 to 23 "a few hours ago", 24
    // or more "recently". An age of 7200000 gives 2.
    int hours = age / 3600000;
    s += hours == 0 ? "刚刚]" : hours < 24 ? "几小时前]" : "最近]";
    if (challenged)
        s += name + "挑战了您";
    else
        s += "您挑战了" + name;
    s += ",";
    s += won ? "您胜利了，" : "您失败了，";
    // The sign tells the direction: 5 reads as risen to 5, -8 as fallen to 8, 0 as unchanged.
    // Widening before the negation keeps the smallest int from overflowing.
    if (rankResult > 0)
        s += "排名上升到了" + std::to_string(rankResult);
    else if (rankResult < 0)
        s += "排名下降到了" + std::to_string(-int64_t(rankResult));
    else
        s += "排名不变";
    return s;
}
