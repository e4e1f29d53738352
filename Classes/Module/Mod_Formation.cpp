/*
 * Holds the state of the four slots and applies the player's changes to it before the server hears
 * of them. The CSV tables give the base values and growth rows, and the server message fills the
 * slots. The rules functions do the arithmetic, while the methods here check arguments, pay the
 * costs and store the result. Raising a soul or a piece of equipment sends its own request, but
 * changes to generals, masks and the current formation stay local until SynFormation. Troop
 * numbers are derived, so each change of generals must be followed by UpdateArmsNum.
 */
#include "Module/Mod_Formation.h"

#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/ArmyRules.h"
#include "app/QRandom.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// What notification 15 carries after a refining attempt.
constexpr int kRefineSucceeded = 1;
constexpr int kRefineFailed = 2;

// The tutorial step from which equipment pieces 1 and 2 count.
constexpr int kGuideStepDefence = 12;
constexpr int kGuideStepLife = 15;

constexpr int kGrowRefiningBase = 100;  // + refining level: the strengthening multiplier
constexpr int kGrowRefineAttempt = 101; // + refining level: the chances of the next attempt
constexpr int kGrowArenaBase = 1000;
constexpr int kSlotOpenStep = 10; // slot i opens at player level 10 x i

Mod_User& user()
{
    return Mod_User::getSingleton();
}
Mod_Item& items()
{
    return Mod_Item::getSingleton();
}
void notifyFormation(int a = 0)
{
    NetListenerMgr::getSingleton().onProc(kNotifyFormationChanged, a, 0);
}

// Copies the cost table into the form the rules take. The values are matched by position, so their
// order here must follow the fields of CostRow.
std::vector<rules::CostRow> costRows(const std::vector<Mod_Formation::Cost>& costs)
{
    std::vector<rules::CostRow> out;
    out.reserve(costs.size());
    for (const auto& c : costs) out.push_back({c.zblevel, c.zbcost, c.jhlevel, c.jhdemand, c.jhexp});
    return out;
}
} // namespace

Mod_Formation& Mod_Formation::getSingleton()
{
    static Mod_Formation formation;
    return formation;
}

void Mod_Formation::Init()
{
    load("formation.csv");
    load("formation2.csv");
    load("cost.csv");
    load("grow.csv");
}

// Fills the table that belongs to the file name; other names are ignored. Numbered columns count
// from 1 while the arrays count from 0, so property1 lands in property[0]. The buffer of 16
// characters must hold the longest column name with its end mark, at present "property4" with 10.
void Mod_Formation::OnLoadEnd(const char* file)
{
    char col[16];
    if (std::strcmp(file, "formation.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Formation f;
            f.id = c.integer("id");
            f.name = c.text("name");
            for (int k = 0; k < 4; ++k)
            {
                std::snprintf(col, sizeof col, "property%d", k + 1);
                f.property[k] = c.integer(col);
                std::snprintf(col, sizeof col, "bl%d", k + 1);
                f.bl[k] = float(c.real(col));
            }
            for (int k = 0; k < 3; ++k)
            {
                std::snprintf(col, sizeof col, "zbid%d", k + 1);
                f.zbid[k] = c.integer(col);
            }
            f.zbattack = c.integer("zbattack");
            f.zbdefence = c.integer("zbdefence");
            f.zblife = c.integer("zblife");
            f.describe = c.text("describe");
            // The row order matters: formations are looked up by slot number, not by id, so the
            // first data row serves slot 0.
            m_formations.push_back(std::move(f));
        }
    }
    else if (std::strcmp(file, "formation2.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Formation2 f;
            f.id = c.integer("id");
            f.name = c.text("name");
            for (int k = 0; k < 9; ++k)
            {
                std::snprintf(col, sizeof col, "pos%d", k + 1);
                f.pos[k] = c.integer(col);
            }
            m_formations2.push_back(std::move(f));
        }
    }
    else if (std::strcmp(file, "cost.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            m_costs.push_back({c.integer("zblevel"), c.integer("zbcost"), c.integer("jhlevel"),
                               c.integer("jhdemand"), c.integer("jhexp")});
        }
    }
    else if (std::strcmp(file, "grow.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Grow g;
            g.id = c.integer("id");
            for (int k = 0; k < 4; ++k)
            {
                std::snprintf(col, sizeof col, "grow%d", k + 1);
                g.grow[k] = float(c.real(col));
            }
            g.value1 = int(c.real("value1"));
            m_grows.emplace(g.id, g); // the first row of an id wins
        }
    }
}

int Mod_Formation::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (!r.is(quorin::kServerMessage, kMsgUserFormation)) return 0;
    return onUserFormation(r);
}

// The message stores one field for all four slots before the next field, hence a loop for each
// field; merging them would read the wrong bytes. A message that is too short returns 1 with the
// slots unchanged and no notification.
int Mod_Formation::onUserFormation(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserFormationLen)) return 1;
    for (Slot& s : m_slots) s.generalId = r.i32();
    for (Slot& s : m_slots) s.soulLevel = r.u8();
    for (Slot& s : m_slots) s.soulExp = r.u16();
    for (Slot& s : m_slots) s.tiers = r.i32();
    for (Slot& s : m_slots) s.strengths = r.i32();
    for (Slot& s : m_slots) s.refinings = r.i32();
    for (Slot& s : m_slots) s.maskId = r.i64();
    m_current = r.i32();
    for (Slot& s : m_slots) s.troops = 0;
    UpdateArmsNum();
    notifyFormation();
    return 1;
}

// --- tables ---

int Mod_Formation::GetFormation(int slot, Formation& out) const
{
    // The second test covers a table with fewer rows than slots, or one not yet loaded.
    if (!validSlot(slot) || slot >= int(m_formations.size())) return 0;
    out = m_formations[size_t(slot)];
    return 1;
}

int Mod_Formation::GetFormation2(int id, Formation2& out) const
{
    for (const Formation2& f : m_formations2)
        if (f.id == id)
        {
            out = f;
            return 1;
        }
    return 0;
}

int Mod_Formation::GetGrow(int id, Grow& out) const
{
    auto it = m_grows.find(id);
    if (it == m_grows.end()) return 0;
    out = it->second;
    return 1;
}

// Finds the last row whose id is not above n + 1000. With rows 1001 and 1005, n = 3 looks for
// 1003: upper_bound stops at 1005 and the step back gives 1001. It returns 0 only when every id is
// higher, or the table is empty.
int Mod_Formation::GetGrowNode(int n, Grow& out) const
{
    auto it = m_grows.upper_bound(n + kGrowArenaBase);
    if (it == m_grows.begin()) return 0;
    --it;
    out = it->second;
    return 1;
}

// --- line-up ---

const Mod_Formation::Slot& Mod_Formation::GetSlot(int slot) const
{
    // Static, so that the reference returned for an invalid slot stays valid after the call.
    static const Slot empty;
    return validSlot(slot) ? m_slots[size_t(slot)] : empty;
}

// Returns the cell index 0-8 whose units digit names the slot, or -1 if the formation has no cell
// for it. Cell code 20031 has units digit 1 and so belongs to slot 0.
int Mod_Formation::placeIn(const Formation2& f, int slot) const
{
    for (int k = 0; k < 9; ++k)
        if (f.pos[k] % 10 == slot + 1) return k;
    return -1;
}

int Mod_Formation::GetFormationPlace(int slot, Formation2& out) const
{
    return GetFormationPlace(m_current, slot, out);
}

// A result of -1 has two meanings: an unknown formation id leaves out untouched, while a slot
// without a cell still gets out filled.
int Mod_Formation::GetFormationPlace(int formationId, int slot, Formation2& out) const
{
    if (!GetFormation2(formationId, out)) return -1;
    return placeIn(out, slot);
}

// Puts a general into the first empty slot that the player's level has opened. At level 25 slots
// 0, 1 and 2 are open (0, 10, 20) and slot 3 waits for 30. A general already placed counts as
// success without a notification; 0 means that no open slot was empty.
int Mod_Formation::General2Formation(int generalId)
{
    for (const Slot& s : m_slots)
        if (s.generalId == generalId) return 1;
    int level = user().level();
    for (int i = 0; i < kSlots; ++i)
    {
        Slot& s = m_slots[size_t(i)];
        if (s.generalId == 0 && level >= kSlotOpenStep * i)
        {
            s.generalId = generalId;
            UpdateArmsNum();
            notifyFormation();
            return 1;
        }
    }
    return 0;
}

// The general must be known to Mod_General, so this cannot empty a slot with an id it does not
// find. Listeners are not notified here, nor in SwapFormation; the caller has to refresh what it
// shows.
int Mod_Formation::UpdateFormation(int slot, int generalId)
{
    Mod_General::General g;
    if (!validSlot(slot) || !Mod_General::getSingleton().GetGeneral(generalId, g)) return 0;
    m_slots[size_t(slot)].generalId = generalId;
    UpdateArmsNum();
    return 1;
}

// Only the generals change places. Soul, equipment and mask belong to the slot and stay, so the
// troops have to be worked out again.
int Mod_Formation::SwapFormation(int a, int b)
{
    if (!validSlot(a) || !validSlot(b)) return 0;
    std::swap(m_slots[size_t(a)].generalId, m_slots[size_t(b)].generalId);
    UpdateArmsNum();
    return 1;
}

// Takes a position in the formation list, where SetCFormation takes an id; both ignore a value
// that matches nothing.
void Mod_Formation::SetCFormationForIndex(int i)
{
    if (i >= 0 && i < int(m_formations2.size())) m_current = m_formations2[size_t(i)].id;
}

void Mod_Formation::SetCFormation(int id)
{
    Formation2 f;
    if (GetFormation2(id, f)) m_current = id;
}

// The length must equal what is written: 5 header bytes, 4 x 4 for the generals, 4 x 8 for the
// masks and 4 for the formation make 57.
int Mod_Formation::SynFormation()
{
    Request req(kReqSynFormation, 57);
    for (const Slot& s : m_slots) req.i32(s.generalId);
    for (const Slot& s : m_slots) req.i64(s.maskId);
    req.i32(m_current);
    req.send();
    return kDone;
}

// Collects the capacity and type of every slot before handing out troops, because the slots draw
// on the same held troops and must be shared out in one call.
void Mod_Formation::UpdateArmsNum()
{
    std::array<int, 4> capacity{};
    std::array<int, 4> type{-1, -1, -1, -1};
    int level = user().level();
    for (int i = 0; i < kSlots; ++i)
    {
        Mod_General::General g;
        const Slot& s = m_slots[size_t(i)];
        // An empty slot, or a general that is not found, keeps capacity 0 and type -1.
        if (s.generalId == 0 || !Mod_General::getSingleton().GetGeneral(s.generalId, g)) continue;
        capacity[size_t(i)] = rules::troopCapacity(g.tongyu, g.tongyucz, level);
        type[size_t(i)] = g.type;
    }
    std::array<int, 4> assigned =
        rules::distributeTroops(capacity, type, Mod_Arms::getSingleton().heldTroops());
    for (int i = 0; i < kSlots; ++i) m_slots[size_t(i)].troops = assigned[size_t(i)];
}

// Puts on or takes off a mask. The entry must exist in the bag list even for a removal, though the
// removal clears whatever mask the slot wears without comparing it. A slot that has a mask must be
// cleared before it can take another.
int Mod_Formation::FormationMask(int slot, int64_t maskEntryId, int remove)
{
    Mod_Item::UserItem entry;
    if (!validSlot(slot) || !items().GetUserItem(maskEntryId, entry)) return kBadArgument;
    Slot& s = m_slots[size_t(slot)];
    if (remove)
    {
        if (s.maskId == 0) return kFormationNothingDone;
        s.maskId = 0;
        return kDone;
    }
    if (s.maskId != 0) return kFormationSlotHasMask;
    for (int i = 0; i < kSlots; ++i)
    {
        const Slot& other = m_slots[size_t(i)];
        if (i == slot || other.maskId == 0) continue;
        Mod_Item::UserItem worn;
        if (!items().GetUserItem(other.maskId, worn)) return kFormationNothingDone;
        // Compares item ids, not entry ids, so two separate copies of one mask cannot be worn in
        // two slots.
        if (worn.itemid == entry.itemid) return kFormationSameMaskWorn;
    }
    s.maskId = maskEntryId;
    return kDone;
}

// --- souls ---

int Mod_Formation::GetCurFormationJie(int slot, int level) const
{
    if (!validSlot(slot)) return 0;
    return rules::soulTier(level == -1 ? m_slots[size_t(slot)].soulLevel : level);
}

// The item depends on the tier of the next level, not the current one, so a soul about to enter a
// new tier already needs that tier's item. Tier 2 gives 206100 + 2 = 206102.
int Mod_Formation::GetCurFormationItem(int slot) const
{
    if (!validSlot(slot)) return 0;
    return kSoulItemBase + GetCurFormationJie(slot, m_slots[size_t(slot)].soulLevel + 1);
}

int Mod_Formation::GetCurFormationExp(int slot) const
{
    if (!validSlot(slot)) return -1;
    return rules::soulDemand(m_slots[size_t(slot)].soulLevel, costRows(m_costs));
}

// Level -1 stands for the slot's own level; another value gives a preview. The growth row is that
// of the soul tier. out4 is written only after both lookups succeed, so a result of 0 leaves it
// untouched.
int Mod_Formation::GetFormationValue(int slot, int* out4, int level) const
{
    Formation f;
    if (!out4 || !GetFormation(slot, f)) return 0;
    if (level == -1) level = m_slots[size_t(slot)].soulLevel;
    Grow g;
    if (!GetGrow(GetCurFormationJie(slot, level), g)) return 0;
    for (int k = 0; k < 4; ++k)
        out4[k] = rules::soulPropertyCode(f.property[k], level, g.grow[k], f.bl[k], g.value1);
    return 1;
}

int Mod_Formation::LevelupFormation(int slot)
{
    if (!validSlot(slot)) return kBadArgument;
    Slot& s = m_slots[size_t(slot)];
    if (s.soulLevel >= user().level()) return kFormationSoulAtPlayerLevel;
    // Must be read before the soul is trained, since the item follows from the level: after a rise
    // it could name the next tier's item and take the wrong one.
    int item = GetCurFormationItem(slot);
    if (items().GetItemNum(item) < 1) return kFormationNoSoulItem;

    // One item is used per call, and trainSoul works out level and experience together. The
    // request carries only the level, while the new experience is kept in the slot.
    rules::SoulState next = rules::trainSoul({s.soulLevel, s.soulExp}, costRows(m_costs));
    s.soulLevel = next.level;
    s.soulExp = next.exp;
    items().DeleteUserItemForItemID(item, 1);
    Request(kReqLevelupFormation, 7).u8(uint8_t(slot)).u8(uint8_t(s.soulLevel)).send();
    notifyFormation();
    Mod_Task::getSingleton().CompleteTask(kTaskSoulRaise, 1);
    return kDone;
}

// --- equipment ---

int Mod_Formation::GetCurEquJie(int slot, int piece) const
{
    if (!validSlot(slot) || !validPiece(piece)) return -1;
    // The three pieces share one number, three decimal digits each: 3002001 means tier 3 for piece
    // 0, 2 for piece 1 and 1 for piece 2. Strengthening and refining are packed the same way.
    return rules::packedPiece(m_slots[size_t(slot)].tiers, piece);
}

int Mod_Formation::GetCurEquStrength(int slot, int piece) const
{
    if (!validSlot(slot) || !validPiece(piece)) return -1;
    return rules::packedPiece(m_slots[size_t(slot)].strengths, piece);
}

int Mod_Formation::GetCurEquRefining(int slot, int piece) const
{
    if (!validSlot(slot) || !validPiece(piece)) return -1;
    return rules::packedPiece(m_slots[size_t(slot)].refinings, piece);
}

// Adds the tier to the piece's base id, so the next tier is always the current id + 1. Returns -1
// when the slot has no row in the table.
int Mod_Formation::equItemId(int slot, int piece, int tier) const
{
    if (!validSlot(slot) || !validPiece(piece) || slot >= int(m_formations.size())) return -1;
    return m_formations[size_t(slot)].zbid[piece] + tier;
}

int Mod_Formation::GetCurEquItemID(int slot, int piece) const
{
    return equItemId(slot, piece, GetCurEquJie(slot, piece));
}

int Mod_Formation::GetCurEquMoney(int slot, int piece) const
{
    if (!validSlot(slot) || !validPiece(piece)) return 0;
    return rules::strengthenCost(GetCurEquStrength(slot, piece), costRows(m_costs));
}

// The item of the current tier lists what the step to the next one costs: param1 and param3 are
// item ids, param2 and param4 their counts. The first material is a single tier stone, for piece 1
// at tier 2 the id 202001 + 1000 + 2 = 203003.
int Mod_Formation::GetCurEquJieItem(int slot, int piece, int* ids3, int* counts3) const
{
    if (!ids3 || !counts3) return 0;
    int id = GetCurEquItemID(slot, piece);
    const Mod_Item::Item* item = id < 0 ? nullptr : items().GetItemPtr(id);
    if (!item) return 0;
    ids3[0] = kTierStoneBase + 1000 * piece + GetCurEquJie(slot, piece);
    counts3[0] = 1;
    ids3[1] = item->param1;
    counts3[1] = item->param2;
    ids3[2] = item->param3;
    counts3[2] = item->param4;
    return 1;
}

// The ingot price is the buy value of the current tier's item. -1 means there is no such item,
// which differs from a price of 0.
int Mod_Formation::GetCurEquJieYB(int slot, int piece) const
{
    int id = GetCurEquItemID(slot, piece);
    const Mod_Item::Item* item = id < 0 ? nullptr : items().GetItemPtr(id);
    return item ? item->buy : -1;
}

// Starts at the highest tier and takes the lowest over all twelve pieces, whether or not a slot
// has a general.
int Mod_Formation::GetCurEquMinJie() const
{
    int lowest = rules::kMaxEquTier;
    for (int slot = 0; slot < kSlots; ++slot)
        for (int piece = 0; piece < 3; ++piece) lowest = std::min(lowest, GetCurEquJie(slot, piece));
    return lowest;
}

// Each -1 stands for the current value, so a caller can preview a single change, such as the next
// tier, and leave the rest. Pieces 1 and 2 are worth 0 until the tutorial reaches their step.
int Mod_Formation::GetEquValue(int slot, int piece, int tier, int strength, int refining) const
{
    if (!validSlot(slot) || !validPiece(piece)) return 0;
    int step = user().guideStep();
    if ((piece == 1 && step < kGuideStepDefence) || (piece == 2 && step < kGuideStepLife)) return 0;
    if (tier == -1) tier = GetCurEquJie(slot, piece);
    if (strength == -1) strength = GetCurEquStrength(slot, piece);
    if (refining == -1) refining = GetCurEquRefining(slot, piece);
    const Mod_Item::Item* item = items().GetItemPtr(equItemId(slot, piece, tier));
    Grow g;
    // Refining level 3 reads row 103, column grow[2]. RefiningEqu reads columns 0 and 1 of that
    // same row for the attempt made at level 2.
    if (!item || !GetGrow(kGrowRefiningBase + refining, g)) return 0;
    return rules::equipmentValue(piece, item->param5, strength, g.grow[2]);
}

// pieceArg carries two things: 0-2 strengthens the piece once, 10-12 as far as the plan allows, so
// 12 means piece 2 with asFar set.
int Mod_Formation::StrengthenEqu(int slot, int pieceArg)
{
    bool asFar = pieceArg >= 10;
    int piece = asFar ? pieceArg - 10 : pieceArg;
    if (!validSlot(slot) || !validPiece(piece)) return kBadArgument;
    int level = GetCurEquStrength(slot, piece);
    rules::StrengthenPlan plan =
        rules::planStrengthen(level, user().coins(), user().level(), asFar, costRows(m_costs));
    // A plan without levels names its own reason, which is passed on as the refusal code; nothing
    // has been paid yet.
    if (plan.levels == 0) return plan.stoppedBy;

    Slot& s = m_slots[size_t(slot)];
    user().ChgValue(kValueCoins, -int(plan.coins));
    s.strengths = rules::withPackedPiece(s.strengths, piece, level + plan.levels);
    // Sends pieceArg, not piece, so that the server can tell a single step from a run; the level
    // is the one reached.
    Request(kReqStrengthenEqu, 8)
        .u8(uint8_t(slot))
        .u8(uint8_t(pieceArg))
        .u8(uint8_t(level + plan.levels))
        .send();
    notifyFormation();
    Mod_Task::getSingleton().CompleteTask(kTaskEquipStrengthen, 1);
    return kDone;
}

// Raises a piece by one tier for materials. All checks come before the first deletion, so a
// refusal costs nothing.
int Mod_Formation::UpJieEqu(int slot, int piece)
{
    int ids[3], counts[3];
    if (!GetCurEquJieItem(slot, piece, ids, counts)) return kBadArgument;
    int tier = GetCurEquJie(slot, piece);
    if (tier >= rules::kMaxEquTier) return kFormationTierAtTop;
    // An id of 0 marks an unused material and is skipped here and when the materials are taken.
    for (int k = 0; k < 3; ++k)
        if (ids[k] != 0 && items().GetItemNum(ids[k]) < counts[k]) return kFormationNoMaterials;
    const Mod_Item::Item* next = items().GetItemPtr(GetCurEquItemID(slot, piece) + 1);
    if (!next) return kBadArgument;
    if (user().level() < next->level) return kFormationTierLevelTooLow;

    for (int k = 0; k < 3; ++k)
        if (ids[k] != 0 && counts[k] > 0) items().DeleteUserItemForItemID(ids[k], counts[k]);
    Slot& s = m_slots[size_t(slot)];
    s.tiers = rules::withPackedPiece(s.tiers, piece, tier + 1);
    Request(kReqUpJieEqu, 8).u8(uint8_t(slot)).u8(uint8_t(piece)).u8(uint8_t(tier + 1)).send();
    notifyFormation();
    return kDone;
}

// Raises a tier for ingots. The price replaces the second and third material, but one tier stone
// is still needed and used.
int Mod_Formation::UpJieEquYB(int slot, int piece)
{
    int ids[3], counts[3];
    if (!GetCurEquJieItem(slot, piece, ids, counts)) return kBadArgument;
    int price = GetCurEquJieYB(slot, piece);
    if (price < 0) return kFormationNoIngots;
    int tier = GetCurEquJie(slot, piece);
    if (tier >= rules::kMaxEquTier) return kFormationTierAtTop;
    if (user().ingots() < price) return kFormationNoIngots;
    const Mod_Item::Item* next = items().GetItemPtr(GetCurEquItemID(slot, piece) + 1);
    if (!next) return kBadArgument;
    if (items().GetItemNum(ids[0]) < 1) return kFormationNoMaterials;
    if (user().level() < next->level) return kFormationTierLevelTooLow;

    user().ChgValue(kValueIngots, -price);
    items().DeleteUserItemForItemID(ids[0], 1);
    Slot& s = m_slots[size_t(slot)];
    s.tiers = rules::withPackedPiece(s.tiers, piece, tier + 1);
    // Adding 100 to the piece marks the ingot payment: piece 2 is sent as 102.
    Request(kReqUpJieEqu, 8).u8(uint8_t(slot)).u8(uint8_t(piece + 100)).u8(uint8_t(tier + 1)).send();
    notifyFormation();
    return kDone;
}

int Mod_Formation::RefiningEqu(int slot, int piece)
{
    if (!validSlot(slot) || !validPiece(piece)) return kBadArgument;
    int r = GetCurEquRefining(slot, piece);
    if (r >= rules::kMaxRefining) return kFormationRefineAtTop;
    if (items().GetItemNum(kRefineStone) < 1) return kFormationNoRefineStone;
    // Both draws come first, so that the server replays the same attempt.
    int a = QRandom::getSingleton().Random(10000);
    int b = QRandom::getSingleton().Random(10000);
    Grow g;
    // This refusal comes after the draws but before the stone is used, so the random sequence has
    // moved on while the bag has not.
    if (!GetGrow(kGrowRefineAttempt + r, g)) return kFormationNothingDone;

    int result = rules::refineResult(r, a, b, g.grow[0], g.grow[1]);
    // The stone is spent whatever the outcome. The packed levels are rewritten only if the level
    // differs, and only a level above r is announced as a success.
    items().DeleteUserItemForItemID(kRefineStone, 1);
    Slot& s = m_slots[size_t(slot)];
    if (result != r) s.refinings = rules::withPackedPiece(s.refinings, piece, result);
    Request(kReqRefiningEqu, 12)
        .u8(uint8_t(slot))
        .u8(uint8_t(piece))
        .u16(uint16_t(a))
        .u16(uint16_t(b))
        .u8(uint8_t(result))
        .send();
    notifyFormation(result > r ? kRefineSucceeded : kRefineFailed);
    return kDone;
}

// Adds to the values already in stats8, so the caller must fill the array first. Attack, defence
// and life go to indices 3, 4 and 5. An empty slot adds nothing and returns 0.
int Mod_Formation::GetProperty(int slot, int* stats8) const
{
    if (!stats8 || !validSlot(slot) || m_slots[size_t(slot)].generalId == 0) return 0;
    stats8[3] += GetEquValue(slot, 0);
    stats8[4] += GetEquValue(slot, 1);
    stats8[5] += GetEquValue(slot, 2);
    int codes[4];
    if (GetFormationValue(slot, codes))
        for (int code : codes)
        {
            // The last two digits are the stat counted from 1, the rest is the value: code 1504
            // adds 15 to stats8[3]. Stats outside 1-7 are skipped, which keeps the index within
            // the array.
            int stat = code % 100;
            if (stat >= 1 && stat <= 7) stats8[stat - 1] += code / 100;
        }
    return 1;
}
