// The arena (JingJi): four opponents chosen by the server, challenges with a cool-down, bought
// challenges, refreshing the opponents, the ranking award, a log of past fights and the inspire
// purchase (GuWu) that strengthens the player's side during an arena battle.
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
// 1/12 (the shared refresh message), kind 3: the arena was reset.
// 1/15, 169 bytes: 5 four int64 player ids; 37 four int32 ranks; 53 four names; 149 four uint8
// levels; 153 four int32 general ids.
constexpr uint8_t kMsgUserArena1 = 15;
constexpr int kMsgUserArena1Len = 169;
// 1/16, 33 bytes: 5 int32 rank; 9, 13, 17 int32 three arena values; 21 uint8 challenges left;
// 22 uint8 bought today; 23 int16 cool-down in seconds; 25 int32 award coins; 29 int32 award honour.
constexpr uint8_t kMsgUserArena2 = 16;
constexpr int kMsgUserArena2Len = 33;
// 1/17, 39 bytes: 5 int32 age in seconds; 9 uint8 challenged by the opponent; 10 name; 34 uint8
// won; 35 int32 rank result.
constexpr uint8_t kMsgUserArena3 = 17;
constexpr int kMsgUserArena3Len = 39;
// 2/23, 6 bytes: 5 uint8 operation (ArenaOp).
constexpr uint8_t kReqUserArena = 23;
// 2/59, 6 bytes: the inspire.
constexpr uint8_t kReqGuWu = 59;

enum ArenaOp
{
    kArenaOpLaterFetch = 3,
    kArenaOpFirstFetch = 7,
    kArenaOpRefresh = 101,
    kArenaOpBuyChallenge = 102,
    kArenaOpClearCD = 103,
    kArenaOpAward = 104,
};

// Refusal codes of Mod_Arena (tips key "Mod_Arena" + code); -1 also while no data has come.
enum ArenaResult
{
    kArenaRefreshNoIngots = 11,
    kArenaChallengesFull = 21,
    kArenaBuyNoIngots = 22,
    kArenaBuyLimit = 23,
    kArenaNoCooldown = 31,
    kArenaClearNoIngots = 32, // also the inspire's
    kArenaCooling = 41,
    kArenaNoChallenge = 42,
    kArenaBattleRefused = 43,
    kArenaNoAward = 51,
};

class Mod_Arena : public Module
{
public:
    struct Enemy
    {
        std::string name;
        int id = 0; // low 32 bits of the player id
        int level = 0;
        int rank = 0;
        int generalId = 0; // the general whose portrait stands for the opponent
    };

    struct ArenaLog
    {
        int age = 0;        // milliseconds
        int challenged = 0; // non-zero: the opponent challenged the player
        std::string name;
        int won = 0;
        int rankResult = 0; // new rank, positive when risen to it, negative when fallen to it
        std::string GetLog() const;
    };

    static Mod_Arena& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int GetNewData(bool flag);
    int RefEnemy();
    int AddNum();
    int ClearCD();
    int Fight(int index);
    int GetAward();
    int GetDisplayAward(int& silver, int& honour) const;
    int GuWu();
    void onIdel(float dt);

    // The connection was released or lost: the next visit fetches afresh.
    void OnConnectionClosed() { needFetch = 1; }

    // State the arena screen reads.
    int level = 0;
    std::string name;
    int rank = 0;
    int values[3] = {};
    int challengesLeft = 0;
    int bought = 0;
    int cooldown = 0; // milliseconds
    int awardCoins = 0;
    int awardHonour = 0;
    std::vector<Enemy> enemies;
    uint8_t haveData = 0;
    std::vector<ArenaLog> log;
    std::string lastOpponent;
    uint8_t needFetch = 1; // set at start and after every started challenge

private:
    Mod_Arena() = default;
    int onRefresh(quorin::MsgReader& r);
    int onUserArena1(quorin::MsgReader& r);
    int onUserArena2(quorin::MsgReader& r);
    int onUserArena3(quorin::MsgReader& r);
    void copyPlayer();
    int send(int op);
};
