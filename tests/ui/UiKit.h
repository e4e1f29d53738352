// A driven window with the game's common sheets loaded, and a log that widget handlers write to.
#pragma once

#include "engine/sheetframe.h"
#include "support/Driver.h"
#include "ui/UIForm2.h"

#include <gtest/gtest.h>
#include <string>

namespace uikit
{

// The OK button's frame: 116 x 42 design units.
inline constexpr engine::Size kOk{116, 42};

class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& frames = engine::FrameLibrary::instance();
        ASSERT_TRUE(frames.addSheet("main.plist")) << "the built assets are needed (KV_ASSET_DIR)";
        ASSERT_TRUE(frames.addSheet("tx.plist"));
        log.clear();
    }

    // A handler that writes its name into the log.
    static UIButton2::Handler note(const std::string& name)
    {
        return [name](_UIButton*, engine::ControlEvent) { log += name; };
    }

    // The middle of a button made at (x, y) with the OK frame.
    static engine::Vec2 middle(float x, float y) { return {x + kOk.width / 2, y + kOk.height / 2}; }

    kvtest::Driver driver;
    static inline std::string log;
};

} // namespace uikit
