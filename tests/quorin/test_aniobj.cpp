/*
 * Checks the effect objects that AniObjMgr makes by name from a table: frame animations, rising
 * numbers, pictures that wait and fade, falls with a landing, and moves between two points. A test
 * makes an object, may place and start it, then steps time and looks at its node, its finished
 * state and the manager's count of live objects. The manager drops self-releasing objects while
 * stepping, so a plain pointer to one must not be used after the step that ends it; a Ptr keeps it
 * alive.
 */
#include "engine/EngineFixture.h"
#include "engine/sprite.h"
#include "quorin/AniObjMgr.h"
#include "quorin/FontMgr.h"

#include <climits>
#include <cmath>

using engine::Vec2;
using quorin::AniObj;
using quorin::AniObjMgr;
using quorin::MovePath;

namespace
{
// Frames fx001..fx004, fall001..002, land001..003, one picture and digit glyphs, and a table of
// effects over them, on a running scene. Each step advances the frame and then the manager, as
// the battle does, with the speed-up clock updated first.
class Effects : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::vector<FrameSpec> frames;
        int x = 0;
        auto add = [&](const std::string& name)
        {
            frames.push_back({name, x, 0, 8, 8});
            x += 8;
        };
        for (int i = 1; i <= 4; ++i) add("fx00" + std::to_string(i) + ".png");
        for (int i = 1; i <= 2; ++i) add("fall00" + std::to_string(i) + ".png");
        for (int i = 1; i <= 3; ++i) add("land00" + std::to_string(i) + ".png");
        add("pic.png");
        add("n1.png");
        // By now x has moved 8 for each of the eleven frames, so it is the sheet's full width, 88;
        // the picture must come after the last add.
        writeSolidPng("fx.png", x, 8, {255, 255, 0, 255});
        dir.write("fx.plist", sheetText("fx.png", frames));
        ASSERT_TRUE(engine::FrameLibrary::instance().addSheet("fx.plist"));

        quorin::MapFont::Font digits;
        quorin::FontMgr::insertWord2Font(digits, '1', "n1.png", 0, 0);
        quorin::FontMgr::getSingleton().addFont("digits", digits);

        // The numbers include frame counts and milliseconds: fx is 4 frames of 100 ms, while drop
        // falls with 2 frames, lands with 3, starts 100 above its place and takes 500 ms to fall.
        // The short and huge rows ask for more frames than the sheet has, and the second fx row
        // repeats a name to show which one counts.
        dir.write("aniobj.csv",
                  "name,type,str_param1,str_param2,int_param1,int_param2,int_param3,int_param4,int_param5,"
                  "int_param6,int_param7\n"
                  "fx,normal,fx,,4,100\n"
                  "num,flyingfont,digits,,1000,60\n"
                  "wait,waitfadeout,pic.png,,500,500,1000\n"
                  "wait0,waitfadeout,pic.png,,0,500,1000\n"
                  "drop,down,fall,land,2,100,3,100,100,500,0\n"
                  "slant,down,fall,land,2,100,3,100,100,500,45\n"
                  "fly,move,fx,,4,100\n"
                  "odd,teleport,fx,,4,100\n"
                  "short,normal,fx,,6,100\n"
                  "huge,normal,fx,,2000000000,100\n"
                  "fx,move,fx,,1,1\n");
        mgr().load("aniobj.csv");
        scene = stage();
        mgr().speedUpClock()->runOnTicker(INT_MIN);
    }
    void TearDown() override
    {
        mgr().cleanup();
        mgr().speedUpClock()->leaveTicker();
        EngineTest::TearDown();
    }

    static AniObjMgr& mgr() { return AniObjMgr::getSingleton(); }
    AniObj* make(const char* name, bool autoRelease = true, bool loop = false, float loopTime = -1,
                 bool speedUp = false, const MovePath* move = nullptr)
    {
        return mgr().newAniObj(scene, name, autoRelease, loop, loopTime, 0, speedUp, move);
    }
    static engine::Sprite* spriteOf(AniObj* o) { return static_cast<engine::Sprite*>(o->node()); }
    static void step(float dt = 0.1f, int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            engine::Director::instance().step(dt);
            mgr().onIdle(dt);
        }
    }
    bool onScene(AniObj* o) const { return o->node()->parent() == scene; }

    engine::Scene* scene = nullptr;
};
} // namespace

TEST_F(Effects, TheTableNamesTheKindAndTheFirstRowWins)
{
    struct Case
    {
        const char* name;
        int kind;
    };
    const Case cases[] = {{"fx", AniObjMgr::kNormal},        {"num", AniObjMgr::kFlyingFont},
                          {"wait", AniObjMgr::kWaitFadeOut}, {"drop", AniObjMgr::kDown},
                          {"fly", AniObjMgr::kMove},         {"odd", AniObjMgr::kNormal}};
    for (const Case& c : cases)
    {
        ASSERT_NE(mgr().info(c.name), nullptr) << c.name;
        EXPECT_EQ(mgr().info(c.name)->kind, c.kind) << c.name;
    }
    // The later fx row has 1 here, so 4 shows that the first row was kept.
    EXPECT_EQ(mgr().info("fx")->param[0], 4);
    EXPECT_EQ(make("nope"), nullptr);
    EXPECT_EQ(mgr().liveCount(), 0u);
}

TEST_F(Effects, AMoveWithoutItsPathIsNotMade)
{
    EXPECT_EQ(make("fly"), nullptr);
    EXPECT_EQ(mgr().liveCount(), 0u);
    EXPECT_EQ(scene->childCount(), 0u);
    MovePath path{0, 0, 10, 10, 100, 0};
    EXPECT_NE(make("fly", true, false, -1, false, &path), nullptr);
}

TEST_F(Effects, ObjectsAreMadeHiddenOnTheirParentAndOnlyTheKeptOnesOutliveTheirEnd)
{
    AniObj* dropped = make("fx");
    AniObj* kept = make("fx", false);
    ASSERT_NE(dropped, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(dropped->node()->isVisible());
    EXPECT_EQ(spriteOf(dropped)->frameName(), "fx001.png");
    // Both objects share name and parent; the search gives the one made first, and the other once
    // that is released.
    EXPECT_EQ(mgr().findAniObj(scene, "fx"), dropped);
    EXPECT_EQ(mgr().findAniObj(nullptr, "fx"), nullptr);

    // Not started counts as finished: the self-releasing one goes on the next step.
    step();
    EXPECT_EQ(mgr().liveCount(), 1u);
    EXPECT_EQ(mgr().findAniObj(scene, "fx"), kept);
    EXPECT_TRUE(onScene(kept));
    mgr().cleanup();
    EXPECT_EQ(mgr().liveCount(), 0u);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(Effects, AFrameAnimationPlaysOnceAndHides)
{
    AniObj* o = make("fx");
    o->start();
    EXPECT_TRUE(o->node()->isVisible());
    // This Ptr keeps the node alive after the manager has let the object go, so its final state
    // can still be read.
    engine::Ptr<engine::Node> node = o->node();
    step(0.15f);
    EXPECT_EQ(spriteOf(o)->frameName(), "fx002.png");
    EXPECT_EQ(mgr().liveCount(), 1u);
    step(0.1f, 3);
    EXPECT_EQ(mgr().liveCount(), 0u);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->parent(), nullptr);
}

TEST_F(Effects, ALoopEndsAtItsLoopTimeOrNever)
{
    AniObj* forever = make("fx", true, true, 0);
    AniObj* twoSeconds = make("fx", true, true, 2.0f);
    forever->start();
    twoSeconds->start();
    // Seven steps of 0.25 make 1.75 s and the eighth exactly 2.0; 0.25 has no rounding error in a
    // float, so the end falls on that step. A loop time of 0 sets no end, as the 10 s further on
    // show.
    step(0.25f, 7);
    EXPECT_EQ(mgr().liveCount(), 2u);
    EXPECT_FALSE(twoSeconds->isFinish());
    step(0.25f);
    EXPECT_EQ(mgr().liveCount(), 1u);
    step(0.25f, 40);
    EXPECT_EQ(mgr().liveCount(), 1u);
    EXPECT_TRUE(forever->node()->isVisible());
}

TEST_F(Effects, WaitShowFade)
{
    AniObj* o = make("wait", false);
    o->start();
    // Steps of 100 ms: shown at 500, full until the step that passes 1000, then fading to 0 at
    // 2000, finished after.
    struct Expect
    {
        int step;
        bool visible;
        int opacity;
        bool finished;
    };
    const Expect expected[] = {{4, false, 255, false}, {5, true, 255, false},  {10, true, 255, false},
                               {11, true, 229, false}, {15, true, 127, false}, {20, true, 0, false},
                               {21, true, 0, true}};
    int done = 0;
    for (const Expect& e : expected)
    {
        // Step numbers in the table are absolute, so its rows must ascend. After step 10 the fade
        // runs for 1000 ms: step 11 is a tenth through, 255 * 0.9 = 229.5, cut to 229; step 15 is
        // halfway, 127.5, cut to 127; step 20 reaches 0, and the object counts as finished one
        // step later.
        step(0.1f, e.step - done);
        done = e.step;
        EXPECT_EQ(o->node()->isVisible(), e.visible) << e.step;
        EXPECT_EQ(o->node()->opacity(), e.opacity) << e.step;
        EXPECT_EQ(o->isFinish(), e.finished) << e.step;
    }
}

TEST_F(Effects, AWaitOfZeroShowsOnTheFirstStep)
{
    AniObj* o = make("wait0", false);
    o->start();
    EXPECT_FALSE(o->node()->isVisible());
    step(0.1f);
    EXPECT_TRUE(o->node()->isVisible());
    EXPECT_EQ(o->node()->opacity(), 255);
}

TEST_F(Effects, FallsOntoItsPlaceThenLands)
{
    struct Case
    {
        const char* name;
        Vec2 from;
    };
    // The position set before start is where the effect lands. It begins 100 higher, 50 + 100 =
    // 150, and for slant the 45 degrees shift it sideways by the same 100, from x 100 to 0.
    const Case cases[] = {{"drop", {100, 150}}, {"slant", {0, 150}}};
    for (const Case& c : cases)
    {
        AniObj* o = make(c.name);
        o->setPosition({100, 50});
        o->start();
        EXPECT_NEAR(o->node()->x(), c.from.x, 1e-3) << c.name;
        EXPECT_NEAR(o->node()->y(), c.from.y, 1e-3) << c.name;
        EXPECT_TRUE(o->node()->isVisible());
        // The tilt is 360 minus the angle: 315 for slant and 360, not 0, for drop; after the fall
        // it is 0 for both.
        EXPECT_EQ(o->node()->rotation(), 360 - mgr().info(c.name)->param[6]) << c.name;
        step(0.1f, 3);
        EXPECT_FALSE(o->isFinish()) << c.name;
        step(0.1f, 4); // past the 500 ms fall, into the landing
        EXPECT_NEAR(o->node()->x(), 100, 1e-3) << c.name;
        EXPECT_NEAR(o->node()->y(), 50, 1e-3) << c.name;
        EXPECT_EQ(o->node()->rotation(), 0) << c.name;
        EXPECT_EQ(spriteOf(o)->frameName().substr(0, 4), "land") << c.name;
        EXPECT_EQ(mgr().liveCount(), 1u) << c.name;
        step(0.1f, 5);
        EXPECT_EQ(mgr().liveCount(), 0u) << c.name;
    }
    // Never started, it never lands, so it is never released.
    make("drop");
    step(0.1f, 20);
    EXPECT_EQ(mgr().liveCount(), 1u);
}

TEST_F(Effects, MovesBetweenTwoPointsEasedOrNot)
{
    MovePath plain{10, 20, 110, 20, 1000, 0};
    MovePath eased{10, 20, 110, 20, 1000, 1};
    AniObj* a = make("fly", true, false, -1, false, &plain);
    AniObj* b = make("fly", true, false, -1, false, &eased);
    a->start();
    b->start();
    EXPECT_EQ(a->node()->position(), Vec2(10, 20));
    EXPECT_TRUE(a->node()->isVisible());
    step(0.1f, 5);
    // Halfway in time the plain move is at 10 + 50 = 60, while a sine ease-in has covered 1 -
    // cos(45 degrees), about 0.29 of the way, and stands near 39.
    EXPECT_NEAR(a->node()->x(), 60, 0.5);
    EXPECT_LT(b->node()->x(), 45); // sine-in starts slowly
    engine::Ptr<engine::Node> node = a->node();
    step(0.1f, 6);
    EXPECT_EQ(mgr().liveCount(), 0u);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->actionCount(), 0u);
}

TEST_F(Effects, TheSpeedUpClockScalesOnlyTheEffectsOnIt)
{
    mgr().speedUpClock()->setSpeed(2.0f);
    engine::Ptr<AniObj> fast = make("fx", true, false, -1, true); // kept past its release
    engine::Ptr<AniObj> normal = make("fx");
    fast->start();
    normal->start();
    // 0.3 s at double speed count as 0.6, past the 0.4 s that the four frames take; the normal one
    // is still running.
    step(0.1f, 3);
    EXPECT_TRUE(fast->isFinish());
    EXPECT_FALSE(normal->isFinish());

    mgr().speedUpClock()->setSpeed(0);
    AniObj* held = make("fx", true, true, 1.0f, true);
    held->start();
    step(0.1f, 5);
    EXPECT_EQ(spriteOf(held)->frameName(), "fx001.png");
    EXPECT_FLOAT_EQ(held->age(), 0.5f); // the age counts frame time all the same
}

TEST_F(Effects, ANumberRisesAndFades)
{
    AniObj* o = make("num");
    auto* text = static_cast<quorin::AniObj_FlyingFont*>(o);
    text->setString("11");
    EXPECT_EQ(text->getWidth(), 8);
    o->setPosition({50, 50});
    o->start();
    step(0.1f, 5);
    // Half of the 1000 ms has passed, so half of the rise of 60 is done: 50 + 30 = 80; the end is
    // at 50 + 60 = 110.
    EXPECT_NEAR(o->node()->y(), 80, 0.5);
    EXPECT_LT(o->node()->opacity(), 200);
    EXPECT_GT(o->node()->opacity(), 50);
    engine::Ptr<engine::Node> node = o->node();
    step(0.1f, 6);
    EXPECT_EQ(mgr().liveCount(), 0u);
    EXPECT_NEAR(node->y(), 110, 1e-3);
}

TEST_F(Effects, MissingFramesAreReportedAndLeftOut)
{
    engine::resetSoftAssertCount();
    AniObj* o = make("short", true);
    // Frames 5 and 6 of short do not exist; both are reported when the object is made, not when it
    // plays.
    EXPECT_EQ(engine::softAssertCount(), 2);
    o->start();
    step(0.1f, 5);
    EXPECT_EQ(mgr().liveCount(), 0u); // four frames played
    engine::resetSoftAssertCount();
    EXPECT_NE(make("huge"), nullptr); // a damaged count is cut, not looped through
    // The count is cut to kMaxFrames, and each frame after the fourth gives one report.
    EXPECT_EQ(engine::softAssertCount(), AniObj::kMaxFrames - 4);
}
