// The treasure hunt: a dice game on a ring of 15 cells. Each move rolls a die, moves the marker and
// grants the item of the cell reached. Moves cost points (a few a day, more for ingots); once the
// points are used up every move grants three times the cell's reward. The day's rewards are a log
// kept in the settings so that it survives a restart.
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
// 1/20, 13 bytes: 5 int32 position; 9 uint8 points left; 10 uint8 triple flag (1 set); 11 uint8 moves
// made today; 12 uint8 points bought today.
constexpr uint8_t kMsgUserTreasure = 20;
constexpr int kMsgUserTreasureLen = 13;
// 2/26, 10 bytes: 5 uint8 cell reached; 6 uint8 1 when the move used a point; 7 uint8 points left;
// 8 uint8 moves made today; 9 uint8 the triple flag before the move.
constexpr uint8_t kReqTreasureMove = 26;
constexpr int kReqTreasureMoveLen = 10;
// 2/27, 6 bytes: 5 uint8 points bought today, after the purchase.
constexpr uint8_t kReqTreasureAddNum = 27;
constexpr int kReqTreasureAddNumLen = 6;

// Results of Mod_Treasure's operations (tips key "Mod_Treasure" + code). Move answers the die's face
// 1-6 when it moved; AddNum's refusals are negative.
enum TreasureResult
{
    kTreasureNoPoint = 11,
    kTreasureBagFull = 12,
    kTreasurePointsFull = -2,
    kTreasureBuyLimit = -3,
    kTreasureNotEnoughIngots = -4,
};

class Mod_Treasure : public Module
{
public:
    // One cell of treasure.csv.
    struct Treasure
    {
        int id = 0; // the cell 1-15
        std::string icon;
        int awardid = 0;
        int awardnum = 0;
        std::string describe;
    };

    // One entry of the day's reward log.
    struct TreasureInfo
    {
        int itemId = 0;
        int count = 0;
    };

    static Mod_Treasure& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int Move();
    int AddNum();
    int GetAddNumPrice() const;
    int GetTreasure(int id, Treasure& out) const;

    // Reads the log back from the settings; empties it and its settings.
    void Open();
    void Reset();

    const std::vector<Treasure>& GetCells() const { return m_cells; }
    const std::vector<TreasureInfo>& GetLog() const { return m_log; }
    int GetPosition() const { return m_position; }
    int GetPoints() const { return m_points; }
    bool IsTriple() const { return m_triple; }
    int GetMovesToday() const { return m_moves; }
    int GetBoughtToday() const { return m_bought; }

private:
    Mod_Treasure() = default;
    int onRefresh(quorin::MsgReader& r);
    int onUserTreasure(quorin::MsgReader& r);
    const Treasure* cell(int id) const;
    void save(const TreasureInfo& entry);

    std::vector<Treasure> m_cells;
    int m_position = 0;
    int m_points = 0;
    bool m_triple = false;
    int m_moves = 0;
    int m_bought = 0;
    std::vector<TreasureInfo> m_log;
};
