/*
 * Turns gained experience into levels, one table row per level with the remainder kept, and
 * detects level rises that open a formation slot.
 */
#include "Module/rules/PlayerRules.h"

namespace rules
{

LevelState applyExp(LevelState s, int n, const std::vector<ExpStep>& table)
{
    s.exp += n;
    for (const ExpStep& row : table)
    {
        if (row.level <= s.level) continue;
        if (s.exp < row.exp) break;
        s.level += 1;
        s.exp -= row.exp;
    }
    return s;
}

bool opensFormationSlot(int before, int after)
{
    // Only the first threshold not yet passed counts: 9 to 10 opens a slot, 8 to 9 does not.
    for (int threshold : {9, 19, 29})
        if (threshold >= before) return after > threshold;
    return false;
}

} // namespace rules
