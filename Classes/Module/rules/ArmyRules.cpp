/*
 * Computes the numbers of army growth: souls, equipment, troops, masks and arena awards. The
 * functions keep no state; they work on the values and table rows passed in and return the result,
 * so applying it is left to the caller.
 */
#include "Module/rules/ArmyRules.h"

#include <cstddef>

namespace rules
{

// One training gives experience once, from the row of the current level or, at level 0, from the
// first row, then climbs while it lasts. With 0 experience at level 0 and a first row of jhlevel
// 1, jhexp 50 and jhdemand 40, the result is level 1 with 10 left. The rows must ascend by
// jhlevel.
SoulState trainSoul(SoulState s, const std::vector<CostRow>& costs)
{
    bool gained = false;
    for (std::size_t i = 0; i < costs.size(); ++i)
    {
        const CostRow& row = costs[i];
        if (!gained && (row.jhlevel == s.level || (s.level == 0 && i == 0)))
        {
            s.exp += row.jhexp;
            gained = true;
        }
        if (row.jhlevel > s.level)
        {
            if (s.exp < row.jhdemand) break;
            s.level = row.jhlevel;
            s.exp -= row.jhdemand;
        }
    }
    return s;
}

// Returns -1 both at the top level and when the table has no row for the next one.
int soulDemand(int level, const std::vector<CostRow>& costs)
{
    if (level >= kMaxSoulLevel) return -1;
    for (const CostRow& row : costs)
        if (row.jhlevel == level + 1) return row.jhdemand;
    return -1;
}

// A code packs value * 100 + stat. With level 5, grow 2, ratio 1 and deduction 3, code 1204 gives
// 12 + 10 - 3 = 19, so 1904. Stat 5 takes half the deduction and stat 6 one and a half times, cut
// to whole numbers.
int soulPropertyCode(int code, int level, float grow, float ratio, int deduction)
{
    int stat = code % 100;
    int base = code / 100;
    int v = int((float(base) + float(level) * grow) * ratio);
    if (stat == 4)
        v -= deduction;
    else if (stat == 5)
        v = int(double(v) - deduction * 0.5);
    else if (stat == 6)
        v = int(double(v) - deduction * 1.5);
    return v * 100 + stat;
}

int strengthenCost(int level, const std::vector<CostRow>& costs)
{
    for (const CostRow& row : costs)
        if (row.zblevel == level + 1) return row.zbcost;
    return 0;
}

// Only plans: nothing is paid here. With 100 coins, step costs of 40, 50 and 60 and no level limit
// in the way, it plans 2 levels for 90 coins and stops for lack of coins.
StrengthenPlan planStrengthen(int level, int64_t coins, int playerLevel, bool asFarAsPossible,
                              const std::vector<CostRow>& costs)
{
    StrengthenPlan plan;
    int s = level;
    for (;;)
    {
        if (s >= kMaxStrength)
        {
            plan.stoppedBy = kStrengthenAtTop;
            break;
        }
        int cost = strengthenCost(s, costs);
        // Tested before the player's level, so when both limits apply the lack of coins is
        // reported.
        if (coins < plan.coins + cost)
        {
            plan.stoppedBy = kStrengthenNoCoins;
            break;
        }
        if (s >= playerLevel)
        {
            plan.stoppedBy = kStrengthenAtPlayerLevel;
            break;
        }
        plan.coins += cost;
        ++s;
        ++plan.levels;
        if (!asFarAsPossible) break;
    }
    return plan;
}

// a and b are compared in hundredths of a percent: at 25 percent, an a below 2500 succeeds. b
// counts only after a failure, and a drop stops at 0.
int refineResult(int r, int a, int b, float successPercent, float dropPercent)
{
    if (float(a) < successPercent * 100.0f) return r + 1;
    if (float(b) < dropPercent * 100.0f) return r > 0 ? r - 1 : 0;
    return r;
}

int equipmentValue(int piece, int baseValue, int strength, float multiplier)
{
    float x = float(strength) * multiplier;
    if (piece == 1) x *= 0.5f;
    if (piece == 2) x *= 1.5f;
    return int(float(baseValue) + x);
}

// Deals one troop per slot and round, so slots of the same type share evenly: capacities 3 and 3
// with 5 held get 3 and 2. A type outside 0 to 4 gets none. The loop ends with the first round
// that gives nothing.
std::array<int, 4> distributeTroops(const std::array<int, 4>& capacity, const std::array<int, 4>& type,
                                    const std::array<int, 5>& held)
{
    std::array<int, 4> assigned{};
    std::array<int, 5> left = held;
    bool gave = true;
    while (gave)
    {
        gave = false;
        for (int i = 0; i < 4; ++i)
        {
            int t = type[std::size_t(i)];
            if (t < 0 || t > 4) continue;
            if (assigned[std::size_t(i)] < capacity[std::size_t(i)] && left[std::size_t(t)] > 0)
            {
                --left[std::size_t(t)];
                ++assigned[std::size_t(i)];
                gave = true;
            }
        }
    }
    return assigned;
}

int64_t troopPrice(int n, int pricePerTroop)
{
    if (n < 1 || pricePerTroop < 0) return -1;
    // Widened before multiplying, so a large order can't overflow int.
    return int64_t(n) * pricePerTroop;
}

// Finds the row for the step from level to level + 1; null means no further step.
const MaskRow* maskRow(const std::vector<MaskRow>& rows, int level, int color)
{
    for (const MaskRow& r : rows)
        if (r.color == color && r.level == level + 1) return &r;
    return nullptr;
}

// One feeding can pass several levels. Level 1 with 30 experience and a gain of 100, against steps
// of 50, 60 and 70, ends at level 3 with 20 left. At the top level the surplus stays in exp.
MaskGrowth feedMask(int level, int exp, int gain, int color, const std::vector<MaskRow>& rows)
{
    MaskGrowth g{level, exp + gain, 0};
    const MaskRow* row = maskRow(rows, g.level, color);
    while (row && g.exp >= row->levelexp && g.level < kMaskMaxLevel)
    {
        ++g.level;
        g.exp -= row->levelexp;
        ++g.levelsGained;
        row = maskRow(rows, g.level, color);
    }
    return g;
}

// Each part is cut to a whole number separately: an x of 33.5 gives 100 and 33, not 99 and 33.
ArenaAward arenaAward(int rank, float step, float base)
{
    float x = base - float(rank) * step;
    return {int(3.0f * x), int(x)};
}

} // namespace rules
