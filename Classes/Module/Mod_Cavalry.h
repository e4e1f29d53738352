// The blood battle: a daily climb of levels. Each level offers three maps, one per difficulty 1-3,
// one of which may hide a key; a win raises the level and adds the map's difficulty to the points,
// every fifth level an award must be claimed before the climb goes on, and a fast win on the
// hardest map at a level divisible by five sweeps the next levels without fighting.
#pragma once

#include "Module/Guarded.h"
#include "Module/Module.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/25, 25 bytes: 5 uint8 level; 6 int16 award step; 8 int16 points; 10, 14, 18 int32 map ids offered
// for difficulty 1, 2, 3; 22 uint8 key position; 23 uint8 tries left; 24 uint8 sweep flag (1 set).
constexpr uint8_t kMsgUserCavalry = 25;
constexpr int kMsgUserCavalryLen = 25;
// 2/33, 18 bytes: 5, 9, 13 int32 map ids offered for difficulty 1, 2, 3; 17 uint8 key position.
constexpr uint8_t kReqCavalryMaps = 33;
constexpr int kReqCavalryMapsLen = 18;
// 2/34, 13 bytes: 5 uint8 kind; 6 uint8 level; 7 uint16 award step; 9 uint16 points; 11 uint8 tries
// left; 12 uint8 sweep flag.
constexpr uint8_t kReqCavalryResult = 34;
constexpr int kReqCavalryResultLen = 13;

// What 2/34 reports.
enum CavalryReport
{
    kCavalryWon = 0,
    kCavalryWonKey = 1,
    kCavalryLost = 2,
    kCavalryAwardClaimed = 3,
};

// Refusal codes of Mod_Cavalry's operations (tips key "Mod_Cavalry" + code).
enum CavalryResult
{
    kCavalryTopReached = 11,
    kCavalryNoTry = 12,
    kCavalryAwardDue = 13,
    kCavalryKeyBagFull = 14,
    kCavalryAwardBagFull = 15, // Award: the award's items do not fit
    kCavalryNoAward = 16,      // Award: nothing is due
};

class Mod_Cavalry : public Module
{
public:
    // One map of cavalry.csv.
    struct Cavalry
    {
        int mapid = 0; // also the battle id and its map description "%d.xml"
        int hard = 0;  // difficulty 1-3
        std::string icon;
        std::string describe;
    };

    // The player's climb.
    struct UserCavalry
    {
        Guarded level;
        Guarded step;   // difficulties won since the last claimed award
        Guarded points; // difficulties won today
        const Cavalry* maps[3] = {};
        Guarded keyPos; // key kind x 10 + the difficulty of the map that holds it, 0 for none
        Guarded tries;
        uint8_t sweep = 0;
    };

    static Mod_Cavalry& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    const UserCavalry& GetUserCavalry();
    int IsFight(int index) const;
    int Fight(int index);
    void EndFight(int mapId, bool won, int seconds);
    int GetCurAward(int& copper, int items[3]) const;
    int Award();
    // Whether the award due now fits in the bag (the award screen asks before claiming).
    bool AwardFits() const;
    int GetKeyPos() const;
    const Cavalry* GetPtr(int mapId) const;

    const UserCavalry& GetState() const { return m_user; }
    const std::vector<Cavalry>& GetMaps(int difficulty) const;

private:
    Mod_Cavalry() = default;
    int onRefresh(quorin::MsgReader& r);
    int onUserCavalry(quorin::MsgReader& r);
    bool rollMaps();
    void sendMaps();
    void sendResult(int kind);

    UserCavalry m_user;
    std::vector<Cavalry> m_lists[3];
};
