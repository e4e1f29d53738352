// A driven window with the shipped tables and every built sheet loaded, a logged-in player fed to
// the modules through the server's messages, and the game scene layer opened on the main city.
#pragma once

#include "Module/GameIds.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "app/QNCrypt.h"
#include "city/main/MainUI.h"
#include "engine/sheetframe.h"
#include "module/WireKit.h"
#include "shell/GameSceneLayer.h"
#include "shell/GuideMgr.h"
#include "shell/UIMgr.h"
#include "support/Driver.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace citykit
{

inline int feed(Wire& w)
{
    return ModuleMgr::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

// The player record 1/5: role "曹孟德", the given level and VIP, male.
inline void feedRecord(int level, int vip)
{
    Wire w(5, 141);
    w.u64(5, 0x0000000700000123ull).str(13, "曹孟德").u64(37, 9001);
    w.u8(85, uint8_t(level)).u8(86, 1).u8(87, uint8_t(vip)).u8(88, 1);
    feed(w);
}

// One player value through the value message 1/6 (currencies add to what is held).
inline void feedValue(int id, int v)
{
    Wire w(6, 10);
    w.u8(5, uint8_t(id)).u32(6, uint32_t(v));
    feed(w);
}

// A general joins the player in the game (1/9); the download's generals are no news.
inline void feedGeneral(int id)
{
    Wire w(9, 10);
    w.u32(5, uint32_t(id));
    ModuleMgr::getSingleton().setNetState(kNetInGame);
    feed(w);
    ModuleMgr::getSingleton().setNetState(kNetConnected);
}

struct Player
{
    int level = 18;
    int vip = 2;
    int energy = 85;
    int stamina = 120;
    int coins = 52300;
    int ingots = 680;
};

class CityTest : public ::testing::Test
{
protected:
    explicit CityTest(int w = 1280, int h = 720) : driver(w, h) {}

    void SetUp() override
    {
        auto& frames = engine::FrameLibrary::instance();
        for (const char* sheet : {"main.plist", "tx.plist", "city.plist", "hero.plist", "shouchong.plist"})
            ASSERT_TRUE(frames.addSheet(sheet)) << sheet << ": the built assets are needed (KV_ASSET_DIR)";
        QNCrypt::install();
        QNCrypt::getSingleton().open("");
        ModuleMgr::getSingleton().InitModule();
    }

    // Logs the player in and opens the city through the router.
    void enter(const Player& p)
    {
        feedRecord(p.level, p.vip);
        feedValue(kValueEnergy, p.energy);
        feedValue(kValueStamina, p.stamina);
        feedValue(kValueCoins, p.coins);
        feedValue(kValueIngots, p.ingots);
        ModuleMgr::getSingleton().setNetState(kNetInGame);
        vrm::GameSceneLayer::show();
        // No game server here: out of the game the notice bar does not report a lost link.
        ModuleMgr::getSingleton().setNetState(kNetConnected);
        driver.frames(1);
        layer = vrm::UIMgr::getSingleton().gameLayer();
        ASSERT_NE(layer, nullptr);
        layer->showMainUI(); // the first screen opens before the layer is the game layer
        city = layer->screen<MainUI>();
        ASSERT_NE(city, nullptr);
    }

    // Rebuilds the city, as a return from another screen does.
    void reopen()
    {
        layer->hideMainUI();
        layer->showMainUI();
        driver.frames(1);
        city = layer->screen<MainUI>();
    }

    static vrm::GuideMgr& guide() { return vrm::GuideMgr::getSingleton(); }

    kvtest::Driver driver;
    Outbox outbox; // the requests the screens send
    vrm::GameSceneLayer* layer = nullptr;
    MainUI* city = nullptr;
};

} // namespace citykit
