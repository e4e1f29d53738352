/*
 * Works on copies: SetMaskLstData splits the item module's mask list into m_masks and m_frags for
 * the lookups, while EatMask and MaskMix change the item module's list and then have the copies
 * rebuilt. Which mask sits in which slot is held by Mod_Formation. In battle, ResetSkill loads the
 * skill of each slot, onIdel advances points and waits, and StartSkill or StartCD spends points
 * and starts the cool-down. Robbing targets are collected one message at a time after FuncMaskRob
 * asks for them.
 */
#include "Module/Mod_Mask.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_War.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint8_t kMsgRefreshId = 12;

constexpr int kSpGain = 2; // skill points gained about once a second of battle time
constexpr int kSpIntervalMs = 1000;
constexpr int kTargetedSkill = 1; // usetype of a skill aimed by dragging a marker
constexpr int kRefillIdleAfterMs = 9999;

Mod_Item& items()
{
    return Mod_Item::getSingleton();
}
Mod_Formation& formation()
{
    return Mod_Formation::getSingleton();
}

// Masks have 2 as the ten-thousands digit of their item id, fragments 3.
bool isMask(int itemId)
{
    // For example 120035 / 10000 is 12 and 12 % 10 is 2, a mask; 130035 gives 3, a fragment.
    return itemId / 10000 % 10 == 2;
}

// The meaning of a mask-list entry's numbers: the first is the 0-based level, the second the
// experience.
int levelOf(const Mod_Item::UserItem& e)
{
    return e.values[0];
}
int expOf(const Mod_Item::UserItem& e)
{
    return e.values[1];
}
int colorOf(const Mod_Item::UserItem& e)
{
    return e.item ? e.item->color : 0;
}

Mod_Item::UserItem* findIn(std::vector<Mod_Item::UserItem>& list, int64_t id)
{
    for (Mod_Item::UserItem& e : list)
        if (e.id == id) return &e;
    return nullptr;
}

void notice(const char* text)
{
    Mod_Chat::getSingleton().AddNotify(text, 202, 255, 155);
}
} // namespace

Mod_Mask& Mod_Mask::getSingleton()
{
    static Mod_Mask mask;
    return mask;
}

Mod_Mask::Mod_Mask()
{
    // -1 means no wait is running; 0 would read as a wait that has just begun.
    for (int& r : m_refill) r = -1;
}

void Mod_Mask::Init()
{
    load("mask.csv");
}

void Mod_Mask::OnLoadEnd(const char* file)
{
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        m_table.push_back(
            {c.integer("color"), c.integer("level"), c.integer("levelexp"), c.integer("eatexp")});
    }
}

int Mod_Mask::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefreshId) return onRefresh(r);
    if (r.id() == kMsgMaskRob) return onMaskRob(r);
    return 0;
}

int Mod_Mask::onRefresh(quorin::MsgReader& r)
{
    // Six bytes are the header of five and the kind byte; other kinds return 0 so that other
    // modules can handle them.
    if (!r.atLeast(6) || r.u8() != kRefreshMasks) return 0;
    NetListenerMgr::getSingleton().onProc(kNotifyMasksChanged, 0, 0);
    return 1;
}

int Mod_Mask::onMaskRob(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgMaskRobLen)) return 1;
    MaskRob rob;
    rob.id = r.i64();
    rob.name = r.name();
    rob.level = r.u8();
    for (int& g : rob.generals) g = r.i32();
    // In the tutorial's robbery a target is stored as level 1 with only its first general;
    // FuncMaskRob set the flag before sending the request.
    if (m_guideRob)
    {
        rob.level = 1;
        for (int i = 1; i < 4; ++i) rob.generals[i] = 0;
    }
    m_robs.push_back(std::move(rob));
    return 1;
}

// --- masks and soul slots ---

Mod_Item::UserItem* Mod_Mask::GetMaskById(int64_t id)
{
    // Points at this module's copy: values written through it are lost when SetMaskLstData next
    // runs.
    return findIn(m_masks, id);
}

const Mod_Mask::Mask* Mod_Mask::GetMaskData(int level, int color) const
{
    return rules::maskRow(m_table, level, color);
}

int Mod_Mask::GetMaskAtt(int64_t id, int& kind, int& value)
{
    Mod_Item::UserItem* e = GetMaskById(id);
    if (!e || !e->item) return -1;
    // param1 packs two numbers: 1203 is kind 3 with base value 12. At level 4 with a param2 of 5
    // the value is 12 + 4 * 5 = 32.
    kind = e->item->param1 % 100;
    value = e->item->param1 / 100 + levelOf(*e) * e->item->param2;
    return 0;
}

int Mod_Mask::GetHunWeiAtt(int slot, int& kind, int& value)
{
    if (!validSlot(slot)) return -1;
    int64_t id = formation().GetSlot(slot).maskId;
    if (id == 0) return -1;
    return GetMaskAtt(id, kind, value);
}

int Mod_Mask::GetMaskSkill(int64_t id, Mod_Skill::Skill2& out)
{
    Mod_Item::UserItem* e = GetMaskById(id);
    if (!e || !e->item) return -1;
    Mod_Skill::getSingleton().GetSkill2(e->item->param3 + levelOf(*e), out);
    return 0;
}

// The skill id is the mask's base id plus its 0-based level, so base 500 at level 3 gives 503;
// this needs the skill ids of one mask to be consecutive. A bad slot gives -1, a slot without a
// known mask -2.
int Mod_Mask::GetHunWeiSkillId(int slot)
{
    if (!validSlot(slot)) return -1;
    Mod_Item::UserItem* e = GetMaskById(formation().GetSlot(slot).maskId);
    if (!e || !e->item) return -2;
    return e->item->param3 + levelOf(*e);
}

int Mod_Mask::GetHunWeiSkillStaticInfo(int slot, Mod_Skill::Skill2& out)
{
    if (!validSlot(slot)) return -1;
    int id = GetHunWeiSkillId(slot);
    if (id >= 0) Mod_Skill::getSingleton().GetSkill2(id, out);
    return id;
}

int Mod_Mask::GetHunWeiSkillDynamicInfo(int slot, MaskSkill& out)
{
    if (!validSlot(slot)) return -1;
    int id = GetHunWeiSkillId(slot);
    if (id >= 0) out = m_skills[slot];
    return id;
}

int Mod_Mask::GetHunWeiMask(int slot, Mod_Item::UserItem& out)
{
    if (!validSlot(slot)) return -1;
    Mod_Item::UserItem* e = GetMaskById(formation().GetSlot(slot).maskId);
    if (!e) return -2;
    out = *e;
    return 0;
}

int Mod_Mask::GetHunWeiIndexByMaskID(int64_t id) const
{
    // Empty slots store 0 as their mask id, so without this test id 0 would match the first empty
    // slot.
    if (id == 0) return -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (formation().GetSlot(slot).maskId == id) return slot;
    return -1;
}

int Mod_Mask::GetHunWuPosBySkillId(int baseSkillId)
{
    for (int slot = 0; slot < kSlots; ++slot)
    {
        Mod_Item::UserItem* e = GetMaskById(formation().GetSlot(slot).maskId);
        // Compares the base id without the level, so the slot is found whatever level the mask has
        // reached.
        if (e && e->item && e->item->param3 == baseSkillId) return slot;
    }
    return -1;
}

// The pointers refer to elements of m_masks and go stale when SetMaskLstData or Sort runs.
std::vector<Mod_Item::UserItem*> Mod_Mask::GetCanEatLst(int64_t id)
{
    std::vector<Mod_Item::UserItem*> out;
    for (Mod_Item::UserItem& e : m_masks)
        if (e.id != id && GetHunWeiIndexByMaskID(e.id) < 0) out.push_back(&e);
    return out;
}

int Mod_Mask::GetMaskFrag(int itemId, Mod_Item::UserItem& out) const
{
    for (const Mod_Item::UserItem& e : m_frags)
        if (e.itemid == itemId)
        {
            out = e;
            return 0;
        }
    return -1;
}

int Mod_Mask::Equip(int64_t id, int slot)
{
    Mod_Item::UserItem* e = GetMaskById(id);
    if (!e || !isMask(e->itemid) || slot < -1 || slot >= kSlots) return kBadArgument;
    // The n generals are taken to fill slots 0 to n - 1: with two generals, slots 0 and 1 can take
    // a mask and slot 2 is refused.
    int n = 0;
    for (int k = 0; k < kSlots; ++k)
        if (formation().GetSlot(k).generalId != 0) ++n;
    if (slot >= n) return kMaskSlotWithoutGeneral;
    if (slot == -1)
    {
        for (int k = 0; k < n; ++k)
            if (formation().GetSlot(k).maskId == 0) return formation().FormationMask(k, id, 0);
        return kMaskAllSlotsFull;
    }
    if (formation().GetSlot(slot).maskId != 0) return kFormationSlotHasMask;
    return formation().FormationMask(slot, id, 0);
}

int Mod_Mask::UnloadEquip(int slot)
{
    if (slot < -1 || slot >= kSlots) return kBadArgument;
    if (slot == -1)
    {
        for (int k = 0; k < kSlots && slot == -1; ++k)
            if (formation().GetSlot(k).maskId != 0) slot = k;
        if (slot == -1) return kMaskNoneWorn;
    }
    int64_t worn = formation().GetSlot(slot).maskId;
    if (worn == 0) return kMaskNoneWorn;
    return formation().FormationMask(slot, worn, 1);
}

void Mod_Mask::SendMaskEat(int64_t id, const int64_t eaten[3], int level)
{
    Request(kReqMaskEat, 38).i64(id).i64(eaten[0]).i64(eaten[1]).i64(eaten[2]).u8(uint8_t(level)).send();
}

// Up to three masks are eaten, with 0 for an unused place after the first. The refusals come
// before anything is changed or sent, and leave exp and levels at 0.
int Mod_Mask::EatMask(int64_t id, int64_t a, int64_t b, int64_t c, int& exp, int& levels)
{
    exp = 0;
    levels = 0;
    if (a == 0) return kBadArgument;
    if (!GetMaskById(id)) return kMaskNotOwned;
    const int64_t eaten[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        if (eaten[i] == 0) continue;
        // A mask named twice, or the eater itself, would be counted without being taken.
        bool repeated = eaten[i] == id || (i > 0 && eaten[i] == eaten[0]) || (i > 1 && eaten[i] == eaten[1]);
        if (!GetMaskById(eaten[i]) || repeated) return kMaskFoodNotOwned;
    }
    for (int64_t e : eaten)
        if (e != 0 && GetHunWeiIndexByMaskID(e) >= 0) return kMaskFoodWorn;

    // The checks above used the copies; from here the item module's own entries are used, since
    // the new level and experience must outlast the next rebuild.
    std::vector<Mod_Item::UserItem>& list = items().GetMaskLst();
    Mod_Item::UserItem* target = findIn(list, id);
    if (!target) return kMaskNotOwned;
    int gain = 0;
    for (int64_t e : eaten)
    {
        Mod_Item::UserItem* food = e ? findIn(list, e) : nullptr;
        if (!food) continue;
        const Mask* row = GetMaskData(levelOf(*food), colorOf(*food));
        // Food gives the table value for its level and colour plus its own stored experience:
        // eatexp 50 and 20 stored add 70. Without a table row only the stored part counts.
        gain += (row ? row->eatexp : 0) + expOf(*food);
    }
    if (levelOf(*target) >= rules::kMaskMaxLevel) return kMaskAtTop;

    rules::MaskGrowth g = rules::feedMask(levelOf(*target), expOf(*target), gain, colorOf(*target), m_table);
    // target is written before the deletions below, because removing entries can move the ones
    // that remain in the list.
    target->values[0] = g.level;
    target->values[1] = g.exp;
    exp = gain;
    levels = g.levelsGained;

    SendMaskEat(id, eaten, g.level);
    for (int64_t e : eaten)
        if (e != 0) items().DeleteUserItemForCID(e, 1);
    SetMaskLstData();
    NetListenerMgr::getSingleton().onProc(kNotifyBagAndMasksChanged, 0, 0);
    return kDone;
}

int Mod_Mask::EatMaskEx(int64_t id, const std::vector<int64_t>& ids)
{
    int result = kDone;
    int exp = 0, levels = 0;
    // The request has room for three eaten masks, so seven ids go out as 3, 3 and 1, with 0 in the
    // unused places.
    for (size_t i = 0; i < ids.size(); i += 3)
    {
        int64_t a = ids[i];
        int64_t b = i + 1 < ids.size() ? ids[i + 1] : 0;
        int64_t c = i + 2 < ids.size() ? ids[i + 2] : 0;
        int e = 0, l = 0;
        result = EatMask(id, a, b, c, e, l);
        exp += e;
        levels += l;
    }
    if (exp != 0 || levels != 0)
    {
        // Looked up again because the deletions may have moved the entry; the name is empty if it
        // is gone. The stored level is 0-based, so level 4 is shown as 5.
        Mod_Item::UserItem* target = findIn(items().GetMaskLst(), id);
        std::string name = target && target->item ? target->item->name : std::string();
        char text[160];
        if (levels != 0)
            std::snprintf(text, sizeof text, "您的面具[%s],增加了%d经验,升级到了%d", name.c_str(), exp,
                          (target ? levelOf(*target) : 0) + 1);
        else
            std::snprintf(text, sizeof text, "您的面具[%s],增加了%d经验", name.c_str(), exp);
        notice(text);
    }
    return result;
}

const Mod_Item::Item* Mod_Mask::fragItem(int itemId) const
{
    for (const Mod_Item::Item& f : m_fragTable)
        if (f.id == itemId) return &f;
    return nullptr;
}

int Mod_Mask::MaskMix(int itemId)
{
    const Mod_Item::UserItem* entry = nullptr;
    for (const Mod_Item::UserItem& e : items().GetMaskLst())
        if (e.itemid == itemId)
        {
            entry = &e;
            break;
        }
    // A fragment row that asks for no pieces would make masks from nothing.
    if (!entry || !entry->item || entry->item->param2 < 1 || entry->count < entry->item->param2)
        return kBadArgument;
    // Both numbers are copied out before AddUserItem, which can change the list that entry points
    // into.
    int maskItem = entry->item->param1;
    int pieces = entry->item->param2;
    if (!items().AddUserItem(maskItem, 1, kStaminaEnergyCap)) return kBadArgument;
    items().DeleteUserItemForItemID(itemId, pieces);
    Request(kReqMaskMix, 9).i32(itemId).send();
    SetMaskLstData();
    NetListenerMgr::getSingleton().onProc(kNotifyBagAndMasksChanged, 0, 0);
    return kDone;
}

int Mod_Mask::FuncMaskRob(int itemId)
{
    if (!fragItem(itemId)) return kBadArgument;
    // onMaskRob appends, so the earlier targets must go before new ones arrive; the guide flag is
    // set before the request because onMaskRob reads it for each answer.
    m_robs.clear();
    m_guideRob = Mod_War::getSingleton().IsGuideWar(0) ? 1 : 0;
    Request(kReqMaskRob, 9).i32(itemId).send();
    return kDone;
}

void Mod_Mask::SetMaskLstData()
{
    m_masks.clear();
    m_frags.clear();
    for (Mod_Item::UserItem& e : items().GetMaskLst())
    {
        e.maskRow = GetMaskData(levelOf(e), colorOf(e));
        (isMask(e.itemid) ? m_masks : m_frags).push_back(e);
    }
    // Sort orders the masks just collected and GetFragLst looks into both lists, so both come
    // after the loop.
    Sort(0);
    m_shownFrags = GetFragLst();
}

void Mod_Mask::Sort(int)
{
    // Unworn masks have index -1 and so lose 1000: item 20001 of colour 3 gets 19301 unworn and
    // 22301 in slot 2. Lower keys come first, and equal keys keep their order.
    auto key = [this](const Mod_Item::UserItem& e)
    { return int64_t(e.itemid) + 1000 * GetHunWeiIndexByMaskID(e.id) + 100 * colorOf(e); };
    std::stable_sort(m_masks.begin(), m_masks.end(),
                     [&](const Mod_Item::UserItem& x, const Mod_Item::UserItem& y)
                     { return key(x) < key(y); });
}

const std::vector<Mod_Item::Item>& Mod_Mask::GetFragLst()
{
    std::vector<std::pair<int, Mod_Item::Item>> keyed;
    for (const Mod_Item::Item& f : m_fragTable)
    {
        Mod_Item::UserItem owned;
        bool held = GetMaskFrag(f.id, owned) == 0;
        bool maskOwned = std::any_of(m_masks.begin(), m_masks.end(),
                                     [&](const Mod_Item::UserItem& m) { return m.itemid == f.param1; });
        // A fragment is shown if the player holds some or owns its mask. The key is the count
        // beyond what mixing needs: 3 held of 10 gives -7, 12 held gives 2. Those not held get
        // -999, which normally sorts them first.
        if (held || maskOwned) keyed.push_back({held ? owned.count - f.param2 : -999, f});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_shownFrags.clear();
    for (auto& k : keyed) m_shownFrags.push_back(k.second);
    return m_shownFrags;
}

void Mod_Mask::InsertFrag(const Mod_Item::Item& item)
{
    m_fragTable.push_back(item);
}

// --- battle ---

void Mod_Mask::ResetSkill()
{
    // The empty record given to a slot without a mask keeps StartSkill and StartCD from acting
    // there, since they refuse a skill id of 0.
    for (int slot = 0; slot < kSlots; ++slot)
    {
        Mod_Skill::Skill2 skill;
        if (GetHunWeiSkillStaticInfo(slot, skill) >= 0)
        {
            m_skills[slot].skill = skill;
            m_skills[slot].elapsed = -1;
        }
        else
            m_skills[slot].skill = Mod_Skill::Skill2();
    }
    m_points = kStartPoints;
    for (int& r : m_refill) r = -1;
    m_timer = 0;
}

void Mod_Mask::onIdel(float dt)
{
    float t = dt * 1000.0f;
    // The timer has to pass 1000 and the gain comes on the call after that: with dt 0.25 the fifth
    // call reaches 1250, and the sixth adds the points and restarts from 0. From 149 the gain
    // stops at 150.
    if (m_timer > kSpIntervalMs)
    {
        m_timer = 0;
        m_points = std::min<int64_t>(kMaxPoints, m_points + kSpGain);
    }
    else
        m_timer = int(float(m_timer) + t);
    for (MaskSkill& s : m_skills)
    {
        if (s.elapsed == -1) continue;
        s.elapsed = int(float(s.elapsed) + t);
        if (s.elapsed >= s.skill.cd) s.elapsed = -1;
    }
    for (int& r : m_refill)
    {
        if (r == -1) continue;
        r = int(float(r) + t);
        // Over 9999 means at least 10000 ms, the same length as kRefillCooldown.
        if (r > kRefillIdleAfterMs) r = -1;
    }
}

void Mod_Mask::AddSp(int n)
{
    int64_t v = m_points + n;
    m_points = std::clamp<int64_t>(v, 0, kMaxPoints);
}

bool Mod_Mask::CanStartSkill(int slot) const
{
    if (!validSlot(slot)) return false;
    const MaskSkill& s = m_skills[slot];
    // A slot without a mask holds an empty record that is "ready" but has nothing to fire.
    return s.skill.id != 0 && s.elapsed == -1 && s.skill.needmana < m_points;
}

int Mod_Mask::StartSkill(int slot)
{
    if (!validSlot(slot)) return kBadArgument;
    MaskSkill& s = m_skills[slot];
    if (s.skill.id == 0 || s.elapsed != -1) return kMaskSkillNotReady;
    if (m_points < s.skill.needmana) return kMaskNoPoints;
    if (s.skill.usetype == kTargetedSkill)
    {
        // Paid for when it is dropped (StartCD).
        pendingSkillId = s.skill.id;
        pendingSkillSlot = slot;
        return kDone;
    }
    s.elapsed = 0;
    m_points -= s.skill.needmana;
    ModuleHost& host = ModuleHost::get();
    host.setPendingSkill(s.skill.id, 0, 0);
    if (s.skill.att_ani != "0")
        host.showSkillCutIn(std::atoi(s.skill.att_ani.c_str()));
    else
        host.useBattleSkill(s.skill.id, 0, 0);
    return kDone;
}

void Mod_Mask::StartCD(int slot, int flag)
{
    if (!validSlot(slot)) return;
    MaskSkill& s = m_skills[slot];
    // Points and readiness are tested again because they may have changed while the player was
    // aiming.
    if (s.skill.id == 0 || s.elapsed != -1 || m_points < s.skill.needmana) return;
    m_points -= s.skill.needmana;
    s.elapsed = 0;
}

bool Mod_Mask::CanBuBing(int slot) const
{
    return validSlot(slot) && m_refill[slot] == -1;
}

int Mod_Mask::GetBuBingCD(int slot) const
{
    if (!validSlot(slot) || m_refill[slot] == -1) return 0;
    // After 2500 ms of the wait, 10000 - 2500 = 7500 ms remain.
    return kRefillCooldown - m_refill[slot];
}

void Mod_Mask::StartBuBingCD(int slot)
{
    if (validSlot(slot)) m_refill[slot] = 0;
}
