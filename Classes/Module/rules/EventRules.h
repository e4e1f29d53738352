// Rules of the timed events that the server applies exactly as the client does: the divination
// hands and their awards, the blood battle's keys, sweeps and awards, the treasure ring and its
// prices, the wave-survival rewards, the task board's score awards and the week-event cards and
// recharge tiers. Plain functions; random draws come in as arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rules
{

// --- divination ---
constexpr int kDivineCards = 5;
constexpr int kDivineItems[3] = {500004, 205201, 205302}; // coins, green crystal, blue crystal

// The award code of a hand: pattern x 100 (100 five alike ... 700 one pair) plus 10 for the day's
// four-and-one target or else 1 for its three-and-two target; 0 while a card is not turned.
int divineHandCode(const int cards[kDivineCards], int luckyTarget);
// Counts of the three award items for the base part (bonus false) or the bonus part of a code.
void divineAwardPart(int code, bool bonus, int counts[3]);
// The lucky target from two draws of 0-4: tens and ones digit 1-5.
inline int divineLuckyTarget(int draw1, int draw2)
{
    return draw1 * 10 + draw2 + 11;
}
constexpr int kDivineFreeChanges = 10;
constexpr int kDivineChangePrice = 5; // ingots, once the free changes are used
constexpr int kDivineTurnsPerDay = 10;

// --- blessing box ---
// Coins of the next blessing: ((today + 1) / 5 + 0.8) x 12,500 x (0.2 sqrt(level) + 0.25), doubled
// during a streak.
int blissAward(int blessingsToday, int level, bool streak);
// Ingots of the next blessing after `bought` earlier ones.
inline int blissPrice(int bought)
{
    return 2 * (bought + 1);
}

// --- blood battle ---
constexpr int kCavalryMaxLevel = 254;
// Key position kind x 10 + difficulty, or 0, from three draws of 0-99.
int cavalryKeyPos(int level, int chanceDraw, int difficultyDraw, int kindDraw);
inline int cavalryKeyItem(int keyPos)
{
    return 402000 + 101 * (keyPos / 10);
}
// Seconds under which a win on the hardest map at a level divisible by 5 sweeps the next levels.
inline int cavalrySweepLimit(int level)
{
    int t = 2 * (31 - level / 5);
    return t < 30 ? 30 : t;
}
inline bool cavalryAwardDue(int level, int step)
{
    return level != 1 && (level - 1) % 5 == 0 && step != 0;
}
constexpr int kCavalryAwardItems[3] = {403101, 403202, 403303};
// Coins of the award for an award step; counts of the three award items into items.
int cavalryAward(int step, int items[3]);

// --- treasure hunt ---
constexpr int kTreasureCells = 15;
constexpr int kTreasureMaxPoints = 5;
constexpr int kTreasureMaxBuys = 200;
inline int treasureNextCell(int position, int roll) // roll 1-6
{
    int cell = position + roll;
    return cell > kTreasureCells ? cell - kTreasureCells : cell;
}
inline int treasurePointPrice(int bought)
{
    return bought >= kTreasureMaxBuys ? 0 : 30 + 10 * bought;
}
// Points left after the daily refill: two more, at most five.
inline int treasureDailyPoints(int left)
{
    int n = left + 2;
    return n > kTreasureMaxPoints ? kTreasureMaxPoints : n;
}

// --- wave survival ---
constexpr int kWaveStone = 207301;
inline int waveStones(int score)
{
    return score > 0 ? score / 800 : 0;
}
inline int waveCopper(int score)
{
    int64_t c = score > 0 ? int64_t(score) * 30 : 0;
    return c > INT32_MAX ? INT32_MAX : int(c);
}

// --- task board ---
inline int taskGroup(int taskId)
{
    return taskId / 100000;
}
// Bonus score for finishing the cycle's targets: cycle x 10, nothing beyond the fourth.
inline int taskCycleBonus(int cycle)
{
    return cycle >= 1 && cycle <= 4 ? cycle * 10 : 0;
}
// The highest award index (0-7) whose threshold the score reaches, -1 for none.
int taskHighestAward(const int thresholds[8], int score);

// --- week events ---
constexpr int kKfhdCards = 7;
constexpr int kKfhdCardGoalClaimed = 10000000; // the digit above the seven cards
constexpr int64_t kKfhdWeek1End = 1000604800;  // seconds after the opening mark
constexpr int64_t kKfhdWeek2End = 1001209600;
// Seconds left of a week that ends `end` seconds after the opening mark; 0 once over.
inline int kfhdSecondsLeft(int64_t mark, int64_t end, int64_t now)
{
    int64_t left = mark + end - now;
    return left < 1 ? 0 : left > INT32_MAX ? INT32_MAX : int(left);
}
int kfhdCardDigit(int cards, int card);
int kfhdWithCard(int cards, int card, int value);
inline int kfhdReturnLimit(int card)
{
    return card == kKfhdCards - 1 ? 5 : 10;
}
// Claims tiers from `claimed` on while the recharge reaches them: how many tiers are claimed
// afterwards, and the bonus ingots of the newly claimed ones into bonus.
int kfhdClaimTiers(const std::vector<int>& cznum, const std::vector<int>& flnum, int claimed, int recharge,
                   int& bonus);

// What the first week's goals test, gathered from the player's state.
constexpr int kKfhdGoals = 11; // 0-10; goal 7 is never reachable
constexpr int kKfhdSoulGoal = 40;
constexpr int kKfhdMaskGoal = 25;
constexpr int kKfhdEquTierGoal = 3;
constexpr int kKfhdMoraleGoal = 22;
constexpr int kKfhdTroopSkillGoal = 5;
constexpr int kKfhdEliteGoalStage = 1000208;
struct KfhdFacts
{
    bool tierReached = false; // an unclaimed recharge tier exists and the total recharge reaches it
    bool lastCardTurned = false;
    bool cardsClaimed = false;
    int soulLevel0 = 0; // formation slot 0
    bool holdsRanking = false;
    bool elitePassed = false; // the goal's elite stage
    int masks = 0;
    int lowestTier = 0;   // of the formation's twelve pieces
    int lowestMorale = 0; // of the five troop types
    bool waveFlag = false;
    int lowestTroopSkill = 0;      // of both skills of the five troop types
    bool claimed[kKfhdGoals] = {}; // the flags of goals 2-10
};
// Whether a first-week goal is reached and not yet claimed.
bool kfhdReachable(int goal, const KfhdFacts& f);

// The second week: six goals whose value is the progress, or 100 + it once claimed.
constexpr int kKfhd2Goals = 6;
constexpr int kKfhd2Claimed = 100;
constexpr int kKfhd2MaskGoal = 80;
inline bool kfhd2Claimed(int value)
{
    return value >= kKfhd2Claimed && value < 2 * kKfhd2Claimed;
}
// Whether a second-week goal is reached and not yet claimed.
bool kfhd2Reachable(int goal, const int (&values)[kKfhd2Goals], int masks);

} // namespace rules
