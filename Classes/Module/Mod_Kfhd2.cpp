/*
 * Tracks the second week's goals in one number each, which holds the progress and, from kClaimed
 * up, the claimed mark as well. 1/42 sets all values, 1/44 moves a single one, and 1/43 grants a
 * reward through Mod_Kfhd and then adds the mark. Mod_Kfhd must therefore have loaded its reward
 * sets before a claim is answered.
 */
#include "Module/Mod_Kfhd2.h"

#include "Module/Mod_Item.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

namespace
{
int secondsLeftUntil(int64_t end)
{
    return rules::kfhdSecondsLeft(Mod_User::getSingleton().GetOpenMark(), end, engine::nowSeconds());
}

// Which goal each kind of 1/44 updates.
constexpr int kUpdateGoals[4] = {0, 1, 2, 4};
} // namespace

Mod_Kfhd2& Mod_Kfhd2::getSingleton()
{
    static Mod_Kfhd2 kfhd;
    return kfhd;
}

int Mod_Kfhd2::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgUserKfhd2) return onUserKfhd(r);
    if (r.id() == kMsgGetKfhd2) return onGetKfhd(r);
    if (r.id() == kMsgUpdKfhd2) return onUpdKfhd(r);
    return 0;
}

int Mod_Kfhd2::onUserKfhd(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserKfhd2Len)) return 1;
    for (int& v : m_values) v = r.u8();
    m_started = true;
    GetTime();
    return 1;
}

int Mod_Kfhd2::onGetKfhd(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgGetKfhd2Len)) return 1;
    int goal = r.u8();
    int result = r.u8();
    int setId = r.i32();
    if (result == 0)
    {
        // Geted returns false for an unknown goal, so this range check has to come first to keep
        // m_values from being indexed out of bounds.
        if (goal < 0 || goal >= kGoals)
            KV_WARN("second-week goal %d unknown", goal);
        else if (!Geted(goal)) // a repeated answer grants nothing twice
        {
            Mod_Kfhd::Kfhd set;
            if (Mod_Kfhd::getSingleton().GetKfhd(setId, set))
                Mod_Kfhd::getSingleton().GrantSet(set);
            else
                KV_WARN("second-week goal %d: no reward set %d", goal, setId);
            // Adding keeps the progress readable: 35 becomes 135.
            m_values[goal] += kClaimed;
        }
    }
    NetListenerMgr::getSingleton().onProc(kNotifyKfhdClaim, goal, Mod_Kfhd::ClaimAnswer(result));
    return 1;
}

int Mod_Kfhd2::onUpdKfhd(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUpdKfhd2Len)) return 1;
    int kind = r.u8();
    int progress = r.u8();
    if (kind > 3)
    {
        KV_WARN("second-week update of kind %d", kind);
        return 1;
    }
    // Progress moves; a goal already claimed stays claimed.
    int& v = m_values[kUpdateGoals[kind]];
    // Progress of 100 or more would read as claimed, so it is capped at 99. An update of 40 turns
    // a claimed 135 into 140, and an unclaimed 35 into 40.
    if (progress >= kClaimed) progress = kClaimed - 1;
    v = (Geted(kUpdateGoals[kind]) ? kClaimed : 0) + progress;
    return 1;
}

bool Mod_Kfhd2::Geted(int goal) const
{
    return goal >= 0 && goal < kGoals && m_values[goal] >= kClaimed && m_values[goal] < 2 * kClaimed;
}

bool Mod_Kfhd2::GetAble(int goal) const
{
    return rules::kfhd2Reachable(goal, m_values, Mod_Item::getSingleton().GetMaskNum());
}

// Both tests are needed: m_secondsLeft runs to the end of the second week and is already positive
// during the first, while the elapsed time alone would never close the week.
bool Mod_Kfhd2::IsOpen() const
{
    int64_t since = engine::nowSeconds() - int64_t(Mod_User::getSingleton().GetOpenMark());
    return since >= rules::kKfhdWeek1End && m_secondsLeft > 0;
}

// Changes nothing locally; the claimed mark waits for the 1/43 answer.
int Mod_Kfhd2::Get(int goal)
{
    if (!IsOpen()) return kKfhdWeekOver;
    if (!GetAble(goal)) return kKfhdNotReachable;
    Request(kReqKfhd2, kReqKfhd2Len).u8(uint8_t(goal)).send();
    return kDone;
}

// Until 1/42 has arrived the time left stays 0, and IsOpen reports closed.
void Mod_Kfhd2::GetTime()
{
    if (m_started) m_secondsLeft = secondsLeftUntil(rules::kKfhdWeek2End);
}

void Mod_Kfhd2::Run(float)
{
    GetTime();
}
