// The test driver itself: what it finds, and what it counts against a test.
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sheetframe.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "support/Driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Builds a small red frame in memory and files it under the given name, so withFrame can find it
// without a sheet being loaded.
void addFrame(const std::string& name)
{
    Image* image = Image::blank(8, 8, {255, 0, 0, 255}); // the pool lets it go
    Texture* texture = Texture::fromImage(*image, PixelFormat::Rgba8888, TextureStore::kArtScale);
    FrameLibrary::instance().add(name, SheetFrame::make(texture));
}
} // namespace

TEST(Driver, FindsShownNodesByFrameAndByText)
{
    kvtest::Driver driver;
    addFrame("ui_dot.png");
    Scene* scene = Scene::make();
    Layer* panel = Layer::make();
    Sprite* dot = Sprite::withFrame("ui_dot.png");
    dot->setPosition(100, 50);
    panel->addChild(dot);
    Label* hidden = Label::make("关闭", 20);
    hidden->setVisible(false);
    panel->addChild(hidden);
    Label* shown = Label::make("确定", 20);
    panel->addChild(shown);
    scene->addChild(panel);
    driver.run(scene);

    EXPECT_EQ(driver.findFrame("ui_dot.png"), dot);
    EXPECT_EQ(driver.findText("确定"), shown);
    EXPECT_EQ(driver.findText("关闭"), nullptr) << "hidden nodes are not found";
    EXPECT_EQ(driver.findFrame("ui_other.png"), nullptr);
    // The general search also accepts a frame name and must reach the same node.
    EXPECT_EQ(driver.findDescribed("ui_dot.png"), dot);
    Vec2 c = kvtest::Driver::centreOf(dot);
    EXPECT_FLOAT_EQ(c.x, 100); // a sprite is centred on its position
    EXPECT_FLOAT_EQ(c.y, 50);
}

TEST(Driver, AnUnannouncedMissingFrameOrSoftAssertionFailsTheTest)
{
    // The driver is created inside the statement, so a failure it reports as late as its
    // destruction is still caught. The macro passes only if there is exactly one non-fatal failure
    // and it contains the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            kvtest::Driver d;
            Sprite::withFrame("ui_nowhere.png");
        },
        "missing sprite frame \"ui_nowhere.png\"");
    EXPECT_NONFATAL_FAILURE(
        {
            kvtest::Driver d;
            KV_ASSERT(false, "a check that fails");
        },
        "a check that fails");
}

TEST(Driver, AnnouncedFaultsPass)
{
    kvtest::Driver driver;
    // Both announcements come before the faults they cover. The allowed frame still gives a null
    // sprite and is still listed by missingFrames(); it just does not fail the test.
    driver.allowMissingFrame("ui_nowhere.png");
    driver.expectSoftAsserts(1);
    EXPECT_EQ(Sprite::withFrame("ui_nowhere.png"), nullptr);
    KV_ASSERT(1 + 1 == 3, "provoked on purpose");
    EXPECT_EQ(driver.missingFrames(), std::vector<std::string>{"ui_nowhere.png"});
}

TEST(Driver, TheClockMovesOnlyWithTheFrames)
{
    kvtest::Driver driver;
    int64_t start = engine::nowMs();
    driver.frames(60);
    // A frame lasts 1000 / 60 ms, which is no whole number. Steps of 16 ms would give 960 here and
    // steps of 17 ms 1020, so the fraction must be carried along.
    EXPECT_EQ(engine::nowMs() - start, 1000);
    driver.seconds(0.5);
    EXPECT_EQ(engine::nowMs() - start, 1500);
}
