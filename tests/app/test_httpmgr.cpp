/*
 * Drives HttpMgr's request queue against a scripted transport, with no real network. Tests set
 * answer, send messages and call pump(), which polls until the queue drains; the transport and the
 * reply handler log to events, whose order is then checked. Time comes from a settable engine
 * clock, so retry pauses are measured exactly without waiting for them. The last test calls the
 * reply parser directly.
 */
#include "AllocWatch.h"
#include "app/HttpMgr.h"
#include "engine/clock.h"
#include "engine/http.h"

#include <chrono>
#include <json/json.h>
#include <mutex>
#include <thread>
#include <zlib.h>

#include <gtest/gtest.h>

namespace
{
// Builds a compressed reply body: the unpacked length in decimal, a space, then the zlib stream. A
// prefix of 0 or more replaces the true length, which lets a test send a false one.
std::string compressed(const std::string& text, long prefix = -1)
{
    uLongf n = compressBound(uLong(text.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    // compress() took n as the buffer's capacity and set it to the bytes written; the unused tail
    // is cut off here.
    z.resize(n);
    return std::to_string(prefix < 0 ? long(text.size()) : prefix) + " " + z;
}

// Answers every GET from a script and writes down what happened, in order.
struct WebFixture : ::testing::Test
{
    // Both callbacks hold this while they log. Tests read the logs without it, after pump().
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<int64_t> getTimes;
    std::function<engine::HttpResponse(const std::string&)> answer;
    // A singleton, so the same manager serves every test and SetUp() has to set its address and
    // handler again.
    HttpMgr& mgr = HttpMgr::getSingleton();

    void SetUp() override
    {
        engine::setClock(1'000'000);
        mgr.Init("http://127.0.0.1:9/web/");
        engine::HttpClient::instance().setTransport(
            [this](const std::string& url)
            {
                // Held during answer() as well, so a script must not take this lock itself.
                std::lock_guard g(lock);
                events.push_back("GET " + url);
                getTimes.push_back(engine::nowMs());
                return answer(url);
            });
        mgr.setReplyHandler(
            [this](int msgid, const Json::Value& reply)
            {
                std::lock_guard g(lock);
                events.push_back("reply " + std::to_string(msgid));
            });
    }
    // The transport lambda captures this fixture, which is destroyed after its test while the
    // client lives on.
    void TearDown() override { engine::HttpClient::instance().setTransport(nullptr); }

    // Polls until nothing is outstanding; when only delayed requests are left, the clock jumps to
    // the first of them.
    void pump()
    {
        auto& http = engine::HttpClient::instance();
        // A limit in real time, apart from the engine clock, so a queue that never drains fails
        // the checks instead of hanging the run.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pending() > 0 && std::chrono::steady_clock::now() < end)
        {
            engine::pollHttp();
            // Jumps only when all that is pending is delayed; with a transfer still running, the
            // clock stays put and the recorded times remain exact.
            if (http.pending() > 0 && http.pending() == http.delayed()) engine::setClock(http.nextDueMs());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Static, so that lambdas without a capture can call it.
    static engine::HttpResponse ok(std::string body)
    {
        engine::HttpResponse r;
        r.succeeded = true;
        r.status = 200;
        r.body = std::move(body);
        return r;
    }
};
} // namespace

TEST_F(WebFixture, OneRequestInFlightAndEachAnswerReleasesTheNext)
{
    // Echoes the request's msgid, taking one character after "msgid=", so this script works for
    // single-digit ids only.
    answer = [](const std::string& url)
    { return ok("{\"msgid\": " + url.substr(url.find("msgid=") + 6, 1) + ", \"result\": 0}"); };
    mgr.SendMsg("index.php", 4, "server_ver=1.0");
    // The value is already escaped; the expected URL shows %26 passing through and not becoming
    // %2526.
    mgr.SendMsg("index.php", 1, "authorization_code=a%26b");
    mgr.SendMsg("gateway.php", 5, "type=7");
    EXPECT_EQ(mgr.queued(), 3u);
    pump();
    const std::vector<std::string> want = {
        "GET http://127.0.0.1:9/web/index.php?msgid=4&handle=&server_ver=1.0",
        "reply 4",
        "GET http://127.0.0.1:9/web/index.php?msgid=1&handle=&authorization_code=a%26b",
        "reply 1",
        "GET http://127.0.0.1:9/web/gateway.php?msgid=5&handle=&type=7",
        "reply 5",
    };
    // Comparing the whole list proves the order: no GET appears before the reply to the one ahead
    // of it.
    EXPECT_EQ(events, want);
    EXPECT_EQ(mgr.queued(), 0u);
}

TEST_F(WebFixture, ReadableReplies)
{
    struct Case
    {
        const char* what;
        std::string body;
        int msgid;
    };
    const std::string json = "{\"msgid\": 4, \"ver\": \"1.2 beta\", \"url\": \"\"}";
    const Case cases[] = {
        {"plain, with spaces", json, 4},
        {"msgid as a text", "{\"msgid\":\"4\",\"result\":0}", 4},
        {"compressed", compressed(json), 4},
        {"an unknown msgid still answers", "{\"msgid\":9}", 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        events.clear();
        answer = [&](const std::string&) { return ok(c.body); };
        mgr.SendMsg("index.php", 4, "");
        pump();
        // One GET and one reply; a retry would add more events.
        ASSERT_EQ(events.size(), 2u);
        // The handler gets the msgid from the reply, not from the request: message 4 answered with
        // 9 logs "reply 9".
        EXPECT_EQ(events[1], "reply " + std::to_string(c.msgid));
    }
}

TEST_F(WebFixture, UnreadableRepliesAreRetriedWithGrowingPausesThenDropped)
{
    // Each response is one the manager must refuse. The false length prefixes cover both
    // directions: 2,000,000,000 and 5 for a text of 11 bytes.
    struct Case
    {
        const char* what;
        engine::HttpResponse response;
    };
    engine::HttpResponse failed;
    failed.error = "refused";
    const Case cases[] = {
        {"transfer failed", failed},
        {"empty", ok("")},
        {"not JSON", ok("<html>busy</html>")},
        {"an array", ok("[1, 2, 3]")},
        {"a text", ok("\"msgid\"")},
        {"no msgid", ok("{\"result\": 0}")},
        {"msgid an object", ok("{\"msgid\": {\"a\": 1}}")},
        {"msgid out of range", ok("{\"msgid\": 1e300}")},
        {"nested without end", ok(std::string(100000, '['))},
        {"absurd length prefix", ok("99999999999 x")},
        {"length prefix above the limit", ok(compressed("{\"msgid\":4}", 2'000'000'000))},
        {"length prefix that lies", ok(compressed("{\"msgid\":4}", 5))},
        {"length then garbage", ok("40 not zlib data at all")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        events.clear();
        getTimes.clear();
        answer = [&](const std::string& url)
        { return url.find("msgid=2") != std::string::npos ? ok("{\"msgid\":2}") : c.response; };
        // Started for each case, so a large allocation is reported under the case that made it.
        AllocWatch watch;
        mgr.SendMsg("index.php", 1, "");
        mgr.SendMsg("index.php", 2, ""); // waits behind the bad one, then goes on
        pump();
        // 256 KiB leaves room for the 100,000-byte nested body but not for a buffer sized by the
        // absurd prefixes.
        EXPECT_LT(watch.largest(), 256u << 10);
        // The bad message gives kMaxAttempts GETs and no reply; the last two events are the GET
        // and reply of message 2.
        ASSERT_EQ(events.size(), size_t(HttpMgr::kMaxAttempts) + 2);
        EXPECT_EQ(events.back(), "reply 2");
        // Also shows that message 2 isn't sent until the bad one has used up its attempts.
        for (int i = 0; i < HttpMgr::kMaxAttempts; ++i)
            EXPECT_NE(events[size_t(i)].find("msgid=1"), std::string::npos);
        // The pauses on the stepped clock: each twice the one before.
        for (int i = 1; i < HttpMgr::kMaxAttempts; ++i)
            EXPECT_EQ(getTimes[size_t(i)] - getTimes[size_t(i - 1)], int64_t(HttpMgr::kFirstRetryPauseMs)
                                                                         << (i - 1));
    }
}

TEST_F(WebFixture, AHandlerThatMisreadsAReplyDoesNotStopTheQueue)
{
    mgr.setReplyHandler(
        [this](int msgid, const Json::Value& reply)
        {
            std::lock_guard g(lock);
            // Logged before the throw, so the failing reply is counted too.
            events.push_back("reply " + std::to_string(msgid));
            if (msgid == 1) (void)reply["name"].asInt(); // a text read as a number throws
        });
    answer = [](const std::string& url) {
        return ok(url.find("msgid=1") != std::string::npos ? "{\"msgid\":1,\"name\":\"abc\"}"
                                                           : "{\"msgid\":2}");
    };
    mgr.SendMsg("index.php", 1, "");
    mgr.SendMsg("index.php", 2, "");
    pump();
    // GET and reply for both messages: a throwing handler doesn't cause message 1 to be requested
    // again.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], "reply 2");
}

TEST(HttpMgrParse, MsgidOfEveryShape)
{
    struct Case
    {
        const char* text;
        bool parses;
        int msgid;
    };
    // Only an object parses. Its msgid is converted where possible (true gives 1) and is otherwise
    // 0, which still counts as parsed; the retry test above shows that a reply without a msgid is
    // nevertheless requested again.
    const Case cases[] = {
        {"{\"msgid\":4}", true, 4},
        {"{\"msgid\":\"4\"}", true, 4},
        {"{\"msgid\":4.0}", true, 4},
        {"{\"msgid\":true}", true, 1},
        {"{\"msgid\":null}", true, 0},
        {"{\"msgid\":\"x\"}", true, 0},
        {"{\"msgid\":-1e20}", true, 0},
        {"{}", true, 0},
        {"4", false, 0},
        {"{\"msgid\":4", false, 0},
        {"null", false, 0},
    };
    for (const Case& c : cases)
    {
        Json::Value v;
        // A value no case expects, so a parse that succeeds without setting msgid is caught.
        int msgid = -99;
        bool parsed = HttpMgr::ParseReply(c.text, v, msgid);
        EXPECT_EQ(parsed, c.parses) << c.text;
        if (parsed)
        {
            EXPECT_EQ(msgid, c.msgid) << c.text;
        }
    }
}
