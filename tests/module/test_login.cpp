/*
 * Checks the login rewards of Mod_Login: a server message sets which days are reached and taken,
 * then claims are tried and the purse, the taken bits and the outgoing requests are compared. Days
 * count from 0, and bit d of the taken number belongs to day d.
 */
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Login.h"
#include "Module/Mod_User.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
Mod_Login& login()
{
    return Mod_Login::getSingleton();
}

void state(uint32_t taken, uint8_t days)
{
    Wire w(45, 10);
    w.u32(5, taken).u8(9, days);
    EXPECT_EQ(login().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

struct Purse
{
    int coins, honour, ingots;
    bool operator==(const Purse&) const = default;
};
Purse purse()
{
    Mod_User& u = Mod_User::getSingleton();
    return {u.coins(), u.honour(), u.ingots()};
}
} // namespace

TEST(LoginReward, DaysReachedAndTakenBitsDecide)
{
    TempDir dir;
    // Three days reached means days 0 to 2. Day 0 is taken, so day 1 can be claimed once and day 3
    // is still too early.
    state(0b001, 3);
    struct Case
    {
        int day;
        int result;
        Purse gained;
    } cases[] = {
        {0, kLoginAlreadyTaken, {0, 0, 0}}, {1, kDone, {100000, 10000, 30}},
        {1, kLoginAlreadyTaken, {0, 0, 0}}, {3, kLoginDayNotReached, {0, 0, 0}},
        {-1, kBadArgument, {0, 0, 0}},      {40, kBadArgument, {0, 0, 0}},
    };
    Outbox out;
    for (const Case& c : cases)
    {
        Purse before = purse();
        EXPECT_EQ(login().GetLoginAward(c.day), c.result) << c.day;
        Purse after = purse();
        // The parentheses keep the macro from splitting its arguments at the commas inside the
        // braces.
        EXPECT_EQ(
            (Purse{after.coins - before.coins, after.honour - before.honour, after.ingots - before.ingots}),
            c.gained)
            << c.day;
    }
    // Only the successful claim sends a request, and it sets bit 1 locally at once, which is why
    // the repeat in the table is refused.
    EXPECT_EQ(out.sent, (std::vector<std::vector<uint8_t>>{{0, 6, 0, 2, 60, 1}}));
    EXPECT_EQ(login().GetTakenBits(), 0b011);
}

TEST(LoginReward, TheTableAndWhatCanBeTaken)
{
    TempDir dir;
    int coins, honour, ingots;
    EXPECT_EQ(login().GetAwardType(6, coins, honour, ingots), 1);
    EXPECT_EQ((Purse{coins, honour, ingots}), (Purse{400000, 40000, 50}));
    EXPECT_EQ(login().GetAwardType(7, coins, honour, ingots), 0);
    EXPECT_EQ((Purse{coins, honour, ingots}), (Purse{0, 0, 0}));

    state(0x7F, 7);
    for (int d = 0; d < 7; ++d) EXPECT_FALSE(login().IsGetLoginAward(d)) << d;
    state(0b0100000, 7);
    EXPECT_TRUE(login().IsGetLoginAward(6));
    EXPECT_FALSE(login().IsGetLoginAward(5));
    EXPECT_EQ(login().GetLoginAward(6), kDone);
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 50);

    // A short state message is taken and changes nothing.
    Wire shortMsg(45, 10);
    // Cutting to 9 bytes removes the days byte at offset 9, so the zeros in the message must not
    // replace the 7 days held.
    shortMsg.u32(5, 0).u8(9, 0).cut(9);
    EXPECT_EQ(login().OnUserProcMessage(nullptr, shortMsg.data(), shortMsg.size()), 1);
    EXPECT_EQ(login().GetDaysReached(), 7);
}
