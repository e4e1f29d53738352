/*
 * Runs the climb on the client: it draws the offered maps and the key, judges each result and
 * reports the new state to the server. GetUserCavalry() makes an offer when one is lacking,
 * Fight() starts a battle or settles a swept level at once, and EndFight() books the result and
 * draws the next offer. When an award falls due, IsFight() refuses until Award() has reset the
 * step. All of this works on m_user, which the server can overwrite with 1/25 and the daily
 * refresh resets. Its map pointers point into m_lists, so the table must be loaded before map ids
 * can be resolved.
 */
#include "Module/Mod_Cavalry.h"
#include "Module/Refresh.h"

#include "Module/EventAwards.h"
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <string>

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4: the daily reset).

constexpr int kTriesPerDay = 1;
} // namespace

Mod_Cavalry& Mod_Cavalry::getSingleton()
{
    static Mod_Cavalry cavalry;
    return cavalry;
}

void Mod_Cavalry::Init()
{
    for (auto& list : m_lists) list.clear();
    // Cleared together with the lists, since these pointers would otherwise be left pointing at
    // destroyed entries.
    for (auto& map : m_user.maps) map = nullptr;
    load("cavalry.csv");
}

void Mod_Cavalry::OnLoadEnd(const char* file)
{
    if (std::string(file) != "cavalry.csv") return;
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        Cavalry m{c.integer("mapid"), c.integer("hard"), c.text("icon"), c.text("describe")};
        // The difficulty becomes an index into the three lists below, so a row outside 1-3 is
        // skipped.
        if (m.hard < 1 || m.hard > 3)
        {
            KV_WARN("cavalry.csv row %d: difficulty %d", r, m.hard);
            continue;
        }
        m_lists[m.hard - 1].push_back(std::move(m));
    }
}

const std::vector<Mod_Cavalry::Cavalry>& Mod_Cavalry::GetMaps(int difficulty) const
{
    // Static, so that the reference returned for a bad difficulty stays valid.
    static const std::vector<Cavalry> none;
    return difficulty >= 1 && difficulty <= 3 ? m_lists[difficulty - 1] : none;
}

int Mod_Cavalry::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserCavalry) return onUserCavalry(r);
    return 0;
}

int Mod_Cavalry::onRefresh(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgRefreshLen) || r.u8() != kRefreshDaily) return 0;
    m_user.level = 1;
    m_user.step = 0;
    m_user.points = 0;
    // Empty maps make the next GetUserCavalry() draw and send a new offer.
    for (auto& map : m_user.maps) map = nullptr;
    m_user.keyPos = 0;
    m_user.tries = kTriesPerDay;
    m_user.sweep = 0;
    NetListenerMgr::getSingleton().onProc(kNotifyCavalryReset, 0, 0);
    return 0; // the daily reset travels on to the other modules
}

int Mod_Cavalry::onUserCavalry(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserCavalryLen)) return 1;
    m_user.level = r.u8();
    m_user.step = r.i16();
    m_user.points = r.i16();
    // An id of no known map becomes null, and one null is enough for GetUserCavalry() to draw all
    // three again.
    for (auto& map : m_user.maps) map = GetPtr(r.i32());
    int key = r.u8();
    // 23 passes as key kind 2 on the map of difficulty 3; 40 fails on both digits and is stored as
    // 0.
    bool validKey = key / 10 >= 1 && key / 10 <= 3 && key % 10 >= 1 && key % 10 <= 3;
    m_user.keyPos = key == 0 || validKey ? key : 0; // a key of no kind or on no map is no key
    m_user.tries = r.u8();
    m_user.sweep = r.u8() == 1 ? 1 : 0;
    return 1;
}

const Mod_Cavalry::Cavalry* Mod_Cavalry::GetPtr(int mapId) const
{
    for (const auto& list : m_lists)
        for (const Cavalry& m : list)
            if (m.mapid == mapId) return &m;
    return nullptr;
}

int Mod_Cavalry::GetKeyPos() const
{
    // The three draws are made on each call; the rule turns them and the current level into a key
    // position, so the level must be up to date first.
    int chance = QRandom::getSingleton().Random(100);
    int difficulty = QRandom::getSingleton().Random(100);
    int kind = QRandom::getSingleton().Random(100);
    return rules::cavalryKeyPos(int(m_user.level), chance, difficulty, kind);
}

// Draws one map per difficulty. All lists are checked before the first pointer changes, so a
// failure never leaves a half-new offer.
bool Mod_Cavalry::rollMaps()
{
    // A difficulty without maps cannot offer a level: the offer stays as it is.
    for (const auto& list : m_lists)
        if (list.empty())
        {
            KV_WARN("cavalry.csv lacks maps of a difficulty");
            return false;
        }
    for (int d = 0; d < 3; ++d)
    {
        int i = QRandom::getSingleton().Random(int(m_lists[d].size()));
        if (i < 0 || size_t(i) >= m_lists[d].size()) i = 0;
        m_user.maps[d] = &m_lists[d][size_t(i)];
    }
    return true;
}

void Mod_Cavalry::sendMaps()
{
    Request q(kReqCavalryMaps, kReqCavalryMapsLen);
    // The order of the maps gives the difficulty, so a missing map still takes its place, as 0.
    for (const Cavalry* map : m_user.maps) q.i32(map ? map->mapid : 0);
    q.u8(uint8_t(m_user.keyPos)).send();
}

// Sends m_user as it stands at the call, so callers must change the fields they want reported
// beforehand.
void Mod_Cavalry::sendResult(int kind)
{
    Request(kReqCavalryResult, kReqCavalryResultLen)
        .u8(uint8_t(kind))
        .u8(uint8_t(m_user.level))
        .u16(uint16_t(m_user.step))
        .u16(uint16_t(m_user.points))
        .u8(uint8_t(m_user.tries))
        .u8(m_user.sweep)
        .send();
}

const Mod_Cavalry::UserCavalry& Mod_Cavalry::GetUserCavalry()
{
    if (!m_user.maps[0] || !m_user.maps[1] || !m_user.maps[2])
    {
        // The key is drawn apart and stored only when the maps were drawn too, so key and maps
        // always belong to one offer. If the draw fails, the returned maps can still be null.
        int keyPos = GetKeyPos();
        if (rollMaps())
        {
            m_user.keyPos = keyPos;
            sendMaps();
        }
    }
    return m_user;
}

// Tells whether the map at index 0-2 can be fought now, changing nothing. The first reason that
// applies is returned, so a player without tries hears of that before a waiting award.
int Mod_Cavalry::IsFight(int index) const
{
    if (index < 0 || index > 2 || !m_user.maps[index]) return kBadArgument;
    if (int(m_user.level) > rules::kCavalryMaxLevel) return kCavalryTopReached;
    if (int(m_user.tries) <= 0) return kCavalryNoTry;
    int copper, items[3];
    if (GetCurAward(copper, items)) return kCavalryAwardDue;
    // Only the map that holds the key needs bag room: key position 23 concerns index 2, and 0
    // matches no index.
    if (int(m_user.keyPos) % 10 == index + 1 && Mod_Item::getSingleton().GetFreeBag() < 1)
        return kCavalryKeyBagFull;
    return kDone;
}

int Mod_Cavalry::Fight(int index)
{
    int refusal = IsFight(index);
    if (refusal != kDone) return refusal;
    // Taken before EndFight(), which may replace the offer.
    int mapId = m_user.maps[index]->mapid;
    if (m_user.sweep)
    {
        // A swept level counts as a win in 0 seconds and runs through the same bookkeeping as a
        // fought one.
        EndFight(mapId, true, 0);
        return kDone;
    }
    int params[4] = {int(m_user.level), 0, 0, 0};
    ModuleHost::get().startBattle(mapId, std::to_string(mapId) + ".xml", true, kBattleBlood, params);
    return kDone;
}

void Mod_Cavalry::EndFight(int mapId, bool won, int seconds)
{
    // The battle reports only its map id, so the place in the offer is looked up again; an id that
    // is not on offer changes nothing.
    int index = -1;
    for (int i = 0; i < 3 && index < 0; ++i)
        if (m_user.maps[i] && m_user.maps[i]->mapid == mapId) index = i;
    if (index < 0) return;

    if (!won)
    {
        // A loss costs a try but keeps level, maps and key, so the same offer can be fought again
        // if tries remain.
        if (int(m_user.tries) > 0) m_user.tries -= 1;
        sendResult(kCavalryLost);
        return;
    }

    int kind = kCavalryWon;
    int keyPos = int(m_user.keyPos);
    if (keyPos % 10 == index + 1)
    {
        // The bag may have filled since the fight began: only a key that went in is reported.
        if (Mod_Item::getSingleton().AddUserItem(rules::cavalryKeyItem(keyPos), 1, kStaminaEnergyCap))
            kind = kCavalryWonKey;
        else
            KV_WARN("blood battle key %d found with a full bag", rules::cavalryKeyItem(keyPos));
    }
    // Level and difficulty are copied first, because the level is raised and the offer replaced
    // below while the sweep rules need the old values.
    int level = int(m_user.level);
    int difficulty = m_user.maps[index]->hard;
    if (seconds < rules::cavalrySweepLimit(level) && difficulty == 3 && level % 5 == 0) m_user.sweep = 1;
    m_user.level = level + 1;
    // A fast hard win at level 5 sets the sweep for levels 6 to 9; the win at 9 leads to level 10
    // and ends it, so level 10 must be fought.
    if ((level + 1) % 5 == 0) m_user.sweep = 0;
    m_user.step += difficulty;
    m_user.points += difficulty;

    // Drawn after the level was raised, so the key chance is that of the level now offered.
    int newKey = GetKeyPos();
    if (rollMaps()) m_user.keyPos = newKey;
    sendResult(kind);
    sendMaps();
}

// Works out the award without claiming it. The outputs are zeroed first, so callers may read them
// even when 0 is returned.
int Mod_Cavalry::GetCurAward(int& copper, int items[3]) const
{
    copper = 0;
    items[0] = items[1] = items[2] = 0;
    if (!rules::cavalryAwardDue(int(m_user.level), int(m_user.step))) return 0;
    copper = rules::cavalryAward(int(m_user.step), items);
    return 1;
}

bool Mod_Cavalry::AwardFits() const
{
    int copper, items[3];
    // With nothing due the amounts are zero and the answer is true. Copper is not tested.
    GetCurAward(copper, items);
    for (int i = 0; i < 3; ++i)
        if (items[i] > 0 && !bagCanTake(rules::kCavalryAwardItems[i], items[i])) return false;
    return true;
}

int Mod_Cavalry::Award()
{
    int copper, items[3];
    if (!GetCurAward(copper, items)) return kCavalryNoAward;
    // Claimed into a full bag the items would be lost; the claim waits until there is room.
    if (!AwardFits()) return kCavalryAwardBagFull;
    Mod_Item& bag = Mod_Item::getSingleton();
    if (copper > 0) bag.AddUserItem(kItemCoins, copper, kStaminaEnergyCap);
    for (int i = 0; i < 3; ++i)
        if (items[i] > 0) bag.AddUserItem(rules::kCavalryAwardItems[i], items[i], kStaminaEnergyCap);
    // Sent before the reset, so the report carries the step the award was worked out from.
    sendResult(kCavalryAwardClaimed);
    m_user.step = 0;
    return kDone;
}
