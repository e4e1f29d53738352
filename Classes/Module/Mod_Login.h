// The seven-day login reward: each day the player logs in on makes one more of seven rewards
// available, and each can be taken once.
#pragma once

#include "Module/Module.h"

namespace quorin
{
class MsgReader;
}

// Refusal codes of Mod_Login::GetLoginAward (tips key "Mod_Login" + code).
enum LoginResult
{
    kLoginDayNotReached = 11,
    kLoginAlreadyTaken = 12,
};

class Mod_Login : public Module
{
public:
    static Mod_Login& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // Fills the day's amounts; returns 1 for day 0-6, 0 (all amounts 0) otherwise.
    int GetAwardType(int day, int& coins, int& honour, int& ingots) const;
    bool IsGetLoginAward(int day) const;
    int GetLoginAward(int day);

    int GetTakenBits() const { return m_taken; }
    int GetDaysReached() const { return m_days; }

private:
    Mod_Login() = default;

    int m_taken = 0; // bit d: the reward of day d was taken
    int m_days = 0;
};
