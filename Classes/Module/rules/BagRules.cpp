/*
 * Classifies items by id and works out stacking, chest draws, pack grants and prices as pure
 * calculations: inputs are never altered, and the caller applies the result. For a chest,
 * chestCandidates narrows the table to the player's level, totalWeight gives the range for the
 * random number, and drawIndex turns that number into a position in the same list. Both count a
 * negative weight as zero, so they agree on the range.
 */
#include "Module/rules/BagRules.h"

#include <algorithm>
#include <climits>

namespace rules
{

UseClass useClass(int id)
{
    if (!isUsableItem(id)) return kUseOther;
    int cls = id % 100000;
    if (cls >= 1000 && cls < 2000) return kUsePack;
    if (cls >= 2000 && cls < 3000) return kUseChest;
    if (cls >= 3000 && cls < 4000)
    {
        // 403203 ends in 3 and is a key, 403204 is a lottery item; an ending of 0 matches neither
        // test and falls through to kUseOther.
        int last = id % 10;
        if (last >= 1 && last <= 3) return kUseKey;
        if (last >= 4) return kUseLottery;
    }
    if (cls >= 4000 && cls < 5000) return kUseFragments;
    return kUseOther;
}

StackPlan planStack(const std::vector<StackEntry>& entries, int itemId, int n, int overlay, int freePlaces)
{
    StackPlan plan;
    if (n < 1) return plan;
    if (overlay < 1) overlay = 1;
    int remaining = n;
    for (size_t i = 0; i < entries.size() && remaining > 0; ++i)
    {
        if (entries[i].itemId != itemId) continue;
        int room = overlay - entries[i].count;
        // An entry already at or above the stack size has no room and is left as it is.
        if (room <= 0) continue;
        int add = std::min(room, remaining);
        plan.raises.emplace_back(i, add);
        remaining -= add;
    }
    if (remaining > 0)
    {
        // Rounds up: 120 units at 50 per stack need (120 + 49) / 50 = 3 places. The sum is 64-bit
        // so that a huge overlay cannot overflow it.
        int64_t places = (int64_t(remaining) + overlay - 1) / overlay;
        // A fresh plan drops the raises gathered above, so a refusal never carries a partial
        // grant.
        if (places > freePlaces) return StackPlan{};
        while (remaining > 0)
        {
            int units = std::min(remaining, overlay);
            plan.newEntries.push_back(units);
            remaining -= units;
        }
    }
    plan.fits = true;
    return plan;
}

int64_t marksAfterChest(int64_t value108)
{
    // The count sits in the hundreds and thousands digits: 31205 holds 12 and becomes 1300 + 30000
    // + 5 = 31305. Stopping at 99 keeps a carry out of the digits above.
    int64_t opened = value108 / 100 % 100;
    int64_t next = std::min<int64_t>(opened + 1, 99);
    return next * 100 + value108 / 10000 * 10000 + value108 % 100;
}

int totalWeight(const std::vector<Weighted>& candidates)
{
    int64_t total = 0;
    for (const Weighted& c : candidates) total += std::max(c.weight, 0);
    return int(std::min<int64_t>(total, INT_MAX));
}

int drawIndex(const std::vector<Weighted>& candidates, int r)
{
    int64_t sum = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        sum += std::max(candidates[i].weight, 0);
        // The strict comparison skips zero weights: with weights 0, 3, 2, draws 0-2 give index 1
        // and draws 3-4 give index 2.
        if (sum > r) return int(i);
    }
    return -1;
}

std::vector<Weighted> chestCandidates(const std::vector<ChestRow>& table, int level, int column)
{
    std::vector<Weighted> out;
    for (const ChestRow& c : table)
    {
        if (level < c.minlevel || level > c.maxlevel) continue;
        const int weights[3] = {c.pro1, c.pro2, c.pro3};
        const int counts[3] = {c.num1, c.num2, c.num3};
        int k = std::clamp(column, 0, 2);
        out.push_back({c.itemid, weights[k], counts[k]});
    }
    return out;
}

bool canDraw(const std::vector<Weighted>& candidates, int itemId)
{
    for (const Weighted& c : candidates)
        if (c.itemId == itemId && c.weight > 0) return true;
    return false;
}

PackGrant currencyPack(int kind)
{
    // Stamina and energy from a pack may pass the usual limit.
    constexpr int kPackLimit = 1000000;
    constexpr int kOrdinaryCap = 150;
    switch (kind)
    {
    case 1:
        return {kFirstCurrencyItem, kPackLimit}; // stamina
    case 2:
        return {kFirstCurrencyItem + 1, kPackLimit}; // energy
    case 3:
        return {kFirstCurrencyItem + 3, kOrdinaryCap}; // coins
    case 4:
        return {kFirstCurrencyItem + 4, kOrdinaryCap}; // ingots
    case 5:
        return {kFirstCurrencyItem + 2, kOrdinaryCap}; // experience
    case 6:
        return {kFirstCurrencyItem + 5, kOrdinaryCap}; // honour points
    default:
        return {0, 0};
    }
}

int64_t checkedPrice(int64_t unit, int64_t n)
{
    if (unit < 0 || n < 0) return -1;
    // Dividing first tests the limit without a multiplication that could overflow; a unit of 0 is
    // excluded to avoid dividing by zero.
    if (unit != 0 && n > INT_MAX / unit) return -1;
    return unit * n;
}

} // namespace rules
