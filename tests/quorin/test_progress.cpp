/*
 * Checks a progress bar built from two sprite frames against a small sheet made anew for each
 * test. The fixture writes a solid picture and its sheet, loads them, and hands out bars through
 * one shared factory. The tests then read back the sizes, positions and visibility of the fill and
 * background. The sheet's pixels are twice the design units, so 200 x 24 pixels become 100 x 12.
 */
#include "engine/EngineFixture.h"
#include "quorin/Progress.h"

#include <cmath>

using engine::Vec2;
using quorin::Progress;

namespace
{
// A background 100 x 12 design units and a fill frame 10 x 8.
class Bar : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        writeSolidPng("hp.png", 240, 24, {200, 0, 0, 255});
        dir.write("hp.plist", sheetText("hp.png", {{"hpbk0.png", 0, 0, 200, 24},
                                                   {"hp0.png", 200, 0, 20, 16},
                                                   {"wide.png", 0, 0, 240, 16}}));
        ASSERT_TRUE(engine::FrameLibrary::instance().addSheet("hp.plist"));
    }
    static Progress* make() { return Progress::create("hp0.png", "hpbk0.png", {2, 2, 6, 4}); }
};
} // namespace

TEST_F(Bar, StartsFullWithTheFillCentredOnTheBackground)
{
    Progress* bar = make();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fullWidth(), 100);
    EXPECT_EQ(bar->minFillWidth(), 10);
    EXPECT_TRUE(bar->fill()->isVisible());
    EXPECT_EQ(bar->fill()->contentSize(), engine::Size(100, 8));
    // The 8-high fill sits (12 - 8) / 2 = 2 units up inside the 12-high background.
    EXPECT_EQ(bar->fill()->position(), Vec2(0, 2));
    EXPECT_EQ(bar->background()->position(), Vec2(0, 0));
    EXPECT_EQ(engine::softAssertCount(), 0);
}

TEST_F(Bar, TheFillFollowsTheFractionButNeverNarrowsBelowItsFrame)
{
    struct Case
    {
        float p;
        bool shown;
        float width;
    };
    // At 0.01 the plain width would be 1, so the frame's own 10 takes over; 1.5 is held to 1 and
    // gives 100.
    const Case cases[] = {{0.0f, false, 0},  {-0.5f, false, 0}, {std::nanf(""), false, 0},
                          {0.01f, true, 10}, {0.5f, true, 50},  {1.5f, true, 100}};
    Progress* bar = make();
    for (const Case& c : cases)
    {
        // Filling the bar first makes each case start visible and full, so a result can't be left
        // over from the case before.
        bar->setProgress(1);
        bar->setProgress(c.p);
        EXPECT_EQ(bar->fill()->isVisible(), c.shown) << c.p;
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(bar->fill()->contentSize().width, c.width) << c.p;
        }
        // A stored NaN would fail here too, since comparisons with NaN are false.
        EXPECT_GE(bar->getProgress(), 0.0f);
        EXPECT_LE(bar->getProgress(), 1.0f);
    }
}

TEST_F(Bar, AnchorMovesBothPiecesByTheFillsSize)
{
    Progress* bar = make();
    bar->setAnchor({0.5f, 0.5f});
    // The offset is half the fill's 100 x 8, not the background's 100 x 12, which would give -6
    // for y.
    EXPECT_EQ(bar->background()->position(), Vec2(-50, -4));
    EXPECT_EQ(bar->fill()->position(), Vec2(-50, -2));
    bar->setProgress(0.2f);
    bar->setAnchor({1, 0});
    EXPECT_EQ(bar->background()->position(), Vec2(-20, 0));
    EXPECT_EQ(bar->fill()->position(), Vec2(-20, 2));
}

TEST_F(Bar, MissingFramesMakeNoBarAndAWideFillIsReported)
{
    EXPECT_EQ(Progress::create("nope.png", "hpbk0.png", {}), nullptr);
    EXPECT_EQ(Progress::create("hp0.png", "nope.png", {}), nullptr);
    EXPECT_EQ(Progress::create(nullptr, nullptr, {}), nullptr);
    EXPECT_NE(Progress::create("wide.png", "hpbk0.png", {}), nullptr);
    EXPECT_EQ(engine::softAssertCount(), 1);
}
