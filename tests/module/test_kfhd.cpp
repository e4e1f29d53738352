/*
 * Checks the opening events of Mod_Kfhd and Mod_Kfhd2 by feeding them hand-built server messages,
 * then reading back their state, the requests they send and the notices they raise. Each test
 * starts with event(), which loads the tables, sets the clock inside the first week and gives the
 * player a record; setWeek or a 1/42 message then supplies the event state. Both modules are
 * singletons that follow the engine clock, so the tests of a week's end call Run after moving it.
 */
#include "EventKit.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Kfhd2.h"
#include "Module/Mod_Wave.h"
#include "Module/Notify.h"
#include "WireKit.h"
#include "engine/clock.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kMark = 700000000; // the opening mark: the server opened at mark + 10^9 seconds
// This is 1700000000 seconds. It is 64 bits wide because the tests multiply it by 1000 for the
// clock, and 1700000000000 does not fit in 32.
constexpr int64_t kOpened = int64_t(kMark) + 1000000000;
constexpr int64_t kDay = 86400;

// 1/5: 5 int64 player id; 49 int32 opening mark; 53 int64 ranking holder; 85-88 values 0-3.
void record(int64_t playerId, int64_t holder)
{
    Wire w(5, 141);
    w.u64(5, uint64_t(playerId)).u32(49, uint32_t(kMark)).u64(53, uint64_t(holder));
    w.u8(85, 30).u8(86, 1).u8(88, 1); // level 30, data downloaded, a role exists
    // ASSERT_NE returns from the function it stands in, so this helper must return void, and a
    // failure ends the helper but not the test that called it.
    ASSERT_NE(Mod_User::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 0);
}

struct Week
{
    // A card opens once the day reaches its number: on day 2 card 2 can be turned and card 3 is
    // locked. The default 6 therefore opens the last card too.
    int tiers = 0, cards = 0, again = 0, flags[8] = {}, day = 6;
};

// 1/38: 5 tiers claimed; 6 int32 cards; 10 int32 cards turned again; 14-21 claimed flags; 22 day.
void setWeek(const Week& k)
{
    Wire w(38, 23);
    w.u8(5, uint8_t(k.tiers)).u32(6, uint32_t(k.cards)).u32(10, uint32_t(k.again)).u8(22, uint8_t(k.day));
    for (int i = 0; i < 8; ++i) w.u8(14 + i, uint8_t(k.flags[i]));
    ASSERT_EQ(Mod_Kfhd::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

// 1/39 and 1/43: 5 goal; 6 result; 7 int32 value.
void claimAnswer(uint8_t id, int goal, int result, int value)
{
    Wire w(id, 11);
    w.u8(5, uint8_t(goal)).u8(6, uint8_t(result)).u32(7, uint32_t(value));
    // The cast gives both branches the common type Module&; without it the two unrelated module
    // types could not share one conditional expression.
    Module& m = id == 39 ? static_cast<Module&>(Mod_Kfhd::getSingleton()) : Mod_Kfhd2::getSingleton();
    ASSERT_EQ(m.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

// The tables must be written before Init reads them. In kfcz.csv a recharge of 100, 500 or 2000
// reaches tier 1, 2 or 3, which pays 50, 200 or 800 ingots.
Mod_Kfhd& event(const TempDir& dir)
{
    writePlayerTables(dir);
    dir.write("kfcz.csv", "id,cznum,flnum\n1,100,50\n2,500,200\n3,2000,800\n");
    dir.write(
        "kfhd.csv",
        "id,name,award1,num1,award2,num2\n1,将魂初成,500004,5000,207301,2\n9,登峰造极,500006,300,0,0\n");
    Mod_Kfhd::getSingleton().Init();
    engine::setClock((kOpened + 2 * kDay) * 1000);
    record(77, 0);
    return Mod_Kfhd::getSingleton();
}
} // namespace

TEST(Kfhd, CardsAreDigitsOfOneNumber)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    Week w;
    // Seven decimal digits hold the cards, card 0 being the millions. 203040 is read as 0203040,
    // so cards 1, 3 and 5 show 2, 3 and 4 and the others are still face down.
    w.cards = 203040;
    setWeek(w);
    int shown[7] = {0, 2, 0, 3, 0, 4, 0};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(k.GetCard(c), shown[c]) << c;
    EXPECT_FALSE(k.GetAble(kKfhdCardsGoal));
    EXPECT_FALSE(k.Geted(kKfhdCardsGoal));
    // An eighth digit, worth 10000000, marks the goal as claimed and leaves the seven card digits
    // as they were.
    w.cards = 10203040;
    setWeek(w);
    EXPECT_TRUE(k.Geted(kKfhdCardsGoal));
    EXPECT_EQ(k.GetCard(1), 2);
    EXPECT_EQ(k.TurnCard(0), kKfhdTurnClaimed);
}

TEST(Kfhd, OneMoreCardOpensEachEventDay)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    Week w;
    w.day = 2;
    setWeek(w);
    EXPECT_EQ(k.TurnCard(3), kKfhdCardLocked);
    EXPECT_EQ(k.TurnCard(7), -1);
    Outbox out;
    int result = 0;
    // The value is random and a turn may succeed yet show 0, so the turn is repeated until a value
    // appears. The limit of 100 keeps a broken module from looping for ever.
    for (int i = 0; i < 100 && k.GetCard(2) == 0 && result == 0; ++i)
        result = k.TurnCard(2); // 0 stays face down
    ASSERT_EQ(result, 0);
    int v = k.GetCard(2);
    ASSERT_GE(v, 1);
    // The third byte packs card and value as card x 10 + value, so card 2 showing 3 would be sent
    // as 23.
    EXPECT_EQ(out.sent.back(), request(55, {1, 1, uint8_t(20 + v), 0, 0, 0}));
    EXPECT_EQ(k.TurnCard(2), kKfhdCardTurned);

    Wire reset(12, 6);
    reset.u8(5, 4);
    // The reset moves the day from 2 to 3, which unlocks card 3, yet returns 0 so that other
    // modules receive the message as well.
    EXPECT_EQ(k.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    EXPECT_EQ(k.GetEventDay(), 3);
    EXPECT_NE(k.TurnCard(3), kKfhdCardLocked);

    engine::setClock((kOpened + 8 * kDay) * 1000);
    k.Run(0.016f);
    EXPECT_EQ(k.TurnCard(4), kKfhdTurnOver);
}

TEST(Kfhd, TurningACardAgain)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    HostLog host;
    // cards 0-6 show 9, -, 5, -, -, -, 4; card 2 was turned again already
    Week w;
    // The second number has the same digit places: 10000 is the digit of card 2. Turning card 6
    // again adds 1, the last digit, and gives 10001.
    w.cards = 9050004, w.again = 10000;
    setWeek(w);
    struct Case
    {
        int card, ingots, result;
    } cases[] = {{0, 100, kKfhdAgainNine},
                 {1, 100, kKfhdAgainNotTurned},
                 {2, 100, kKfhdAgainDone},
                 {6, 19, kKfhdAgainNoIngots},
                 {9, 100, -1}};
    // Each refusal has its own code and must leave the cards untouched. A second turn costs 20
    // ingots, so 19 are too few, and 25 leave 5 further down.
    for (const Case& c : cases)
    {
        setIngots(c.ingots);
        EXPECT_EQ(k.TurnCardAgain(c.card), c.result) << c.card;
    }
    EXPECT_EQ(k.GetCards(), 9050004);

    setIngots(25);
    Outbox out;
    k.m_nCard = 6;
    // Without an argument the card comes from m_nCard, set just above.
    ASSERT_EQ(k.TurnCardAgain(), 0);
    EXPECT_EQ(k.GetCard(6), 4); // 4 is the highest a seventh card shows
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), 5);
    EXPECT_EQ(k.GetCardsAgain(), 10001);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], request(55, {1, 2, 64, 0, 0, 0}));
    EXPECT_EQ(host.kfhdPanels, std::vector<int>{-1});
    EXPECT_EQ(k.TurnCardAgain(6), kKfhdAgainDone);
}

TEST(Kfhd, ARechargeAnswerClaimsEveryTierItReaches)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    Heard heard;
    struct Case
    {
        // The value is the total recharged, and a threshold counts once it is met exactly: from no
        // tiers, 2000 claims all three for 50 + 200 + 800 = 1050. Tiers claimed before are not
        // paid again, so 3000 after two tiers pays only 800.
        int claimed, value, claimedAfter, ingots;
    } cases[] = {{2, 3000, 3, 800}, {1, 600, 2, 200}, {0, 2000, 3, 1050}, {0, 99, 0, 0}, {3, 5000, 3, 0}};
    for (const Case& c : cases)
    {
        Week w;
        w.tiers = c.claimed;
        setWeek(w);
        int before = Mod_User::getSingleton().GetValue(kValueIngots);
        claimAnswer(39, kKfhdRecharge, 0, c.value);
        EXPECT_EQ(k.GetTiersClaimed(), c.claimedAfter) << c.claimed << "," << c.value;
        EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots) - before, c.ingots)
            << c.claimed << "," << c.value;
    }
    // A notice goes out for each answer, including the two that pay nothing.
    EXPECT_EQ(heard.count(kNotifyKfhdClaim), 5);
}

TEST(Kfhd, ClaimAnswers)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    setWeek(Week());
    Heard heard;
    int coins = Mod_User::getSingleton().GetValue(kValueCoins);
    claimAnswer(39, kKfhdCardsGoal, 0, 1234562); // 123456 x 2
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, 246912);
    claimAnswer(39, kKfhdCardsGoal, 0, 1234562); // a repeated answer pays nothing
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, 246912);
    EXPECT_TRUE(k.Geted(kKfhdCardsGoal));

    claimAnswer(39, kKfhdSoulLevel, 0, 1);
    EXPECT_TRUE(k.Geted(kKfhdSoulLevel));
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(207301), 2);

    // A non-zero result claims nothing; the notice carries it as 30 + result, so 2 becomes 33 and
    // 1 becomes 31.
    claimAnswer(39, kKfhdElite, 2, 1);
    claimAnswer(39, kKfhdMasks, 1, 1);
    EXPECT_FALSE(k.Geted(kKfhdElite));
    EXPECT_FALSE(k.Geted(kKfhdMasks));
    ASSERT_GE(heard.calls.size(), 2u);
    const auto& last = heard.calls[heard.calls.size() - 1];
    const auto& before = heard.calls[heard.calls.size() - 2];
    EXPECT_EQ(before.code, kNotifyKfhdClaim);
    EXPECT_EQ(before.a, kKfhdElite);
    EXPECT_EQ(before.b, 33);
    EXPECT_EQ(last.b, 31);
}

TEST(Kfhd, GoalsTheClientTests)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    setWeek(Week());
    EXPECT_FALSE(k.GetAble(kKfhdRankHolder));
    // The goal is open to the player only while the holder's id is his own. Holder 0 means it is
    // not yet reached, another id that it is lost.
    record(77, 77);
    EXPECT_TRUE(k.GetAble(kKfhdRankHolder));
    EXPECT_FALSE(k.IsOver(kKfhdRankHolder));
    record(77, 12);
    EXPECT_TRUE(k.IsOver(kKfhdRankHolder));

    EXPECT_FALSE(k.GetAble(kKfhdWave));
    Wire wave(32, 7);
    wave.u8(5, 0).u8(6, 1);
    Mod_Wave::getSingleton().OnUserProcMessage(nullptr, wave.data(), wave.size());
    EXPECT_TRUE(k.GetAble(kKfhdWave));
    Outbox out;
    EXPECT_EQ(k.Get(kKfhdWave), 0);
    EXPECT_EQ(out.sent.back(), request(55, {9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(k.Get(kKfhdElite), kKfhdNotReachable);
    EXPECT_FALSE(k.GetAble(7));

    Week claimed;
    claimed.flags[6] = 1; // goal 9
    setWeek(claimed);
    EXPECT_FALSE(k.GetAble(kKfhdWave));
    EXPECT_TRUE(k.Geted(kKfhdWave));
}

TEST(Kfhd, TheWeeksFollowTheOpeningMark)
{
    TempDir dir;
    Mod_Kfhd& k = event(dir);
    Mod_Kfhd2& k2 = Mod_Kfhd2::getSingleton();
    setWeek(Week());
    Wire second(42, 11);
    ASSERT_EQ(k2.OnUserProcMessage(nullptr, second.data(), second.size()), 1);
    struct Case
    {
        // The cases stand one second to either side of each boundary: week 0 lasts seven days,
        // week 1 the next seven, and -1 follows.
        int64_t at; // seconds after the opening
        int week;
    } cases[] = {{7 * kDay - 1, 0}, {7 * kDay + 1, 1}, {14 * kDay - 1, 1}, {14 * kDay + 1, -1}};
    for (const Case& c : cases)
    {
        engine::setClock((kOpened + c.at) * 1000);
        k.Run(0.016f);
        k2.Run(0.016f);
        EXPECT_EQ(k.GetWeek(), c.week) << c.at;
    }
    engine::setClock((kOpened + 7 * kDay - 1) * 1000);
    k.Run(0.016f);
    EXPECT_EQ(k.GetSecondsLeft(), 1);
}

TEST(Kfhd, TheSecondWeek)
{
    TempDir dir;
    event(dir);
    engine::setClock((kOpened + 9 * kDay) * 1000);
    Mod_Kfhd2& k2 = Mod_Kfhd2::getSingleton();
    EXPECT_EQ(k2.Get(0), kKfhdWeekOver); // no state yet
    Wire state(42, 11);
    // Bytes 5, 6 and 9 are goals 0, 1 and 4. A claimed goal is stored as its progress plus 100, so
    // 135 is 35 and claimed.
    state.u8(5, 2).u8(6, 39).u8(9, 135);
    ASSERT_EQ(k2.OnUserProcMessage(nullptr, state.data(), state.size()), 1);
    EXPECT_TRUE(k2.IsOpen());
    EXPECT_TRUE(k2.GetAble(0));
    EXPECT_FALSE(k2.GetAble(1));
    EXPECT_TRUE(k2.Geted(4));
    EXPECT_FALSE(k2.GetAble(4));

    // 1/44: 5 kind (goals 0, 1, 2, 4); 6 progress. A claimed goal stays claimed.
    for (auto [kind, progress, goal, value] : {std::tuple{1, 40, 1, 40}, {3, 36, 4, 136}, {7, 50, 0, 2}})
    {
        Wire upd(44, 7);
        upd.u8(5, uint8_t(kind)).u8(6, uint8_t(progress));
        ASSERT_EQ(k2.OnUserProcMessage(nullptr, upd.data(), upd.size()), 1);
        EXPECT_EQ(k2.GetValue(goal), value) << kind;
    }
    EXPECT_TRUE(k2.GetAble(1));
    Outbox out;
    EXPECT_EQ(k2.Get(1), 0);
    EXPECT_EQ(out.sent.back(), request(57, {1}));
    EXPECT_EQ(k2.Get(2), kKfhdNotReachable);

    int honour = Mod_User::getSingleton().GetValue(kValueHonour);
    claimAnswer(43, 1, 0, 9);
    EXPECT_TRUE(k2.Geted(1));
    // 300 is num1 in the kfhd.csv row with id 9.
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueHonour) - honour, 300);
    EXPECT_FALSE(k2.GetAble(5));
}

TEST(Kfhd, TheDailyResetTravelsTheWholeChainToTheLastModule)
{
    TempDir dir;
    event(dir);
    ModuleMgr& mgr = ModuleMgr::getSingleton();
    mgr.InitModule();
    mgr.setNetState(kNetInGame);
    Week w;
    w.day = 2;
    setWeek(w);
    Heard heard;
    Wire reset(12, 6);
    reset.u8(5, 4);
    EXPECT_EQ(mgr.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0); // nobody keeps it
    EXPECT_EQ(Mod_Kfhd::getSingleton().GetEventDay(), 3);
    std::vector<int> events;
    // Other notices are skipped, so the test fixes only the order of these four, which shows how
    // far the message travelled.
    for (const auto& c : heard.calls)
        if (c.code == kNotifyTreasureReset || c.code == kNotifyWaveReset || c.code == kNotifyDivineChanged ||
            c.code == kNotifyCavalryReset)
            events.push_back(c.code);
    EXPECT_EQ(events, (std::vector<int>{kNotifyTreasureReset, kNotifyWaveReset, kNotifyDivineChanged,
                                        kNotifyCavalryReset}));
}
