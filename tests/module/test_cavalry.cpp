/*
 * Checks the climb through its levels: winning and losing fights, sweeping, claiming awards,
 * finding keys and rolling maps. climb prepares the tables and the module, and setClimb then puts
 * it in an exact state through a server message. IsFight tells whether a map may be fought, Fight
 * starts it and EndFight books the result; Award must clear a due award before the climb goes on.
 * HostLog and Outbox record the battles started and the requests sent.
 */
#include "EventKit.h"
#include "Module/Mod_Cavalry.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

namespace
{
Mod_Cavalry& climb(const TempDir& dir, int bagSize = 20)
{
    writePlayerTables(dir, bagSize);
    // Difficulties 1 and 2 have one map each and difficulty 3 has two, so a roll can vary only in
    // the last slot.
    dir.write("cavalry.csv", "mapid,hard,icon,describe\n"
                             "4000101,1,a,东郊\n4000201,2,b,虎牢\n4000301,3,c,城门\n4000302,3,d,铜驼\n");
    Mod_Cavalry::getSingleton().Init();
    return Mod_Cavalry::getSingleton();
}

struct Climb
{
    // The maps are listed by difficulty, so index i has difficulty i + 1.
    int level = 1, step = 0, points = 0, maps[3] = {4000101, 4000201, 4000301}, key = 0, tries = 1, sweep = 0;
};

// 1/25: 5 level; 6 int16 award step; 8 int16 points; 10, 14, 18 int32 maps; 22 key; 23 tries; 24 sweep.
void setClimb(const Climb& c)
{
    Wire w(25, 25);
    // Step and points are int16 fields, but only their low byte is written, which limits test
    // values to 255.
    w.u8(5, uint8_t(c.level)).u8(6, uint8_t(c.step)).u8(8, uint8_t(c.points));
    for (int i = 0; i < 3; ++i) w.u32(10 + 4 * i, uint32_t(c.maps[i]));
    w.u8(22, uint8_t(c.key)).u8(23, uint8_t(c.tries)).u8(24, uint8_t(c.sweep));
    ASSERT_EQ(Mod_Cavalry::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}
} // namespace

TEST(Cavalry, AFastWinOnTheHardestMapAtAFifthLevelSweeps)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir);
    struct Case
    {
        // The time limit starts below 60 s at level 5 and drops 2 s with each further fifth level:
        // 58 at level 10, 30 at level 80. It stays at 30 from there, since 29 s still sweeps at
        // level 85, where another drop would give 28.
        int level, mapIndex, seconds;
        bool sweeps;
    } cases[] = {
        {5, 2, 59, true},   {5, 2, 60, false}, {4, 2, 10, false},  {5, 1, 10, false}, {80, 2, 29, true},
        {80, 2, 30, false}, {85, 2, 29, true}, {200, 2, 29, true}, {10, 2, 57, true}, {10, 2, 58, false},
    };
    for (const Case& c : cases)
    {
        Climb s;
        s.level = c.level;
        setClimb(s);
        m.EndFight(s.maps[c.mapIndex], true, c.seconds);
        EXPECT_EQ(m.GetState().sweep != 0, c.sweeps) << c.level << "," << c.seconds;
        EXPECT_EQ(int(m.GetState().level), c.level + 1);
    }
}

TEST(Cavalry, ASweepSettlesLevelsWithoutBattleUntilTheNextFifth)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir);
    HostLog host;
    Climb s;
    // A step of 0 means no award is due at level 6, so nothing holds up the first Fight.
    s.level = 6, s.sweep = 1, s.step = 0;
    setClimb(s);
    Outbox out;
    for (int level = 6; level < 10; ++level)
    {
        ASSERT_EQ(m.Fight(0), 0);
        EXPECT_EQ(int(m.GetState().level), level + 1);
    }
    EXPECT_EQ(m.GetState().sweep, 0); // level 10 reached
    EXPECT_TRUE(host.battles.empty());
    // Four levels settled on the map of difficulty 1 give one point each.
    EXPECT_EQ(int(m.GetState().points), 4);

    ASSERT_EQ(m.Fight(2), 0);
    ASSERT_EQ(host.battles.size(), 1u);
    const HostLog::Battle& b = host.battles[0];
    // The expected id is read from the state because wins bring new maps and difficulty 3 has two
    // to choose from.
    EXPECT_EQ(b.id, m.GetState().maps[2]->mapid);
    EXPECT_EQ(b.file, std::to_string(b.id) + ".xml");
    EXPECT_EQ(b.mode, kBattleBlood);
    EXPECT_EQ(b.params[0], 10);
}

TEST(Cavalry, AnAwardDueHoldsTheClimbUntilClaimed)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir);
    struct Case
    {
        // The step adds up the difficulties won over five levels, so 15, five wins on the hardest
        // map, is the highest row that pays. Step 16 pays nothing, yet it still counts as due and
        // has to be claimed.
        int step, copper, item; // item: index of the award item given, -1 for none
    } cases[] = {{1, 1000, -1},  {5, 5000, -1},  {7, 15000, -1}, {10, 30000, 0},
                 {13, 45000, 1}, {15, 80000, 2}, {16, 0, -1}};
    for (const Case& c : cases)
    {
        Climb s;
        s.level = 6, s.step = c.step, s.points = 20;
        setClimb(s);
        int copper, items[3];
        ASSERT_EQ(m.GetCurAward(copper, items), 1);
        EXPECT_EQ(copper, c.copper);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i], i == c.item ? 1 : 0) << c.step;
        EXPECT_EQ(m.IsFight(0), kCavalryAwardDue);

        int coins = Mod_User::getSingleton().GetValue(kValueCoins);
        Outbox out;
        ASSERT_EQ(m.Award(), 0);
        EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, c.copper);
        EXPECT_EQ(int(m.GetState().step), 0);
        ASSERT_EQ(out.sent.size(), 1u);
        // kind 3, level 6, the step before the claim, points 20, 1 try, no sweep
        EXPECT_EQ(out.sent[0], request(34, {3, 6, uint8_t(c.step), 0, 20, 0, 1, 0}));
        EXPECT_EQ(m.IsFight(0), 0);
        // The claim has set the step to 0, so a second one finds nothing to pay.
        EXPECT_EQ(m.Award(), kCavalryNoAward);
    }
    Climb first;
    first.level = 1, first.step = 3;
    setClimb(first);
    int copper, items[3];
    EXPECT_EQ(m.GetCurAward(copper, items), 0); // nothing is due at the first level
}

TEST(Cavalry, AnAwardThatDoesNotFitWaitsForRoom)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir, 1);
    // The argument is the number of places left free, so the single place of this bag is taken.
    fillBag(0);
    Climb s;
    // Step 14 includes an item and needs room; step 9 below pays coins alone and goes through with
    // the same full bag.
    s.level = 11, s.step = 14;
    setClimb(s);
    EXPECT_FALSE(m.AwardFits());
    Outbox out;
    EXPECT_EQ(m.Award(), kCavalryAwardBagFull);
    EXPECT_EQ(int(m.GetState().step), 14);
    EXPECT_TRUE(out.sent.empty());
    s.step = 9; // coins only
    setClimb(s);
    EXPECT_TRUE(m.AwardFits());
    EXPECT_EQ(m.Award(), 0);
}

TEST(Cavalry, LossesAndKeys)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir);
    Climb s;
    // The ones digit of the key is the difficulty it lies with and the tens digit its kind: 23 is
    // kind 2 on the hardest map, paid out as item 402202.
    s.level = 3, s.key = 23, s.tries = 1;
    setClimb(s);
    Outbox out;
    m.EndFight(4000101, false, 100);
    EXPECT_EQ(int(m.GetState().tries), 0);
    EXPECT_EQ(int(m.GetState().level), 3);
    EXPECT_EQ(int(m.GetState().keyPos), 23);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], request(34, {2, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m.IsFight(0), kCavalryNoTry);

    // Sets the state anew, because the loss has used up the only try.
    setClimb(s);
    m.EndFight(4000201, true, 100); // the key lies with the hardest map
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(402202), 0);
    setClimb(s);
    out.sent.clear();
    m.EndFight(4000301, true, 100);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(402202), 1);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0][5], kCavalryWonKey);
    EXPECT_EQ(out.sent[0][6], 4);       // the new level
    EXPECT_EQ(out.sent[0][7], 3);       // award step + difficulty 3
    // Five header bytes, three int32 map ids and one key byte: 5 + 12 + 1 = 18.
    EXPECT_EQ(out.sent[1].size(), 18u); // the new maps

    out.sent.clear();
    m.EndFight(4999999, true, 1); // not an offered map
    EXPECT_TRUE(out.sent.empty());

    s.key = 43; // no such key kind: no key at all
    setClimb(s);
    EXPECT_EQ(int(m.GetState().keyPos), 0);
}

TEST(Cavalry, AKeyNeedsABagPlace)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir, 1);
    fillBag(0);
    Climb s;
    s.key = 12;
    setClimb(s);
    // Key 12 lies with difficulty 2, so the full bag blocks index 1 but not index 0.
    EXPECT_EQ(m.IsFight(1), kCavalryKeyBagFull);
    EXPECT_EQ(m.IsFight(0), 0);
    s.level = 255;
    setClimb(s);
    EXPECT_EQ(m.IsFight(0), kCavalryTopReached);
}

TEST(Cavalry, TheFirstLookAfterTheResetRollsTheMaps)
{
    TempDir dir;
    Mod_Cavalry& m = climb(dir);
    setClimb(Climb());
    Wire reset(12, 6);
    reset.u8(5, 4);
    EXPECT_EQ(m.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    // The reset only drops the maps; GetUserCavalry rolls new ones on demand and sends them, so a
    // second look sends nothing.
    EXPECT_EQ(m.GetState().maps[0], nullptr);
    Outbox out;
    const Mod_Cavalry::UserCavalry& u = m.GetUserCavalry();
    for (int d = 0; d < 3; ++d)
    {
        ASSERT_NE(u.maps[d], nullptr);
        EXPECT_EQ(u.maps[d]->hard, d + 1);
    }
    int key = int(u.keyPos);
    // The roll is random, so the check covers the range: no key, or a kind and a difficulty from 1
    // to 3.
    EXPECT_TRUE(key == 0 || (key / 10 >= 1 && key / 10 <= 3 && key % 10 >= 1 && key % 10 <= 3)) << key;
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0][17], key);
    m.GetUserCavalry();
    EXPECT_EQ(out.sent.size(), 1u); // the maps stand until the next win
}
