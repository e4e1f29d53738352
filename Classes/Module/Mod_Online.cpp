/*
 * Hands out a daily chain of gifts for time spent online. m_claimed holds the bits of the claimed
 * gifts, and the first row of m_chain whose bit is clear is the current one; m_countdown is the
 * wait in milliseconds before it can be taken. The server's message sets both, Run counts the wait
 * down, and GetOnlineGift claims the gift, starts the next wait and reports to the server.
 */
#include "Module/Mod_Online.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <cmath>

namespace
{
constexpr uint8_t kMsgUserOnline = 37; // 1/37, 13 bytes: 5 claimed bits, 9 countdown in seconds
constexpr int kUserOnlineLength = 13;
constexpr uint8_t kReqOnlineGift = 53; // 2/53, 9 bytes: 5 the claimed bits before this claim

constexpr int kMsPerMinute = 60000;
constexpr int kNoCap = 100000000;
constexpr int kBookIdLow = 400000;
constexpr int kBookIdHigh = 499999;
} // namespace

Mod_Online& Mod_Online::getSingleton()
{
    static Mod_Online online;
    return online;
}

void Mod_Online::Init()
{
    load("online.csv");
}

void Mod_Online::OnLoadEnd(const char* file)
{
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow cells = row(r);
        Online o;
        o.id = cells.integer("id");
        o.bit = cells.integer("mask");
        o.minutes = cells.integer("time");
        o.itemId = cells.integer("itemid");
        o.count = cells.integer("itemnum");
        m_chain.push_back(o);
    }
}

int Mod_Online::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgUserOnline)
    {
        if (!r.atLeast(kUserOnlineLength)) return 1;
        m_claimed = r.i32();
        int64_t seconds = r.i32();
        m_countdown = seconds > 0 ? seconds * 1000 : 0;
        return 1;
    }
    if (r.id() == kMsgRefresh && r.atLeast(kMsgRefreshLen) && r.u8() == kRefreshDaily)
    {
        m_claimed = 0;
        // A new day starts with the first gift's wait: 5 minutes become 300000 ms.
        m_countdown = m_chain.empty() ? 0 : int64_t(m_chain.front().minutes) * kMsPerMinute;
        NetListenerMgr::getSingleton().onProc(kNotifyOnlineReset, 0, 0);
    }
    return 0; // the daily reset goes on to the later modules
}

void Mod_Online::Run(float dt)
{
    if (m_countdown <= 0) return;
    // Truncation drops the fraction, so 1000 less 16.7 ms becomes 983; the test below stops a long
    // frame from leaving a negative wait.
    m_countdown = int64_t(std::trunc(double(m_countdown) - double(dt) * 1000.0));
    if (m_countdown < 0) m_countdown = 0;
}

bool Mod_Online::GetOnline(int id, Online& out) const
{
    for (const Online& o : m_chain)
        if (o.id == id)
        {
            out = o;
            return true;
        }
    return false;
}

const Mod_Online::Online* Mod_Online::current() const
{
    // Table order decides, so rows must be in the order of claiming: with bits 1, 2 and 4 and
    // m_claimed at 3, the third row is current. Null means no unclaimed row is left.
    for (const Online& o : m_chain)
        if (!(m_claimed & o.bit)) return &o;
    return nullptr;
}

int Mod_Online::GetOnlineID() const
{
    const Online* o = current();
    return o ? o->id : 0;
}

int Mod_Online::GetCurNum() const
{
    const Online* o = current();
    return o ? int(o - m_chain.data()) + 1 : 0;
}

int Mod_Online::GetLeftNum() const
{
    return int(m_chain.size()) - GetCurNum();
}

std::string Mod_Online::GetAwardString() const
{
    const Online* o = current();
    if (!o) return std::string();
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(o->itemId);
    std::string name = item ? item->name : std::string();
    if (o->id >= kBookIdLow && o->id <= kBookIdHigh) return name + std::to_string(o->count) + "个";
    return name + " " + std::to_string(o->count);
}

int Mod_Online::GetOnlineGift()
{
    if (m_countdown > 0) return kOnlineNotYet;
    const Online* o = current();
    if (!o) return kOnlineAllClaimed;
    // A gift that does not fit in the bag stays unclaimed.
    if (!Mod_Item::getSingleton().AddUserItem(o->itemId, o->count, kNoCap)) return kOnlineBagFull;

    // The request carries the bits from before this claim: when 1 is claimed and the gift has bit
    // 2, 1 is sent and 3 is kept.
    int before = m_claimed;
    m_claimed |= o->bit;
    Online next;
    // The next gift is found by id + 1, so the ids must be consecutive; after the last one the
    // wait stays at 0.
    if (GetOnline(o->id + 1, next)) m_countdown = int64_t(next.minutes) * kMsPerMinute;
    Request(kReqOnlineGift, 9).i32(before).send();
    return kDone;
}
