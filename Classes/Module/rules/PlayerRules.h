// Rules of the player record that the server applies exactly as the client does: the daily marks
// packed into player value 108, level-ups from the experience table, the regeneration tick and the
// price of energy and stamina purchases. Plain functions and value types, no singletons.
#pragma once

#include <cstdint>
#include <vector>

namespace rules
{

// Player value 108: decimal digits by position. Units: evening meal eaten; tens: noon meal eaten;
// hundreds-thousands: chests opened today; ten-thousands: first-recharge gift taken (kept across
// days); hundred-thousands: today's VIP gift taken; then two digits each of energy and stamina
// purchases today.
class DailyMarks
{
public:
    explicit DailyMarks(int64_t packed = 0) : m_packed(packed) {}
    int64_t packed() const { return m_packed; }

    bool eveningMeal() const { return field(1, 10) == 1; }
    bool noonMeal() const { return field(10, 10) == 1; }
    int chestsOpened() const { return int(field(100, 100)); }
    bool firstGiftTaken() const { return field(10000, 10) == 1; }
    bool vipGiftTaken() const { return field(100000, 10) == 1; }
    int energyBuys() const { return int(field(1000000, 100)); }
    int staminaBuys() const { return int(field(100000000, 100)); }
    int buys(int kind) const { return kind == 0 ? energyBuys() : staminaBuys(); }

    DailyMarks& setEveningMeal(bool on) { return setField(1, 10, on ? 1 : 0); }
    DailyMarks& setNoonMeal(bool on) { return setField(10, 10, on ? 1 : 0); }
    DailyMarks& setChestsOpened(int n) { return setField(100, 100, n < 0 ? 0 : n > 99 ? 99 : n); }
    DailyMarks& setFirstGiftTaken(bool on) { return setField(10000, 10, on ? 1 : 0); }
    DailyMarks& setVipGiftTaken(bool on) { return setField(100000, 10, on ? 1 : 0); }
    DailyMarks& setBuys(int kind, int n)
    {
        return setField(kind == 0 ? 1000000 : 100000000, 100, n < 0 ? 0 : n > 99 ? 99 : n);
    }

    // The daily reset keeps only the first-recharge gift mark.
    DailyMarks afterDailyReset() const { return DailyMarks(field(10000, 10) * 10000); }

private:
    int64_t field(int64_t unit, int64_t width) const { return (m_packed / unit) % width; }
    DailyMarks& setField(int64_t unit, int64_t width, int64_t v)
    {
        m_packed += (v - field(unit, width)) * unit;
        return *this;
    }
    int64_t m_packed;
};

// One row of the experience table: the experience needed to reach `level`.
struct ExpStep
{
    int level;
    int exp;
};

struct LevelState
{
    int level;
    int exp; // experience within the current level
};

// Adds n experience and walks the table in file order: rows at or below the level are skipped, the
// first row above it is reached when the experience covers it, and so on.
LevelState applyExp(LevelState from, int n, const std::vector<ExpStep>& table);

// Whether a level change from `before` to `after` opens a formation slot (levels 10, 20, 30).
bool opensFormationSlot(int before, int after);

// The first-recharge gift: a mask, coins and two kinds of chest books, in the order they are given;
// it needs two free bag places.
constexpr int kFirstGiftMask = 320005;
constexpr int kFirstGiftCoins = 500000;
constexpr int kFirstGiftBook1 = 403303;
constexpr int kFirstGiftBook2 = 402303;
constexpr int kFirstGiftBookCount = 5;
constexpr int kFirstGiftPlaces = 2;

constexpr int kRegenAmount = 5;
constexpr int kRegenCap = 149;            // a value at or below it gains kRegenAmount at a tick
constexpr int kRegenIntervalMs = 1200000; // 20 minutes
constexpr int kBuyAmount = 50;

// Energy or stamina after one regeneration tick.
inline int regenerated(int value)
{
    return value <= kRegenCap ? value + kRegenAmount : value;
}

// The ingot price of the next energy or stamina purchase, by purchases made today.
inline int buyPrice(int buysToday)
{
    return buysToday < 2 ? 40 : 80;
}

} // namespace rules
