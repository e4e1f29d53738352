// Online rewards: a chain of gifts for time spent in the game. A countdown runs while the player is
// in the game; at zero the current gift can be claimed, which starts the next gift's countdown.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <string>
#include <vector>

// Refusal codes of Mod_Online::GetOnlineGift (tips key "Mod_Online" + code).
enum OnlineResult
{
    kOnlineNotYet = 11,
    kOnlineAllClaimed = 12,
    kOnlineBagFull = 13,
};

class Mod_Online : public Module
{
public:
    // One gift of online.csv.
    struct Online
    {
        int id = 0;
        int bit = 0;     // the gift's bit in the claimed bits
        int minutes = 0; // the countdown before it
        int itemId = 0;
        int count = 0;
    };

    static Mod_Online& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    void Run(float dt);
    bool GetOnline(int id, Online& out) const;
    int GetOnlineID() const;
    int GetCurNum() const;
    int GetLeftNum() const;
    std::string GetAwardString() const;
    int GetOnlineGift();

    int GetClaimedBits() const { return m_claimed; }
    int64_t GetCountdownMs() const { return m_countdown; }
    const std::vector<Online>& GetChain() const { return m_chain; }

private:
    Mod_Online() = default;
    const Online* current() const;

    std::vector<Online> m_chain;
    int m_claimed = 0;
    int64_t m_countdown = 0; // milliseconds; 0 when the current gift can be claimed
};
