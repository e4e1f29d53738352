/*
 * Keeps a local picture of the boss window, the fight request and the ranking, fed by three server
 * messages and moved on between them by Run(). BeginFight() only asks; the battle starts when
 * onBeginBoss() reads the grant, and EndFight() must follow to report the damage and free the next
 * request. m_pending ties these steps together, while the cool-down is kept in Mod_User and read
 * through GetCD().
 */
#include "Module/Mod_Boss.h"

#include "Module/GameIds.h"
#include "Module/Mod_User.h"
#include "Module/ModuleHost.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

namespace
{
// The cool-down is a player value; ChgValue sets it.
void setCoolDown(int ms)
{
    Mod_User::getSingleton().ChgValue(kValueBossCooldown, ms);
}
} // namespace

Mod_Boss& Mod_Boss::getSingleton()
{
    static Mod_Boss boss;
    return boss;
}

void Mod_Boss::Init()
{
    m_top = TopBoss();
}

int Mod_Boss::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgUserBoss) return onUserBoss(r);
    if (r.id() == kMsgBeginBoss) return onBeginBoss(r);
    if (r.id() == kMsgTopBoss) return onTopBoss(r);
    return 0;
}

int Mod_Boss::onUserBoss(quorin::MsgReader& r)
{
    // A short message is still consumed, with the state left as it was.
    if (!r.atLeast(kMsgUserBossLen)) return 1;
    m_open = r.u8() == 1;
    // Widened before multiplying, because an int product would overflow above 2147483 seconds.
    m_countdown = int64_t(r.i32()) * 1000;
    m_level = r.u8();
    m_running = true;
    return 1;
}

int Mod_Boss::onBeginBoss(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgBeginBossLen)) return 1;
    uint8_t kind = r.u8();
    int value = r.i32();
    int earlier = r.i32();
    switch (kind)
    {
    case kBossGranted:
    {
        // m_pending stays set through the battle, so BeginFight() sends nothing more until
        // EndFight() or a closed connection clears it.
        m_value = value;
        m_earlierDamage = earlier;
        int params[4] = {m_level, value, 0, 0};
        ModuleHost::get().startBattle(kBossBattleId, kBossMapFile, true, kBattleBoss, params);
        break;
    }
    case kBossWindowClosed:
        // A refused fight starts no battle, so no EndFight would end the wait.
        m_pending = false;
        m_open = false;
        m_countdown = int64_t(value) * 1000;
        break;
    case kBossCooling:
        m_pending = false;
        setCoolDown(value);
        break;
    default:
        KV_WARN("boss answer of kind %d", kind);
        break;
    }
    NetListenerMgr::getSingleton().onProc(kNotifyBossFight, kind, 0);
    return 1;
}

int Mod_Boss::onTopBoss(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgTopBossLen)) return 1;
    // Filled apart and moved in as a whole; the reads follow the message, with the ten names
    // before the ten shares.
    TopBoss top;
    for (std::string& name : top.names) name = r.name();
    for (int& share : top.shares) share = r.i32();
    top.killer = r.name();
    top.killSeconds = r.i32();
    top.marker = r.u8();
    m_top = std::move(top);
    NetListenerMgr::getSingleton().onProc(kNotifyBossRanking, 0, 0);
    return 1;
}

int Mod_Boss::BeginFight()
{
    if (m_pending) return kDone; // one request at a time; the answer is on its way
    if (!m_open) return kBossClosed;
    if (GetCD() > 0) return kBossCoolDown;
    Request(kReqBossBegin, kReqBossBeginLen).send();
    m_pending = true;
    return kDone;
}

void Mod_Boss::EndFight(bool flag, int damage)
{
    m_pending = false;
    if (flag) setCoolDown(kFightCoolDownMs);
    Request(kReqBossEnd, kReqBossEndLen).i32(damage).u8(flag ? 1 : 0).send();
}

void Mod_Boss::OnConnectionClosed()
{
    m_pending = false;
}

int Mod_Boss::ClearCD()
{
    Mod_User& user = Mod_User::getSingleton();
    // Ingots are tested first, so a player with 1 ingot and no cool-down is told about the ingots.
    if (user.GetValue(kValueIngots) < kClearCDPrice) return kBossNotEnoughIngots;
    if (GetCD() <= 0) return kBossNoCoolDown;
    setCoolDown(0);
    user.ChgValue(kValueIngots, -kClearCDPrice);
    Request(kReqBossClearCD, kReqBossClearCDLen).send();
    return kDone;
}

int Mod_Boss::GetCD() const
{
    return Mod_User::getSingleton().GetValue(kValueBossCooldown);
}

const Mod_Boss::TopBoss& Mod_Boss::GetTopBoss()
{
    // The caller gets the ranking held now. A newer one comes later through onTopBoss() and
    // replaces the contents behind this reference.
    Request(kReqBossTop, kReqBossTopLen).u8(m_top.marker).send();
    return m_top;
}

int Mod_Boss::SetAutoType()
{
    m_autoType = m_nAutoRequest;
    return kDone;
}

void Mod_Boss::Run(float dt)
{
    // Until the first 1/34 the cool-down stands still too, as it is counted down below.
    if (!m_running) return;
    int64_t t = int64_t(dt * 1000.0f);
    m_countdown -= t;
    if (m_countdown <= 0)
    {
        m_open = !m_open;
        m_countdown = m_open ? kOpenMs : kClosedMs;
    }
    int cd = GetCD();
    // Stops at zero: with 300 ms left and a dt of 0.5 s, t is 500 and 0 is stored.
    if (cd > 0) setCoolDown(cd - t > 0 ? int(cd - t) : 0);
}

std::string Mod_Boss::TopBoss::GetInfoStr() const
{
    if (killer.empty()) return std::string();
    int s = killSeconds < 0 ? 0 : killSeconds;
    // 3725 seconds give 1 hour and 2 minutes; 45 seconds give 0 and 0, which the text shows as one
    // minute.
    int h = s / 3600, m = s % 3600 / 60;
    std::string text = "开战";
    if (h != 0) text += std::to_string(h) + "小时";
    if (m != 0) text += std::to_string(m) + "分钟";
    if (h == 0 && m == 0) text += "1分钟";
    return text + "后被 " + killer + "最终击杀";
}
