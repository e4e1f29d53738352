// The login form: which server it names, how start connects and logs in, and how it comes back
// from every way the login can fail, so that the player can always start again.
#include "LoginKit.h"

#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "common/Loopback.h"
#include "engine/settings.h"
#include "login/LoginUI.h"
#include "login/ServerView.h"
#include "ui/KTLabelFX.h"

namespace
{
constexpr int kReqLogin = 39;
constexpr int kWebLoginMsg = 1;

// The default 0 stands for "nothing stored".
int lastserid()
{
    return engine::Settings::instance().getInt("lastserid", 0);
}

// A loopback port that nothing listens on.
int closedPort()
{
    // The probe picks a port and gives it up when it is destroyed on return, which leaves a number
    // that was just free.
    LoopbackServer probe;
    return probe.port();
}

class LoginFormTest : public loginkit::LoginTest
{
protected:
    // Null when there is no router layer or the form is not open, so callers check it before use
    // where that can happen.
    LoginUI* login() const
    {
        vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
        return layer ? layer->screen<LoginUI>() : nullptr;
    }
    // The server panel is offered with both buttons working.
    void expectOffered(const char* what)
    {
        // The ASSERT ends just this helper, not the calling test. The label tells which case
        // failed.
        LoginUI* form = login();
        ASSERT_TRUE(form) << what;
        EXPECT_TRUE(form->serverPanel()->isVisible()) << what;
        EXPECT_FALSE(form->listPanel()->isVisible()) << what;
        EXPECT_TRUE(form->startButton()->isEnabled()) << what;
        EXPECT_TRUE(form->selectButton()->isEnabled()) << what;
    }
    // Each comparison adds 0 or 1. The count runs over everything recorded so far, so tests
    // compare it with an earlier count, since opening the form may already have asked.
    int webLogins() const
    {
        int n = 0;
        for (const auto& w : web) n += w.msgid == kWebLoginMsg;
        return n;
    }
};

struct NamingCase
{
    const char* id;
    const char* what;
    int servers;
    int stored; // "lastserid" before the form opens
    const char* shown;
    int storedAfter;
};

// GoogleTest finds this through the namespace of its argument, so it must stay beside the type.
// Failures then show the description in place of raw bytes.
void PrintTo(const NamingCase& c, std::ostream* os)
{
    *os << c.what;
}

// The fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class LoginNaming : public LoginFormTest, public ::testing::WithParamInterface<NamingCase>
{
};
} // namespace

TEST_P(LoginNaming, ServerPanelNamesTheChosenServer)
{
    const NamingCase& c = GetParam();
    // The server list and the stored id must both be set before the router opens, because the form
    // chooses its server as it opens.
    webLogin(c.servers);
    engine::Settings::instance().setInt("lastserid", c.stored);
    openRouter();
    ASSERT_TRUE(login());
    expectOffered(c.what);
    EXPECT_EQ(login()->serverLabel()->string(), c.shown);
    // The fallback is also written back: with three servers, a stored 9 matches none, so the last
    // server is named and 3 is stored. With no servers the stored 0 stays.
    EXPECT_EQ(lastserid(), c.storedAfter);
}

// The id serves as the test name because GoogleTest allows no spaces there; the description has
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginNaming,
    ::testing::Values(NamingCase{"NothingStored", "nothing stored: the last server", 3, 0, "群雄3区", 3},
                      NamingCase{"Stored", "the stored server", 3, 2, "群雄2区", 2},
                      NamingCase{"Gone", "a server gone from the list", 3, 9, "群雄3区", 3},
                      NamingCase{"NoServers", "no servers", 0, 0, "", 0}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(LoginFormTest, ServerListPicksAServer)
{
    webLogin(4);
    openRouter();
    driver.tap(login()->selectButton()->innerButton());
    EXPECT_TRUE(login()->listPanel()->isVisible());
    EXPECT_FALSE(login()->serverPanel()->isVisible());
    // Four servers at three a row need two rows.
    EXPECT_EQ(login()->serverView()->table()->cellCount(), 2);
    driver.screenshot("login_server_list");

    // One tap on a server's name stores it, closes the list and brings the server panel back.
    driver.tap(driver.findText("群雄2区"));
    EXPECT_EQ(lastserid(), 2);
    expectOffered("after a pick");
    EXPECT_EQ(login()->serverLabel()->string(), "群雄2区");
}

TEST(ServerViewRows, ThreeServersARow)
{
    // The count is rounded up, so 3 servers fill one row, 4 need two and 7 need three. An empty
    // list still has one row.
    struct Case
    {
        int servers, rows;
    } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    for (const Case& c : cases) EXPECT_EQ(ServerView::rowsFor(c.servers), c.rows) << c.servers;
}

TEST_F(LoginFormTest, StartConnectsAndLogsIn)
{
    // A real listener is needed: the connection has to succeed before the login request goes out.
    LoopbackServer game;
    webLogin(1, game.port());
    openRouter();
    driver.tap(login()->startButton()->innerButton());
    EXPECT_EQ(sentCount(kReqLogin), 1);
    EXPECT_FALSE(login()->startButton()->isEnabled()) << "one start at a time";
    // The server is remembered as soon as the start goes out, before any answer. This is what a
    // return to the title uses to log in again.
    EXPECT_EQ(Mod_User::getSingleton().GetLastServerId(), 1);
    quorin::MsgReader r(sent.back().bytes.data(), int(sent.back().bytes.size()));
    EXPECT_EQ(r.name(), "acct-1");
}

// Every way a start can fail ends with the failure said and the server panel offered again.
struct FailureCase
{
    const char* id;
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they need
    // comes in through the driver.
    void (*provoke)(kvtest::Driver& driver);
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.what;
}

class LoginFailure : public LoginFormTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(LoginFailure, FailureIsSaidAndStartWorksAgain)
{
    LoopbackServer game;
    webLogin(1, game.port());
    openRouter();
    driver.tap(login()->startButton()->innerButton());
    // The failure has to strike a login already under way, so the test stops here if the request
    // never left.
    ASSERT_EQ(sentCount(kReqLogin), 1);

    GetParam().provoke(driver);
    driver.frames(1);
    EXPECT_EQ(shownMessage(), "登陆失败");
    expectOffered(GetParam().what);
    // A failed login must clear the remembered server. A server left there would make the title
    // log in without being asked.
    EXPECT_EQ(Mod_User::getSingleton().GetLastServerId(), 0) << "the title does not reconnect by itself";

    // The player tries again, and the start goes out again.
    vrm::UIMgr::getSingleton().gameLayer()->hideMsgUI();
    // The message has been hidden first so that it does not stand between the tap and the start
    // button. The total of 2 means one request for each start.
    driver.tap(login()->startButton()->innerButton());
    EXPECT_EQ(sentCount(kReqLogin), 2) << GetParam().what;
}

// Three cases feed in a notification directly; the last lets the time run one second past the
// form's own wait, with nothing arriving.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFailure,
    ::testing::Values(FailureCase{"Refused", "refused",
                                  [](kvtest::Driver&)
                                  { NetListenerMgr::getSingleton().onProc(kNotifyLoginResult, 1, 0); }},
                      FailureCase{"LinkLost", "link lost",
                                  [](kvtest::Driver&)
                                  { NetListenerMgr::getSingleton().onProc(kNotifyConnectionLost, 0, 0); }},
                      FailureCase{"ConnectFailedLater", "link refused later",
                                  [](kvtest::Driver&)
                                  { NetListenerMgr::getSingleton().onProc(kNotifyConnectFailed, 0, 0); }},
                      FailureCase{"NoAnswer", "no answer",
                                  [](kvtest::Driver& d) { d.seconds(LoginUI::kAnswerWaitSeconds + 1); }}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(LoginFormTest, FailedConnectIsSaid)
{
    webLogin(1, closedPort());
    openRouter();
    driver.tap(login()->startButton()->innerButton());
    // The refusal is known within the tap itself, so no frame is run before the message is
    // checked.
    EXPECT_EQ(shownMessage(), "登陆失败");
    expectOffered("after a refused connect");
    EXPECT_EQ(sentCount(kReqLogin), 0);
    EXPECT_EQ(Mod_User::getSingleton().GetLastServerId(), 0);
}

TEST_F(LoginFormTest, FailedWebLoginAsksAgain)
{
    openRouter();
    int before = webLogins();
    // Here the second argument is the result: 3 reports a failure, and 0 further down reports
    // success.
    NetListenerMgr::getSingleton().onProc(kNotifyWebLogin, 3, 0);
    EXPECT_EQ(shownMessage(), "登陆失败");
    EXPECT_EQ(webLogins(), before + 1);

    // A start without servers says so and asks again too.
    vrm::UIMgr::getSingleton().gameLayer()->hideMsgUI();
    driver.tap(login()->startButton()->innerButton());
    EXPECT_EQ(shownMessage(), "登陆失败");
    EXPECT_EQ(webLogins(), before + 2);

    // The list that arrives later is named and listed at once.
    webLogin(2);
    // The new list takes effect with this notification, without reopening the form. With nothing
    // picked, the last of the two servers is named, and both fit in one row.
    NetListenerMgr::getSingleton().onProc(kNotifyWebLogin, 0, 0);
    EXPECT_EQ(login()->serverLabel()->string(), "群雄2区");
    EXPECT_EQ(login()->serverView()->table()->cellCount(), 1);
}

TEST_F(LoginFormTest, ComingBackToTheTitleLogsInAgain)
{
    LoopbackServer game;
    webLogin(2, game.port());
    // A remembered server set before the form opens makes it log in by itself, without a tap. Both
    // panels stay hidden while that login is under way.
    Mod_User::getSingleton().SetLastServerId(2);
    openRouter();
    ASSERT_TRUE(login());
    EXPECT_EQ(sentCount(kReqLogin), 1);
    EXPECT_FALSE(login()->serverPanel()->isVisible());
    EXPECT_FALSE(login()->listPanel()->isVisible());
}

TEST_F(LoginFormTest, NewerClientIsOfferedInsteadOfStarting)
{
    LoopbackServer game;
    webLogin(1, game.port());
    Json::Value ver;
    ver["result"] = 0;
    ver["ver"] = "9.9";
    ver["url"] = "http://127.0.0.1:9/client";
    // The version answer must be in before the start is tapped. Start then opens the offer instead
    // of connecting, and stays enabled because no login is under way.
    Mod_User::getSingleton().OnWebServerVer(ver);
    openRouter();
    driver.tap(login()->startButton()->innerButton());
    EXPECT_TRUE(vrm::UIMgr::getSingleton().gameLayer()->isShown(vrm::Screen::MsgUI2));
    EXPECT_EQ(sentCount(kReqLogin), 0);
    EXPECT_TRUE(login()->startButton()->isEnabled());
    EXPECT_NE(LoginUI::updateText("9.9").find("Kelvoran已更新至9.9版本\n"), std::string::npos);
}
