#include "Module/Mod_Treasure.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "quorin/net/Message.h"

#include <string>

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4: the daily reset).

constexpr int kFreeMoveChance = 10; // percent of moves that use no point
constexpr int kMaxLog = 10000;      // a settings file cannot make the log read for ever

std::string key(const char* name, int n)
{
    return name + std::to_string(n);
}
} // namespace

Mod_Treasure& Mod_Treasure::getSingleton()
{
    static Mod_Treasure treasure;
    return treasure;
}

void Mod_Treasure::Init()
{
    m_cells.clear();
    load("treasure.csv");
    Open();
}

void Mod_Treasure::OnLoadEnd(const char* file)
{
    if (std::string(file) != "treasure.csv") return;
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        m_cells.push_back({c.integer("id"), c.text("icon"), c.integer("awardid"), c.integer("awardnum"),
                           c.text("describe")});
    }
}

int Mod_Treasure::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserTreasure) return onUserTreasure(r);
    return 0;
}

int Mod_Treasure::onRefresh(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgRefreshLen) || r.u8() != kRefreshDaily) return 0;
    m_points = rules::treasureDailyPoints(m_points);
    m_triple = false;
    m_moves = 0;
    m_bought = 0;
    Reset();
    NetListenerMgr::getSingleton().onProc(kNotifyTreasureReset, 0, 0);
    return 0; // the daily reset travels on to the other modules
}

int Mod_Treasure::onUserTreasure(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserTreasureLen)) return 1;
    int position = r.i32();
    if (position < 0 || position > rules::kTreasureCells)
    {
        KV_WARN("treasure position %d out of the ring", position);
        position = 0;
    }
    m_position = position;
    m_points = r.u8();
    m_triple = r.u8() == 1;
    m_moves = r.u8();
    m_bought = r.u8();
    if (m_moves == 0) Reset();
    return 1;
}

const Mod_Treasure::Treasure* Mod_Treasure::cell(int id) const
{
    for (const Treasure& t : m_cells)
        if (t.id == id) return &t;
    return nullptr;
}

int Mod_Treasure::GetTreasure(int id, Treasure& out) const
{
    const Treasure* t = cell(id);
    if (!t) return 0;
    out = *t;
    return 1;
}

int Mod_Treasure::Move()
{
    if (m_points <= 0) return kTreasureNoPoint;
    Mod_Item& items = Mod_Item::getSingleton();
    if (items.GetFreeBag() <= 0) return kTreasureBagFull;

    int roll = QRandom::getSingleton().Random(6) + 1;
    int reached = rules::treasureNextCell(m_position, roll);
    const Treasure* t = cell(reached);
    if (!t) return kBadArgument;

    int count = m_triple ? t->awardnum * 3 : t->awardnum;
    // A reward the bag refuses would be lost with the move: refuse the move instead.
    if (!items.AddUserItem(t->awardid, count, kStaminaEnergyCap)) return kTreasureBagFull;

    bool tripleBefore = m_triple;
    m_position = reached;
    ++m_moves;
    bool usedPoint = QRandom::getSingleton().Random(100) < 100 - kFreeMoveChance;
    if (usedPoint) --m_points;
    if (m_points == 0) m_triple = true;

    TreasureInfo entry{t->awardid, count};
    m_log.push_back(entry);
    save(entry);

    Request(kReqTreasureMove, kReqTreasureMoveLen)
        .u8(uint8_t(reached))
        .u8(usedPoint ? 1 : 0)
        .u8(uint8_t(m_points))
        .u8(uint8_t(m_moves))
        .u8(tripleBefore ? 1 : 0)
        .send();
    return roll;
}

int Mod_Treasure::GetAddNumPrice() const
{
    return rules::treasurePointPrice(m_bought);
}

int Mod_Treasure::AddNum()
{
    if (m_points > rules::kTreasureMaxPoints - 1) return kTreasurePointsFull;
    if (m_bought >= rules::kTreasureMaxBuys) return kTreasureBuyLimit;
    int price = GetAddNumPrice();
    Mod_User& user = Mod_User::getSingleton();
    if (user.GetValue(kValueIngots) < price) return kTreasureNotEnoughIngots;

    user.ChgValue(kValueIngots, -price);
    ++m_bought;
    ++m_points;
    Request(kReqTreasureAddNum, kReqTreasureAddNumLen).u8(uint8_t(m_bought)).send();
    NetListenerMgr::getSingleton().onProc(kNotifyTreasureMove, 1, 0);
    return kDone;
}

void Mod_Treasure::Open()
{
    engine::Settings& s = engine::Settings::instance();
    m_log.clear();
    for (int i = 1; i <= kMaxLog; ++i)
    {
        int id = s.getInt(key("itemid", i));
        if (id == 0) break;
        m_log.push_back({id, s.getInt(key("itemnum", i))});
    }
}

void Mod_Treasure::save(const TreasureInfo& entry)
{
    engine::Settings& s = engine::Settings::instance();
    int n = int(m_log.size());
    s.setInt(key("itemid", n), entry.itemId);
    s.setInt(key("itemnum", n), entry.count);
    s.flush();
}

void Mod_Treasure::Reset()
{
    engine::Settings& s = engine::Settings::instance();
    m_log.clear();
    bool changed = false;
    for (int i = 1; i <= kMaxLog && s.getInt(key("itemid", i)) != 0; ++i)
    {
        s.setInt(key("itemid", i), 0);
        s.setInt(key("itemnum", i), 0);
        changed = true;
    }
    if (changed) s.flush();
}
