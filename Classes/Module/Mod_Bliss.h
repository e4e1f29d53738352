// The blessing box: the player pays ingots for coins that grow with the player's level and the
// day's blessings. The price rises with every blessing bought, the daily number is a VIP
// privilege, and a blessing may start a streak of three that pay double.
#pragma once

#include "Module/Module.h"
#include "Module/Refresh.h"

#include <cstdint>

// Refusal codes of Mod_Bliss::Bliss (tips key "Mod_Bliss" + code).
enum BlissResult
{
    kBlissNoneLeft = 11,
    kBlissTooFewIngots = 12,
};

class Mod_Bliss : public Module
{
public:
    static constexpr int kStreakLength = 3;
    static constexpr int kVipBlessings = 3; // VIP privilege: blessings per day

    static constexpr uint8_t kMsgBliss = 24; // 1/24, 8 bytes
    static constexpr uint8_t kReqBliss = 32; // 2/32, 8 bytes
    static constexpr int kLenBliss = 8;
    static constexpr int kLenReq = 8;

    static Mod_Bliss& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int GetBlissPrice() const;
    int GetBlissAward() const;
    int Bliss();

    int GetToday() const { return m_today; }
    int GetStreak() const { return m_streak; }
    int GetBought() const { return m_bought; }

private:
    Mod_Bliss() = default;

    int m_today = 0;  // blessings today
    int m_streak = 0; // blessings left that pay double
    int m_bought = 0; // blessings bought today (the price counter)
};
