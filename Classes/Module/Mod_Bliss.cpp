/*
 * Message 1/24 sets three counters that decide the price, the payout and the daily limit; Bliss
 * applies a purchase locally and sends the new counters.
 */
#include "Module/Mod_Bliss.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "quorin/net/Message.h"

Mod_Bliss& Mod_Bliss::getSingleton()
{
    static Mod_Bliss bliss;
    return bliss;
}

int Mod_Bliss::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgBliss)
    {
        // 1/24: blessings today at 5, streak at 6, blessings bought at 7.
        if (r.atLeast(kLenBliss))
        {
            m_today = r.u8();
            m_streak = r.u8();
            m_bought = r.u8();
        }
        return 1;
    }
    if (r.id() == kMsgRefresh && r.atLeast(6) && r.u8() == 4)
    {
        // The streak is left alone, so double payouts still owed carry over the reset.
        m_today = 0;
        m_bought = 0;
        NetListenerMgr::getSingleton().onProc(kNotifyBlissReset, 0, 0);
    }
    return 0; // the daily reset goes on to the later modules
}

int Mod_Bliss::GetBlissPrice() const
{
    return rules::blissPrice(m_bought);
}

int Mod_Bliss::GetBlissAward() const
{
    return rules::blissAward(m_today, Mod_User::getSingleton().GetValue(kValueLevel), m_streak > 0);
}

int Mod_Bliss::Bliss()
{
    Mod_User& user = Mod_User::getSingleton();
    if (m_today >= user.GetVipRoot(kVipBlessings)) return kBlissNoneLeft;
    int price = GetBlissPrice();
    if (user.GetValue(kValueIngots) < price) return kBlissTooFewIngots;

    Mod_Item& items = Mod_Item::getSingleton();
    // Paid out before the counters move, because GetBlissAward reads m_today and m_streak; the
    // price was fixed earlier for the same reason.
    items.AddUserItem(kItemCoins, GetBlissAward(), kStaminaEnergyCap);
    items.AddUserItem(kItemIngots, -price, kStaminaEnergyCap);
    m_bought += 1;
    m_today += 1;
    // A running streak loses one blessing per purchase. With none running, a roll of 0 starts one
    // that counts from the next blessing, so the current one is paid singly.
    if (m_streak > 0)
        m_streak -= 1;
    else if (QRandom::getSingleton().Random(2) == 0)
        m_streak = kStreakLength;
    Request(kReqBliss, kLenReq).u8(uint8_t(m_today)).u8(uint8_t(m_bought)).u8(uint8_t(m_streak)).send();
    return kDone;
}
