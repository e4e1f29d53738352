// Wave survival: once a day the army holds out against endless waves. Holds the attempts left, the
// day's result with the rewards it earned (also kept in the settings, so that it survives a
// restart), applies troop losses and rewards when the battle ends, and holds the ranking.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/32, 7 bytes: 5 uint8 attempts left; 6 uint8 event flag (1 set).
constexpr uint8_t kMsgUserWave = 32;
constexpr int kMsgUserWaveLen = 7;
// 1/33, 36 bytes: 5 uint8 row index; 6 char[24] name; 30 uint8 first value; 31 int32 second value;
// 35 uint8 marker.
constexpr uint8_t kMsgTopWave = 33;
constexpr int kMsgTopWaveLen = 36;
// 2/44, 29 bytes: 5 int32 score; 9 five int32 troop losses by troop type.
constexpr uint8_t kReqWaveEnd = 44;
constexpr int kReqWaveEndLen = 29;
// 2/45, 6 bytes: 5 uint8 the marker of the last 1/33.
constexpr uint8_t kReqWaveTop = 45;
constexpr int kReqWaveTopLen = 6;

// The battle of the wave survival.
constexpr int kWaveBattleId = 3000001;
constexpr const char* kWaveMapFile = "3000001.xml";

class Mod_Wave : public Module
{
public:
    // One ranking row.
    struct TopWave
    {
        std::string name;
        int value1 = 0;
        int value2 = 0;
    };

    static constexpr int kMaxTopRows = 100; // the screen shows ten; a server that sends more is cut off

    static Mod_Wave& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // 0 while an attempt is left, else -1.
    int IsFight() const { return m_attempts > 0 ? 0 : -1; }
    const std::vector<TopWave>& GetTopWave();
    // The battle's end, won or lost: losses[5] by troop type. Answers whether every reward fitted.
    bool EndFight(int kills, int seconds, int score, const int* losses);
    // Whether the reward stones of a score would fit in the bag now (the screen asks before a fight
    // or before showing a result).
    static bool AwardFits(int score);

    int GetScore() const { return m_score; }
    int GetSeconds() const { return m_seconds; }
    int GetKills() const { return m_kills; }
    int GetItemNum() const { return m_itemNum; }
    int GetMoneyNum() const { return m_moneyNum; }
    int GetAttempts() const { return m_attempts; }
    bool IsEventFlag() const { return m_eventFlag; }
    const std::vector<TopWave>& GetTopRows() const { return m_top; }

private:
    Mod_Wave() = default;
    int onRefresh(quorin::MsgReader& r);
    int onUserWave(quorin::MsgReader& r);
    int onTopWave(quorin::MsgReader& r);
    void clearResult();
    void readResult();
    void writeResult() const;

    int m_score = 0;
    int m_seconds = 0;
    int m_kills = 0;
    int m_itemNum = 0;  // refining stones of the result
    int m_moneyNum = 0; // copper of the result
    int m_attempts = 0;
    bool m_eventFlag = false;
    std::vector<TopWave> m_top;
    uint8_t m_marker = 0;
};
