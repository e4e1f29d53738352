/*
 * Covers the life of a connection: web login, ticket, game login, role, download, day change, chat
 * between two players, recharge and saving. Each test runs its own server in a fresh folder and
 * talks to it through raw clients, so the exact messages, their order and a close can be seen. The
 * web login must come first, since its id and ticket are what the game login carries. An empty
 * message from next() stands for a closed connection, and a request known to be answered is used
 * to show that silent ones before it were handled.
 */
#include "RawKit.h"
#include "Saves.h"

#include <filesystem>

TEST(LocalServerConnections, TheWebLoginNamesTheAccountAndPointsAtTheGamePort)
{
    Started s;
    ASSERT_FALSE(s.root.empty()) << s.server.error();
    EXPECT_EQ(s.root, "http://127.0.0.1:" + std::to_string(s.server.webPort()) + "/kelvoran/");
    // Asked by hand because webLogin() keeps just the id and ticket, while the other fields of the
    // reply are checked here too.
    httplib::Client c("127.0.0.1", s.server.webPort());
    auto res = c.Get("/kelvoran/index.php?msgid=1&handle=&authorization_code=abc");
    ASSERT_TRUE(res);
    Json::Value v;
    ASSERT_TRUE(Json::Reader().parse(res->body, v));
    EXPECT_EQ(v["msgid"].asInt(), 1);
    EXPECT_EQ(v["result"].asInt(), 0);
    // The id is a number sent as a string; the type is asserted first because std::stoll below
    // throws on text that is not a number.
    ASSERT_TRUE(v["id"].isString());
    EXPECT_GT(std::stoll(v["id"].asString()), 0);
    EXPECT_LT(std::stoll(v["id"].asString()), int64_t(1) << 31);
    ASSERT_TRUE(v["name"].isString());
    EXPECT_FALSE(v["name"].asString().empty());
    // login() writes the ticket at offset 29 of a 62-byte message, which leaves 33 bytes: 32 for
    // the ticket and one over.
    EXPECT_LE(v["name"].asString().size(), 32u);
    EXPECT_EQ(v["servercount"].asInt(), 1);
    EXPECT_EQ(v["serverip0"].asString(), "127.0.0.1");
    EXPECT_EQ(std::stoi(v["serverport0"].asString()), s.server.gamePort());
    // The same code names the same account; its ticket is new.
    Web again = webLogin(s.server.webPort(), "abc");
    EXPECT_EQ(again.id, v["id"].asString());
    EXPECT_NE(again.ticket, v["name"].asString());
}

TEST(LocalServerConnections, BadRequestsCloseTheirOwnConnectionOnly)
{
    Started s;
    int port = s.server.gamePort();
    Web w = webLogin(s.server.webPort(), "甲");
    RawClient good(port);
    login(good, w);
    // Waiting for the record makes sure this client is logged in before the bad ones start.
    ASSERT_FALSE(good.until(5).empty()) << "the record follows a good login";

    struct Case
    {
        const char* what;
        std::function<void(RawClient&)> act;
        bool expectRefusal; // a 1/3 comes before the close
    };
    const Case cases[] = {
        {"a request before the login",
         [](RawClient& c)
         {
             quorin::MsgWriter m(56, 6);
             c.send(m);
         },
         false},
        {"a frame over 1440 bytes",
         [](RawClient& c) {
             // The length is little-endian, so a1 05 is 0x05a1 = 1441, one over the limit. No body
             // follows: the header alone must bring the close.
             c.sendRaw({kNetKey, 0xa1, 0x05, 2, 41});
         },
         false},
        {"a wrong sequence byte",
         [](RawClient& c) {
             // The first frame of a connection carries kNetKey itself as its sequence byte, so
             // three more is out of step; length, direction and id are those of a normal
             // heartbeat.
             c.sendRaw({uint8_t(kNetKey + 3), 6, 0, 2, 56, 0});
         },
         false},
        {"a wrong ticket",
         [&](RawClient& c) {
             login(c, Web{w.id, "not-the-ticket"});
         },
         true},
        {"an unknown account",
         [&](RawClient& c) {
             // The ticket is a real one, so the refusal has to come from the id.
             login(c, Web{"99999", w.ticket});
         },
         true},
    };
    for (const Case& c : cases)
    {
        // Every case gets a fresh connection, since the one before it has been closed by the
        // server.
        RawClient bad(port);
        c.act(bad);
        Bytes m = bad.next();
        if (c.expectRefusal)
        {
            ASSERT_EQ(m.size(), 6u) << c.what;
            EXPECT_EQ(m[4], 3) << c.what;
            m = bad.next();
        }
        EXPECT_TRUE(m.empty()) << c.what << ": the connection is closed";
    }
    // The good connection still answers.
    quorin::MsgWriter ask(4, 9);
    good.send(ask);
    EXPECT_FALSE(good.until(4).empty());
}

TEST(LocalServerConnections, TheDownloadEndsWithEveryModulesStateBeforeItsEnd)
{
    Started s;
    Web w = webLogin(s.server.webPort(), "乙");
    RawClient c(s.server.gamePort());
    login(c, w);
    // This takes the login's record off the stream, so the 5 expected in the set below must be
    // another one, sent after the role was made.
    ASSERT_FALSE(c.until(5).empty());
    quorin::MsgWriter role(40, 30);
    role.name("李四").u8(2);
    c.send(role);
    Bytes created = c.until(27);
    ASSERT_EQ(created.size(), 6u);
    EXPECT_EQ(created[5], 1);
    quorin::MsgWriter ask(4, 9);
    c.send(ask);
    std::set<int> seen;
    int treasurePosition = 0;
    for (Bytes m = c.next(); !m.empty(); m = c.next())
    {
        // The position is a little-endian 16-bit number at bytes 5 and 6. It starts at 0 here, so
        // the final check also fails if no message 20 came.
        if (m[4] == 20) treasurePosition = m[5] | m[6] << 8;
        if (m[4] == 4)
        {
            EXPECT_EQ(m[5], 1);
            break;
        }
        // Reached just for messages before 1/4, as the loop breaks there; the set proves presence,
        // not the order among them.
        seen.insert(m[4]);
    }
    for (int id : {5, 9, 10, 11, 16, 18, 20, 21, 22, 23, 24, 25, 32, 34, 37, 38, 40, 42, 45})
        EXPECT_TRUE(seen.count(id)) << "1/" << id << " before 1/4";
    EXPECT_GE(treasurePosition, 1);
}

TEST(LocalServerConnections, DaysMissedAreEachReset)
{
    Started s;
    const int64_t t0 = 1800000000; // a fixed moment, then three days and a bit later
    // Set before the first login so that the login day and the later resets are counted from the
    // same fixed moment.
    s.server.setClock(t0);
    Web w = webLogin(s.server.webPort(), "丙");
    {
        RawClient c(s.server.gamePort());
        std::map<int, Bytes> first = enter(c, w, "王五");
        ASSERT_TRUE(first.count(20));
        EXPECT_EQ(first[45][9], 1) << "the first login day";
        // Two treasure points spent, and a meal eaten at noon.
        quorin::MsgWriter move(26, 10);
        move.u8(4).u8(1).u8(0).u8(2).u8(0);
        c.send(move);
        quorin::MsgWriter cook(29, 8);
        cook.u8(0).u16(150);
        c.send(cook);
        // The wave ranking is answered: once it is in, both changes above are made.
        quorin::MsgWriter top(45, 6);
        top.u8(0);
        c.send(top);
        // Neither request above is waited for by itself; this answer must arrive before the clock
        // moves, or they could fall on the later day.
        ASSERT_FALSE(c.until(12).empty());
        // Three days pass while the player stays: the next request brings three resets.
        s.server.setClock(t0 + 3 * 86400 + 60);
        quorin::MsgWriter beat(56, 6);
        c.send(beat);
        int resets = 0;
        // A reset is message 12 of kind 4, and one is expected for each day passed rather than one
        // for all.
        for (Bytes m = c.next(); !m.empty() && resets < 3; m = c.next()) resets += m[4] == 12 && m[5] == 4;
        EXPECT_EQ(resets, 3);
    }
    RawClient again(s.server.gamePort());
    // The block above has closed the first connection. The same ticket is used again, and the role
    // exists, so its name may be empty.
    std::map<int, Bytes> next = enter(again, w, "");
    ASSERT_TRUE(next.count(20) && next.count(5));
    EXPECT_EQ(i32At(next[20], 5), 4) << "the position stays";
    // Three resets add 2 + 2 + 2 = 6, so whatever was left after the move, the cap of five is
    // reached.
    EXPECT_EQ(next[20][9], 5) << "two points a day, at most five";
    EXPECT_EQ(next[20][11], 0) << "moves of the day cleared";
    // The fifth 8-byte slot from offset 89, at 121; the marks are its last two decimal digits,
    // hence the remainder by 100.
    EXPECT_EQ(i32At(next[5], 89 + 4 * 8) % 100, 0) << "the meal marks of value 108 cleared";
    EXPECT_EQ(next[45][9], 2) << "one more login day, not one per day missed";
}

TEST(LocalServerConnections, ChatReachesOthersButNotItsSenderAndFriendsFindEachOther)
{
    Started s;
    Web wa = webLogin(s.server.webPort(), "a1");
    Web wb = webLogin(s.server.webPort(), "b2");
    RawClient a(s.server.gamePort()), b(s.server.gamePort());
    // Both players must be in the game before the line is sent, so that b is there to hear it.
    ASSERT_FALSE(enter(a, wa, "赵一").empty());
    ASSERT_FALSE(enter(b, wb, "钱二").empty());

    quorin::MsgWriter line(41, 0);
    line.text("你好").u8(0);
    a.send(line);
    Bytes heard = b.until(30);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[5], 0) << "world channel";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&heard[14])), "赵一");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&heard[39])), "你好");

    struct Case
    {
        const char* name;
        uint8_t expectId;   // what a hears back
        uint8_t expectKind; // for a refresh
    };
    const Case cases[] = {{"钱二", 29, 0}, {"无此人", 12, 10}};
    for (const Case& c : cases)
    {
        quorin::MsgWriter add(36, 29);
        add.name(c.name);
        a.send(add);
        // next() skips nothing, so an echo of a's own chat line, id 30, would fail the first case
        // here.
        Bytes m = a.next();
        ASSERT_FALSE(m.empty()) << c.name;
        EXPECT_EQ(m[4], c.expectId) << c.name;
        if (c.expectId == 12)
        {
            EXPECT_EQ(m[5], c.expectKind) << c.name;
        }
        if (c.expectId == 29)
        {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[13])), "钱二");
        }
    }
    EXPECT_FALSE(b.until(29).empty()) << "the friend is told too";
    // a's own line never came back: the list it asks for now comes first and ends with kind 9.
    quorin::MsgWriter list(35, 6);
    a.send(list);
    Bytes m = a.next();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[4], 28);
    m = a.next();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[4], 12);
    EXPECT_EQ(m[5], 9);
}

TEST(LocalServerConnections, ThePracticeRechargeArrivesAsValueChanges)
{
    Started s;
    // webLogin() drops the refresh token, so this login is made by hand.
    httplib::Client web("127.0.0.1", s.server.webPort());
    auto res = web.Get("/kelvoran/index.php?msgid=1&handle=&authorization_code=c3");
    ASSERT_TRUE(res);
    Json::Value v;
    Json::Reader().parse(res->body, v);
    Web w{v["id"].asString(), v["name"].asString()};
    RawClient c(s.server.gamePort());
    // The player has to be in the game first, as the recharge is reported on this connection and
    // not in the web reply checked below.
    ASSERT_FALSE(enter(c, w, "孙三").empty());

    auto refresh =
        web.Get("/kelvoran/index.php?msgid=2&handle=&refresh_token=" + v["refresh_token"].asString());
    ASSERT_TRUE(refresh);
    Json::Value r;
    Json::Reader().parse(refresh->body, r);
    EXPECT_EQ(r["msgid"].asInt(), 2);
    EXPECT_EQ(r["result"].asInt(), 0);
    EXPECT_NE(r["refresh_token"].asString(), v["refresh_token"].asString());
    // Ten bytes: the header of 5, the value number at 5 and an int32 at 6. The total, value 112,
    // comes before value 2.
    Bytes total = c.until(6);
    ASSERT_EQ(total.size(), 10u);
    EXPECT_EQ(total[5], 112);
    EXPECT_EQ(i32At(total, 6), localserver::Game::kPracticeRecharge);
    Bytes vip = c.until(6);
    ASSERT_EQ(vip.size(), 10u);
    EXPECT_EQ(vip[5], 2);

    auto stale =
        web.Get("/kelvoran/index.php?msgid=2&handle=&refresh_token=" + v["refresh_token"].asString());
    ASSERT_TRUE(stale);
    Json::Reader().parse(stale->body, r);
    EXPECT_NE(r["result"].asInt(), 0) << "a used token is refused";
}

TEST(LocalServerConnections, AnAnsweredRequestIsOnDiskAndAnUnsavedOneIsNotAnswered)
{
    Started s;
    Web w = webLogin(s.server.webPort(), "丁");
    RawClient c(s.server.gamePort());
    ASSERT_FALSE(enter(c, w, "周六").empty());
    // A tutorial step gets no answer of its own, so the ranking request after it supplies one to
    // wait for.
    quorin::MsgWriter step(51, 9);
    step.i32(17);
    c.send(step);
    quorin::MsgWriter top(45, 6);
    top.u8(0);
    c.send(top);
    ASSERT_FALSE(c.until(12).empty());
    // The answer came, so the tutorial step before it is in the save.
    std::string path = s.dir.path() + "/data/" + localserver::SaveStore::fileName("丁");
    Json::Value save;
    ASSERT_TRUE(Json::Reader().parse(*engine::FileSystem::readPath(path), save));
    EXPECT_EQ(save["values"]["111"].asInt(), 17);

    // A save that cannot be replaced (its place is taken by a folder) holds the answer back.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/blocked");
    quorin::MsgWriter again(45, 6);
    // Marker 0 was answered a moment ago, so silence now comes from the failed save and not from a
    // current marker.
    again.u8(0);
    c.send(again);
    EXPECT_TRUE(c.next().empty()) << "no answer without a save: the connection closes";
}
