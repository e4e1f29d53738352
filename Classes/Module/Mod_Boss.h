// The world boss: fought during a half-hour window each day as often as the cool-down allows. Follows
// the window with a local countdown, asks the server for a fight and starts the battle when it is
// granted, reports the damage, keeps and clears the fight cool-down, and holds the damage ranking.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <string>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/34, 11 bytes: 5 uint8 open (1 open); 6 int32 seconds to the next change; 10 uint8 boss level.
constexpr uint8_t kMsgUserBoss = 34;
constexpr int kMsgUserBossLen = 11;
// 1/35, 14 bytes: 5 uint8 result kind; 6 int32 value; 10 int32 earlier damage (kind 0).
constexpr uint8_t kMsgBeginBoss = 35;
constexpr int kMsgBeginBossLen = 14;
// 1/36, 314 bytes: 5 ten char[24] names; 245 ten int32 damage shares; 285 char[24] killer; 309 int32
// kill time in seconds after the opening; 313 uint8 marker.
constexpr uint8_t kMsgTopBoss = 36;
constexpr int kMsgTopBossLen = 314;
// 2/46, 6 bytes: nothing.
constexpr uint8_t kReqBossBegin = 46;
constexpr int kReqBossBeginLen = 6;
// 2/47, 10 bytes: 5 int32 damage; 9 uint8 flag.
constexpr uint8_t kReqBossEnd = 47;
constexpr int kReqBossEndLen = 10;
// 2/48, 6 bytes: 5 uint8 the marker of the last ranking.
constexpr uint8_t kReqBossTop = 48;
constexpr int kReqBossTopLen = 6;
// 2/49, 6 bytes: nothing.
constexpr uint8_t kReqBossClearCD = 49;
constexpr int kReqBossClearCDLen = 6;

// The battle of the world boss.
constexpr int kBossBattleId = 2000001;
constexpr const char* kBossMapFile = "2000001.xml";

// The kinds of 1/35.
enum BossAnswer
{
    kBossGranted = 0,
    kBossWindowClosed = 1,
    kBossCooling = 2,
};

// Refusal codes of Mod_Boss's operations (tips key "Mod_Boss" + code).
enum BossResult
{
    kBossClosed = 11,
    kBossCoolDown = 12,
    kBossNotEnoughIngots = 21,
    kBossNoCoolDown = 22,
};

class Mod_Boss : public Module
{
public:
    // The automatic mode the confirmation of SetAutoType() takes; the screen sets it first.
    int m_nAutoRequest = 0;

    static constexpr int kRanks = 10;
    static constexpr int64_t kOpenMs = 1800000;    // 30 minutes
    static constexpr int64_t kClosedMs = 84600000; // 23.5 hours
    static constexpr int kFightCoolDownMs = 60000;
    static constexpr int kClearCDPrice = 2; // ingots

    // The damage ranking.
    struct TopBoss
    {
        std::string names[kRanks]; // empty: an unused row
        int shares[kRanks] = {};   // hundredths of a percent of the boss's life
        std::string killer;        // empty while the boss lives
        int killSeconds = 0;       // after the window opened
        uint8_t marker = 0;

        std::string GetInfoStr() const;
    };

    static Mod_Boss& getSingleton();

    void Init() override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int BeginFight();
    void EndFight(bool flag, int damage);
    int ClearCD();
    int GetCD() const;
    const TopBoss& GetTopBoss();
    int SetAutoType();
    void Run(float dt);
    // The connection was released or lost: a fight asked of it will not be answered.
    void OnConnectionClosed();

    bool IsOpen() const { return m_open; }
    int64_t GetCountdownMs() const { return m_countdown; }
    int GetLevel() const { return m_level; }
    int GetFightValue() const { return m_value; }
    int GetEarlierDamage() const { return m_earlierDamage; }
    bool IsFightPending() const { return m_pending; }
    int GetAutoType() const { return m_autoType; }
    const TopBoss& GetRanking() const { return m_top; }

private:
    Mod_Boss() = default;
    int onUserBoss(quorin::MsgReader& r);
    int onBeginBoss(quorin::MsgReader& r);
    int onTopBoss(quorin::MsgReader& r);

    int m_level = 0;
    bool m_open = false;
    int64_t m_countdown = 0; // ms to the next opening or closing
    int m_value = 0;
    int m_earlierDamage = 0;
    bool m_running = false; // the countdown runs once the first 1/34 arrived
    TopBoss m_top;
    bool m_pending = false;
    int m_autoType = 0; // 0 off, 1 automatic, 2 automatic with paid cool-down clearing
};
