/*
 * Drives the boss module with hand-built server messages and elapsed time, then checks its state,
 * the requests it sends, the battles it starts and the notifications it raises. setBoss supplies
 * the window and the boss level, answer replies to a pending fight request, and Run moves the
 * clocks on. A fight goes through BeginFight, a granted answer and EndFight, which starts the
 * cool-down.
 */
#include "EventKit.h"
#include "Module/Mod_Boss.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

namespace
{
// 1/34: 5 open; 6 int32 seconds to the next change; 10 boss level.
void setBoss(int open, int seconds, int level)
{
    Wire w(34, 11);
    w.u8(5, uint8_t(open)).u32(6, uint32_t(seconds)).u8(10, uint8_t(level));
    // On failure ASSERT_EQ returns from this helper only; the calling test carries on.
    ASSERT_EQ(Mod_Boss::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

// 1/35: 5 result kind; 6 int32 value; 10 int32 earlier damage.
void answer(int kind, int value, int earlier)
{
    Wire w(35, 14);
    w.u8(5, uint8_t(kind)).u32(6, uint32_t(value)).u32(10, uint32_t(earlier));
    ASSERT_EQ(Mod_Boss::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}
} // namespace

TEST(Boss, TheWindowOpensForHalfAnHourAndClosesForTheRestOfTheDay)
{
    TempDir dir;
    writePlayerTables(dir);
    Mod_Boss& b = Mod_Boss::getSingleton();
    b.Run(100.0f); // before the first state message the countdown stands still
    EXPECT_EQ(b.GetCountdownMs(), 0);
    setBoss(0, 10, 30);
    // Run takes seconds while the countdown is in milliseconds: 10 s less 4 s leaves 6000, and the
    // next 6 s end exactly at the change.
    b.Run(4.0f);
    EXPECT_EQ(b.GetCountdownMs(), 6000);
    EXPECT_FALSE(b.IsOpen());
    b.Run(6.0f);
    EXPECT_TRUE(b.IsOpen());
    EXPECT_EQ(b.GetCountdownMs(), Mod_Boss::kOpenMs);
    b.Run(1800.0f);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(b.GetCountdownMs(), Mod_Boss::kClosedMs);
}

TEST(Boss, AFightIsAskedOnceAndStartsWhenGranted)
{
    TempDir dir;
    writePlayerTables(dir);
    Mod_Boss& b = Mod_Boss::getSingleton();
    HostLog host;
    Heard heard;
    Outbox out;
    setBoss(1, 600, 42);
    ASSERT_EQ(b.BeginFight(), 0);
    EXPECT_EQ(b.BeginFight(), 0); // pending: nothing more is sent
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], request(46, {0}));
    EXPECT_TRUE(b.IsFightPending());

    answer(kBossGranted, 777, 12345);
    ASSERT_EQ(host.battles.size(), 1u);
    EXPECT_EQ(host.battles[0].id, 2000001);
    EXPECT_EQ(host.battles[0].file, "2000001.xml");
    EXPECT_EQ(host.battles[0].mode, kBattleBoss);
    // Parameter 0 is the level from the state message, parameter 1 the value from the granting
    // answer.
    EXPECT_EQ(host.battles[0].params[0], 42);
    EXPECT_EQ(host.battles[0].params[1], 777);
    EXPECT_EQ(b.GetEarlierDamage(), 12345);
    EXPECT_EQ(heard.count(kNotifyBossFight), 1);

    b.EndFight(true, 90000); // lost or won alike
    EXPECT_FALSE(b.IsFightPending());
    EXPECT_EQ(b.GetCD(), 60000);
    // The damage travels low byte first: 90 5F 01 00 is 0x00015F90, or 90000.
    EXPECT_EQ(out.sent.back(), request(47, {0x90, 0x5F, 0x01, 0x00, 1}));
    EXPECT_EQ(b.BeginFight(), kBossCoolDown);
    b.Run(60.0f);
    EXPECT_EQ(b.GetCD(), 0);
}

TEST(Boss, ARefusedOrLostRequestEndsTheWait)
{
    TempDir dir;
    writePlayerTables(dir);
    Mod_Boss& b = Mod_Boss::getSingleton();
    HostLog host;
    setBoss(1, 600, 42);

    ASSERT_EQ(b.BeginFight(), 0);
    // For this answer the value is the remaining cool-down in milliseconds, so 5 s of Run use it
    // up.
    answer(kBossCooling, 5000, 0);
    EXPECT_FALSE(b.IsFightPending());
    EXPECT_EQ(b.GetCD(), 5000);
    EXPECT_EQ(b.BeginFight(), kBossCoolDown);

    b.Run(5.0f);
    ASSERT_EQ(b.BeginFight(), 0);
    // The same field now counts seconds until the window changes: 3600 becomes 3600000 ms. Mixing
    // up the two units would be off by a factor of 1000.
    answer(kBossWindowClosed, 3600, 0);
    EXPECT_FALSE(b.IsFightPending());
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(b.GetCountdownMs(), 3600000);
    EXPECT_EQ(b.BeginFight(), kBossClosed);

    setBoss(1, 600, 42);
    ASSERT_EQ(b.BeginFight(), 0);
    b.OnConnectionClosed();
    EXPECT_FALSE(b.IsFightPending());
    // Created after the first request, so it records only the one sent after the connection was
    // lost.
    Outbox out;
    EXPECT_EQ(b.BeginFight(), 0);
    EXPECT_EQ(out.sent.size(), 1u); // asked again on the new connection
    EXPECT_TRUE(host.battles.empty());
}

TEST(Boss, ClearingTheCoolDownCostsTwoIngots)
{
    TempDir dir;
    writePlayerTables(dir);
    Mod_Boss& b = Mod_Boss::getSingleton();
    struct Case
    {
        // The row with 1 ingot and no cool-down fixes the order of the checks: too few ingots is
        // reported before a missing cool-down.
        int ingots, cd, result;
    } cases[] = {
        {2, 1000, 0}, {1, 1000, kBossNotEnoughIngots}, {1, 0, kBossNotEnoughIngots}, {5, 0, kBossNoCoolDown}};
    for (const Case& c : cases)
    {
        setIngots(c.ingots);
        // The cool-down is kept as a user value, and ChgValue overwrites it here instead of adding
        // to it.
        Mod_User::getSingleton().ChgValue(kValueBossCooldown, c.cd);
        Outbox out;
        EXPECT_EQ(b.ClearCD(), c.result) << c.ingots << "," << c.cd;
        if (c.result == 0)
        {
            EXPECT_EQ(b.GetCD(), 0);
            EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), c.ingots - 2);
            ASSERT_EQ(out.sent.size(), 1u);
            EXPECT_EQ(out.sent[0], request(49, {0}));
        }
        else
        {
            EXPECT_EQ(b.GetCD(), c.cd);
            EXPECT_TRUE(out.sent.empty());
        }
    }
}

TEST(Boss, TheRankingAndTheKillText)
{
    Mod_Boss& b = Mod_Boss::getSingleton();
    b.Init();
    Heard heard;
    // 1/36: 5 ten names; 245 ten int32 shares; 285 killer; 309 int32 kill seconds; 313 marker.
    Wire w(36, 314);
    // Names stand 24 bytes apart, so ten of them fill offsets 5 to 244 and the shares begin at
    // 245. Names left unwritten read back as empty.
    w.str(5, "关羽").str(29, "张飞").str(53, "刘备");
    w.u32(245, 2512).u32(249, 1000).u32(253, 7);
    w.str(285, "曹操").u32(309, 3725).u8(313, 9);
    ASSERT_EQ(b.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    EXPECT_EQ(heard.count(kNotifyBossRanking), 1);
    const Mod_Boss::TopBoss& top = b.GetRanking();
    EXPECT_EQ(top.names[2], "刘备");
    EXPECT_EQ(top.names[3], "");
    EXPECT_EQ(top.shares[0], 2512);
    EXPECT_EQ(top.marker, 9);

    struct Case
    {
        // Hours and minutes are whole and the rest is dropped: 3725 s is 1 hour, 2 minutes and 5
        // s. A zero part is left out, as with 7200 s, but 30 s still shows as one minute. Without
        // a killer there is no text.
        const char* killer;
        int seconds;
        const char* text;
    } cases[] = {
        {"曹操", 3725, "开战1小时2分钟后被 曹操最终击杀"},
        {"曹操", 30, "开战1分钟后被 曹操最终击杀"},
        {"吕布", 7200, "开战2小时后被 吕布最终击杀"},
        {"吕布", 300, "开战5分钟后被 吕布最终击杀"},
        {"", 300, ""},
    };
    for (const Case& c : cases)
    {
        Mod_Boss::TopBoss t;
        t.killer = c.killer;
        t.killSeconds = c.seconds;
        EXPECT_EQ(t.GetInfoStr(), c.text) << c.seconds;
    }

    Outbox out;
    b.GetTopBoss();
    ASSERT_EQ(out.sent.size(), 1u);
    // The request hands back the marker 9 from the last ranking message.
    EXPECT_EQ(out.sent[0], request(48, {9}));
}
