/*
 * Drives Mod_Arena through hand-built server messages (15 the opponents, 16 the arena state, 17 a
 * log entry) and checks its fields, its result codes, the player's ingots and the requests caught
 * by an Outbox. Actions are refused until GetNewData has been called, so the tests that act fetch
 * first or start with an action that needs no fetch. Within a test each step builds on the state
 * the previous one left, so steps can't be reordered freely.
 */
#include "ArmyKit.h"
#include "Module/Mod_Arena.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_War.h"
#include "Module/ModuleHost.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

namespace
{
// The arena state: rank, challenges left, bought today, cool-down in seconds, award coins.
Wire arenaState(int rank, int left, int bought, int cooldown, int coins)
{
    // Fields follow the five header bytes: rank at 5, three values at 9, 13 and 17, two single
    // bytes, a 16-bit cool-down at 23 and the awards at 25 and 29. The fixed 11, 12, 13 and 40
    // differ from each other so that a field read from the wrong offset shows up.
    Wire w(16, 33);
    w.u32(5, uint32_t(rank)).u32(9, 11).u32(13, 12).u32(17, 13);
    w.u8(21, uint8_t(left)).u8(22, uint8_t(bought));
    w.u8(23, uint8_t(cooldown)).u8(24, uint8_t(cooldown >> 8));
    w.u32(25, uint32_t(coins)).u32(29, 40);
    return w;
}

// Takes its own copy because data() is not const; this also lets callers pass temporaries and use
// the same Wire again later.
void feed(Wire w)
{
    Mod_Arena::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

// GuWu reads the attack bonus from this host and raises it here, so a test can preset it; redraws
// counts how often the countdown is repainted.
struct InspireHost : ModuleHost
{
    int battleAttackBonus() const override { return bonus; }
    void inspireBattle(int bp) override { bonus += bp; }
    void refreshArenaCountdown() override { ++redraws; }
    int bonus = 0;
    int redraws = 0;
};
} // namespace

TEST(Arena, NothingWorksBeforeTheFirstFetch)
{
    TempDir dir;
    army::loadCatalogue(dir);
    Mod_Arena& arena = Mod_Arena::getSingleton();
    // With 100 ingots in hand, none of the refusals below can come from a lack of money.
    army::setValue(kValueIngots, 100);
    for (int r : {arena.RefEnemy(), arena.AddNum(), arena.ClearCD(), arena.Fight(0), arena.GetAward()})
        EXPECT_EQ(r, kBadArgument);

    Outbox out;
    arena.GetNewData(true);
    arena.GetNewData(true); // not stale: nothing is sent
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 6, 0, 2, 23, 7}));
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 100);

    // After a lost connection the next visit fetches again.
    arena.OnConnectionClosed();
    arena.GetNewData(true);
    // The payload byte is 3 here, where the very first fetch sent 7.
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 6, 0, 2, 23, 3}));
}

TEST(Arena, OpponentsStateAndLog)
{
    TempDir dir;
    army::loadCatalogue(dir);
    Mod_Arena& arena = Mod_Arena::getSingleton();
    army::setValue(kValueLevel, 17);
    Heard heard;

    // Two empty places; the others ordered by rank.
    Wire list(15, 169);
    // The message has room for four opponents, stored field by field: ids 8 bytes apart from 5,
    // ranks 4 apart from 37, names 24 apart from 53, levels 1 apart from 149, generals 4 apart
    // from 153. Places 0 and 2 are filled, with ranks 90 and 40, so sorting has to swap them.
    list.u64(5, 0x700000011ull).u64(21, 22);
    list.u32(37, 90).u32(37 + 8, 40);
    list.str(53, "孙权").str(53 + 48, "刘备");
    list.u8(149, 30).u8(151, 25);
    list.u32(153, 10).u32(161, 12);
    feed(list);
    ASSERT_EQ(arena.enemies.size(), 2u);
    EXPECT_EQ(arena.enemies[0].name, "刘备");
    EXPECT_EQ(arena.enemies[0].rank, 40);
    EXPECT_EQ(arena.enemies[0].id, 22);
    EXPECT_EQ(arena.enemies[1].id, 0x11); // the low half of the id
    EXPECT_EQ(arena.enemies[1].level, 30);
    EXPECT_EQ(arena.enemies[1].generalId, 10);
    EXPECT_EQ(arena.level, 17);

    feed(arenaState(120, 3, 1, 65, 500));
    EXPECT_EQ(arena.rank, 120);
    EXPECT_EQ(arena.values[2], 13);
    EXPECT_EQ(arena.cooldown, 65000);
    EXPECT_EQ(arena.awardHonour, 40);
    // One notification for the list and one for the state.
    EXPECT_EQ(heard.count(kNotifyArenaChanged), 2);

    // The countdown reaches 0 and the redraws stop there.
    InspireHost host;
    ModuleHost::install(&host);
    // Ticks are in seconds but the cool-down is in milliseconds, so each takes off 1000. 65 ticks
    // use up the 65000, and five spare ones must add no redraw.
    for (int i = 0; i < 70; ++i) arena.onIdel(1.0f);
    EXPECT_EQ(arena.cooldown, 0);
    EXPECT_EQ(host.redraws, 65);
    ModuleHost::install(nullptr);

    // The sign of rank picks the ending: 35 rose to 35, -50 fell to 50, 0 is unchanged. The -50
    // travels as an unsigned value and has to be read back as signed.
    struct Case
    {
        int age;
        int challenged, won, rank;
        const char* name;
        std::string text;
    } logs[] = {
        {600, 0, 1, 35, "曹丕", "[刚刚]您挑战了曹丕,您胜利了，排名上升到了35"},
        {3600 * 30, 1, 0, -50, "司马懿", "[最近]司马懿挑战了您,您失败了，排名下降到了50"},
        {3600 * 5, 1, 1, 0, "周瑜", "[几小时前]周瑜挑战了您,您胜利了，排名不变"},
    };
    for (const Case& c : logs)
    {
        Wire w(17, 39);
        w.u32(5, uint32_t(c.age)).u8(9, uint8_t(c.challenged)).str(10, c.name).u8(34, uint8_t(c.won));
        w.u32(35, uint32_t(c.rank));
        feed(w);
        EXPECT_EQ(arena.log.back().GetLog(), c.text);
    }
    // A name that fills its field is dropped; the entry stays.
    Wire longName(17, 39);
    // The name field runs from byte 10 to 33, so 24 letters leave no room for a closing zero.
    longName.str(10, std::string(24, 'a'));
    feed(longName);
    EXPECT_EQ(arena.log.size(), 4u);
    EXPECT_EQ(arena.log.back().name, "");

    Wire shortList = list;
    // One byte short of a full list; the two opponents must still be there afterwards.
    shortList.cut(168);
    feed(shortList);
    EXPECT_EQ(arena.enemies.size(), 2u);
}

TEST(Arena, PurchasesAndChallenges)
{
    TempDir dir;
    army::loadCatalogue(dir);
    Mod_Arena& arena = Mod_Arena::getSingleton();
    Mod_War& war = Mod_War::getSingleton();
    arena.GetNewData(true);
    Wire list(15, 169);
    list.u64(5, 0xFFFFFFFFull).u32(37, 5).str(53, "吕布");
    feed(list);

    // The third row has ingots to spare, so only the purchase limit can refuse it. The last row
    // pays exactly 10, and the checks after the loop read what it leaves: 3 + 1 challenges and 1 +
    // 1 bought.
    struct Case
    {
        int left, bought, cooldown, ingots, result;
    } buys[] = {
        {20, 0, 0, 0, kArenaChallengesFull}, // checked before the ingots
        {3, 0, 0, 9, kArenaBuyNoIngots},
        {3, 2, 0, 100, kArenaBuyLimit}, // VIP 0 allows two
        {3, 1, 0, 10, 0},
    };
    for (const Case& c : buys)
    {
        feed(arenaState(100, c.left, c.bought, c.cooldown, 0));
        army::setValue(kValueIngots, c.ingots);
        EXPECT_EQ(arena.AddNum(), c.result) << "left " << c.left;
    }
    EXPECT_EQ(arena.challengesLeft, 4);
    EXPECT_EQ(arena.bought, 2);
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 0);

    feed(arenaState(100, 0, 0, 30, 0));
    EXPECT_EQ(arena.Fight(0), kArenaCooling); // even with no challenge left
    EXPECT_EQ(arena.Fight(1), kBadArgument);
    army::setValue(kValueIngots, 5);
    EXPECT_EQ(arena.ClearCD(), kArenaClearNoIngots);
    // Thirty seconds need 6 ingots, and 5 were refused. Once the cool-down is gone, Fight gets as
    // far as the missing challenge, which the cool-down hid before.
    army::setValue(kValueIngots, 6);
    EXPECT_EQ(arena.ClearCD(), 0);
    EXPECT_EQ(arena.ClearCD(), kArenaNoCooldown);
    EXPECT_EQ(arena.Fight(0), kArenaNoChallenge);

    feed(arenaState(100, 2, 0, 0, 0));
    army::setValue(kValueEnergy, 4);
    EXPECT_EQ(arena.Fight(0), kArenaBattleRefused);
    army::setValue(kValueEnergy, 5);
    Outbox out;
    EXPECT_EQ(arena.Fight(0), 0);
    EXPECT_EQ(arena.lastOpponent, "吕布");
    ASSERT_EQ(out.sent.size(), 1u);
    // The opponent's id 0xFFFFFFFF is -1 as a 32-bit value, widened with its sign.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0,    22,   0, 2, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 1, 0, 0, 0,    0,    0,    0,    0,    0}));
    EXPECT_TRUE(war.IsBattlePending());
    // A started fight makes the data stale, so this visit sends a fetch although the connection
    // was never lost.
    arena.GetNewData(true);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 6, 0, 2, 23, 3}));

    EXPECT_EQ(arena.GetAward(), kArenaNoAward);
    // The state before this one already held 40 honour but 0 coins and gave no award; coins are
    // what makes GetAward succeed.
    feed(arenaState(100, 2, 0, 0, 700));
    EXPECT_EQ(arena.GetAward(), 0);
    EXPECT_EQ(arena.awardCoins, 0);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 6, 0, 2, 23, 104}));
}

TEST(Arena, InspireAndAwardShown)
{
    TempDir dir;
    army::loadCatalogue(dir);
    dir.write("grow.csv", "id,grow1,grow2,grow3,grow4,value1\n1000,0,2000,0,0,0\n1011,10,1460,0,0,0\n");
    Mod_Formation::getSingleton().Init();
    Mod_Arena& arena = Mod_Arena::getSingleton();
    InspireHost host;
    ModuleHost::install(&host);

    army::setValue(kValueIngots, 9);
    EXPECT_EQ(arena.GuWu(), kArenaClearNoIngots);
    army::setValue(kValueIngots, 30);
    // One GuWu adds 1000, so starting at 9000 the first call lands on the ceiling of 10000 and the
    // second has nothing to add. Both cost 10 ingots and both send a request.
    host.bonus = 9000;
    Outbox out;
    EXPECT_EQ(arena.GuWu(), 0);
    EXPECT_EQ(host.bonus, 10000);
    EXPECT_EQ(arena.GuWu(), 0); // above the ceiling: charged, nothing gained
    EXPECT_EQ(host.bonus, 10000);
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 10);
    EXPECT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 6, 0, 2, 59, 0}));
    ModuleHost::install(nullptr);

    int silver = -1, honour = -1;
    arena.rank = 20; // the row of 1011: 1460 - 20 x 10
    arena.GetDisplayAward(silver, honour);
    EXPECT_EQ(silver, 3 * 1260);
    EXPECT_EQ(honour, 1260);
    // Rank 3 uses the row of 1000, whose grow1 is 0, so rank takes nothing off the 2000.
    arena.rank = 3;
    arena.GetDisplayAward(silver, honour);
    EXPECT_EQ(honour, 2000);
}
