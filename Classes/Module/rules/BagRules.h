// Rules of the bag that the server applies exactly as the client does: the classes of item ids,
// bag order, how a grant stacks onto entries and new places, which chest weights a player draws
// with, weighted draws, fragment combination and purchase prices. Plain functions, no singletons;
// random draws come in as arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rules
{

// --- item id classes ---
constexpr int kFirstCurrencyItem = 500001;
constexpr int kLastCurrencyItem = 500006;
inline bool isCurrencyItem(int id)
{
    return id >= kFirstCurrencyItem && id <= kLastCurrencyItem;
}
// Ids 3xxxxx: ten-thousands digit 2 a mask, 3 a mask fragment.
inline bool isMaskItem(int id)
{
    return id >= 300000 && id <= 399999 && id / 10000 % 10 == 2;
}
inline bool isMaskFragment(int id)
{
    return id / 10000 % 10 == 3;
}
// Usable items are 400000-499999; their class is the id mod 100000.
inline bool isUsableItem(int id)
{
    return id >= 400000 && id <= 499999;
}
enum UseClass
{
    kUseOther,
    kUsePack,      // 401xxx: currency pack or VIP box
    kUseChest,     // 402abc: opened with one 403abc
    kUseKey,       // 403abc, c 1-3: opened with one 402abc
    kUseLottery,   // 403xxx ending 4-9: opened alone (ending 0 is no usable class)
    kUseFragments, // 404xxx: combine into the next id
};
UseClass useClass(int id);
// The other half of a chest pair: 402abc <-> 403abc.
inline int chestPartner(int id)
{
    return id / 1000 % 10 == 2 ? id + 1000 : id - 1000;
}

// --- bag order ---
// Entries are kept with the greater color x 1000000 + item id first.
inline int64_t bagKey(int color, int itemId)
{
    return int64_t(color) * 1000000 + itemId;
}

// --- stacking ---
// A bag entry as the stacking plan sees it.
struct StackEntry
{
    int itemId;
    int count;
};
struct StackPlan
{
    bool fits = false;
    std::vector<std::pair<size_t, int>> raises; // (index into the entries, units added)
    std::vector<int> newEntries;                // units in each new entry, in order
};
// Plans adding n units of itemId (stack size overlay, below 1 counting as 1) to entries walked in
// bag order, filling existing entries first; fits is false when more new places are needed than
// freePlaces, and then nothing may be applied.
StackPlan planStack(const std::vector<StackEntry>& entries, int itemId, int n, int overlay, int freePlaces);

// --- chests ---
// Which of a chest row's three weight and count columns (0, 1, 2) applies: the third after ten
// chests opened today, else the second above VIP 2, else the first.
inline int chestColumn(int chestsOpenedToday, int vipLevel)
{
    return chestsOpenedToday > 9 ? 2 : vipLevel > 2 ? 1 : 0;
}
// Player value 108 after one more chest opened today (at most 99); its other digits stay.
int64_t marksAfterChest(int64_t value108);

// A candidate of a weighted draw.
struct Weighted
{
    int itemId;
    int weight;
    int count;
};
// One row of a chest table: three alternative weights and counts, for a range of player levels.
struct ChestRow
{
    int itemid = 0;
    int pro1 = 0, pro2 = 0, pro3 = 0;
    int num1 = 0, num2 = 0, num3 = 0;
    int minlevel = 0, maxlevel = 0;
};
// The candidates a player of this level draws from a chest table, in table order, with the
// weights and counts of column (chestColumn).
std::vector<Weighted> chestCandidates(const std::vector<ChestRow>& table, int level, int column);
// Whether itemId can come out of the draw (a candidate of positive weight).
bool canDraw(const std::vector<Weighted>& candidates, int itemId);
// Sum of the weights (negative weights count as 0), saturating.
int totalWeight(const std::vector<Weighted>& candidates);
// The candidate drawn by r (0 to totalWeight - 1): the first whose running sum exceeds r; -1 when
// there is none.
int drawIndex(const std::vector<Weighted>& candidates, int r);

// --- packs ---
// The currency a pack of this kind (its param1) grants and the cap the grant passes; item 0 for a
// kind that grants nothing.
struct PackGrant
{
    int itemId;
    int cap;
};
PackGrant currencyPack(int kind);
// The awards a VIP box grants: those before the first zero award.
inline int vipBoxAwards(const int (&award)[8])
{
    int n = 0;
    while (n < 8 && award[n] != 0) ++n;
    return n;
}

// --- fragments ---
// Sets that count fragments make at need per set (0 when need is below 1).
inline int fragmentSets(int count, int need)
{
    return need < 1 ? 0 : count / need;
}

// --- prices ---
// unit x n when it fits in 32 bits and neither is negative, else -1.
int64_t checkedPrice(int64_t unit, int64_t n);

} // namespace rules
