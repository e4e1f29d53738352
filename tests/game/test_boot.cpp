// The boot: splash and loading bar while the sprite groups come in, the web requests at the web
// root it was given, the hand-over to the login form; and the return from the background.
#include "Module/ModuleMgr.h"
#include "app/HttpMgr.h"
#include "app/boot/AppDelegate.h"
#include "app/boot/BootScene.h"
#include "common/Loopback.h"
#include "engine/application.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "login/LoadingUI.h"
#include "login/LoginUI.h"
#include "quorin/net/Message.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "support/Driver.h"
#include "ui/UIThreeImage2.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
// A web root on a loopback port nothing answers, so the boot's requests fail quietly.
std::string deadWebRoot()
{
    // The probe is a local, so it goes away as the function returns and only its port number lives
    // on in the address.
    LoopbackServer probe;
    return "http://127.0.0.1:" + std::to_string(probe.port()) + "/kelvoran/";
}

// Looks only at the direct children of the current scene and gives null when there is no scene or
// no boot in it. The test below uses that null as its sign that the boot has handed over.
BootScene* runningBoot()
{
    engine::Scene* scene = engine::Director::instance().currentScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* boot = dynamic_cast<BootScene*>(child.get())) return boot;
    return nullptr;
}
} // namespace

TEST(Boot, SplashAndLoadingBarThenTheLoginForm)
{
    kvtest::Driver driver;
    AppDelegate hooks(deadWebRoot());
    ASSERT_TRUE(driver.launch(hooks));
    driver.frames(1);
    EXPECT_EQ(HttpMgr::getSingleton().baseUrl(), BootScene::webRoot());

    BootScene* boot = runningBoot();
    ASSERT_TRUE(boot) << driver.describeStage();
    ASSERT_TRUE(boot->loadingUI());
    // One sample is taken per frame, before the frame runs, so the last one is what the bar showed
    // just before the hand-over.
    std::vector<float> progress;
    bool photographed = false;
    // The limit of 600 frames turns a boot that never ends into a failed check below instead of a
    // hang. The boot is looked up again on each pass because a frame may replace the scene, so the
    // earlier pointer must not be used from here on.
    for (int i = 0; i < 600 && runningBoot(); ++i)
    {
        if (BootScene* b = runningBoot()) progress.push_back(b->loadingUI()->bar()->progress());
        if (!photographed && !progress.empty() && progress.back() > 0.3f)
        {
            driver.screenshot("login_boot_loading");
            photographed = true;
        }
        driver.frames(1);
    }
    EXPECT_FALSE(runningBoot()) << "the boot hands over";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f) << "the bar starts empty";
    EXPECT_EQ(progress.back(), 1.0f);
    // Equal neighbours count as sorted: the bar may stand still for some frames but must not go
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isShown(vrm::Screen::LoginUI));
}

TEST(Boot, LoadingBarFollowsTheFraction)
{
    kvtest::Driver driver;
    LoadingUI* form = LoadingUI::create();
    ASSERT_TRUE(form);
    driver.show(form);
    struct Case
    {
        float fraction;
        bool shown;
        int length;
    } cases[] = {
        {0, false, 0}, {1, true, LoadingUI::kBarLength}, {2, true, LoadingUI::kBarLength}, {0.5f, true, 267}};
    for (const Case& c : cases)
    {
        // The same form serves all the cases, so a bar hidden by the first one has to come back
        // with the second.
        form->refresh(c.fraction);
        EXPECT_EQ(form->bar()->bar()->isVisible(), c.shown) << c.fraction;
        if (c.shown)
        {
            EXPECT_NEAR(form->bar()->getWidth(), c.length, 1) << c.fraction;
        }
    }
}

// The return from the background: a short absence catches up and beats, a long one (or a clock
// that went back) cuts the link; outside the game nothing of this happens.
TEST(Boot, ReturnFromTheBackground)
{
    // The 119 and 120 second rows pin the limit from both sides.
    struct Case
    {
        const char* what;
        int netState;
        int awaySeconds;
        bool beats;
        bool cuts;
    } cases[] = {
        {"119 s in the game", kNetInGame, 119, true, false},
        {"120 s in the game", kNetInGame, 120, false, true},
        {"clock went back", kNetInGame, -5, false, true},
        {"not in the game", kNetConnected, 500, false, false},
    };
    kvtest::Driver driver;
    AppDelegate hooks;
    ModuleMgr& mgr = ModuleMgr::getSingleton();
    int heartbeats = 0;
    mgr.setOutbound(
        [&](const uint8_t* msg, int len)
        {
            if (quorin::MsgReader(msg, len).id() == kReqHeartbeat) ++heartbeats;
        });
    for (const Case& c : cases)
    {
        mgr.setNetState(c.netState);
        heartbeats = 0;
        // The log keeps growing over the cases, so only lines added after this point may count for
        // the current one.
        size_t logBefore = driver.logLines().size();
        hooks.enteredBackground();
        EXPECT_TRUE(engine::Director::instance().drawingPaused()) << c.what;
        engine::advanceClock(int64_t(c.awaySeconds) * 1000);
        hooks.enteredForeground();
        EXPECT_FALSE(engine::Director::instance().drawingPaused()) << c.what;
        // The cut is seen only through its log line, so a change to that wording breaks this
        // check.
        bool cut = std::any_of(driver.logLines().begin() + long(logBefore), driver.logLines().end(),
                               [](const std::string& l)
                               { return l.find("ModuleMgr::getSingleton().Cut()") != l.npos; });
        EXPECT_EQ(heartbeats > 0, c.beats) << c.what;
        EXPECT_EQ(cut, c.cuts) << c.what;
    }
    // The sink refers to a local counter, while the module manager outlives the test, so it must
    // be taken out before the counter goes.
    mgr.setOutbound(nullptr);
}
