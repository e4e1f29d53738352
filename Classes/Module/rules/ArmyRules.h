// Rules of the army that the server applies exactly as the client does: soul training and the
// equipment upgrades of the formation, troop prices and their distribution over the slots, mask
// feeding, stage drops and the arena's prices and awards. Plain functions and value types.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace rules
{

// --- limits and prices ---
constexpr int kMaxSoulLevel = 100;
constexpr int kMaxEquTier = 9;
constexpr int kMaxStrength = 100;
constexpr int kMaxRefining = 10;
constexpr int kMaxMorale = 100;
constexpr int kMaxTroopSkill = 10;
constexpr int kTroopsPerLevel = 100; // troops of one type held at most per player level
constexpr int kMaskMaxLevel = 9;     // 0-based; shown as level 10
constexpr int kPvpEnergyCost = 5;    // a battle against a player
constexpr int kEliteClearPrice = 20; // ingots for ending an elite stage's cool-down
constexpr int kArenaRefreshPrice = 5;
constexpr int kArenaChallengePrice = 10;
constexpr int kArenaClearCdPrice = 6;
constexpr int kArenaInspirePrice = 10;
constexpr int kArenaMaxChallenges = 20;
constexpr int kArenaWinCoins = 500;
constexpr int kArenaLossCoins = 300;
constexpr int kArenaHonour = 100;

// --- formation souls ---

// One row of the cost table: strengthening to zblevel costs zbcost coins; a soul reaches jhlevel
// after gathering jhdemand experience; one soul item used at jhlevel gives jhexp.
struct CostRow
{
    int zblevel = 0;
    int zbcost = 0;
    int jhlevel = 0;
    int jhdemand = 0;
    int jhexp = 0;
};

struct SoulState
{
    int level = 0;
    int exp = 0;
};

// Soul tier of a level: 0-20 give 1, 21-40 give 2, ... 81-100 give 5.
inline int soulTier(int level)
{
    return (level - 1) / 20 + 1;
}

// One soul item used: its experience is added, then the soul rises while the experience covers
// the next rows' demands.
SoulState trainSoul(SoulState from, const std::vector<CostRow>& costs);

// The experience the soul's next level needs, or -1 at the top or when no row matches.
int soulDemand(int level, const std::vector<CostRow>& costs);

// A soul property code (value x 100 + stat) at a level, from the row's code and ratio and the
// tier's growth and deduction.
int soulPropertyCode(int code, int level, float grow, float ratio, int deduction);

// --- formation equipment ---

// Three pieces' values packed in one decimal int: piece 0 in the millions, 1 in the thousands, 2 in
// the units.
inline int packedPiece(int packed, int piece)
{
    return piece == 0 ? packed / 1000000 : piece == 1 ? packed % 1000000 / 1000 : packed % 1000;
}
inline int withPackedPiece(int packed, int piece, int value)
{
    static const int unit[3] = {1000000, 1000, 1};
    return packed + (value - packedPiece(packed, piece)) * unit[piece];
}

// Coins to strengthen a piece from `level` to the next; 0 when no row names that level.
int strengthenCost(int level, const std::vector<CostRow>& costs);

enum StrengthenRefusal
{
    kStrengthenAtTop = 21,
    kStrengthenNoCoins = 22,
    kStrengthenAtPlayerLevel = 23,
};

struct StrengthenPlan
{
    int levels = 0;    // levels gained
    int64_t coins = 0; // total price of those levels
    int stoppedBy = 0; // the refusal that ended the walk (0 when a single level was taken)
};

// Raises one level, or as many as coins and the player level allow when asFarAsPossible.
StrengthenPlan planStrengthen(int level, int64_t coins, int playerLevel, bool asFarAsPossible,
                              const std::vector<CostRow>& costs);

// The refining level after an attempt from r, with draws a and b in 0-9999 and the row's chances
// in percent of success and of a failure dropping a level.
int refineResult(int r, int a, int b, float successPercent, float dropPercent);

// Stat value of an equipment piece (0 attack, 1 defence, 2 life).
int equipmentValue(int piece, int baseValue, int strength, float multiplier);

// --- troops ---

// The troops a general of this command can lead at a player level.
inline int troopCapacity(int command, float commandGrowth, int playerLevel)
{
    return int(float(command) + commandGrowth * float(playerLevel));
}

// Shares the held troops among the four slots one at a time, slots 0, 1, 2, 3, 0, ... A slot of
// type -1 takes nothing. The troops themselves are not spent.
std::array<int, 4> distributeTroops(const std::array<int, 4>& capacity, const std::array<int, 4>& type,
                                    const std::array<int, 5>& held);

// Coins for n troops at a morale row's price per troop, in 64 bits so that no count wraps it;
// -1 when n is below 1 (a negative count would pay the player).
int64_t troopPrice(int n, int pricePerTroop);

// --- masks ---

// One row of the mask table. The row (c, L) serves a mask of colour c at 0-based level L - 1.
struct MaskRow
{
    int color = 0;
    int level = 0;
    int levelexp = 0; // experience to pass that level
    int eatexp = 0;   // experience the mask gives when eaten
};

const MaskRow* maskRow(const std::vector<MaskRow>& rows, int level, int color);

struct MaskGrowth
{
    int level = 0;
    int exp = 0;
    int levelsGained = 0;
};

// Adds experience to a mask and raises it while a row's demand is covered, up to the top level;
// a missing row ends the walk and experience beyond the last level stays on the mask.
MaskGrowth feedMask(int level, int exp, int gain, int color, const std::vector<MaskRow>& rows);

// --- stages and arena ---

constexpr int kEliteFoughtMark = 1000; // an elite row's fought-today mark when settled locally
constexpr int kGuideMaskStep = 6;      // at this tutorial step the second stage gives the first mask
constexpr int kGuideMaskStage = 10201;
constexpr int kGuideMask = 320011;
constexpr int kDropCap = 1000000000; // drops of stamina and energy are not capped

// Number of values a drop count may take, so that a draw in 0..span-1 plus min is the count.
inline int dropSpan(int minNum, int maxNum)
{
    return maxNum >= minNum ? maxNum - minNum + 1 : 1;
}

struct ArenaAward
{
    int silver = 0;
    int honour = 0;
};

// The award shown for a rank, from the growth row's step and base.
ArenaAward arenaAward(int rank, float step, float base);

} // namespace rules
