/*
 * Checks how actions on nodes progress, by stepping the director with chosen time steps and
 * comparing positions, counters and logs with values worked out by hand. A test puts a node into a
 * scene, hands it an action and calls frames(), so nothing depends on real time. Where a test
 * needs its own clock, it puts that clock on the ticker, gives it to the node and takes it off the
 * ticker at the end.
 */
#include "EngineFixture.h"
#include "engine/action.h"
#include "engine/sprite.h"

#include <climits>
#include <cmath>

using namespace engine;

namespace
{
class Actions : public EngineTest
{
};

// A clock that runs at a speed factor by overriding the update, as a game's battle clock does.
class FactorClock : public ActionClock
{
public:
    float factor = 1;
    // The step is scaled before it is passed on, so a factor of 2 turns 0.1 s into 0.2 s for the
    // actions on this clock, and 0 holds them still.
    void update(float dt) override { advance(dt * factor); }
};

Node* onStage(Scene* s)
{
    Node* n = Node::make();
    s->addChild(n);
    return n;
}
} // namespace

TEST_F(Actions, ProgressFollowsTheClockTimesItsFactor)
{
    struct Case
    {
        float factor;
        int frames; // of 0.1 s
        float x;
    };
    // The move covers 100 units in one second, so x is 100 x factor x frames x 0.1: factor 2 over
    // 3 frames gives 60, and 0.5 over 10 frames gives 50.
    const Case cases[] = {{1, 5, 50}, {2, 5, 100}, {2, 3, 60}, {0, 10, 0}, {0.5f, 10, 50}};
    for (const Case& c : cases)
    {
        Scene* s = Scene::make();
        Director::instance().switchTo(s);
        // This frame has no length, so it adds nothing to the progress measured below.
        frames(1, 0);
        Ptr<FactorClock> clock(makeReleasedLater<FactorClock>());
        clock->factor = c.factor;
        clock->runOnTicker(INT_MIN);
        Node* n = onStage(s);
        // The clock is set before the action starts, so the whole move runs at its factor.
        n->setActionClock(clock.get());
        n->perform(act::moveBy(1, {100, 0}));
        frames(c.frames, 0.1);
        EXPECT_NEAR(n->x(), c.x, 1e-3) << "factor " << c.factor << " after " << c.frames << " frames";
        // Taken off before the Ptr goes out of scope, so this round's clock gets no ticks in the
        // next round.
        clock->leaveTicker();
    }
}

TEST_F(Actions, TimeScaleOfTheManagerAndMovingBetweenManagers)
{
    Scene* s = stage();
    Node* n = onStage(s);
    n->perform(act::moveBy(1, {100, 0}));
    frames(2, 0.25);
    EXPECT_NEAR(n->x(), 50, 1e-3);
    // Handing the running move to a clock at double speed finishes it in half the time.
    Ptr<ActionClock> fast(ActionClock::make());
    fast->setTimeScale(2);
    fast->runOnTicker(0);
    n->setActionClock(fast.get());
    // The move is neither dropped nor doubled by the change of clock, and it keeps its progress:
    // the remaining 0.5 s at scale 2 fits into the one step of 0.25 s.
    EXPECT_EQ(n->actionCount(), 1u);
    frames(1, 0.25);
    EXPECT_NEAR(n->x(), 100, 1e-3);
    EXPECT_EQ(n->actionCount(), 0u);
    fast->leaveTicker();
}

TEST_F(Actions, SequenceCarriesTimeOverAndCallsInOrder)
{
    Scene* s = stage();
    Node* n = onStage(s);
    std::string log;
    n->perform(act::sequence({act::moveBy(0.5f, {10, 0}), act::call([&] { log += "a"; }),
                              act::moveBy(0.5f, {0, 10}), act::call([&] { log += "b"; })}));
    // One step crosses two actions: 0.5 s finishes the first move, the call runs, and the
    // remaining 0.25 s takes the second move halfway, to y = 5.
    frames(1, 0.75);
    EXPECT_NEAR(n->x(), 10, 1e-3);
    EXPECT_NEAR(n->y(), 5, 1e-3);
    EXPECT_EQ(log, "a");
    frames(1, 0.5);
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(n->actionCount(), 0u);
}

TEST_F(Actions, RepeatAndForeverCountRounds)
{
    Scene* s = stage();
    Node* n = onStage(s);
    int rounds = 0, forever = 0;
    n->perform(act::repeat(act::sequence({act::delay(0.1f), act::call([&] { ++rounds; })}), 3));
    n->perform(act::forever(act::sequence({act::delay(0.2f), act::call([&] { ++forever; })})));
    // The steps are a hair over 0.1 s, so that rounding cannot leave a round just short of its
    // end. About 2 s pass: the repeat stops after three rounds of 0.1 s, and the endless one
    // completes 2 / 0.2 = 10.
    frames(20, 0.1000001);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(forever, 10);
    // The finished repeat has left the node, and the endless action remains.
    EXPECT_EQ(n->actionCount(), 1u);
}

TEST_F(Actions, ACallbackMayStopItsActionOrRemoveItsNode)
{
    struct Case
    {
        const char* what;
        std::function<void(Node*)> inCallback;
        bool onStageAfter;
    };
    const Case cases[] = {
        {"stops every action", [](Node* n) { n->cancelActions(); }, true},
        {"removes its node", [](Node* n) { n->leaveParent(); }, false},
        {"removes and drops the node's parent", [](Node* n) { n->parent()->leaveParent(); }, false},
    };
    for (const Case& c : cases)
    {
        Scene* s = Scene::make();
        Director::instance().switchTo(s);
        frames(1, 0);
        Node* holder = onStage(s);
        Node* n = Node::make();
        holder->addChild(n);
        // Watches the node without keeping it alive, so the test can tell when it is released.
        Weak<Node> weak(n);
        bool after = false;
        // The last call must not run: the callback before it has ended the very sequence that is
        // running it.
        n->perform(act::sequence(
            {act::delay(0.1f), act::callWithNode(c.inCallback), act::call([&] { after = true; })}));
        // A second action on the same node, so the callback also ends one besides its own.
        n->perform(act::moveBy(1, {10, 0}));
        frames(3, 0.1);
        EXPECT_FALSE(after) << c.what;
        // The weak pointer is tested first because a released node leaves it empty, and it must
        // not be followed then.
        EXPECT_EQ(weak && weak->isOnStage(), c.onStageAfter) << c.what;
        if (!c.onStageAfter)
        {
            EXPECT_FALSE(weak) << c.what << ": released at the end of the frame";
        }
    }
}

TEST_F(Actions, EasingKeepsTheEndsAndBendsTheMiddle)
{
    Scene* s = stage();
    Node* lin = onStage(s);
    Node* in = onStage(s);
    lin->perform(act::moveBy(1, {100, 0}));
    in->perform(act::ease(Ease::SineIn, act::moveBy(1, {100, 0})));
    frames(1, 0.5);
    EXPECT_NEAR(lin->x(), 50, 1e-3);
    // Sine-in follows 1 - cos(t x pi / 2), which is about 0.293 at half time, so the eased node is
    // near 29.3 while the linear one is at 50.
    EXPECT_NEAR(in->x(), 100 * (1 - std::cos(0.5 * M_PI / 2)), 1e-2);
    // The total is now 1.1 s for a move of 1 s, and the surplus must not carry the node past 100.
    frames(1, 0.6);
    EXPECT_NEAR(in->x(), 100, 1e-3);
}

TEST_F(Actions, FadeScaleRotateReachTheirTargets)
{
    Scene* s = stage();
    Node* n = onStage(s);
    n->setRotation(350);
    n->perform(act::together({act::fadeTo(0.5f, 0), act::scaleTo(1, 3), act::rotateTo(1, 10)}));
    frames(1, 0.5);
    // The three run side by side with their own lengths: the fade is done after 0.5 s, while the
    // scale is halfway from 1 to 3.
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_NEAR(n->scale(), 2, 1e-3);
    // The short way: 350 -> 360 at the half, not back through 180.
    EXPECT_NEAR(n->rotation(), 360, 1e-3);
    frames(1, 0.5);
    // The angle is not wrapped: 350 plus the short turn of 20 ends at 370, which looks the same as
    // 10.
    EXPECT_NEAR(n->rotation(), 370, 1e-3);
    EXPECT_EQ(n->actionCount(), 0u);
}

TEST_F(Actions, FrameAnimationShowsFramesInTurn)
{
    writeSolidPng("sheet.png", 8, 4, {255, 255, 255, 255});
    auto* tex = TextureStore::instance().load("sheet.png");
    ASSERT_NE(tex, nullptr);
    std::vector<Ptr<SheetFrame>> seq;
    for (int i = 0; i < 4; ++i)
    {
        // Cuts the 8 x 4 image into four columns 2 pixels wide, f0 to f3, starting at x = 0, 2, 4
        // and 6.
        SheetFrame* f = SheetFrame::make(tex, Rect(float(i * 2), 0, 2, 4), {}, Size(2, 4));
        f->setName("f" + std::to_string(i));
        seq.emplace_back(f);
    }
    Scene* s = stage();
    Sprite* sp = Sprite::withFrame(seq[0].get());
    s->addChild(sp);
    sp->perform(act::frames(seq, 0.1f, true));
    std::string shown;
    for (int i = 0; i < 4; ++i)
    {
        // Slightly longer than the frame time, so that rounding does not delay a change by a step.
        frames(1, 0.1000001);
        shown += sp->frameName() + " ";
    }
    // The frame shows for its time; the last step ends the animation and restores the first.
    EXPECT_EQ(shown, "f1 f2 f3 f0 ");
}
