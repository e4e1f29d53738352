/*
 * Checks message by message what the server sends back to requests of a player who has just
 * entered the game. Each test starts its own server through InGame and sends mostly through ask(),
 * which puts a barrier behind the request and returns what came before it, so an empty result
 * means silence without waiting for a timeout. Requests build on earlier replies: opponent, battle
 * and mail ids are read from one message and written into the next, so the order inside a test
 * matters.
 */
#include "RawKit.h"

TEST(LocalServerAnswers, ListsEndWithTheirRefreshKind)
{
    InGame g("lists");
    ASSERT_FALSE(g.download.empty());
    struct Case
    {
        const char* what;
        std::function<void(quorin::MsgWriter&)> fill;
        uint8_t id;
        int length;
        std::vector<int> expect; // message ids, 1200 + kind for a refresh
    };
    const Case cases[] = {
        {"robbing list", [](quorin::MsgWriter& w) { w.i32(330001); }, 13, 9, {13, 13, 13, 1202}},
        {"empty friend list", nullptr, 35, 6, {1209}},
        {"empty mailbox", [](quorin::MsgWriter& w) { w.i64(0).u8(0); }, 43, 14, {1212}},
        {"a heartbeat", nullptr, 56, 6, {}},
        {"a tutorial step", [](quorin::MsgWriter& w) { w.i32(3); }, 51, 9, {}},
    };
    for (const Case& c : cases)
    {
        quorin::MsgWriter w(c.id, c.length);
        // Calling an empty std::function throws, so cases without a fill go out just as the writer
        // was constructed.
        if (c.fill) c.fill(w);
        EXPECT_EQ(ids(g.ask(w)), c.expect) << c.what;
    }
}

TEST(LocalServerAnswers, RankingsAnswerOnlyAStaleMarker)
{
    InGame g("markers");
    // The boss ranking: a stale marker gets it, the marker it carries gets nothing.
    quorin::MsgWriter stale(48, 6);
    // Marker 0 serves as the stale one, as it does in ask()'s barrier; the check below that the
    // returned marker is not 0 keeps the two apart.
    stale.u8(0);
    std::vector<Bytes> got = g.ask(stale);
    ASSERT_EQ(ids(got), std::vector<int>{36});
    uint8_t marker = got[0][313];
    EXPECT_NE(marker, 0);
    quorin::MsgWriter current(48, 6);
    current.u8(marker);
    EXPECT_TRUE(g.ask(current).empty());
    // The wave ranking: the barrier itself is a stale request; with the current marker nothing.
    quorin::MsgWriter waveFirst(45, 6);
    waveFirst.u8(0);
    g.c.send(waveFirst);
    // until() stops at the first message 12 of whatever kind, so the kind is checked separately.
    Bytes end = g.c.until(12);
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end[5], 13);
}

TEST(LocalServerAnswers, EveryBattleStartIsAnsweredAndAWonRobberyMailsItsFragment)
{
    InGame g("robber");
    quorin::MsgWriter rob(13, 9);
    rob.i32(330001);
    std::vector<Bytes> targets = g.ask(rob);
    ASSERT_GE(targets.size(), 2u);
    int64_t opponent = i64At(targets[0], 5);
    EXPECT_LT(opponent, int64_t(1) << 31);

    quorin::MsgWriter begin(8, 22);
    // The byte after the opponent is 0 for this robbery and 1 for the arena battle in the next
    // test.
    begin.i64(opponent).u8(0).i32(0).i32(0);
    std::vector<Bytes> started = g.ask(begin);
    ASSERT_EQ(ids(started), std::vector<int>{14});
    ASSERT_EQ(started[0].size(), 159u);
    int64_t battle = i64At(started[0], 5);
    EXPECT_GT(battle, 0);
    EXPECT_LT(battle, int64_t(1) << 31);

    quorin::MsgWriter end(9, 14);
    end.i64(battle).u8(1);
    std::vector<Bytes> after = g.ask(end);
    ASSERT_EQ(ids(after), std::vector<int>{31});
    int64_t mail = i64At(after[0], 5);
    EXPECT_EQ(i32At(after[0], 14), 330001);

    quorin::MsgWriter take(43, 14);
    take.i64(mail).u8(1);
    EXPECT_TRUE(g.ask(take).empty());
    // The fragment is on the account's mask list at the next login.
    RawClient again(g.s.server.gamePort());
    // Taking the mail brought no message, so its effect is looked for in a new download. The empty
    // role name is not sent, because the account already has a role.
    std::map<int, Bytes> next = enter(again, webLogin(g.s.server.webPort(), "robber"), "");
    ASSERT_TRUE(next.count(8));
    EXPECT_EQ(i32At(next[8], 13), 330001);
}

TEST(LocalServerAnswers, ArenaLogEntriesComeOnceAndBeforeTheListAndTheAwardAsValueChanges)
{
    InGame g("arena");
    quorin::MsgWriter first(23, 6);
    first.u8(7);
    std::vector<Bytes> list = g.ask(first);
    ASSERT_EQ(ids(list), (std::vector<int>{15, 16}));
    int64_t opponent = i64At(list[0], 5);

    quorin::MsgWriter begin(8, 22);
    begin.i64(opponent).u8(1).i32(0).i32(0);
    std::vector<Bytes> started = g.ask(begin);
    ASSERT_EQ(ids(started), std::vector<int>{14});
    quorin::MsgWriter end(9, 14);
    end.i64(i64At(started[0], 5)).u8(1);
    EXPECT_TRUE(g.ask(end).empty()) << "the client settles the battle itself";

    quorin::MsgWriter again(23, 6);
    again.u8(3);
    EXPECT_EQ(ids(g.ask(again)), (std::vector<int>{17, 15, 16}));
    quorin::MsgWriter third(23, 6);
    third.u8(3);
    std::vector<Bytes> state = g.ask(third);
    ASSERT_EQ(ids(state), (std::vector<int>{15, 16})) << "a log entry is sent once";
    int coins = i32At(state[1], 25), honour = i32At(state[1], 29);
    // With zero coins the comparison with the award below would show nothing.
    ASSERT_GT(coins, 0);

    quorin::MsgWriter claim(23, 6);
    claim.u8(104);
    std::vector<Bytes> award = g.ask(claim);
    // Each message 6 has a value number at byte 5 and an int32 at byte 6; the amounts must equal
    // those read from message 16 before the claim.
    ASSERT_EQ(ids(award), (std::vector<int>{6, 6}));
    EXPECT_EQ(award[0][5], 103);
    EXPECT_EQ(i32At(award[0], 6), coins);
    EXPECT_EQ(award[1][5], 105);
    EXPECT_EQ(i32At(award[1], 6), honour);
}
