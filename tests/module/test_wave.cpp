/*
 * Feeds the wave module its server messages and ends battles on it, then checks what the player
 * gains, what is sent and what is stored. EndFight turns a score into stones and copper, takes the
 * losses from the troop module and writes the result to the settings. The next 1/32 message
 * decides what becomes of that stored result: with no attempt left it is shown again, with one
 * left it is wiped.
 */
#include "EventKit.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Wave.h"
#include "Module/Notify.h"
#include "WireKit.h"
#include "engine/settings.h"

#include <gtest/gtest.h>

namespace
{
// 1/32: 5 attempts left; 6 event flag.
void setWave(int attempts, int flag)
{
    Wire w(32, 7);
    w.u8(5, uint8_t(attempts)).u8(6, uint8_t(flag));
    ASSERT_EQ(Mod_Wave::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

// 1/11: 5 five int32 troops held; 25 five int32 morale; 45, 50 the troop skill levels.
void setTroops(std::vector<int> held)
{
    Wire w(11, 55);
    // held needs five entries, one for each troop type, as the loop reads index 0 to 4 unchecked.
    for (int t = 0; t < 5; ++t) w.u32(5 + 4 * t, uint32_t(held[size_t(t)]));
    ASSERT_NE(Mod_Arms::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 0);
}
} // namespace

TEST(Wave, TheBattleEndRewardsTheScoreAndTakesTheLosses)
{
    TempDir dir;
    writePlayerTables(dir);
    struct Case
    {
        int score, stones, copper;
    } cases[] = {{799, 0, 23970}, {800, 1, 24000}, {4000, 5, 120000}, {0, 0, 0}};
    // A stone is paid for each full 800 points and 30 copper for each point: 799 gives 0 stones
    // and 799 * 30 = 23970, 4000 gives 5 and 120000. The attempt and the troops are set afresh
    // each round because EndFight uses them up, while stones and coins add up over the rounds and
    // are compared as differences.
    for (const Case& c : cases)
    {
        setWave(1, 0);
        setTroops({100, 50, 0, 10, 7});
        int stones = Mod_Item::getSingleton().GetItemNum(207301);
        int coins = Mod_User::getSingleton().GetValue(kValueCoins);
        Outbox out;
        int losses[5] = {30, 80, 0, 10, 1};
        EXPECT_TRUE(Mod_Wave::getSingleton().EndFight(12, 95, c.score, losses));
        Mod_Wave& w = Mod_Wave::getSingleton();
        EXPECT_EQ(w.GetItemNum(), c.stones);
        EXPECT_EQ(w.GetMoneyNum(), c.copper);
        EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(207301) - stones, c.stones);
        EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, c.copper);
        EXPECT_EQ(w.IsFight(), -1);
        for (auto [type, left] : {std::pair{0, 70}, {1, 0}, {2, 0}, {3, 0}, {4, 6}})
            EXPECT_EQ(Mod_Arms::getSingleton().GetArmsNum(type), left) << type;
        ASSERT_EQ(out.sent.size(), 1u);
        // The request holds the score and then the five losses, each in four bytes with the low
        // byte first. The second loss goes out as 80 although only 50 were held and the count
        // stops at 0.
        std::vector<uint8_t> p = {uint8_t(c.score),
                                  uint8_t(c.score >> 8),
                                  0,
                                  0,
                                  30,
                                  0,
                                  0,
                                  0,
                                  80,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  10,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0,
                                  0,
                                  0};
        EXPECT_EQ(out.sent[0], request(44, p));
        EXPECT_EQ(engine::Settings::instance().getInt("wave_score"), c.score);
        EXPECT_EQ(engine::Settings::instance().getInt("wave_moneynum"), c.copper);
    }
}

TEST(Wave, TheDaysResultOutlivesARestart)
{
    TempDir dir;
    writePlayerTables(dir);
    engine::Settings& s = engine::Settings::instance();
    for (auto [key, v] : {std::pair{"wave_hit", 40},
                          {"wave_time", 120},
                          {"wave_score", 1600},
                          {"wave_itemnum", 2},
                          {"wave_moneynum", 48000}})
        s.setInt(key, v);
    // The settings have to be filled before this message, because its arrival is what brings them
    // into the module.
    setWave(0, 1); // the attempt is used: the stored result shows
    Mod_Wave& w = Mod_Wave::getSingleton();
    EXPECT_EQ(w.GetKills(), 40);
    EXPECT_EQ(w.GetSeconds(), 120);
    EXPECT_EQ(w.GetScore(), 1600);
    EXPECT_EQ(w.GetItemNum(), 2);
    EXPECT_EQ(w.GetMoneyNum(), 48000);
    EXPECT_TRUE(w.IsEventFlag());

    setWave(1, 0); // an unused attempt: a new day clears it, settings too
    EXPECT_EQ(w.GetScore(), 0);
    EXPECT_EQ(s.getInt("wave_score"), 0);
    EXPECT_EQ(s.getInt("wave_hit"), 0);
    EXPECT_EQ(w.IsFight(), 0);
}

TEST(Wave, RankingRowsAreOverwrittenOrAppended)
{
    Mod_Wave& w = Mod_Wave::getSingleton();
    // 1/33: 5 row index; 6 name; 30 first value; 31 int32 second value; 35 marker.
    auto row = [&](int index, const std::string& name, int v1, int v2, int marker)
    {
        Wire m(33, 36);
        m.u8(5, uint8_t(index))
            .str(6, name)
            .u8(30, uint8_t(v1))
            .u32(31, uint32_t(v2))
            .u8(35, uint8_t(marker));
        EXPECT_EQ(w.OnUserProcMessage(nullptr, m.data(), m.size()), 1);
    };
    row(0, "赵云", 30, 5000, 1);
    row(1, "马超", 25, 4000, 1);
    row(5, "黄忠", 20, 3000, 1); // beyond the rows held: appended as the third
    row(0, "张飞", 31, 5100, 7);
    ASSERT_EQ(w.GetTopRows().size(), 3u);
    EXPECT_EQ(w.GetTopRows()[0].name, "张飞");
    EXPECT_EQ(w.GetTopRows()[0].value2, 5100);
    EXPECT_EQ(w.GetTopRows()[2].name, "黄忠");
    Outbox out;
    EXPECT_EQ(w.GetTopWave().size(), 3u);
    ASSERT_EQ(out.sent.size(), 1u);
    // GetTopWave returns the rows already held and sends one request carrying 7, the marker of the
    // latest row message.
    EXPECT_EQ(out.sent[0], request(45, {7}));
}

TEST(Wave, ResetsAndRefreshes)
{
    TempDir dir;
    writePlayerTables(dir);
    Heard heard;
    Mod_Wave& w = Mod_Wave::getSingleton();
    setWave(0, 0);
    // Kind 4 returns 0 and kind 13 returns 1, each with its own notice; kind 11 raises none, which
    // the -1 in its row stands for.
    for (auto [kind, taken, code] :
         {std::tuple{4, 0, int(kNotifyWaveReset)}, {13, 1, int(kNotifyWaveChanged)}, {11, 0, -1}})
    {
        Wire m(12, 6);
        m.u8(5, uint8_t(kind));
        EXPECT_EQ(w.OnUserProcMessage(nullptr, m.data(), m.size()), taken) << kind;
        if (code >= 0)
        {
            EXPECT_EQ(heard.count(code), 1) << kind;
        }
    }
    EXPECT_EQ(w.GetAttempts(), 1);
    // Only the two notices above are heard, so the 1/32 message sent by setWave raises none.
    EXPECT_EQ(heard.calls.size(), 2u);
}

TEST(Wave, TheScreenCanAskWhetherTheStonesFit)
{
    TempDir dir;
    writePlayerTables(dir, 2);
    // 1600 points make 1600 / 800 = 2 stones, which need room in the bag.
    EXPECT_TRUE(Mod_Wave::AwardFits(1600));
    fillBag(0);
    EXPECT_FALSE(Mod_Wave::AwardFits(1600));
    EXPECT_TRUE(Mod_Wave::AwardFits(799)); // no stone to place
}
