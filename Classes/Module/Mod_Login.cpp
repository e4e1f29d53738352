/*
 * Holds which login rewards are reached and taken, and pays them out. 1/45 overwrites both values;
 * GetLoginAward grants the items locally, marks the day and only then tells the server, without
 * waiting for an answer.
 */
#include "Module/Mod_Login.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Request.h"
#include "Module/rules/LoginRewards.h"
#include "quorin/net/Message.h"

namespace
{
constexpr uint8_t kMsgUserLogin = 45; // 1/45, 10 bytes: 5 taken bits (32), 9 days reached
constexpr int kUserLoginLength = 10;
constexpr uint8_t kReqLoginAward = 60; // 2/60, 6 bytes: 5 the day taken

bool isDay(int day)
{
    return day >= 0 && day < rules::kLoginDays;
}
} // namespace

Mod_Login& Mod_Login::getSingleton()
{
    static Mod_Login login;
    return login;
}

int Mod_Login::OnUserProcMessage(void* peer, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (!r.is(quorin::kServerMessage, kMsgUserLogin)) return 0;
    if (!r.atLeast(kUserLoginLength)) return 1;
    m_taken = r.i32();
    m_days = r.u8();
    return 1;
}

// The amounts are filled in even when 0 is returned.
int Mod_Login::GetAwardType(int day, int& coins, int& honour, int& ingots) const
{
    rules::LoginAward a = rules::loginAward(day);
    coins = a.coins;
    honour = a.honour;
    ingots = a.ingots;
    return isDay(day) ? 1 : 0;
}

bool Mod_Login::IsGetLoginAward(int day) const
{
    // isDay comes first, so the shift stays within bits 0 to 6. With m_days at 3, days 0 to 2 can
    // be taken.
    return isDay(day) && day < m_days && !(m_taken & (1 << day));
}

int Mod_Login::GetLoginAward(int day)
{
    if (!isDay(day)) return kBadArgument;
    if (day >= m_days) return kLoginDayNotReached;
    if (m_taken & (1 << day)) return kLoginAlreadyTaken;

    rules::LoginAward a = rules::loginAward(day);
    Mod_Item& items = Mod_Item::getSingleton();
    // AddUserItem grants nothing for a zero amount.
    items.AddUserItem(kItemCoins, a.coins, kStaminaEnergyCap);
    items.AddUserItem(kItemIngots, a.ingots, kStaminaEnergyCap);
    items.AddUserItem(kItemHonour, a.honour, kStaminaEnergyCap);
    // Marked before the request goes out, so a second call for the same day is refused at once.
    m_taken |= 1 << day;
    Request(kReqLoginAward, 6).u8(uint8_t(day)).send();
    return kDone;
}
