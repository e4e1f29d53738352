/*
 * Two tables loaded by Init, units by id and morale rows by level, are combined with four per-type
 * arrays that message 1/11 fills. Purchases and raises follow one pattern: check in a fixed order
 * that decides the refusal code, change the arrays and the player's goods locally, send the
 * result, then notify. The property getters feed each other: GetBaseProperty runs one stats array
 * through the formation, the general and GetProperty, and then scales it.
 */
#include "Module/Mod_Arms.h"

#include "Module/GameIds.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/ArmyRules.h"
#include "quorin/net/Message.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
Mod_User& user()
{
    return Mod_User::getSingleton();
}
void notifyTroops()
{
    NetListenerMgr::getSingleton().onProc(kNotifyTroopsChanged, 0, 0);
}
} // namespace

Mod_Arms& Mod_Arms::getSingleton()
{
    static Mod_Arms arms;
    return arms;
}

// An index outside the five types gives an empty string, not null, so the result can go straight
// into a format call.
const char* Mod_Arms::TypeName(int type)
{
    static const char* const names[kTypes] = {"盾兵", "戟兵", "枪兵", "骑兵", "弓兵"};
    return validType(type) ? names[type] : "";
}

void Mod_Arms::Init()
{
    load("npc.csv");
    load("morale.csv");
}

void Mod_Arms::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "npc.csv") == 0)
    {
        // Row 0 is skipped; the cells are then fetched by column name, so the order of columns in
        // the table does not matter.
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Arms a;
            a.id = c.integer("id");
            a.name = c.text("name");
            a.icon = c.text("icon");
            a.model = c.text("model");
            a.type = c.integer("type");
            a.level = c.integer("level");
            a.attack = c.integer("attack");
            a.defence = c.integer("defence");
            a.life = c.integer("life");
            a.crit = c.integer("crit");
            a.speed = c.integer("speed");
            a.view = c.integer("view");
            a.bodyl = c.integer("bodyl");
            a.bodyr = c.integer("bodyr");
            a.bodyt = c.integer("bodyt");
            a.bodyb = c.integer("bodyb");
            a.fightl = c.integer("fightl");
            a.fightr = c.integer("fightr");
            a.fightt = c.integer("fightt");
            a.fightb = c.integer("fightb");
            a.harml = c.integer("harml");
            a.harmr = c.integer("harmr");
            a.harmt = c.integer("harmt");
            a.harmb = c.integer("harmb");
            a.effect1 = c.text("effect1");
            a.effect2 = c.text("effect2");
            a.effect3 = c.text("effect3");
            a.effect4 = c.text("effect4");
            a.skillexp = c.integer("skillexp");
            a.skill1 = c.integer("skill1");
            a.skill2 = c.integer("skill2");
            a.describe = c.text("describe");
            m_arms.emplace(a.id, std::move(a)); // the first row of an id wins
        }
        return;
    }
    if (std::strcmp(file, "morale.csv") == 0)
    {
        char col[16];
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Morale m;
            m.level = c.integer("level");
            m.cost1 = c.integer("cost1");
            m.cost2 = c.integer("cost2");
            for (int k = 0; k < 10; ++k)
            {
                // The columns count from 1 and the array from 0: property1 goes to property[0],
                // property10 to property[9].
                std::snprintf(col, sizeof col, "property%d", k + 1);
                m.property[k] = c.integer(col);
            }
            // As with the units, a repeated level keeps its first row.
            m_morales.emplace(m.level, m);
        }
    }
}

int Mod_Arms::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (!r.is(quorin::kServerMessage, kMsgUserArms)) return 0;
    return onUserArms(r);
}

int Mod_Arms::onUserArms(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserArmsLen)) return 1;
    for (int& v : m_held) v = r.i32();
    for (int& v : m_morale) v = r.i32();
    for (int& v : m_skill1) v = r.u8();
    for (int& v : m_skill2) v = r.u8();
    // The formation is updated after the new counts are stored and before listeners are told, so
    // they run against both.
    Mod_Formation::getSingleton().UpdateArmsNum();
    notifyTroops();
    return 1;
}

const Mod_Arms::Morale* Mod_Arms::moraleRow(int level) const
{
    auto it = m_morales.find(level);
    return it == m_morales.end() ? nullptr : &it->second;
}

// Copies the row and returns 1; for an unknown id it returns 0 and leaves out as it was.
int Mod_Arms::GetArms(int id, Arms& out) const
{
    auto it = m_arms.find(id);
    if (it == m_arms.end()) return 0;
    out = it->second;
    return 1;
}

int Mod_Arms::GetMorale(int level, Morale& out) const
{
    const Morale* m = moraleRow(level);
    if (!m) return 0;
    out = *m;
    return 1;
}

int Mod_Arms::GetMoraleValue(int type, int* out2, int level) const
{
    if (!validType(type) || !out2) return 0;
    // Level -1 stands for the type's current morale; another value lets a caller look at a
    // different row. The two codes of type 3 are property[6] and property[7].
    const Morale* m = moraleRow(level == -1 ? m_morale[size_t(type)] : level);
    if (!m) return 0;
    out2[0] = m->property[2 * type];
    out2[1] = m->property[2 * type + 1];
    return 1;
}

int Mod_Arms::GetSkillLevel(int type, int skill) const
{
    if (!validType(type)) return 0;
    return skill == 0 ? m_skill1[size_t(type)] : skill == 1 ? m_skill2[size_t(type)] : 0;
}

// Stores the count only: it sends no request and raises no notification. Negative counts become 0.
void Mod_Arms::SetArmsNum(int type, int n)
{
    if (validType(type)) m_held[size_t(type)] = n < 0 ? 0 : n;
}

// Adds to stats8 and does not clear it, so the caller must pass eight initialised values. Unit
// attack, defence, life and crit go to indices 3 to 6. An empty slot, an unknown general or a
// missing unit row returns 0 with nothing added.
int Mod_Arms::GetProperty(int slot, int* stats8) const
{
    if (!stats8) return 0;
    int generalId = Mod_Formation::getSingleton().GetSlot(slot).generalId;
    Mod_General::General g;
    if (slot < 0 || slot > 3 || generalId == 0 || !Mod_General::getSingleton().GetGeneral(generalId, g))
        return 0;
    auto it = m_arms.find(g.type);
    if (it == m_arms.end()) return 0;
    stats8[3] += it->second.attack;
    stats8[4] += it->second.defence;
    stats8[5] += it->second.life;
    stats8[6] += it->second.crit;
    int codes[2];
    // A missing morale row is no failure: the unit's own values stand and the result is still 1.
    if (GetMoraleValue(g.type, codes))
        for (int code : codes)
        {
            // A code packs the amount above two digits of stat number: 1504 means stat 4, amount
            // 15, so stats8[3] grows by 15. Stat numbers outside 1 to 7 are ignored.
            int stat = code % 100;
            if (stat >= 1 && stat <= 7) stats8[stat - 1] += code / 100;
        }
    return 1;
}

int Mod_Arms::GetBaseProperty(int slot, int* out4) const
{
    if (!out4) return 0;
    // Cleared before anything can fail, so a caller that ignores the result reads zeros.
    for (int k = 0; k < 4; ++k) out4[k] = 0;
    int s[8] = {};
    // All three sources add into the same array; the first one that fails ends the chain.
    if (!Mod_Formation::getSingleton().GetProperty(slot, s) ||
        !Mod_General::getSingleton().GetProperty(slot, s) || !GetProperty(slot, s))
        return 0;
    // Each point of s[0], s[1] and s[2] raises attack, defence and life by 0.3 percent: attack 200
    // with s[0] at 100 gives 260. Fractions are cut off, and crit is taken unscaled.
    out4[0] = int(s[3] * (s[0] * 0.3 / 100 + 1));
    out4[1] = int(s[4] * (s[1] * 0.3 / 100 + 1));
    out4[2] = int(s[5] * (s[2] * 0.3 / 100 + 1));
    out4[3] = s[6];
    int kind = 0, value = 0;
    // GetHunWeiAtt reports success with 0, unlike the getters here. Kinds 4 to 7 map to the four
    // results and are added after the scaling: kind 5 with value 40 adds 40 to defence.
    if (Mod_Mask::getSingleton().GetHunWeiAtt(slot, kind, value) == 0 && kind >= 4 && kind <= 7)
        out4[kind - 4] += value;
    return 1;
}

int Mod_Arms::GetBuyArmsPrice(int type, int n) const
{
    const Morale* m = validType(type) ? moraleRow(m_morale[size_t(type)]) : nullptr;
    if (!m) return -1;
    // Multiplied in 64 bits and clamped to the int range: 1000000 troops at 3000 coins show as
    // 2147483647 instead of wrapping. A bad type or missing row gave -1 above.
    int64_t price = int64_t(n) * m->cost2;
    return price > INT_MAX ? INT_MAX : price < INT_MIN ? INT_MIN : int(price);
}

int Mod_Arms::BuyArms(int type, int n)
{
    const Morale* m = validType(type) ? moraleRow(m_morale[size_t(type)]) : nullptr;
    if (!m) return kBadArgument;
    int64_t price = rules::troopPrice(n, m->cost2);
    // A negative price is how troopPrice turns a purchase down; it must be caught before the coin
    // test, which it would pass.
    if (price < 0) return kBadArgument;
    if (user().coins() < price) return kArmsNoCoins;
    // The cap applies to each troop type on its own and grows with the player's level. The sum is
    // widened so that a large n cannot wrap below the cap.
    int64_t after = int64_t(m_held[size_t(type)]) + n;
    if (after > int64_t(rules::kTroopsPerLevel) * user().level()) return kArmsOverTroopCap;

    char text[96];
    std::snprintf(text, sizeof text, "成功招募%d个%s", n, TypeName(type));
    Mod_Chat::getSingleton().AddNotify(text, 202, 255, 155);

    // Raised before the request is built, because the message carries both the number recruited
    // and the new total.
    m_held[size_t(type)] = int(after);
    user().ChgValue(kValueCoins, -int(price));
    Mod_Formation::getSingleton().UpdateArmsNum();
    Request(kReqBuyArms, 14).u8(uint8_t(type)).i32(n).i32(m_held[size_t(type)]).send();
    notifyTroops();
    Mod_Task::getSingleton().CompleteTask(kTaskRecruit, n);
    return kDone;
}

int Mod_Arms::GetUpMoraleExp(int type) const
{
    if (!validType(type)) return 0;
    // The price is kept in the row of the level to be reached: at morale 4 the cost1 of row 5 is
    // read. With no such row the answer is 0.
    const Morale* m = moraleRow(m_morale[size_t(type)] + 1);
    return m ? m->cost1 : 0;
}

// Tests the same three conditions as UpMorale without changing anything; keep the two in step, or
// a raise shown as possible will be refused.
int Mod_Arms::IsUpMorale(int type) const
{
    if (!validType(type)) return 0;
    int level = m_morale[size_t(type)];
    return level < rules::kMaxMorale && user().honour() >= GetUpMoraleExp(type) && level < user().level();
}

int Mod_Arms::UpMorale(int type)
{
    if (!validType(type)) return kBadArgument;
    int& level = m_morale[size_t(type)];
    if (level >= rules::kMaxMorale) return kArmsMoraleAtTop;
    // Has to be read before the level goes up, since GetUpMoraleExp looks one level above the
    // current one and would then give the price of the following raise.
    int cost = GetUpMoraleExp(type);
    if (user().honour() < cost) return kArmsNoHonour;
    if (level >= user().level()) return kArmsMoraleAtPlayerLevel;

    ++level;
    user().ChgValue(kValueHonour, -cost);
    Request(kReqUpMorale, 7).u8(uint8_t(type)).u8(uint8_t(level)).send();
    notifyTroops();
    Mod_Task::getSingleton().CompleteTask(kTaskMoraleRaise, 1);
    return kDone;
}

int Mod_Arms::GetUpArmsSkillItem(int type, int skill) const
{
    if (!validType(type) || skill < 0 || skill > 1) return 0;
    // Every skill level needs its own book, the same one for either skill and any troop type:
    // level 0 uses 404101, level 2 uses 404103.
    return kSkillBookBase + GetSkillLevel(type, skill);
}

int Mod_Arms::IsUpArmsSkill(int type, int skill) const
{
    if (!validType(type) || skill < 0 || skill > 1) return 0;
    return GetSkillLevel(type, skill) < rules::kMaxTroopSkill &&
           Mod_Item::getSingleton().GetItemNum(GetUpArmsSkillItem(type, skill)) > 0;
}

int Mod_Arms::UpArmsSkill(int type, int skill)
{
    if (!validType(type) || skill < 0 || skill > 1) return kBadArgument;
    int& level = skill == 0 ? m_skill1[size_t(type)] : m_skill2[size_t(type)];
    if (level >= rules::kMaxTroopSkill) return kArmsSkillAtTop;
    // Chosen while level still holds the old value; after the raise the id would name the next
    // book, and the wrong item would be deleted.
    int book = GetUpArmsSkillItem(type, skill);
    if (Mod_Item::getSingleton().GetItemNum(book) < 1) return kArmsNoSkillBook;

    ++level;
    Mod_Item::getSingleton().DeleteUserItemForItemID(book, 1);
    Request(kReqUpArmsSkill, 9)
        .u8(uint8_t(type))
        .u8(uint8_t(skill))
        .u8(uint8_t(m_skill1[size_t(type)]))
        .u8(uint8_t(m_skill2[size_t(type)]))
        .send();
    notifyTroops();
    return kDone;
}
