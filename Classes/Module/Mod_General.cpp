/*
 * Joins catalogue rows, upgrade costs and the player's owned generals to answer stat queries and
 * to raise unique equipment. Init reloads both tables and OnLoadEnd turns their rows into records,
 * while server messages fill m_owned through onGeneral. The stat methods combine a catalogue row
 * with a player level and, for an owned general, the gains of its unique weapon. UpUniqueEqu
 * changes level and items locally, then tells the server and the listeners without waiting for an
 * answer.
 */
#include "Module/Mod_General.h"

#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <cstring>

namespace
{
// Stats are computed in single precision and cut toward zero, as the battle reads them.
int statAt(float entry, int base, float growth, int level)
{
    // With entry 10, base 50, growth 1.5 and level 7 the sum is 70.5 and the result 70.
    return int(entry + float(base) + growth * float(level));
}
} // namespace

Mod_General& Mod_General::getSingleton()
{
    static Mod_General general;
    return general;
}

void Mod_General::Init()
{
    // OnLoadEnd appends generals and keeps the first cost row of a level, so without clearing, a
    // second Init would double the catalogue and hold on to old costs.
    m_generals.clear();
    m_groups.clear();
    load("general.csv");
    load("group.csv");
}

void Mod_General::OnLoadEnd(const char* file)
{
    // Both tables end up here, and the file name decides which columns are read from the rows. Row
    // 0 is skipped in either case.
    if (std::strcmp(file, "general.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            General g;
            g.id = c.integer("id");
            g.name = c.text("name");
            g.icon = c.text("icon");
            g.model = c.text("model");
            g.fgid = c.integer("fgid");
            g.color = c.integer("color");
            g.level = c.integer("level");
            g.type = c.integer("type");
            g.liliang = c.integer("liliang");
            g.jianren = c.integer("jianren");
            g.naili = c.integer("naili");
            g.tongyu = c.integer("tongyu");
            g.liliangcz = float(c.real("liliangcz"));
            g.jianrencz = float(c.real("jianrencz"));
            g.nailicz = float(c.real("nailicz"));
            g.tongyucz = float(c.real("tongyucz"));
            g.wuqi = c.integer("wuqi");
            g.wqliliang = float(c.real("wqliliang"));
            g.wqjianren = float(c.real("wqjianren"));
            g.wqnaili = float(c.real("wqnaili"));
            g.skill1 = c.integer("skill1");
            g.skill2 = c.integer("skill2");
            g.skill3 = c.integer("skill3");
            g.describe1 = c.text("describe1");
            g.describe2 = c.text("describe2");
            m_generals.push_back(g);
        }
    }
    else if (std::strcmp(file, "group.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Group g{c.integer("id"), c.integer("param1"), c.integer("param2"), c.integer("param3"),
                    c.integer("param4")};
            m_groups.emplace(g.id, g); // the first row of a level wins
        }
    }
}

void Mod_General::OnGetData(int)
{
    m_owned.clear();
}

int Mod_General::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (!r.is(quorin::kServerMessage, kMsgGeneral)) return 0;
    return onGeneral(r);
}

// 1/9: int32 general id at 5, uint8 unique-equipment level at 9.
int Mod_General::onGeneral(quorin::MsgReader& r)
{
    // A message that is too short changes nothing, yet returns 1 like a complete one.
    if (!r.atLeast(kLenGeneral)) return 1;
    int id = r.i32();
    int level = r.u8();
    // An id already owned means a new equipment level, not a second copy, so m_owned holds each
    // general once.
    if (UserGeneral* owned = findOwned(id))
    {
        owned->level = level;
        NetListenerMgr::getSingleton().onProc(kNotifyGeneralUpgraded, id, 0);
        return 1;
    }
    m_owned.push_back({id, level});
    // The formation is offered the general after it is in m_owned, which GetProperty needs to find
    // it, and before listeners hear of the gain.
    Mod_Formation::getSingleton().General2Formation(id);
    // Generals that arrive in another network state are owned but not queued as new.
    if (ModuleMgr::getSingleton().netState() == kNetInGame) m_newGenerals.push_back(id);
    NetListenerMgr::getSingleton().onProc(kNotifyGeneralGained, id, 0);
    return 1;
}

// The pointer leads into m_owned, so it must not be kept across a gained general or OnGetData,
// which can move or remove the entries.
Mod_General::UserGeneral* Mod_General::findOwned(int id)
{
    for (UserGeneral& g : m_owned)
        if (g.id == id) return &g;
    return nullptr;
}

const Mod_General::UserGeneral* Mod_General::findOwned(int id) const
{
    for (const UserGeneral& g : m_owned)
        if (g.id == id) return &g;
    return nullptr;
}

// Returns the first row with this id, or null. The pointer stays good until Init rebuilds the
// catalogue.
const Mod_General::General* Mod_General::GetGeneralPtr(int id) const
{
    for (const General& g : m_generals)
        if (g.id == id) return &g;
    return nullptr;
}

// Copies the record, so the caller's value outlives a reload; on failure out is left untouched.
int Mod_General::GetGeneral(int id, General& out) const
{
    const General* g = GetGeneralPtr(id);
    if (!g) return 0;
    out = *g;
    return 1;
}

int Mod_General::GetUserGeneral(int id, UserGeneral& out) const
{
    const UserGeneral* g = findOwned(id);
    if (!g) return 0;
    out = *g;
    return 1;
}

int Mod_General::GetGroup(int level, Group& out) const
{
    auto it = m_groups.find(level);
    if (it == m_groups.end()) return 0;
    out = it->second;
    return 1;
}

// Needs both an owned general and its catalogue row. Each gain is cut to a whole number on its
// own: level 3 with a gain of 1.5 per level gives 4, not 4.5.
int Mod_General::GetUniqueEquValue(int id, int* out3) const
{
    const UserGeneral* owned = findOwned(id);
    const General* g = GetGeneralPtr(id);
    if (!owned || !g || !out3) return 0;
    float level = float(owned->level);
    out3[0] = int(level * g->wqliliang);
    out3[1] = int(level * g->wqjianren);
    out3[2] = int(level * g->wqnaili);
    return 1;
}

// The array is both input and output: the caller's values at 0, 1, 2 and 7 enter the sums and are
// replaced, while 3 to 6 are not touched. When 0 is returned, nothing in it has changed.
int Mod_General::GetProperty(int slot, int* stats8) const
{
    if (slot < 0 || slot >= Mod_Formation::kSlots || !stats8) return 0;
    int id = Mod_Formation::getSingleton().GetSlot(slot).generalId;
    // A general id of 0 marks a slot with nobody in it.
    if (id == 0) return 0;
    const General* g = GetGeneralPtr(id);
    const UserGeneral* owned = findOwned(id);
    if (!g || !owned) return 0;
    int level = Mod_User::getSingleton().GetValue(kValueLevel);
    stats8[0] = statAt(float(stats8[0]), g->liliang, g->liliangcz, level);
    stats8[1] = statAt(float(stats8[1]), g->jianren, g->jianrencz, level);
    stats8[2] = statAt(float(stats8[2]), g->naili, g->nailicz, level);
    stats8[7] = statAt(float(stats8[7]), g->tongyu, g->tongyucz, level);
    int gains[3];
    // The weapon's gains are added after both parts were cut, so 70.5 and 4.5 make 74 and not 75.
    if (owned->level > 0 && GetUniqueEquValue(id, gains))
        for (int k = 0; k < 3; ++k) stats8[k] += gains[k];
    return 1;
}

// Unlike GetProperty this takes any level and a general that need not be owned, starts from zero
// instead of from the caller's stats, and puts tongyu at index 3 rather than 7.
int Mod_General::GetLevelProperty(int id, int level, int* out4) const
{
    if (!out4) return 0;
    // Cleared before the lookup, so an unknown general leaves four zeros behind along with the
    // result 0.
    for (int k = 0; k < 4; ++k) out4[k] = 0;
    const General* g = GetGeneralPtr(id);
    if (!g) return 0;
    out4[0] = statAt(0, g->liliang, g->liliangcz, level);
    out4[1] = statAt(0, g->jianren, g->jianrencz, level);
    out4[2] = statAt(0, g->naili, g->nailicz, level);
    out4[3] = statAt(0, g->tongyu, g->tongyucz, level);
    const UserGeneral* owned = findOwned(id);
    int gains[3];
    if (owned && owned->level > 0 && GetUniqueEquValue(id, gains))
        for (int k = 0; k < 3; ++k) out4[k] += gains[k];
    return 1;
}

// Sums the four stats of GetLevelProperty, weapon gains included if the general is owned. Stats of
// 70, 60, 50 and 40 give 220, or 245 for type 0 or 4.
int Mod_General::GetLevelFightcap(int id, int level) const
{
    const General* g = GetGeneralPtr(id);
    if (!g) return 0;
    int stats[4];
    GetLevelProperty(id, level, stats);
    int power = stats[0] + stats[1] + stats[2] + stats[3];
    // Shield and archer generals weigh more in a line-up than their bare stats show.
    if (g->type == 0 || g->type == 4) power += 25;
    return power;
}

// The cost row is looked up by the present level. A level without a row returns 0 and leaves item
// and count as they were.
int Mod_General::GetUpUniqueEquItem(int id, int& item, int& count) const
{
    const UserGeneral* owned = findOwned(id);
    Group cost;
    if (!owned || !GetGroup(owned->level, cost)) return 0;
    item = cost.param1;
    count = cost.param2;
    return 1;
}

int Mod_General::UpUniqueEqu(int id)
{
    UserGeneral* owned = findOwned(id);
    if (!owned) return kBadArgument;
    if (owned->level == 0) return kGeneralUniqueClosed;
    // Level 29 is the last that can be raised, which also keeps the new level within the single
    // byte of the request.
    if (owned->level >= kMaxUniqueLevel) return kGeneralUniqueMax;
    Group cost;
    if (!GetGroup(owned->level, cost)) return kBadArgument;
    // A negative count would pass the stock check below, since any stock is larger.
    if (cost.param2 < 0) return kBadArgument;
    if (Mod_Item::getSingleton().GetItemNum(cost.param1) < cost.param2) return kGeneralTooFewItems;

    // The cost was read under the old level, so the level may only rise after that lookup. The
    // request then carries the new level: going from 4 to 5 pays row 4 and sends 5.
    owned->level += 1;
    Mod_Item::getSingleton().DeleteUserItemForItemID(cost.param1, cost.param2);
    Request(kReqUpUnique, kLenUpUnique).i32(id).u8(uint8_t(owned->level)).send();
    NetListenerMgr::getSingleton().onProc(kNotifyGeneralUpgraded, id, 0);
    return kDone;
}

// UpUniqueEqu refuses level 0, so level 1 is what makes raising possible. Nothing is sent or
// announced from here.
void Mod_General::OpenUniqueEqu()
{
    for (UserGeneral& g : m_owned) g.level = 1;
}

// Offers the generals in the order they were gained and stops at the first one the formation
// refuses.
void Mod_General::General2Formation()
{
    for (const UserGeneral& g : m_owned)
        if (!Mod_Formation::getSingleton().General2Formation(g.id)) break;
}
