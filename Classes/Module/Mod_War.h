// The campaign: normal stages (chapter x 10000 + stage x 100 + battle) and elite stages (1000000 and
// above), their settlement after a battle or a sweep (stamina, troop losses, drops), elite
// cool-downs; and the bookkeeping of server-settled battles against other players (arena, mask
// robbery), from the start request to the opponent's line-up and the result. tili: stamina.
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
// 1/12 (the shared refresh message), kind 4: the daily reset.
// 1/14, 159 bytes: 5 int64 battle id; 13 uint8 kind; 14 int64 opponent id; 22 24 bytes unread;
// 46 uint8 opponent battle formation; then per opponent slot 0-3: 47 int32 general id, 63 uint8
// level, 67 int32 attack, 83 int32 defence, 99 int32 life per soldier, 115 int32 crit, 131 int32
// soldiers, 147 uint8 unique-equipment level, 151 uint8 troop skill 1, 155 uint8 troop skill 2.
constexpr uint8_t kMsgBeginWar = 14;
constexpr int kMsgBeginWarLen = 159;
// 1/18, 10 bytes: 5 int32 last normal stage cleared; 9 uint8 elite clears used today.
constexpr uint8_t kMsgUserWar = 18;
constexpr int kMsgUserWarLen = 10;
// 1/19, 12 bytes: 5 int32 elite stage id; 9 uint8 stars; 10 int16 fought today.
constexpr uint8_t kMsgUserEliteWar = 19;
constexpr int kMsgUserEliteWarLen = 12;
// 2/7, 46 bytes: 5 int32 stage; 9 uint8 result; 10 five int32 losses; 30 four int32 drop counts.
constexpr uint8_t kReqFightWar = 7;
// 2/8, 22 bytes: 5 int64 opponent id; 13 uint8 kind; 14 int32 first value; 18 int32 second value.
constexpr uint8_t kReqBeginWar = 8;
// 2/9, 14 bytes: 5 int64 battle id; 13 uint8 won.
constexpr uint8_t kReqEndWar = 9;
// 2/24, 47 bytes: as 2/7, then 46 uint8 stars.
constexpr uint8_t kReqFightEliteWar = 24;
// 2/25, 10 bytes: 5 int32 elite stage id; 9 uint8 elite clears used today after this one.
constexpr uint8_t kReqClearEliteCD = 25;

// Refusal codes of Mod_War (tips key "Mod_War" + code).
enum WarResult
{
    kWarNoEnergy = 1, // BeginWar
    kWarNotCooling = 11,
    kWarNoClearsLeft = 12,
    kWarNoIngots = 13,
};

// How a stage battle ended.
enum WarOutcome
{
    kWarWon = 0,
    kWarLost = 1,
    kWarSwept = 2,
};

class Mod_War : public Module
{
public:
    // The elite stage whose cool-down the confirmation's ClearEliteCD() clears; set by the screen.
    int m_nChoice = 0;

    struct War
    {
        int id = 0;
        std::string name, icon;
        int mapid = 0;
        int level = 0; // recommended level
        int tili = 0;  // stamina of a win or a sweep
        int awardId[4] = {};
        int awardMax[4] = {};
        int awardMin[4] = {};
        std::string arms[4];
        int x = 0, y = 0;
        std::string describe;
    };

    struct WarName
    {
        int id = 0;
        std::string name;
    };

    struct WarLink
    {
        int war = 0;
        int x = 0, y = 0; // x = -1: a road point that is not drawn
    };

    struct UserEliteWar
    {
        int id = 0;
        int stars = 0;
        int today = 0; // non-zero: fought and cooling down
    };

    // A battle against a player that was asked for and has not ended.
    struct FightMapping
    {
        int64_t id = 0; // the opponent's id, then the server's battle id
        int kind = 0;   // 0 mask robbery, 1 arena
        int value1 = 0, value2 = 0;
    };

    struct AwardData
    {
        int ids[4] = {};
        int counts[4] = {};
    };

    // One slot of the opponent's line-up in a server battle.
    struct Opponent
    {
        int generalId = 0; // 0 = empty
        int level = 0;
        int attack = 0, defence = 0, life = 0, crit = 0;
        int soldiers = 0;
        int uniqueLevel = 0;
        int skill1 = 0, skill2 = 0;
    };

    struct ServerBattle
    {
        int64_t battleId = 0;
        int kind = 0;
        int64_t opponentId = 0;
        int formationId = 0;
        Opponent slots[4];
    };

    // What the stage screen fills before Show().
    struct Launch
    {
        int id = 0;
        std::string mapFile;
        bool pve = true;
        int mode = 0;
        const int* params = nullptr;
    };
    Launch launch;

    static Mod_War& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;
    void OnGetData(int n) override;

    int GetWar(int id, War& out) const;
    int IsPassEliteWar(int id) const;
    int IsGuideWar(int flag) const;
    void GetWarAward(int* ids4, int* counts4) const;
    int Show();

    void FightWar(int id, int result, const int* losses5);
    void FightWar(int id, int result, const int* losses5, int stars);
    void sweep(int id, int n);
    void sweep(const std::vector<int>& eliteIds);

    int ClearEliteCD(int id);
    int ClearEliteCD() { return ClearEliteCD(m_nChoice); }

    int BeginWar(int64_t opponentId, int kind, int value1, int value2);
    int EndWar(int64_t battleId, bool won);

    // The connection was released or lost: a battle asked of it will never be answered.
    void OnConnectionClosed();

    const std::vector<War>& GetWars() const { return m_wars; }
    const std::vector<WarName>& GetWarNames() const { return m_names; }
    const std::vector<WarLink>& GetWarLinks() const { return m_links; }
    const std::vector<UserEliteWar>& GetEliteWars() const { return m_elite; }
    const std::vector<AwardData>& GetSweepAwards() const { return m_sweepAwards; }
    const std::vector<FightMapping>& GetPendingBattles() const { return m_pending; }
    const ServerBattle& GetServerBattle() const { return m_battle; }
    int GetLastWarId() const { return m_lastWar; }
    int GetEliteClears() const { return m_eliteClears; }
    bool IsBattlePending() const { return m_battlePending; }

private:
    Mod_War() = default;
    int onRefresh(quorin::MsgReader& r);
    int onBeginWar(quorin::MsgReader& r);
    int onUserWar(quorin::MsgReader& r);
    int onUserEliteWar(quorin::MsgReader& r);
    const War* findWar(int id) const;
    UserEliteWar* findElite(int id);
    void drawAwards(const War& war);
    void loseTroops(const int* losses5);

    std::vector<WarName> m_names;
    std::vector<WarLink> m_links;
    std::vector<War> m_wars;
    int m_lastWar = 0;
    int m_eliteClears = 0;
    std::vector<UserEliteWar> m_elite;
    ServerBattle m_battle;
    std::vector<FightMapping> m_pending;
    AwardData m_lastAward;
    std::vector<AwardData> m_sweepAwards;
    bool m_battlePending = false;
};
