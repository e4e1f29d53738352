/*
 * Plays the timed events of the local server with raw messages and a clock that the tests set by
 * hand. The clock decides which week or boss window is open, so a test sets its time before
 * sending a request that depends on it. Answers are judged by their bytes: byte 4 of a message is
 * its id and its fields begin at byte 5. Within a test the requests act on one account, so later
 * expectations rest on what earlier requests left behind.
 */
#include "RawKit.h"

namespace
{
// The integer division drops the time of day: 1790000000 becomes 1789948800, which is midnight
// UTC, and four hours more is noon at UTC+8.
constexpr int64_t kStart = 1790000000 / 86400 * 86400 + 4 * 3600; // noon in the game's time zone
constexpr int64_t kDay = 86400;

// A first-week request 2/55: goal, operation (0 claim, 1 turn a card), value.
quorin::MsgWriter week1(int goal, int op, int value)
{
    // The length 11 counts five header bytes, two single bytes and the four-byte value.
    quorin::MsgWriter w(55, 11);
    w.u8(uint8_t(goal)).u8(uint8_t(op)).i32(value);
    return w;
}

// The claim answer (1/39 or 1/43) among the messages: its result byte, or -1 when none came.
int claimResult(const std::vector<Bytes>& got, uint8_t id)
{
    // The first message with the id decides. The result is the second byte of the body, so it sits
    // at 6 and not at 5.
    for (const Bytes& m : got)
        if (m[4] == id) return m[6];
    return -1;
}
} // namespace

TEST(LocalServerEvents, FirstWeekClaimsAreGrantedOnlyWhenTheServersCopyReachesTheGoal)
{
    InGame g("week1", kStart);
    ASSERT_FALSE(g.download.empty());
    struct Case
    {
        const char* what;
        int goal, op, value;
        int result; // of 1/39; -1 none
    };
    // The order matters because the cases share one account. Goal 1 is refused, its card is turned
    // with value 62, then the same claim is granted and a repeat is refused. Goal 10 is asked
    // while no claim has succeeded yet.
    const Case cases[] = {
        {"no recharge", 0, 0, 0, 2},
        {"cards not turned", 1, 0, 0, 2},
        {"soul level 0", 2, 0, 0, 2},
        {"no one holds the ranking", 3, 0, 0, 2},
        {"elite stage not passed", 4, 0, 0, 2},
        {"no masks", 5, 0, 0, 2},
        {"equipment tier 0", 6, 0, 0, 2},
        {"morale 0", 8, 0, 0, 2},
        {"wave flag not set", 9, 0, 0, 2},
        {"nothing claimed", 10, 0, 0, 2},
        {"turning the last card is not answered", 1, 1, 6 * 10 + 2, -1},
        {"the last card turned", 1, 0, 0, 0},
        {"claimed twice", 1, 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        quorin::MsgWriter w = week1(c.goal, c.op, c.value);
        EXPECT_EQ(claimResult(g.ask(w), 39), c.result) << c.what;
    }
}

TEST(LocalServerEvents, TheSecondWeekSendsProgressAndChecksItsGoals)
{
    InGame g("week2", kStart);
    ASSERT_FALSE(g.download.empty());
    // Progress is counted in the second week only: an arena fight in the first sends nothing.
    auto fightArena = [&]
    {
        quorin::MsgWriter begin(8, 22);
        begin.i64(1900000000 + 1999).u8(1);
        std::vector<Bytes> got = g.ask(begin);
        // Stays 0 when no start message is found, which the check below reports; the end message
        // must carry the id given here.
        int64_t battle = 0;
        for (const Bytes& m : got)
            if (m[4] == 14) battle = i64At(m, 5);
        EXPECT_NE(battle, 0) << "a battle start is always answered";
        quorin::MsgWriter end(9, 14);
        end.i64(battle).u8(1);
        std::vector<Bytes> ended = g.ask(end);
        got.insert(got.end(), ended.begin(), ended.end());
        return got;
    };
    auto progress = [](const std::vector<Bytes>& got)
    {
        std::vector<std::pair<int, int>> out;
        for (const Bytes& m : got)
            if (m[4] == 44) out.push_back({m[5], m[6]});
        return out;
    };
    EXPECT_TRUE(progress(fightArena()).empty());

    g.s.server.setClock(kStart + 8 * kDay);
    std::vector<std::pair<int, int>> moved = progress(fightArena());
    // The level goal's progress is told first, on the first request of the week; then the fight.
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{3, 1}, {2, 1}}));
    EXPECT_EQ(progress(fightArena()), (std::vector<std::pair<int, int>>{{2, 2}}));

    struct Case
    {
        const char* what;
        int goal;
        int result;
    };
    // The arena goal stands at 2 because the fight before the clock moved was not counted. These
    // refusals answer 2, while a week that is over answers 1.
    const Case cases[] = {
        {"robbing: 0 of 2", 0, 2}, {"arena: 2 of 30", 2, 2},    {"masks: 0 of 80", 3, 2},
        {"level: 1 of 35", 4, 2},  {"all: none claimed", 5, 2}, {"no such goal", 6, 2},
    };
    for (const Case& c : cases)
    {
        quorin::MsgWriter w(57, 6);
        w.u8(uint8_t(c.goal));
        EXPECT_EQ(claimResult(g.ask(w), 43), c.result) << c.what;
    }
    // The first week is over now.
    quorin::MsgWriter late = week1(1, 0, 0);
    EXPECT_EQ(claimResult(g.ask(late), 39), 1);
    g.s.server.setClock(kStart + 15 * kDay);
    quorin::MsgWriter after(57, 6);
    after.u8(0);
    EXPECT_EQ(claimResult(g.ask(after), 43), 1) << "the second week is over";
}

TEST(LocalServerEvents, TheWorldBossKeepsItsLifeAndRankingAcrossARestart)
{
    // Noon plus eight hours and 300 seconds is 20:05 in the game's time zone.
    const int64_t inWindow = kStart + 8 * 3600 + 300; // five minutes into the boss's window
    InGame g("boss", inWindow);
    ASSERT_FALSE(g.download.empty());
    auto bossFight = [](RawClient& c, int damage)
    {
        quorin::MsgWriter begin(46, 6);
        c.send(begin);
        // The grant shows life and damage as they stood before this fight is reported, so the
        // effect of a fight is read from the next grant.
        Bytes granted = c.until(35);
        quorin::MsgWriter end(47, 10);
        end.i32(damage).u8(1);
        c.send(end);
        return granted;
    };
    Bytes first = bossFight(g.c, 5000);
    ASSERT_EQ(first.size(), 14u);
    ASSERT_EQ(first[5], 0) << "the boss is open";
    const int32_t life = i32At(first, 6);

    // The ports are read before the stop so that the restarted server gets the same ones, together
    // with the same data directory.
    int web = g.s.server.webPort(), game = g.s.server.gamePort();
    g.s.server.stop();
    ASSERT_FALSE(g.s.server.start(g.s.dir.path() + "/data", web, game).empty()) << g.s.server.error();
    g.s.server.setClock(inWindow + 120); // past the cool-down
    RawClient again(game);
    ASSERT_FALSE(enter(again, webLogin(web, "boss"), "角色boss").empty());
    Bytes second = bossFight(again, 0);
    ASSERT_EQ(second.size(), 14u);
    EXPECT_EQ(second[5], 0);
    EXPECT_EQ(i32At(second, 6), life - 5000) << "the boss's life";
    EXPECT_EQ(i32At(second, 10), 5000) << "the player's damage";
    quorin::MsgWriter top(48, 6);
    top.u8(0);
    again.send(top);
    Bytes ranking = again.until(36);
    ASSERT_EQ(ranking.size(), 314u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&ranking[5])), "角色boss");
}
