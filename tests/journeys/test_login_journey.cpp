// From launch to the main city by touch, against the local server: splash and loading bar, the
// login form with its server list, role creation with a typed Chinese name, the city; then a cut
// link and the way back through the notice, returns from the background, and a second start that
// finds the role made by the first.
#include "LocalServer.h"

#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "app/CAppPlatform.h"
#include "app/QNCrypt.h"
#include "app/SoundMgr.h"
#include "app/boot/AppDelegate.h"
#include "app/boot/BootScene.h"
#include "engine/bridge.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "login/CreateRoleUI.h"
#include "login/LoadingUI.h"
#include "login/LoginUI.h"
#include "shell/GameSceneLayer.h"
#include "shell/MsgUI.h"
#include "shell/UIMgr.h"
#include "support/Driver.h"
#include "ui/KTLabelFX.h"
#include "ui/UIInput2.h"
#include "ui/UIThreeImage2.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr const char* kAccount = "journey-player";
constexpr const char* kRoleName = "赵子龙";
// A generous bound on the wait for the servers; never a measured expectation.
constexpr double kWaitSeconds = 30;

void registerPlatform()
{
    auto& b = engine::Bridge::instance();
    const std::string cls = CAppPlatform::kPlatformClass;
    b.registerStatic(cls, "getLogincode", "()Ljava/lang/String;",
                     [](const engine::BridgeArgs&)
                     { return engine::BridgeValue::of(std::string(kAccount)); });
    b.registerStatic(cls, "getVerName", "()Ljava/lang/String;",
                     [](const engine::BridgeArgs&)
                     { return engine::BridgeValue::of(std::string(KV_VERSION)); });
}

vrm::GameSceneLayer* router()
{
    return vrm::UIMgr::getSingleton().gameLayer();
}

bool shown(vrm::Screen s)
{
    vrm::GameSceneLayer* l = router();
    return l && l->isShown(s);
}

MsgUI* openBox()
{
    vrm::GameSceneLayer* l = router();
    MsgUI* box = l ? l->screen<MsgUI>() : nullptr;
    return box && box->isVisible() ? box : nullptr;
}

BootScene* runningBoot()
{
    engine::Scene* scene = engine::Director::instance().currentScene();
    if (scene)
        for (const auto& child : scene->children())
            if (auto* boot = dynamic_cast<BootScene*>(child.get())) return boot;
    return nullptr;
}

// The game against its own local server in a fresh window.
class Playthrough
{
public:
    Playthrough(int width, int height, const std::string& serverDir)
        : driver(width, height), m_size(std::to_string(width) + "x" + std::to_string(height))
    {
        registerPlatform();
        QNCrypt::install();
        webRoot = server.start(serverDir);
        hooks = std::make_unique<AppDelegate>(webRoot);
    }
    ~Playthrough() { server.stop(); }

    // Steps frames until the condition holds, pausing for the servers' threads in between.
    bool until(const std::function<bool()>& done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end) return false;
            driver.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void photograph(const std::string& what) { driver.screenshot("login_journey_" + what + "_" + m_size); }

    LoginUI* login() const { return router() ? router()->screen<LoginUI>() : nullptr; }

    // Launch to the login form with the server list in.
    bool toLoginForm(bool photos)
    {
        if (!driver.launch(*hooks)) return false;
        bool photographed = !photos;
        bool ok = until(
            [&]
            {
                BootScene* boot = runningBoot();
                if (!photographed && boot && boot->loadingUI() && boot->loadingUI()->bar()->progress() > 0.3f)
                {
                    photograph("loading");
                    photographed = true;
                }
                return login() && !login()->serverLabel()->string().empty();
            });
        if (ok && photos) photograph("login");
        return ok;
    }

    // Picks the only server from the list and starts.
    bool pickAndStart(bool photos)
    {
        driver.tap(login()->selectButton()->innerButton());
        if (!login()->listPanel()->isVisible()) return false;
        if (photos) photograph("servers");
        driver.tap(driver.findText(login()->serverLabel()->string()));
        if (!login()->serverPanel()->isVisible()) return false;
        driver.tap(login()->startButton()->innerButton());
        return until([] { return shown(vrm::Screen::CreateRoleUI) || shown(vrm::Screen::MainUI); });
    }

    // Types the name into role creation and starts, until the city stands.
    bool createRole(const std::string& name, bool photos)
    {
        auto* form = router()->screen<CreateRoleUI>();
        if (!form) return false;
        std::string proposed = form->nameInput()->m_pInput->text();
        driver.tap(driver.findFrame("ui_createrole_sz1.png"));
        if (photos) photograph("createrole");
        driver.tap(form->nameInput()->m_pInput);
        for (size_t i = 0; i < 2 * proposed.size(); ++i) driver.backspace();
        driver.type(name);
        driver.enter();
        driver.tap(driver.findFrame("ui_createrole_ks1.png"));
        return until([] { return shown(vrm::Screen::MainUI); });
    }

    kvtest::Driver driver;
    localserver::LocalServer server;
    std::string webRoot;
    std::unique_ptr<AppDelegate> hooks;

private:
    std::string m_size;
};

struct Window
{
    int width, height;
};

void PrintTo(const Window& w, std::ostream* os)
{
    *os << w.width << "x" << w.height;
}

class LoginJourney : public ::testing::TestWithParam<Window>
{
};

std::string tempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvoran-journey-XXXXXX").string();
    return ::mkdtemp(tmpl.data());
}
} // namespace

TEST_P(LoginJourney, FromLaunchToTheCityAndBackAfterALostLink)
{
    std::string serverDir = tempFolder();
    {
        Playthrough s(GetParam().width, GetParam().height, serverDir);
        ASSERT_FALSE(s.webRoot.empty()) << s.server.error();
        ASSERT_TRUE(s.toLoginForm(true)) << s.driver.describeStage();
        EXPECT_EQ(SoundMgr::getSingleton().currentMusic(), "1.mp3");
        ASSERT_TRUE(s.pickAndStart(true)) << s.driver.describeStage();
        ASSERT_TRUE(shown(vrm::Screen::CreateRoleUI)) << "a new account makes its role first";
        ASSERT_TRUE(s.createRole(kRoleName, true)) << s.driver.describeStage();
        EXPECT_EQ(Mod_User::getSingleton().GetRoleName(), kRoleName);
        EXPECT_FALSE(shown(vrm::Screen::LoginUI));
        EXPECT_FALSE(shown(vrm::Screen::CreateRoleUI));
        s.driver.seconds(1);
        s.photograph("city");

        // The link goes: the notice says so, and its OK leads back into the city.
        ModuleMgr::getSingleton().Cut();
        ASSERT_TRUE(s.until([] { return openBox() != nullptr; })) << s.driver.describeStage();
        s.photograph("notice");
        s.driver.tap(openBox()->okButton()->innerButton());
        ASSERT_TRUE(s.until(
            [] { return shown(vrm::Screen::MainUI) && ModuleMgr::getSingleton().netState() == kNetInGame; }))
            << s.driver.describeStage();
        EXPECT_FALSE(shown(vrm::Screen::CreateRoleUI));

        // 119 s away keeps the game going; 120 s cuts the link and the notice comes.
        auto& app = engine::Application::instance();
        app.enterBackground();
        engine::advanceClock(119 * 1000);
        app.enterForeground();
        s.driver.seconds(2);
        EXPECT_EQ(ModuleMgr::getSingleton().netState(), kNetInGame);
        EXPECT_FALSE(openBox());

        app.enterBackground();
        engine::advanceClock(120 * 1000);
        app.enterForeground();
        ASSERT_TRUE(s.until([] { return openBox() && ModuleMgr::getSingleton().netState() != kNetInGame; }));
        s.driver.tap(openBox()->okButton()->innerButton());
        ASSERT_TRUE(s.until(
            [] { return shown(vrm::Screen::MainUI) && ModuleMgr::getSingleton().netState() == kNetInGame; }));
    }
    std::filesystem::remove_all(serverDir);
}

// The first start runs in a process of its own, so the second begins as fresh as a new launch.
TEST_P(LoginJourney, SecondStartFindsTheSameRole)
{
    std::string serverDir = tempFolder();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        bool ok = false;
        {
            Playthrough s(GetParam().width, GetParam().height, serverDir);
            ok = !s.webRoot.empty() && s.toLoginForm(false) && s.pickAndStart(false) &&
                 shown(vrm::Screen::CreateRoleUI) && s.createRole(kRoleName, false);
        }
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first start did not reach the city";

    {
        Playthrough s(GetParam().width, GetParam().height, serverDir);
        ASSERT_TRUE(s.toLoginForm(false));
        ASSERT_TRUE(s.pickAndStart(false)) << s.driver.describeStage();
        EXPECT_TRUE(shown(vrm::Screen::MainUI)) << "the role is there: no role creation";
        EXPECT_EQ(Mod_User::getSingleton().GetRoleName(), kRoleName);
    }
    std::filesystem::remove_all(serverDir);
}

INSTANTIATE_TEST_SUITE_P(Windows, LoginJourney, ::testing::Values(Window{1280, 720}, Window{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
