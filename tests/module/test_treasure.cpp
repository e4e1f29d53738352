/*
 * Puts the treasure module into a known state with a server message, then checks moves, bought
 * points, the daily reset and the stored log. ring() writes the tables and initialises the
 * singleton again, and setState() feeds the state that the next step starts from. The module
 * outlives each test, so both have to run before its results mean anything. Outbox collects the
 * requests that a step sends and Heard its notifications.
 */
#include "EventKit.h"
#include "Module/Mod_Treasure.h"
#include "Module/Notify.h"
#include "WireKit.h"
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// Cell n grants n x 100 coins, except cell 2, which grants refining stones.
Mod_Treasure& ring(const TempDir& dir, int bagSize = 20, int cells = 15)
{
    writePlayerTables(dir, bagSize);
    std::string t = "id,icon,awardid,awardnum,describe\n";
    for (int i = 1; i <= cells; ++i)
        t +=
            std::to_string(i) + ",c," + (i == 2 ? "207301,1" : "500004," + std::to_string(100 * i)) + ",格\n";
    dir.write("treasure.csv", t);
    Mod_Treasure::getSingleton().Init();
    return Mod_Treasure::getSingleton();
}

// 1/20: 5 int32 position; 9 points left; 10 triple flag; 11 moves made; 12 points bought.
void setState(int position, int points, int triple, int moves, int bought)
{
    // The position fills bytes 5 to 8, so the single-byte fields start at 9 and the last one, at
    // 12, ends the 13 bytes.
    Wire w(20, 13);
    w.u32(5, uint32_t(position)).u8(9, uint8_t(points)).u8(10, uint8_t(triple)).u8(11, uint8_t(moves));
    w.u8(12, uint8_t(bought));
    ASSERT_EQ(Mod_Treasure::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

int coins()
{
    return Mod_User::getSingleton().GetValue(kValueCoins);
}
} // namespace

TEST(Treasure, AMoveGoesRoundTheRingAndGrantsTheCell)
{
    TempDir dir;
    Mod_Treasure& t = ring(dir);
    std::set<int> faces;
    // The face is random, so rounds repeat until all six have shown. The bound of 500 turns a face
    // that never comes into a failure instead of an endless loop.
    for (int round = 0; round < 500 && faces.size() < 6; ++round)
    {
        // From 14, face 1 stops on 15 and faces 2 to 6 wrap to cells 1 to 5, so both sides of the
        // ring's end are covered.
        setState(14, 5, 0, 3, 0);
        int coinsBefore = coins();
        int stonesBefore = Mod_Item::getSingleton().GetItemNum(207301);
        Outbox out;
        int face = t.Move();
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 6);
        faces.insert(face);
        int cell = 14 + face > 15 ? 14 + face - 15 : 14 + face; // 14 and 3 reach 2
        EXPECT_EQ(t.GetPosition(), cell);
        EXPECT_EQ(t.GetMovesToday(), 4);
        EXPECT_EQ(coins() - coinsBefore, cell == 2 ? 0 : 100 * cell);
        EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(207301) - stonesBefore, cell == 2 ? 1 : 0);
        ASSERT_EQ(out.sent.size(), 1u);
        // A free move leaves the 5 points alone and a paid one leaves 4. The request must carry
        // the same outcome in its second and third bytes.
        bool used = t.GetPoints() == 4;
        EXPECT_EQ(out.sent[0], request(26, {uint8_t(cell), uint8_t(used), uint8_t(t.GetPoints()), 4, 0}));
    }
    EXPECT_EQ(faces.size(), 6u);
}

TEST(Treasure, RefusedMovesChangeNothing)
{
    TempDir dir;
    {
        Mod_Treasure& t = ring(dir, 20, 3); // a ring missing cells past 3
        // From cell 3 the faces reach 4 to 9, none of which is in the table, so the move is
        // refused whatever the throw.
        setState(3, 2, 0, 0, 0);
        Outbox out;
        EXPECT_EQ(t.Move(), -1);
        EXPECT_EQ(t.GetPosition(), 3);
        EXPECT_EQ(t.GetPoints(), 2);
        EXPECT_TRUE(out.sent.empty());
        // The triple flag is set here, yet it does not replace a point.
        setState(3, 0, 1, 0, 0);
        EXPECT_EQ(t.Move(), kTreasureNoPoint);
    }
    fillBag(0);
    // Two points are left, so this refusal is due to the bag and not to a lack of points.
    setState(3, 2, 0, 0, 0);
    EXPECT_EQ(Mod_Treasure::getSingleton().Move(), kTreasureBagFull);
}

TEST(Treasure, TheLastPointTriplesTheMovesAfterIt)
{
    TempDir dir;
    Mod_Treasure& t = ring(dir);
    setState(4, 1, 0, 0, 0);
    // A free move does not spend the single point, so one call may not be enough.
    for (int i = 0; i < 200 && t.GetPoints() > 0; ++i) ASSERT_GT(t.Move(), 0); // one in ten moves is free
    ASSERT_EQ(t.GetPoints(), 0);
    EXPECT_TRUE(t.IsTriple());

    // The first purchase costs 30. It supplies the point for the next move and must leave the
    // triple flag in force.
    setIngots(30);
    ASSERT_EQ(t.AddNum(), 0);
    int before = coins();
    int from = t.GetPosition();
    int face = t.Move();
    ASSERT_GT(face, 0);
    int cell = from + face > 15 ? from + face - 15 : from + face;
    // Cell 2 pays in stones, so the coin check applies elsewhere: cell 7 gives 3 x 700 = 2100. The
    // log check below covers both kinds.
    if (cell != 2)
    {
        EXPECT_EQ(coins() - before, 300 * cell);
    }
    EXPECT_EQ(t.GetLog().back().count, cell == 2 ? 3 : 300 * cell);
}

TEST(Treasure, BuyingPoints)
{
    TempDir dir;
    Mod_Treasure& t = ring(dir);
    struct Case
    {
        int points, bought, ingots;
        int result, price;
    } cases[] = {
        {0, 0, 30, 0, 30},
        {4, 9, 120, 0, 120},
        {0, 9, 119, kTreasureNotEnoughIngots, 120},
        {5, 0, 100, kTreasurePointsFull, 30},
        {0, 200, 1000, kTreasureBuyLimit, 0},
    };
    for (const Case& c : cases)
    {
        setState(1, c.points, 0, 0, c.bought);
        setIngots(c.ingots);
        // The price is read before buying because it depends on the number already bought: 30
        // after none, 120 after nine, 0 at the limit.
        EXPECT_EQ(t.GetAddNumPrice(), c.price);
        Outbox out;
        Heard heard;
        EXPECT_EQ(t.AddNum(), c.result) << c.points << "," << c.bought;
        if (c.result == 0)
        {
            EXPECT_EQ(t.GetPoints(), c.points + 1);
            EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), c.ingots - c.price);
            ASSERT_EQ(out.sent.size(), 1u);
            // The request carries the new total of purchases, so nine bought before sends 10.
            EXPECT_EQ(out.sent[0], request(27, {uint8_t(c.bought + 1)}));
            EXPECT_EQ(heard.count(kNotifyTreasureMove), 1);
        }
        else
        {
            EXPECT_EQ(t.GetPoints(), c.points);
            EXPECT_TRUE(out.sent.empty());
        }
    }
}

TEST(Treasure, TheDailyResetRefillsPointsAndClearsTheLog)
{
    TempDir dir;
    Mod_Treasure& t = ring(dir);
    // The reset adds two points up to a maximum of five: 1 becomes 3, but 4 becomes 5.
    for (auto [left, after] : {std::pair{1, 3}, {4, 5}, {5, 5}, {0, 2}})
    {
        setState(7, left, 1, 3, 2);
        // An entry written straight to the settings shows that the reset clears the stored log
        // too.
        engine::Settings::instance().setInt("itemid1", 500004);
        Wire reset(12, 6);
        reset.u8(5, 4);
        // This message is answered with 0, unlike the state message, which is answered with 1.
        EXPECT_EQ(t.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
        EXPECT_EQ(t.GetPoints(), after);
        EXPECT_FALSE(t.IsTriple());
        EXPECT_EQ(t.GetPosition(), 7);
        EXPECT_EQ(t.GetBoughtToday(), 0);
        EXPECT_EQ(engine::Settings::instance().getInt("itemid1"), 0);
    }
}

TEST(Treasure, TheLogOutlivesARestartUntilANewDay)
{
    TempDir dir;
    engine::Settings& s = engine::Settings::instance();
    // Entries are stored as numbered pairs counting from 1. They have to be there before ring()
    // initialises the module, which plays the part of the restart.
    s.setInt("itemid1", 500004), s.setInt("itemnum1", 700);
    s.setInt("itemid2", 207301), s.setInt("itemnum2", 3);
    Mod_Treasure& t = ring(dir);
    ASSERT_EQ(t.GetLog().size(), 2u);
    EXPECT_EQ(t.GetLog()[1].count, 3);

    setState(2, 3, 0, 5, 0); // moves made: the log stays
    EXPECT_EQ(t.GetLog().size(), 2u);
    ASSERT_GT(t.Move(), 0);
    // The move is stored at once as the third pair, without waiting for a shutdown.
    EXPECT_NE(s.getInt("itemid3"), 0);

    setState(2, 3, 0, 0, 0); // no moves made: a new day
    EXPECT_TRUE(t.GetLog().empty());
    EXPECT_EQ(s.getInt("itemid1"), 0);
    EXPECT_EQ(s.getInt("itemid3"), 0);
}
