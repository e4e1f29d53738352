/*
 * Runs the bag rules over small tables of cases and compares each result with a value worked out
 * by hand. The functions get what they need as arguments, so the tests use no fixture folder,
 * singleton or message.
 */
#include "Module/rules/BagRules.h"

#include <gtest/gtest.h>

using namespace rules;

TEST(BagRules, StackingFillsEntriesThenNewPlacesOrNothing)
{
    // Each entry is an item id and its count. For 25 units of id 5 in stacks of 10, entry 1 rises
    // from 7 to 10 and entry 2 is full, so 22 units go to new places as 10, 10 and 2. With two
    // free places the plan stays empty, not partial.
    std::vector<StackEntry> bag = {{7, 10}, {5, 7}, {5, 10}, {6, 1}};
    struct Case
    {
        int id, n, overlay, free;
        bool fits;
        std::vector<std::pair<size_t, int>> raises;
        std::vector<int> fresh;
    } cases[] = {
        {5, 25, 10, 3, true, {{1, 3}}, {10, 10, 2}},
        {5, 25, 10, 2, false, {}, {}},
        {5, 3, 10, 0, true, {{1, 3}}, {}},
        {6, 2, 0, 2, true, {}, {1, 1}}, // stack size 0 holds one unit per entry
        {9, 1, 5, 0, false, {}, {}},
        {9, 0, 5, 9, false, {}, {}},
        {9, -4, 5, 9, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        StackPlan p = planStack(bag, c.id, c.n, c.overlay, c.free);
        EXPECT_EQ(p.fits, c.fits) << c.id << " x" << c.n;
        EXPECT_EQ(p.raises, c.raises) << c.id << " x" << c.n;
        EXPECT_EQ(p.newEntries, c.fresh) << c.id << " x" << c.n;
    }
}

TEST(BagRules, ItemClassesAndChestPairs)
{
    struct Case
    {
        int id;
        UseClass cls;
    } cases[] = {
        {401001, kUsePack},    {402303, kUseChest}, {403303, kUseKey},
        {403105, kUseLottery}, {403100, kUseOther}, {404101, kUseFragments},
        {405000, kUseOther},   {320011, kUseOther}, {400999, kUseOther},
    };
    for (const Case& c : cases) EXPECT_EQ(useClass(c.id), c.cls) << c.id;
    // The two ids differ by 1000, and each names the other.
    EXPECT_EQ(chestPartner(402303), 403303);
    EXPECT_EQ(chestPartner(403303), 402303);
    EXPECT_TRUE(isMaskItem(320011));
    EXPECT_FALSE(isMaskItem(330011));
    EXPECT_TRUE(isMaskFragment(330011));
}

TEST(BagRules, ChestColumnAndDayCount)
{
    EXPECT_EQ(chestColumn(10, 0), 2); // the eleventh chest of the day, whatever the VIP level
    EXPECT_EQ(chestColumn(9, 3), 1);
    EXPECT_EQ(chestColumn(9, 2), 0);
    struct Case
    {
        // The two digits act as one counter: 1234567 holds 45 and gets 46 by adding 100.
        int64_t before, after;
    } cases[] = {
        {0, 100},
        {1234567, 1234667}, // only the hundreds-thousands digits move
        {1239911, 1239911}, // stops at 99
        {9811, 9911},
    };
    for (const Case& c : cases) EXPECT_EQ(marksAfterChest(c.before), c.after) << c.before;
}

TEST(BagRules, WeightedDrawsAndPrices)
{
    // Weights of zero or less take no part: 3 + 2 = 5, so rolls 0 to 2 hit index 0, rolls 3 and 4
    // hit index 3, and 5 is out of range.
    std::vector<Weighted> c = {{1, 3, 1}, {2, 0, 1}, {3, -5, 1}, {4, 2, 1}};
    EXPECT_EQ(totalWeight(c), 5);
    struct Case
    {
        int r, index;
    } draws[] = {{0, 0}, {2, 0}, {3, 3}, {4, 3}, {5, -1}};
    for (const Case& d : draws) EXPECT_EQ(drawIndex(c, d.r), d.index) << d.r;
    EXPECT_EQ(totalWeight({}), 0);

    EXPECT_EQ(checkedPrice(10, 5), 50);
    EXPECT_EQ(checkedPrice(0, 5), 0);
    // A refusal is -1, which keeps it apart from a valid price of 0.
    EXPECT_EQ(checkedPrice(10, -1), -1);
    EXPECT_EQ(checkedPrice(-10, 1), -1);
    EXPECT_EQ(checkedPrice(100000, 100000), -1); // beyond 32 bits
    EXPECT_EQ(checkedPrice(2147483647, 1), 2147483647);
    EXPECT_EQ(fragmentSets(23, 10), 2);
    EXPECT_EQ(fragmentSets(23, 0), 0);
}
