#include "Module/rules/ArmyRules.h"

#include <gtest/gtest.h>

using namespace rules;

namespace
{
// jhlevel 1..4 need 10, 20, 30, 40 experience; an item at level L gives 15 + 5L.
const std::vector<CostRow> kCosts = {
    {1, 100, 1, 10, 15},
    {2, 200, 2, 20, 20},
    {3, 300, 3, 30, 25},
    {4, 400, 4, 40, 30},
};
} // namespace

TEST(ArmyRules, SoulTierByLevel)
{
    struct Case
    {
        int level, tier;
    } cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {81, 5}, {100, 5}};
    for (const Case& c : cases) EXPECT_EQ(soulTier(c.level), c.tier) << "level " << c.level;
}

TEST(ArmyRules, SoulTrainingWalksTheCostRows)
{
    struct Case
    {
        SoulState from, to;
    } cases[] = {
        {{0, 0}, {1, 5}},    // level 0 takes the first row's experience: 15 covers 10
        {{1, 5}, {2, 0}},    // 5 + 15 = 20 covers level 2 exactly
        {{2, 0}, {2, 20}},   // 20 of 30
        {{2, 20}, {3, 10}},  // 20 + 20 = 40: level 3 for 30, 10 left of the 40 for level 4
        {{0, 100}, {4, 15}}, // a large store rises several levels in one use
    };
    for (const Case& c : cases)
    {
        SoulState s = trainSoul(c.from, kCosts);
        EXPECT_EQ(s.level, c.to.level) << "from " << c.from.level << "/" << c.from.exp;
        EXPECT_EQ(s.exp, c.to.exp) << "from " << c.from.level << "/" << c.from.exp;
    }
    EXPECT_EQ(soulDemand(2, kCosts), 30);
    EXPECT_EQ(soulDemand(4, kCosts), -1);
    EXPECT_EQ(soulDemand(100, kCosts), -1);
}

TEST(ArmyRules, StrengtheningAsFarAsCoinsAndLevelAllow)
{
    struct Case
    {
        int level;
        int64_t coins;
        int playerLevel;
        bool asFar;
        int levels;
        int64_t spent;
        int stoppedBy;
    } cases[] = {
        {0, 600, 5, true, 3, 600, kStrengthenNoCoins},         // coins for three levels
        {0, 10000, 2, true, 2, 300, kStrengthenAtPlayerLevel}, // the player level stops it at two
        {0, 10000, 5, false, 1, 100, 0},                       // one level only
        {0, 99, 5, false, 0, 0, kStrengthenNoCoins},
        {5, 1000, 5, false, 0, 0, kStrengthenAtPlayerLevel},
        {100, 1000, 100, false, 0, 0, kStrengthenAtTop},
        {4, 0, 9, true, 5, 0, kStrengthenAtPlayerLevel}, // levels without a cost row are free
    };
    for (const Case& c : cases)
    {
        StrengthenPlan p = planStrengthen(c.level, c.coins, c.playerLevel, c.asFar, kCosts);
        EXPECT_EQ(p.levels, c.levels) << "from " << c.level;
        EXPECT_EQ(p.coins, c.spent) << "from " << c.level;
        EXPECT_EQ(p.stoppedBy, c.stoppedBy) << "from " << c.level;
    }
}

TEST(ArmyRules, RefiningOutcome)
{
    struct Case
    {
        int r, a, b, result;
    } cases[] = {
        {3, 5999, 9999, 4}, // 60% success: draws below 6000 succeed
        {3, 6000, 1999, 2}, // a failure drops a level with 20%
        {3, 6000, 2000, 3},
        {0, 6000, 0, 0}, // never below 0
    };
    for (const Case& c : cases) EXPECT_EQ(refineResult(c.r, c.a, c.b, 60.0f, 20.0f), c.result);
}

TEST(ArmyRules, TroopsAreSharedOneAtATime)
{
    struct Case
    {
        std::array<int, 4> capacity, type;
        std::array<int, 5> held;
        std::array<int, 4> assigned;
    } cases[] = {
        {{5, 5, 0, 0}, {2, 2, -1, -1}, {0, 0, 7, 0, 0}, {4, 3, 0, 0}},   // two spear slots share 7
        {{5, 5, 9, 3}, {0, 1, 0, 4}, {20, 2, 0, 0, 1}, {5, 2, 9, 1}},    // capacity caps, types apart
        {{5, 5, 5, 5}, {-1, -1, -1, -1}, {9, 9, 9, 9, 9}, {0, 0, 0, 0}}, // empty slots take nothing
    };
    for (const Case& c : cases) EXPECT_EQ(distributeTroops(c.capacity, c.type, c.held), c.assigned);
}

TEST(ArmyRules, TroopPriceNeverPaysThePlayer)
{
    EXPECT_EQ(troopPrice(50, 12), 600);
    EXPECT_EQ(troopPrice(0, 12), -1);
    EXPECT_EQ(troopPrice(-5, 12), -1);
    EXPECT_EQ(troopPrice(2000000000, 10), 20000000000LL); // no wrap to a small or negative price
}

TEST(ArmyRules, MaskFeedingRisesSeveralLevelsAndStopsAtTheTop)
{
    std::vector<MaskRow> rows;
    for (int l = 1; l <= 10; ++l) rows.push_back({2, l, 100, 10 * l});
    MaskGrowth g = feedMask(0, 30, 250, 2, rows);
    EXPECT_EQ(g.level, 2);
    EXPECT_EQ(g.exp, 80);
    EXPECT_EQ(g.levelsGained, 2);

    g = feedMask(7, 0, 5000, 2, rows);
    EXPECT_EQ(g.level, kMaskMaxLevel);
    EXPECT_EQ(g.exp, 4800); // beyond the top level the experience stays on the mask

    g = feedMask(0, 0, 500, 3, rows); // no rows for colour 3: the experience is kept, no level
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.exp, 500);
    ASSERT_NE(maskRow(rows, 4, 2), nullptr);
    EXPECT_EQ(maskRow(rows, 4, 2)->level, 5);
}

TEST(ArmyRules, PackedPiecesAndAwards)
{
    int packed = 3002001; // tiers 3, 2, 1
    EXPECT_EQ(packedPiece(packed, 0), 3);
    EXPECT_EQ(packedPiece(packed, 1), 2);
    EXPECT_EQ(packedPiece(packed, 2), 1);
    EXPECT_EQ(withPackedPiece(packed, 1, 9), 3009001);
    EXPECT_EQ(withPackedPiece(packed, 2, 0), 3002000);

    ArenaAward a = arenaAward(10, 1.5f, 100.0f); // x = 100 - 15 = 85
    EXPECT_EQ(a.silver, 255);
    EXPECT_EQ(a.honour, 85);
    EXPECT_EQ(dropSpan(2, 5), 4);
    EXPECT_EQ(dropSpan(5, 2), 1);
    EXPECT_EQ(soulPropertyCode(504, 10, 2.0f, 1.0f, 3), 2204);    // (5 + 20) - 3 = 22 attack
    EXPECT_LT(soulPropertyCode(104, 0, 0.0f, 1.0f, 50) % 100, 0); // negative values add nothing
    EXPECT_EQ(equipmentValue(2, 10, 4, 1.0f), 16);                // 10 + 4 x 1.5
}
