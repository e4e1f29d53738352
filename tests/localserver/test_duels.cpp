#include "RawKit.h"

namespace
{
constexpr int64_t kStart = 1790000000 / 86400 * 86400 + 4 * 3600; // noon in the game's time zone
constexpr int64_t kComputerRank1999 = 1900000000 + 1999;

// An arena battle (kind 1) against the opponent, started and ended; false when no start came.
bool duel(RawClient& c, int64_t opponent, bool won)
{
    quorin::MsgWriter begin(8, 22);
    begin.i64(opponent).u8(1);
    c.send(begin);
    Bytes started = c.until(14);
    if (started.empty()) return false;
    quorin::MsgWriter end(9, 14);
    end.i64(i64At(started, 5)).u8(won ? 1 : 0);
    c.send(end);
    return true;
}

Bytes arenaFetch(RawClient& c, uint8_t want)
{
    quorin::MsgWriter ask(23, 6);
    ask.u8(3);
    c.send(ask);
    return c.until(want);
}

std::string nameAt(const Bytes& m, int at)
{
    return std::string(reinterpret_cast<const char*>(&m[size_t(at)]));
}
} // namespace

TEST(LocalServerDuels, TheArenaAndRobbingOfferOtherPlayersAndADuelMovesBothRanks)
{
    Started s;
    s.server.setClock(kStart);
    RawClient a(s.server.gamePort()), b(s.server.gamePort());
    ASSERT_FALSE(enter(a, webLogin(s.server.webPort(), "duel-a"), "甲方").empty());
    std::map<int, Bytes> bDownload = enter(b, webLogin(s.server.webPort(), "duel-b"), "乙方");
    ASSERT_FALSE(bDownload.empty());
    const int64_t bId = i64At(bDownload[5], 5);

    // b climbs one place above the start by beating a computer opponent.
    ASSERT_TRUE(duel(b, kComputerRank1999, true));
    Bytes list = arenaFetch(a, 15);
    ASSERT_EQ(list.size(), 169u);
    int place = -1;
    for (int i = 0; i < 4; ++i)
        if (i64At(list, 5 + 8 * i) == bId) place = i;
    ASSERT_GE(place, 0) << "the other player is among the opponents";
    EXPECT_EQ(i32At(list, 37 + 4 * place), 1999);
    EXPECT_EQ(nameAt(list, 53 + 24 * place), "乙方");

    // a beats b: a takes b's place, and b's log tells it was challenged and fell.
    ASSERT_TRUE(duel(a, bId, true));
    Bytes own = arenaFetch(b, 17); // b's own win comes first, then a's challenge
    ASSERT_EQ(own.size(), 39u);
    EXPECT_EQ(own[9], 0);
    Bytes logged = b.next();
    ASSERT_EQ(logged.size(), 39u);
    EXPECT_EQ(logged[9], 1) << "challenged by the other";
    EXPECT_EQ(nameAt(logged, 10), "甲方");
    EXPECT_EQ(logged[34], 0) << "b lost";
    EXPECT_EQ(i32At(logged, 35), -2000);
    Bytes after = arenaFetch(a, 15);
    for (int i = 0; i < 4; ++i)
    {
        if (i64At(after, 5 + 8 * i) == bId)
        {
            EXPECT_EQ(i32At(after, 37 + 4 * i), 2000) << "b fell to a's place";
        }
    }

    // The robbing list leads with b, showing b's formation.
    quorin::MsgWriter rob(13, 9);
    rob.i32(330001);
    a.send(rob);
    Bytes target = a.until(13);
    ASSERT_EQ(target.size(), 54u);
    EXPECT_EQ(i64At(target, 5), bId);
    EXPECT_EQ(nameAt(target, 13), "乙方");
    EXPECT_NE(i32At(target, 38), 0) << "b's first general";
}
