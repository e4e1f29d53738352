// An offscreen director at 1280 x 720 (800 x 450 design units) over a fresh folder, with helpers
// that paint small test images and sheets into it.
#pragma once

#include "common/TempDir.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sheetframe.h"
#include "engine/texture.h"
#include "engine/ticker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// Base class for tests that need the engine: googletest builds a new object for each test, so the
// folder in dir exists before SetUp and goes only after TearDown has detached the director.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes googletest skip the test body, so no test runs against a
        // director that did not attach.
        ASSERT_TRUE(engine::Director::instance().attachOffscreen(1280, 720));
        engine::Director::instance().setDesignSize({800, 450});
        engine::Label::setDefaultFont(fontPath());
        engine::resetSoftAssertCount();
        engine::TextureStore::instance().setDefaultFormat(engine::PixelFormat::Rgba8888);
    }
    void TearDown() override
    {
        // The pool is drained last, so that whatever detaching and clearing hand to it is released
        // too and does not reach the next test.
        engine::Director::instance().detach();
        engine::Ticker::instance().clear();
        engine::ReleasePool::instance().drain();
    }

    static std::string fontPath()
    {
        // The variable counts only when font.ttf is really there; otherwise the system path is
        // returned without a check.
        if (const char* dir = std::getenv("KV_ASSET_DIR"))
            if (std::filesystem::exists(std::string(dir) + "/font.ttf"))
                return std::string(dir) + "/font.ttf";
        return "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf";
    }

    // A w x h PNG whose pixels come from paint(x, y), rows from the top.
    void writePng(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& paint)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                SDL_Color c = paint(x, y);
                // Rows are stepped by pitch because a surface may pad them, and RGBA32 means the
                // bytes r, g, b, a in that order on every machine. With a pitch of 16, pixel (1,
                // 2) starts at byte 36.
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        ASSERT_EQ(IMG_SavePNG(s, dir.file(name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    void writeSolidPng(const std::string& name, int w, int h, SDL_Color c)
    {
        writePng(name, w, h, [c](int, int) { return c; });
    }

    // A sheet entry: name, rectangle and untrimmed size in pixels, offset zero.
    struct FrameSpec
    {
        std::string name;
        int x, y, w, h;
    };
    // Names go into the XML unescaped, so they must not contain characters such as & or <.
    static std::string sheetText(const std::string& image, const std::vector<FrameSpec>& frames)
    {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                        "version=\"1.0\"><dict><key>frames</key><dict>";
        for (auto& f : frames)
        {
            s += "<key>" + f.name + "</key><dict>";
            auto num = [&](const char* k, int v)
            { s += std::string("<key>") + k + "</key><integer>" + std::to_string(v) + "</integer>"; };
            num("x", f.x);
            num("y", f.y);
            num("w", f.w);
            num("h", f.h);
            num("ox", 0);
            num("oy", 0);
            num("sw", f.w);
            num("sh", f.h);
            s += "</dict>";
        }
        s += "</dict><key>meta</key><dict><key>image</key><string>" + image +
             "</string><key>scale</key><integer>2</integer></dict></dict></plist>\n";
        return s;
    }

    // Runs a fresh scene with the given content for a frame.
    engine::Scene* stage()
    {
        engine::Scene* s = engine::Scene::make();
        // Tests add their nodes to the returned scene and then move time on with frames().
        engine::Director::instance().startWith(s);
        return s;
    }

    // Time is simulated: each step gets exactly dt seconds, and a dt of 0 runs a frame without
    // letting time pass.
    static void frames(int n, double dt = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
    }

    TempDir dir;
};
