/*
 * Tracks the two meal windows in one two-digit number and lets the player eat. The server sets
 * that number through 1/22 or a refresh, GetCook() checks it with IsOpen() and the eaten marks
 * with IsGet(), then credits the stamina locally and reports it.
 */
#include "Module/Mod_Cook.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/PlayerRules.h"
#include "quorin/net/Message.h"

#include <algorithm>

namespace
{
// Meal windows set by the refresh kinds 4 (the daily reset) to 8.
constexpr int kRefreshStates[5] = {0, 10, 20, 21, 22};
} // namespace

Mod_Cook& Mod_Cook::getSingleton()
{
    static Mod_Cook cook;
    return cook;
}

int Mod_Cook::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgCook)
    {
        // A short 1/22 is consumed without changing the windows.
        if (r.atLeast(kLenCook)) m_state = r.u8();
        return 1;
    }
    if (r.id() == kMsgRefresh && r.atLeast(kMsgRefreshLen))
    {
        int kind = r.u8();
        if (kind >= 4 && kind <= 8)
        {
            m_state = kRefreshStates[kind - 4];
            NetListenerMgr::getSingleton().onProc(kNotifyMealsChanged, 0, 0);
        }
    }
    return 0; // refreshes go on to the later modules
}

int Mod_Cook::IsOpen(int meal) const
{
    // State 21 gives 2 for noon, which is over, and 1 for evening, which is open.
    if (meal == 0) return m_state / 10 % 10;
    if (meal == 1) return m_state % 10;
    return 0;
}

bool Mod_Cook::IsGet(int meal) const
{
    rules::DailyMarks marks(Mod_User::getSingleton().GetValue(kValueDailyMarks));
    if (meal == 0) return marks.noonMeal();
    if (meal == 1) return marks.eveningMeal();
    // An unknown meal counts as eaten, so it can never be claimed.
    return true;
}

int Mod_Cook::GetCook(int meal)
{
    if (IsOpen(meal) != kMealOpen) return kCookNotOpen;
    if (IsGet(meal)) return kCookEaten;

    Mod_User& user = Mod_User::getSingleton();
    Mod_Item::getSingleton().AddUserItem(kItemStamina, kMealStamina, kMealCap);
    // Built from the current value, so that setting one meal keeps the mark of the other.
    rules::DailyMarks marks(user.GetValue(kValueDailyMarks));
    if (meal == 0)
        marks.setNoonMeal(true);
    else
        marks.setEveningMeal(true);
    user.ChgValue(kValueDailyMarks, int(marks.packed()));
    // Read after the meal was added and limited to the 16-bit field: 70000 is sent as 65535, where
    // a bare cast would send 4464.
    int stamina = std::clamp(user.GetValue(kValueStamina), 0, 0xFFFF);
    Request(kReqCook, kLenReq).u8(uint8_t(meal)).u16(uint16_t(stamina)).send();
    return kDone;
}
