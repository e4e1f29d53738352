// The second week after a server opens: six goals 0-5 whose progress the server sends; the rewards
// are sets of the table that Mod_Kfhd loads.
#pragma once

#include "Module/Module.h"

#include <cstdint>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/42, 11 bytes: 5-10 six uint8 goal values.
constexpr uint8_t kMsgUserKfhd2 = 42;
constexpr int kMsgUserKfhd2Len = 11;
// 1/43, 11 bytes: 5 uint8 goal; 6 uint8 result; 7 int32 reward set id.
constexpr uint8_t kMsgGetKfhd2 = 43;
constexpr int kMsgGetKfhd2Len = 11;
// 1/44, 7 bytes: 5 uint8 kind 0-3 (goals 0, 1, 2, 4); 6 uint8 progress.
constexpr uint8_t kMsgUpdKfhd2 = 44;
constexpr int kMsgUpdKfhd2Len = 7;
// 2/57, 6 bytes: 5 uint8 goal.
constexpr uint8_t kReqKfhd2 = 57;
constexpr int kReqKfhd2Len = 6;

class Mod_Kfhd2 : public Module
{
public:
    static constexpr int kGoals = 6;
    static constexpr int kClaimed = 100; // a goal's value 100-199: claimed
    static constexpr int kMaskGoal = 80;

    static Mod_Kfhd2& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int Get(int goal);
    bool GetAble(int goal) const;
    bool Geted(int goal) const;
    bool IsOpen() const;
    void Run(float dt);
    void GetTime();

    int GetSecondsLeft() const { return m_secondsLeft; }
    int GetValue(int goal) const { return goal >= 0 && goal < kGoals ? m_values[goal] : 0; }

private:
    Mod_Kfhd2() = default;
    int onUserKfhd(quorin::MsgReader& r);
    int onGetKfhd(quorin::MsgReader& r);
    int onUpdKfhd(quorin::MsgReader& r);

    int m_secondsLeft = 0;
    bool m_started = false;
    int m_values[kGoals] = {};
};
