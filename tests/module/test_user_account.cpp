/*
 * Follows an account from the web login over server choice and game login to role creation, logout
 * and a lost connection. Web replies enter as JSON through ModuleMgr and game messages mostly
 * through feed(), while WebLog and Outbox collect what is sent in return. A login or role request
 * blocks another one until its answer arrives or the connection closes, so the tests supply one of
 * the two before they expect a second send. Several tests also check what is stored and logged,
 * since passwords must appear in neither.
 */
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "module/WireKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <json/json.h>

namespace
{
Mod_User& user()
{
    return Mod_User::getSingleton();
}

int feed(Wire& w)
{
    return user().OnUserProcMessage(nullptr, w.data(), w.size());
}

Json::Value parse(const std::string& text)
{
    Json::Value v;
    // The reader's verdict is ignored, so a mistyped literal does not stop a test here.
    Json::Reader().parse(text, v);
    return v;
}

// Builds a six-byte answer whose last byte is the result. Login, role creation and the end of the
// download all use this shape.
Wire result(uint8_t id, uint8_t value)
{
    Wire w(id, 6);
    w.u8(5, value);
    return w;
}

// Collects web requests as path, message number and parameters joined by bars, instead of letting
// them go out.
struct WebLog
{
    WebLog()
    {
        user().setWebSink([this](const std::string& path, int msgid, const std::string& params)
                          { sent.push_back(path + "|" + std::to_string(msgid) + "|" + params); });
    }
    // The sink holds a pointer to this object, so it must be removed before the object goes.
    ~WebLog() { user().setWebSink(nullptr); }
    std::vector<std::string> sent;
};

// Keeps the stored settings in the test's own directory and empties them afterwards. It is
// declared after the TempDir, so it is destroyed first.
struct Settings
{
    explicit Settings(const TempDir& dir) { engine::Settings::instance().open(dir.file("settings")); }
    ~Settings() { engine::Settings::instance().clear(); }
};

std::vector<uint8_t> loginRequest(const std::string& name, const std::string& password)
{
    // Five header bytes, 24 for the name and 33 for the password make 62. The zero fill ends both
    // texts, which is why the longest ones are 23 and 32 bytes. The copies below do not check
    // lengths.
    std::vector<uint8_t> m(62, 0);
    m[1] = 62;
    m[3] = 2;
    m[4] = 39;
    std::copy(name.begin(), name.end(), m.begin() + 5);
    std::copy(password.begin(), password.end(), m.begin() + 29);
    return m;
}
} // namespace

TEST(UserLogin, OneRequestUntilTheServerAnswers)
{
    TempDir dir;
    Settings settings(dir);
    Outbox out;
    Heard heard;
    user().SendLogin("10086", "zhangsan");
    // The first request is still unanswered, so this call sends nothing.
    user().SendLogin("10086", "zhangsan");
    EXPECT_EQ(out.sent, (std::vector<std::vector<uint8_t>>{loginRequest("10086", "zhangsan")}));
    EXPECT_TRUE(user().IsLoginPending());

    Wire answer = result(3, 1);
    EXPECT_EQ(feed(answer), 1);
    ASSERT_EQ(heard.count(kNotifyLoginResult), 1);
    // The result byte of the answer is passed on as the notification's first number.
    EXPECT_EQ(heard.calls[0].a, 1);
    user().SendLogin("10086", "zhangsan");
    EXPECT_EQ(out.sent.size(), 2u);

    // A connection that closes takes the pending login with it.
    user().OnConnectionClosed();
    user().SendLogin("10086", "zhangsan");
    EXPECT_EQ(out.sent.size(), 3u);
}

TEST(UserLogin, OverlongTextsAreRefused)
{
    TempDir dir;
    Settings settings(dir);
    Outbox out;
    // The longest texts that still leave room for the closing zero. One byte more is refused, not
    // shortened.
    std::string name23(23, 'n'), pass32(32, 'p');
    user().SendLogin(std::string(24, 'n').c_str(), "p");
    user().SendLogin("n", std::string(33, 'p').c_str());
    user().SendLogin(nullptr, "p");
    EXPECT_TRUE(out.sent.empty());
    // This also shows that the refused calls left no login pending, which would have blocked this
    // one.
    user().SendLogin(name23.c_str(), pass32.c_str());
    EXPECT_EQ(out.sent, (std::vector<std::vector<uint8_t>>{loginRequest(name23, pass32)}));
}

TEST(UserLogin, LoginNameIsStoredEncodedAndNoPasswordIsStored)
{
    TempDir dir;
    Settings settings(dir);
    Outbox out;
    user().SendLogin("张 三", "secret-pw");
    // The text is encoded byte by byte from UTF-8, so the first character becomes three escapes
    // and the space %20.
    EXPECT_EQ(engine::Settings::instance().getString("loginname"), "%E5%BC%A0%20%E4%B8%89");
    // The registration message carries an account name and password: the password stays in memory.
    Wire reg(2, 30 + 6);
    // The password starts at byte 29. Its six characters and the closing zero end at 36, the size
    // of the message.
    reg.str(5, "li si").str(29, "s3cret");
    EXPECT_EQ(feed(reg), 1);
    EXPECT_EQ(user().GetUser().accountName, "li si");
    EXPECT_EQ(user().GetUser().accountPassword, "s3cret");
    EXPECT_EQ(engine::Settings::instance().getString("loginname"), "li%20si");
    engine::Settings::instance().flush();
    // The whole stored text is searched, so a password would be found under whatever key it had
    // been saved.
    std::string saved = engine::Settings::instance().serialise();
    EXPECT_EQ(saved.find("secret-pw"), std::string::npos);
    EXPECT_EQ(saved.find("s3cret"), std::string::npos);
    EXPECT_EQ(saved.find("password"), std::string::npos);
}

TEST(UserRole, FailedCreationAllowsAnotherAndALostConnectionClearsIt)
{
    TempDir dir;
    Settings settings(dir);
    Outbox out;
    Heard heard;
    // Five header bytes and 24 for the name put the gender into byte 29, the last of 30.
    std::vector<uint8_t> create(30, 0);
    create[1] = 30;
    create[3] = 2;
    create[4] = 40;
    std::string name = "孙仲谋";
    std::copy(name.begin(), name.end(), create.begin() + 5);
    create[29] = 2;

    user().SendCreateRole(name.c_str(), 2);
    user().SendCreateRole(name.c_str(), 2); // outstanding: nothing
    EXPECT_EQ(out.sent, (std::vector<std::vector<uint8_t>>{create}));

    Wire failed = result(27, 0);
    feed(failed);
    // The gender is taken over on success only, so a failed creation leaves the player without a
    // role.
    EXPECT_EQ(user().gender(), 0);
    user().SendCreateRole(name.c_str(), 2);
    EXPECT_EQ(out.sent.size(), 2u);

    // The connection is lost before the answer: the request is gone with it.
    ModuleMgr::getSingleton().setNetState(kNetConnected);
    Wire lost(2, 5, 255);
    // The loss goes through ModuleMgr and not straight to Mod_User, so this covers the path that
    // raises the notification and also clears the pending request.
    ModuleMgr::getSingleton().OnUserProcMessage(nullptr, lost.data(), lost.size());
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 1);
    EXPECT_FALSE(user().IsCreateRolePending());
    user().SendCreateRole(name.c_str(), 2);
    EXPECT_EQ(out.sent.size(), 3u);

    Wire created = result(27, 1);
    feed(created);
    // The answer holds nothing but a result byte, so name and gender must come from the request
    // that was kept when it was sent.
    EXPECT_EQ(user().GetRoleName(), name);
    EXPECT_EQ(user().gender(), 2);
    ASSERT_EQ(out.sent.size(), 4u);
    // A successful creation goes straight on to ask for the player's data.
    EXPECT_EQ(out.sent[3], (std::vector<uint8_t>{0, 9, 0, 2, 4, 0, 0, 0, 0}));
    // A role exists now, so another creation sends nothing.
    user().SendCreateRole("again", 1);
    EXPECT_EQ(out.sent.size(), 4u);
    // One for the failure and one for the success. The lost connection does not count as a result.
    EXPECT_EQ(heard.count(kNotifyCreateRoleResult), 2);

    for (auto [n, g] :
         std::initializer_list<std::pair<std::string, int>>{{std::string(24, 'x'), 1}, {"ok", 3}})
    {
        // Closing drops the player first. The refusals then come from the 24-byte name and from
        // gender 3, not from the role created above.
        user().OnConnectionClosed();
        user().SendCreateRole(n.c_str(), g);
    }
    EXPECT_EQ(out.sent.size(), 4u);
}

TEST(UserRole, DownloadEndAndLogout)
{
    TempDir dir;
    Heard heard;
    ModuleMgr::getSingleton().setNetState(kNetConnected);
    Wire notYet = result(4, 0);
    feed(notYet);
    // A result of 0 must not move the state on, since the download has not ended yet.
    EXPECT_EQ(ModuleMgr::getSingleton().netState(), kNetConnected);
    EXPECT_TRUE(heard.calls.empty());
    Wire done = result(4, 1);
    feed(done);
    EXPECT_EQ(ModuleMgr::getSingleton().netState(), kNetInGame);
    EXPECT_EQ(heard.count(kNotifyInGame), 1);

    Wire logout(1, 9);
    logout.u32(5, 7);
    EXPECT_EQ(feed(logout), 1);
    EXPECT_EQ(ModuleMgr::getSingleton().netState(), kNetOffline);
    // A logout by the server is announced like a lost connection and hands on its number, here 7.
    ASSERT_EQ(heard.count(kNotifyConnectionLost), 1);
    EXPECT_EQ(heard.calls.back().a, 7);
}

TEST(UserWeb, IntegerIdAndNameBecomeTexts)
{
    TempDir dir;
    Heard heard;
    ModuleMgr::getSingleton().OnLogin(
        parse(R"({"msgid":1,"result":0,"id":345,"name":678,"sex":1,"nick":"阿斗",
        "access_token":"A","refresh_token":"R","servercount":1,
        "serverip0":"127.0.0.1","servername0":"一区","serverport0":"9000","serverid0":"3"})"));
    EXPECT_EQ(user().GetAccount().id, "345");
    EXPECT_EQ(user().GetAccount().name, "678");
    // Unlike id and name, a number for sex is not turned into text and leaves it empty.
    EXPECT_EQ(user().GetAccount().sex, "");
    EXPECT_EQ(user().GetAccount().nick, "阿斗");
    ASSERT_EQ(user().GetServers().size(), 1u);
    // Port and server id arrive as texts and are turned into numbers.
    EXPECT_EQ(user().GetServers()[0].port, 9000);
    EXPECT_EQ(user().GetServerName(3), "一区");
    EXPECT_EQ(user().GetServerName(4), "");
    ASSERT_EQ(heard.count(kNotifyWebLogin), 1);
    EXPECT_EQ(heard.calls[0].a, 0);

    ModuleMgr::getSingleton().OnLogin(parse(R"({"result":0,"id":"u9","name":"n9","servercount":1,
        "serverip0":"10.0.0.1","servername0":"二区","serverport0":"9001","serverid0":"3"})"));
    EXPECT_EQ(user().GetAccount().id, "u9");
    EXPECT_EQ(user().GetServers().size(), 2u);  // appended, never cleared
    EXPECT_EQ(user().GetServerName(3), "一区"); // the first match

    ModuleMgr::getSingleton().OnLogin(parse(R"({"result":5,"id":"x"})"));
    // A result other than 0 leaves the account as it was, and the id in that reply is ignored. The
    // listener still gets the result, 5.
    EXPECT_EQ(user().GetAccount().id, "u9");
    EXPECT_EQ(heard.calls.back().a, 5);
}

TEST(UserWeb, RepliesOfAnyShapeAreSafe)
{
    TempDir dir;
    // The shapes range from replies that are no object at all to results, ids and counts of the
    // wrong type, a negative count and counts too large for an int.
    const char* replies[] = {
        R"([1,2,3])",
        R"("text")",
        R"(null)",
        R"({"result":"abc"})",
        R"({"result":[0]})",
        R"({"result":{"a":1},"id":[1]})",
        R"({"result":0,"id":{"x":1},"name":[2],"servercount":"many"})",
        R"({"result":0,"servercount":-5})",
        R"({"result":0,"servercount":1e12,"serverip0":7,"serverport0":{"p":1},"serverid0":[]})",
        R"({"result":0,"servercount":99999999999999999999})",
        R"({"result":1.5,"ver":3})",
    };
    // Each reply is sent under ten message numbers, so every handler among them also meets replies
    // meant for another.
    for (const char* text : replies)
        for (int msgid = 0; msgid <= 9; ++msgid) ModuleMgr::getSingleton().OnWebReply(msgid, parse(text));
    // The only server entries come from the count of 1e12, bounded.
    EXPECT_LE(user().GetServers().size(), 256u * 3u);
    for (const Mod_User::Server& s : user().GetServers())
    {
        // The address is given as the number 7 and the port as an object. Both count as missing,
        // which gives an empty text and 0.
        EXPECT_EQ(s.address, "");
        EXPECT_EQ(s.port, 0);
    }
    // A version given as the number 3 must not trigger an update.
    EXPECT_FALSE(user().IsClientNeedUpdata());
}

TEST(UserWeb, VersionReplyAndRefreshToken)
{
    TempDir dir;
    WebLog web;
    ModuleMgr::getSingleton().OnServerVer(parse(R"({"result":0,"ver":"1.2","url":"http://127.0.0.1/u"})"));
    EXPECT_EQ(user().GetNewestVer(), "1.2");
    EXPECT_TRUE(user().IsClientNeedUpdata());
    ModuleMgr::getSingleton().OnRefreshToken(
        parse(R"({"result":0,"access_token":"a#1","refresh_token":"r&2"})"));
    user().SendRefreshTokenFrom360();
    // The refresh token is sent, not the access token, and its & is escaped so that it cannot
    // start a new parameter.
    EXPECT_EQ(web.sent, (std::vector<std::string>{"index.php|2|refresh_token=r%262"}));
}

TEST(UserWeb, QueryValuesArePercentEncoded)
{
    struct Case
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a&b=c#d", "a%26b%3Dc%23d"},
        {"x y+z%", "x%20y%2Bz%25"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    // Letters, digits and - . _ ~ pass unchanged. A space becomes %20 and not a plus sign, a real
    // plus becomes %2B, and bytes above 127 are escaped one by one.
    for (const Case& c : cases) EXPECT_EQ(Mod_User::EncodeQueryValue(c.in), c.out) << c.in;

    TempDir dir;
    WebLog web;
    user().SendLoginFrom360("ab&c#d");
    user().SendLoginFromDuoKu("s=1", "u&2");
    // Only the values are encoded; the = and & that separate the parameters stay as they are.
    EXPECT_EQ(web.sent, (std::vector<std::string>{"index.php|1|authorization_code=ab%26c%23d",
                                                  "gateway.php|1|type=6&sessionid=s%3D1&uid=u%262"}));
}

TEST(UserWeb, CodesTokensAndPasswordsStayOutOfTheLog)
{
    TempDir dir;
    Settings settings(dir);
    std::string logged;
    // The sink writes to a local string, so it has to be taken out again before the test ends.
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { logged += line + "\n"; });
    WebLog web;
    Outbox out;
    user().SendLoginFrom360("CODE-4711");
    ModuleMgr::getSingleton().OnLogin(parse(R"({"result":0,"id":"ID-1","name":"NAME-1",
        "access_token":"TOKEN-A","refresh_token":"TOKEN-R","servercount":0})"));
    ModuleMgr::getSingleton().OnRefreshToken(
        parse(R"({"result":0,"access_token":"TOKEN-B","refresh_token":"TOKEN-C"})"));
    user().SendRefreshTokenFrom360();
    user().SendLogin("ID-1", "PASS-1");
    Wire reg(2, 30 + 7);
    reg.str(5, "ACC").str(29, "PASS-2");
    feed(reg);
    engine::setLogSink(nullptr);
    // The list covers texts handed in by the caller, received in web replies and received in a
    // game message. Ids and names are not on it.
    for (const char* secret : {"CODE-4711", "TOKEN-A", "TOKEN-R", "TOKEN-B", "TOKEN-C", "PASS-1", "PASS-2"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

TEST(UserServer, ConnectsToTheListedServerOverLoopback)
{
    TempDir dir;
    Settings settings(dir);
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one, which is read back below for the
    // server list.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);

    std::string longAddress(128, '1');
    // Server 5 has an address that is too long. Server 6 is listed twice, and only its first entry
    // has the listener's port, so choosing the second would never reach it.
    ModuleMgr::getSingleton().OnLogin(parse(
        R"({"result":0,"id":"1","name":"n","servercount":3,
            "serverip0":")" +
        longAddress + R"(","serverport0":")" + std::to_string(port) + R"(","serverid0":"5",
            "serverip1":"127.0.0.1.9","serverport1":")" +
        std::to_string(port) + R"(","serverid1":"6",
            "serverip2":"127.0.0.1","serverport2":"1","serverid2":"6"})"));

    user().ConnectServer(99, true); // not listed
    user().ConnectServer(5, true);  // address too long
    // A refused attempt must not replace the remembered server, neither in memory nor in the
    // settings.
    EXPECT_EQ(user().GetLastServerId(), 0);
    EXPECT_EQ(engine::Settings::instance().getInt("lastserid"), 0);

    user().ConnectServer(6, true); // the first entry of id 6; a fifth dotted part is ignored
    EXPECT_EQ(user().GetLastServerId(), 6);
    EXPECT_EQ(engine::Settings::instance().getInt("lastserid"), 6);
    pollfd p{listener, POLLIN, 0};
    // Waiting at most five seconds first keeps accept() from blocking forever when no connection
    // arrives.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    int peer = ::accept(listener, nullptr, nullptr);
    EXPECT_GE(peer, 0);
    ModuleMgr::getSingleton().Release();
    if (peer >= 0) ::close(peer);
    ::close(listener);
}
