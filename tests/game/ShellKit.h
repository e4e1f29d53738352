// A driven window running the game scene layer, with the common sheets loaded.
#pragma once

#include "Module/ModuleMgr.h"
#include "app/QNCrypt.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/sheetframe.h"
#include "quorin/ImgMgr.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

namespace shellkit
{

class ShellTest : public ::testing::Test
{
protected:
    // gameData: every module's tables, as after the boot's loading.
    explicit ShellTest(int w = 1280, int h = 720, bool gameData = false) : driver(w, h), m_gameData(gameData)
    {
    }

    void SetUp() override
    {
        auto& frames = engine::FrameLibrary::instance();
        ASSERT_TRUE(frames.addSheet("main.plist")) << "the built assets are needed (KV_ASSET_DIR)";
        ASSERT_TRUE(frames.addSheet("tx.plist"));
        QNCrypt::install();
        quorin::ImgMgr::getSingleton().load("imgmgr.csv");
        if (m_gameData) ModuleMgr::getSingleton().InitModule();
        vrm::GameSceneLayer::show();
        driver.frames(1);
        layer = ui().gameLayer();
        ASSERT_NE(layer, nullptr);
        // A bare layer: the tests open what they need.
        for (int i = 0; i < vrm::kScreenCount; ++i) layer->hide(vrm::Screen(i));
        driver.frames(1);
    }

    // Tables written by the test are read instead of the shipped ones.
    static void withoutPack() { engine::FileSystem::instance().setPackReader(nullptr); }

    static vrm::UIMgr& ui() { return vrm::UIMgr::getSingleton(); }

    kvtest::Driver driver;
    vrm::GameSceneLayer* layer = nullptr;

private:
    bool m_gameData;
};

} // namespace shellkit
