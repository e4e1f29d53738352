/*
 * Plays a tiny two-bone model and checks its pose, speed, clock and the way an animation ends. The
 * tests get a skeleton that is already on stage from model(), start an animation by index and then
 * step time. The model runs at 10 frames a second, so a step of 0.1 s is one animation frame.
 */
#include "EngineFixture.h"
#include "engine/action.h"
#include "engine/skeleton.h"

using namespace engine;

namespace
{
// Two bones; animation 0 loops (30 frames), animation 1 (a strike, 10 frames) does not.
const char* kModel = R"(<skeleton frameRate="10">
  <bone name="body" frame="m_body.png"/>
  <bone name="arm" parent="body" frame="m_arm.png" x="4" z="1"/>
  <animation name="idle" frames="30" loop="1">
    <track bone="arm"><key frame="0" x="4"/><key frame="10" x="14"/></track>
  </animation>
  <animation name="strike" frames="10" loop="0">
    <track bone="arm"><key frame="0" rotation="0"/><key frame="9" rotation="90" show="m_fist.png"/></track>
  </animation>
</skeleton>)";

class Skeletons : public EngineTest
{
protected:
    Skeleton* model()
    {
        writeSolidPng("m.png", 12, 4, {255, 255, 255, 255});
        dir.write("m.plist", sheetText("m.png", {{"m_body.png", 0, 0, 4, 4},
                                                 {"m_arm.png", 4, 0, 4, 4},
                                                 {"m_fist.png", 8, 0, 4, 4}}));
        dir.write("m.xml", kModel);
        // Registration reads the files written above and must come before make, which asks for the
        // model by name.
        EXPECT_TRUE(SkeletonLibrary::instance().registerModel("m"));
        Skeleton* s = Skeleton::make("m");
        stage()->addChild(s);
        return s;
    }
};
} // namespace

TEST_F(Skeletons, KeyframesInterpolateAtTheSpeedScale)
{
    struct Case
    {
        float speed;
        int frames; // of 0.1 s
        float armX;
    };
    // The arm goes from 4 to 14 in 10 frames, one unit a frame. Five steps at speed 0.5 make 2.5
    // frames and give 6.5; at speed 2 they reach the last key at 14.
    const Case cases[] = {{1, 5, 9}, {0.5f, 5, 6.5f}, {2, 5, 14}, {0, 5, 4}};
    for (const Case& c : cases)
    {
        Skeleton* s = model();
        s->setSpeed(c.speed);
        ASSERT_TRUE(s->play(0));
        frames(c.frames, 0.1);
        EXPECT_NEAR(s->bone("arm")->x(), c.armX, 1e-3) << "speed " << c.speed;
    }
}

TEST_F(Skeletons, ClockOfTheBattleScalesTheModel)
{
    Skeleton* s = model();
    Ptr<ActionClock> clock(ActionClock::make());
    // With the clock stopped, five steps pass and the arm still stands at its first key, 4.
    clock->setTimeScale(0);
    s->setClock(clock.get());
    s->play(0);
    frames(5, 0.1);
    EXPECT_NEAR(s->bone("arm")->x(), 4, 1e-3);
}

TEST_F(Skeletons, OneShotEndsOnceHoldsItsLastPoseAndMayRemoveItself)
{
    Skeleton* s = model();
    Weak<Skeleton> weak(s);
    std::vector<int> ended;
    s->setFinishedHandler(
        [&](Skeleton& sk, int index)
        {
            ended.push_back(index);
            sk.leaveParent();
        });
    ASSERT_TRUE(s->play(1));
    frames(9, 0.1);
    EXPECT_TRUE(ended.empty());
    // Nine steps leave the 10-frame strike one short of its end; the slightly longer tenth makes
    // sure the summed floats get past it.
    frames(1, 0.1001);
    ASSERT_EQ(ended, std::vector<int>{1});
    EXPECT_FALSE(weak) << "removed by its handler, released at the end of the frame";
}

TEST_F(Skeletons, LastPoseShowsTheKeyedFrame)
{
    Skeleton* s = model();
    s->play(1);
    // Two steps beyond the end. The key at frame 9 must stay in force, both its rotation and its
    // swapped picture.
    frames(12, 0.1);
    auto* arm = static_cast<Sprite*>(s->bone("arm"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(arm->rotation(), 90, 1e-3);
    EXPECT_EQ(arm->frameName(), "m_fist.png");
    // A looping animation never ends; an index out of range changes nothing.
    s->play(0);
    EXPECT_FALSE(s->play(7));
    // 40 frames run past the 30-frame loop, and the refused play(7) must have left animation 0
    // going.
    frames(40, 0.1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->current(), 0);
}
