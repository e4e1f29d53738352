/*
 * Settles campaign battles and sweeps on the client and tracks battles against other players.
 * Three tables fill the stage data; server messages fill the player's progress. A stage result
 * goes through one of the FightWar overloads, which changes stamina, troops, elite records or
 * items locally and then reports to the server. A player battle runs from BeginWar through
 * onBeginWar to EndWar, linked by an entry in m_pending whose id changes from the opponent's to
 * the battle's on the way. m_lastAward carries the latest drops from drawAwards to the report, the
 * sweep list and GetWarAward.
 */
#include "Module/Mod_War.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Plot.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/ArmyRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint8_t kMsgRefreshId = 12;

constexpr int kEliteBase = 1000000; // elite stage ids start here
// Written to UserEliteWar::today on a local win or sweep. The cool-down test only asks whether the
// field is zero, so the server may send a different non-zero value.
constexpr int kFoughtToday = rules::kEliteFoughtMark;
constexpr int kGuideLastStep = 22; // the tutorial's fixed battles run below this step
using rules::kDropCap;
using rules::kGuideMask;
using rules::kGuideMaskStage;
using rules::kGuideMaskStep;
constexpr int kVipEliteClears = 1; // VIP privilege: elite cool-downs cleared per day

// The fixed opponent of the tutorial's robbery.
constexpr int kGuideRobAttack = 30;
constexpr int kGuideRobDefence = 10;
constexpr int kGuideRobLife = 50;
constexpr int kGuideRobSoldiers = 5;

Mod_User& user()
{
    return Mod_User::getSingleton();
}
} // namespace

Mod_War& Mod_War::getSingleton()
{
    static Mod_War war;
    return war;
}

void Mod_War::Init()
{
    load("war.csv");
    load("warname.csv");
    load("link.csv");
}

void Mod_War::OnLoadEnd(const char* file)
{
    char col[24];
    if (std::strcmp(file, "war.csv") == 0)
    {
        // Row 0 is left out, and cells are fetched by column name, so columns may change order in
        // the file but not their names.
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            War w;
            w.id = c.integer("id");
            w.name = c.text("name");
            w.icon = c.text("icon");
            w.mapid = c.integer("mapid");
            w.level = c.integer("level");
            w.tili = c.integer("tili");
            for (int k = 0; k < 4; ++k)
            {
                // Columns count from 1 and slots from 0: k = 0 reads award1id, award1maxnum,
                // award1minnum and arms1.
                std::snprintf(col, sizeof col, "award%did", k + 1);
                w.awardId[k] = c.integer(col);
                std::snprintf(col, sizeof col, "award%dmaxnum", k + 1);
                w.awardMax[k] = c.integer(col);
                std::snprintf(col, sizeof col, "award%dminnum", k + 1);
                w.awardMin[k] = c.integer(col);
                std::snprintf(col, sizeof col, "arms%d", k + 1);
                w.arms[k] = c.text(col);
            }
            w.x = c.integer("x");
            w.y = c.integer("y");
            w.describe = c.text("describe");
            // Rows are appended with no search for an existing id, and findWar returns the first
            // match, so a repeated id would leave the later row unreachable by id.
            m_wars.push_back(std::move(w));
        }
    }
    else if (std::strcmp(file, "warname.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            m_names.push_back({c.integer("id"), c.text("name")});
        }
    }
    else if (std::strcmp(file, "link.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            m_links.push_back({c.integer("war"), c.integer("x"), c.integer("y")});
        }
    }
}

// A result of 1 marks the message as handled and 0 leaves it to other modules. The handlers for
// this module's own messages return 1 even when the message is too short, after changing nothing.
int Mod_War::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    switch (r.id())
    {
    case kMsgRefreshId:
        return onRefresh(r);
    case kMsgBeginWar:
        return onBeginWar(r);
    case kMsgUserWar:
        return onUserWar(r);
    case kMsgUserEliteWar:
        return onUserEliteWar(r);
    default:
        return 0;
    }
}

void Mod_War::OnGetData(int n)
{
    // The server sends one message per elite stage and onUserEliteWar appends without looking for
    // duplicates, so the list has to be emptied before a new set arrives.
    m_elite.clear();
}

void Mod_War::OnConnectionClosed()
{
    // While this flag is set BeginWar sends nothing, so leaving it set after a lost connection
    // would block new player battles. The entries go too, since one still carrying an opponent id
    // could otherwise be matched to a later battle.
    m_battlePending = false;
    m_pending.clear();
}

int Mod_War::onRefresh(quorin::MsgReader& r)
{
    // Left unaccepted, so that the modules after this one see the daily reset too.
    if (!r.atLeast(6) || r.u8() != kRefreshDaily) return 0;
    m_eliteClears = 0;
    // Only the cool-down is lifted. The records and their stars stay, because IsPassEliteWar
    // treats the presence of a record as a pass.
    for (UserEliteWar& e : m_elite) e.today = 0;
    NetListenerMgr::getSingleton().onProc(kNotifyEliteReset, 0, 0);
    return 0;
}

int Mod_War::onUserWar(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserWarLen)) return 1;
    m_lastWar = r.i32();
    m_eliteClears = r.u8();
    Mod_Plot::getSingleton().getPlotIndex();
    return 1;
}

int Mod_War::onUserEliteWar(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserEliteWarLen)) return 1;
    UserEliteWar e;
    e.id = r.i32();
    e.stars = r.u8();
    e.today = r.i16();
    m_elite.push_back(e);
    return 1;
}

// The single length check covers the fixed-size reads below, so a shorter message is dropped
// before m_battle is touched. The steps then run in order: line-up, renaming of the pending entry,
// notification, battle start.
int Mod_War::onBeginWar(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgBeginWarLen)) return 1;
    // Works on a copy of the reader, so the kind can be checked behind the 8-byte battle id while
    // r still stands at the beginning for the real read.
    quorin::MsgReader peek = r;
    peek.skip(8);
    int kind = peek.u8();
    if (kind != kBattleMaskRob && kind != kBattleArena)
    {
        KV_WARN("battle start of unknown kind %d ignored", kind);
        return 1;
    }
    m_battle = ServerBattle();
    m_battle.battleId = r.i64();
    m_battle.kind = r.u8();
    m_battle.opponentId = r.i64();
    r.skip(quorin::kNameField);
    m_battle.formationId = r.u8();

    Opponent* o = m_battle.slots;
    for (int i = 0; i < 4; ++i) o[i].generalId = r.i32();
    Mod_Mask& mask = Mod_Mask::getSingleton();
    if (m_battle.kind == kBattleMaskRob && mask.IsGuideRob())
    {
        // The tutorial robs a single weak general, whatever the server chose.
        int general = o[0].generalId;
        for (int i = 0; i < 4; ++i) o[i] = Opponent();
        // Values follow the field order of Opponent: level 1, attack 30, defence 10, life 50, crit
        // 0, soldiers 5, and zero for the unique level and both skills. Reordering that struct
        // would silently shift them.
        o[0] = {general, 1, kGuideRobAttack, kGuideRobDefence, kGuideRobLife, 0, kGuideRobSoldiers, 0, 0, 0};
        mask.ClearGuideRob();
    }
    else
    {
        // The message holds each field for all four slots before the next field begins, so these
        // loops cannot be merged into one loop per slot.
        for (int i = 0; i < 4; ++i) o[i].level = r.u8();
        for (int i = 0; i < 4; ++i) o[i].attack = r.i32();
        for (int i = 0; i < 4; ++i) o[i].defence = r.i32();
        for (int i = 0; i < 4; ++i) o[i].life = r.i32();
        for (int i = 0; i < 4; ++i) o[i].crit = r.i32();
        for (int i = 0; i < 4; ++i) o[i].soldiers = r.i32();
        for (int i = 0; i < 4; ++i) o[i].uniqueLevel = r.u8();
        for (int i = 0; i < 4; ++i) o[i].skill1 = r.u8();
        for (int i = 0; i < 4; ++i) o[i].skill2 = r.u8();
    }

    // BeginWar stored the opponent's id because no battle id existed yet. From here the entry
    // carries the battle id, which EndWar searches for. Kind must match as well as id, and only
    // the first match is renamed.
    for (FightMapping& f : m_pending)
        if (f.id == m_battle.opponentId && f.kind == m_battle.kind)
        {
            f.id = m_battle.battleId;
            break;
        }
    NetListenerMgr::getSingleton().onProc(kNotifyBattleMayBegin, 0, 0);
    if (m_battle.kind == kBattleMaskRob) Mod_Task::getSingleton().CompleteTask(kTaskMaskRob, 1);
    ModuleHost::get().startBattle(m_battle.battleId, "", false, m_battle.kind, nullptr);
    return 1;
}

const Mod_War::War* Mod_War::findWar(int id) const
{
    for (const War& w : m_wars)
        if (w.id == id) return &w;
    return nullptr;
}

Mod_War::UserEliteWar* Mod_War::findElite(int id)
{
    for (UserEliteWar& e : m_elite)
        if (e.id == id) return &e;
    return nullptr;
}

int Mod_War::GetWar(int id, War& out) const
{
    const War* w = findWar(id);
    if (!w) return 0;
    out = *w;
    return 1;
}

// A stage counts as passed once it has a record, whatever its stars or cool-down. FightWar adds a
// record on a win or a sweep, not on a defeat.
int Mod_War::IsPassEliteWar(int id) const
{
    return std::any_of(m_elite.begin(), m_elite.end(), [id](const UserEliteWar& e) { return e.id == id; });
}

// Any non-zero flag gives 0. With flag 0 the tutorial step decides: step 21 gives 1, step 22 gives
// 0.
int Mod_War::IsGuideWar(int flag) const
{
    if (flag != 0) return 0;
    return user().guideStep() < kGuideLastStep;
}

// Either array may be null when the caller needs only the other; a given one must hold four
// entries. An id of 0 marks a slot without an award.
void Mod_War::GetWarAward(int* ids4, int* counts4) const
{
    for (int k = 0; k < 4; ++k)
    {
        if (ids4) ids4[k] = m_lastAward.ids[k];
        if (counts4) counts4[k] = m_lastAward.counts[k];
    }
}

// Passes launch on unchanged. Its params member is a plain pointer, so the caller must keep the
// target alive at least until this call.
int Mod_War::Show()
{
    ModuleHost::get().startBattle(launch.id, launch.mapFile, launch.pve, launch.mode, launch.params);
    return kDone;
}

// Rewrites all four slots, clearing each first so that an unused slot does not keep an earlier
// battle's drop. The count is a random part plus the minimum: with a minimum of 2, a draw of 1
// gives 3.
void Mod_War::drawAwards(const War& war)
{
    for (int k = 0; k < 4; ++k)
    {
        m_lastAward.ids[k] = 0;
        m_lastAward.counts[k] = 0;
        if (war.awardId[k] == 0) continue;
        m_lastAward.ids[k] = war.awardId[k];
        int count = QRandom::getSingleton().Random(rules::dropSpan(war.awardMin[k], war.awardMax[k])) +
                    war.awardMin[k];
        m_lastAward.counts[k] = count;
        Mod_Item::getSingleton().AddUserItem(war.awardId[k], count, kDropCap);
    }
}

// A null array means no losses, a negative loss counts as 0, and a stock never falls below 0: 50
// held with a loss of 80 leaves 0, with a loss of -3 leaves 50. The formation is updated last,
// once the new stocks are set.
void Mod_War::loseTroops(const int* losses5)
{
    Mod_Arms& arms = Mod_Arms::getSingleton();
    for (int t = 0; t < Mod_Arms::kTypes; ++t)
    {
        int loss = losses5 ? losses5[t] : 0;
        arms.SetArmsNum(t, std::max(0, arms.GetArmsNum(t) - std::max(0, loss)));
    }
    Mod_Formation::getSingleton().UpdateArmsNum();
}

// Settles a normal stage. A win costs stamina and troops, a defeat troops only, a sweep stamina
// only; wins and sweeps draw awards. Drawing comes before the request because the request reports
// the counts in m_lastAward. An unknown id changes and sends nothing.
void Mod_War::FightWar(int id, int result, const int* losses5)
{
    const War* war = findWar(id);
    if (!war) return;
    // Progress never moves back: replaying 10101 after clearing 10203 leaves 10203. A sweep does
    // not advance it.
    if (result == kWarWon) m_lastWar = std::max(m_lastWar, id);
    if (result == kWarWon || result == kWarSwept)
        user().ChgValue(kValueStamina, std::max(0, user().stamina() - war->tili));
    if (result == kWarWon || result == kWarLost) loseTroops(losses5);
    if (result == kWarWon || result == kWarSwept)
    {
        // The tutorial's mask is an extra gift outside the four award slots, so GetWarAward does
        // not list it.
        if (user().guideStep() == kGuideMaskStep && id == kGuideMaskStage)
            Mod_Item::getSingleton().AddUserItem(kGuideMask, 1, kStaminaEnergyCap);
        drawAwards(*war);
    }

    Request req(kReqFightWar, 46);
    req.i32(id).u8(uint8_t(result));
    for (int t = 0; t < 5; ++t) req.i32(losses5 ? losses5[t] : 0);
    for (int k = 0; k < 4; ++k) req.i32(m_lastAward.counts[k]);
    req.send();
    Mod_Task::getSingleton().CompleteTask(kTaskStageBattle, 1);
}

// Settles an elite stage. Unlike the normal overload it takes no stamina and leaves m_lastWar
// alone; a win or a sweep instead records the stars and starts the cool-down, while a defeat does
// neither.
void Mod_War::FightWar(int id, int result, const int* losses5, int stars)
{
    const War* war = findWar(id);
    if (!war) return;
    if (result == kWarWon || result == kWarSwept)
    {
        if (UserEliteWar* e = findElite(id))
        {
            // Keeps the best rating, so the 1 star passed by an elite sweep cannot lower a stored
            // 3.
            e->stars = std::max(e->stars, stars);
            e->today = kFoughtToday;
        }
        else
            m_elite.push_back({id, stars, kFoughtToday});
        drawAwards(*war);
    }
    if (result == kWarWon || result == kWarLost) loseTroops(losses5);

    Request req(kReqFightEliteWar, 47);
    req.i32(id).u8(uint8_t(result));
    for (int t = 0; t < 5; ++t) req.i32(losses5 ? losses5[t] : 0);
    for (int k = 0; k < 4; ++k) req.i32(m_lastAward.counts[k]);
    req.u8(uint8_t(stars));
    req.send();
    Mod_Task::getSingleton().CompleteTask(kTaskEliteBattle, 1);
}

// Repeats a normal stage up to n times and keeps one award entry per round for GetSweepAwards. The
// zero losses only fill the request, as a sweep takes no troops.
void Mod_War::sweep(int id, int n)
{
    const War* war = findWar(id);
    if (!war) return;
    m_sweepAwards.clear();
    static const int noLosses[5] = {};
    int done = 0;
    for (; done < n; ++done)
    {
        // Read again each round because FightWar has just lowered it. With 12 stamina, a cost of 5
        // and n = 3, the rounds leave 7 and then 2, and the loop ends with done = 2.
        if (user().stamina() < war->tili) break;
        FightWar(id, kWarSwept, noLosses);
        m_sweepAwards.push_back(m_lastAward);
    }
    if (n > 0 && done == n) Mod_Task::getSingleton().CompleteTask(kTaskStageBattle, 1);
}

void Mod_War::sweep(const std::vector<int>& eliteIds)
{
    m_sweepAwards.clear();
    static const int noLosses[5] = {};
    for (int id : eliteIds)
    {
        FightWar(id, kWarSwept, noLosses, 1);
        m_sweepAwards.push_back(m_lastAward);
    }
}

// The order of the checks decides which refusal the player sees: no record, not cooling, no clears
// left, then too few ingots. Nothing is changed until all four have passed.
int Mod_War::ClearEliteCD(int id)
{
    UserEliteWar* e = findElite(id);
    if (!e) return kBadArgument;
    if (e->today == 0) return kWarNotCooling;
    if (m_eliteClears >= user().GetVipRoot(kVipEliteClears)) return kWarNoClearsLeft;
    if (user().ingots() < rules::kEliteClearPrice) return kWarNoIngots;

    e->today = 0;
    // Raised before the request is built, since the server expects the count including this clear.
    ++m_eliteClears;
    Mod_Item::getSingleton().AddUserItem(kItemIngots, -rules::kEliteClearPrice, kStaminaEnergyCap);
    Request(kReqClearEliteCD, 10).i32(id).u8(uint8_t(m_eliteClears)).send();
    ModuleHost::get().refreshEliteStages();
    return kDone;
}

// Energy is spent when the request is sent, not when the battle starts. A call made while another
// battle is pending returns kDone too, but spends, stores and sends nothing.
int Mod_War::BeginWar(int64_t opponentId, int kind, int value1, int value2)
{
    if (m_battlePending) return kDone;
    if (user().energy() < rules::kPvpEnergyCost) return kWarNoEnergy;

    user().ChgValue(kValueEnergy, user().energy() - rules::kPvpEnergyCost);
    m_pending.push_back({opponentId, kind, value1, value2});
    Request(kReqBeginWar, 22).i64(opponentId).u8(uint8_t(kind)).i32(value1).i32(value2).send();
    m_battlePending = true;
    return kDone;
}

// Only an arena battle pays coins and honour here. Erasing the entry means a second call with the
// same battle id pays nothing, though the result is still sent and the pending flag cleared for an
// id that is not found.
int Mod_War::EndWar(int64_t battleId, bool won)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [battleId](const FightMapping& f) { return f.id == battleId; });
    if (it != m_pending.end())
    {
        if (it->kind == kBattleArena)
        {
            user().ChgValue(kValueCoins, won ? rules::kArenaWinCoins : rules::kArenaLossCoins);
            user().ChgValue(kValueHonour, rules::kArenaHonour);
        }
        m_pending.erase(it);
    }
    Request(kReqEndWar, 14).i64(battleId).u8(won ? 1 : 0).send();
    m_battlePending = false;
    return kDone;
}
