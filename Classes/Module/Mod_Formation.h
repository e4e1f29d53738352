// The formation: the player's four slots, each with a general, a soul (a slot bonus that rises with
// soul items), three equipment pieces (attack, defence, life) with tier, strengthening and refining,
// and a mask; the battle formations (3x3 placement grids); the troops assigned to each slot.
// In the names: Hun is a soul, Jie an equipment tier, YB ingots.
#pragma once

#include "Module/Module.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/10, 117 bytes: 5 four int32 general ids; 21 four uint8 soul levels; 25 four uint16 soul
// experience; 33, 49, 65 four int32 packed tiers, strengthening and refining levels; 81 four int64
// mask entry ids; 113 int32 current battle formation id.
constexpr uint8_t kMsgUserFormation = 10;
constexpr int kMsgUserFormationLen = 117;
// 2/5, 57 bytes: 5 four int32 general ids; 21 four int64 mask entry ids; 53 int32 formation id.
constexpr uint8_t kReqSynFormation = 5;
// 2/14, 7 bytes: 5 uint8 slot; 6 uint8 new soul level.
constexpr uint8_t kReqLevelupFormation = 14;
// 2/15, 8 bytes: 5 uint8 slot; 6 uint8 piece argument (0-2, or 10-12 as far as possible); 7 uint8 level.
constexpr uint8_t kReqStrengthenEqu = 15;
// 2/16, 8 bytes: 5 uint8 slot; 6 uint8 piece (100-102 when paid in ingots); 7 uint8 new tier.
constexpr uint8_t kReqUpJieEqu = 16;
// 2/17, 12 bytes: 5 uint8 slot; 6 uint8 piece; 7 uint16 first draw; 9 uint16 second draw; 11 uint8 level.
constexpr uint8_t kReqRefiningEqu = 17;

// Refusal codes of Mod_Formation (tips key "Mod_Formation" + code).
enum FormationResult
{
    kFormationNothingDone = 1, // refining without a growth row; a mask change that finds nothing to do
    kFormationSoulAtPlayerLevel = 11,
    kFormationNoSoulItem = 12,
    kFormationEquAtTop = 21,
    kFormationNoCoins = 22,
    kFormationEquAtPlayerLevel = 23,
    kFormationTierAtTop = 31,
    kFormationNoMaterials = 32,
    kFormationTierLevelTooLow = 33,
    kFormationNoIngots = 34,
    kFormationRefineAtTop = 41,
    kFormationNoRefineStone = 42,
    kFormationSlotHasMask = 51,
    kFormationSameMaskWorn = 52,
};

class Mod_Formation : public Module
{
public:
    // A slot's soul and equipment lines (one row per slot, in file order).
    struct Formation
    {
        int id = 0;
        std::string name;
        int property[4] = {}; // soul property codes: value x 100 + stat
        float bl[4] = {};     // ratio of each property
        int zbid[3] = {};     // base item id of pieces 0-2; the item at tier t is base + t
        int zbattack = 0, zbdefence = 0, zblife = 0;
        std::string describe;
    };

    // A battle formation: nine cell codes, row by row from the top left. A code's units digit is
    // the slot (1-4, 0 empty), its tens digit the stat it strengthens, code / 1000 the percentage.
    struct Formation2
    {
        int id = 0; // also the player level that unlocks it
        std::string name;
        int pos[9] = {};
    };

    struct Cost
    {
        int zblevel = 0, zbcost = 0, jhlevel = 0, jhdemand = 0, jhexp = 0;
    };

    // Growth rows: 1-5 soul tiers; 100-110 strengthening multipliers; 101-110 refining chances;
    // 1000 and above the arena's award steps.
    struct Grow
    {
        int id = 0;
        float grow[4] = {};
        int value1 = 0;
    };

    // One slot of the player's line-up.
    struct Slot
    {
        int generalId = 0; // 0 = empty
        int soulLevel = 0;
        int soulExp = 0;
        int tiers = 0;      // packed: piece 0 x 1000000 + piece 1 x 1000 + piece 2
        int strengths = 0;  // packed likewise
        int refinings = 0;  // packed likewise
        int64_t maskId = 0; // mask entry id, 0 = none
        int troops = 0;     // assigned by UpdateArmsNum
    };

    static constexpr int kSlots = 4;
    static constexpr int kSoulItemBase = 206100; // + soul tier
    static constexpr int kRefineStone = 207301;
    static constexpr int kTierStoneBase = 202001; // + 1000 x piece + tier

    static Mod_Formation& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // --- tables ---
    int GetFormation(int slot, Formation& out) const;
    int GetFormation2(int id, Formation2& out) const;
    int GetGrow(int id, Grow& out) const;
    int GetGrowNode(int n, Grow& out) const;
    const std::vector<Formation2>& GetFormation2List() const { return m_formations2; }
    const std::vector<Cost>& GetCosts() const { return m_costs; }

    // --- line-up ---
    const Slot& GetSlot(int slot) const;
    int GetCurFormationId() const { return m_current; }
    int GetFormationPlace(int slot, Formation2& out) const;
    int GetFormationPlace(int formationId, int slot, Formation2& out) const;
    int General2Formation(int generalId);
    int UpdateFormation(int slot, int generalId);
    int SwapFormation(int a, int b);
    void SetCFormationForIndex(int i);
    void SetCFormation(int id);
    int SynFormation();
    void UpdateArmsNum();
    int FormationMask(int slot, int64_t maskEntryId, int remove);

    // --- souls ---
    int GetCurFormationJie(int slot, int level = -1) const;
    int GetCurFormationItem(int slot) const;
    int GetCurFormationExp(int slot) const;
    int GetFormationValue(int slot, int* out4, int level = -1) const;
    int LevelupFormation(int slot);

    // --- equipment ---
    int GetCurEquJie(int slot, int piece) const;
    int GetCurEquStrength(int slot, int piece) const;
    int GetCurEquRefining(int slot, int piece) const;
    int GetCurEquItemID(int slot, int piece) const;
    int GetCurEquMoney(int slot, int piece) const;
    int GetCurEquJieItem(int slot, int piece, int* ids3, int* counts3) const;
    int GetCurEquJieYB(int slot, int piece) const;
    int GetCurEquRefiningItem(int slot, int piece) const { return kRefineStone; }
    int GetCurEquMinJie() const;
    int GetEquValue(int slot, int piece, int tier = -1, int strength = -1, int refining = -1) const;
    int StrengthenEqu(int slot, int pieceArg);
    int UpJieEqu(int slot, int piece);
    int UpJieEquYB(int slot, int piece);
    int RefiningEqu(int slot, int piece);

    // Adds the slot's equipment and soul bonuses to the eight-value stat array.
    int GetProperty(int slot, int* stats8) const;

private:
    Mod_Formation() = default;
    int onUserFormation(quorin::MsgReader& r);
    bool validSlot(int slot) const { return slot >= 0 && slot < kSlots; }
    bool validPiece(int piece) const { return piece >= 0 && piece < 3; }
    int equItemId(int slot, int piece, int tier) const;
    int placeIn(const Formation2& f, int slot) const;

    std::vector<Formation> m_formations;
    std::vector<Formation2> m_formations2;
    std::vector<Cost> m_costs;
    std::map<int, Grow> m_grows;
    std::array<Slot, kSlots> m_slots{};
    int m_current = 0; // current battle formation id
};
