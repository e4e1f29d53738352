/*
 * Builds small node trees and steps them frame by frame to pin down transforms, hit tests, draw
 * order, stage lifecycle, timers, scene switches and window mapping. Probe nodes append a mark to
 * g_log when they enter, leave or die, and the tests compare the whole string, so the order of
 * events is checked as well as their number. A node that has lost its last holder goes at the end
 * of a frame, which is why tests step a frame before they expect the ~ mark.
 */
#include "EngineFixture.h"
#include "engine/layer.h"
#include "engine/node.h"

#include <cmath>

using namespace engine;

namespace
{
// At file scope so that it outlives the probes, whose destructors still write to it.
std::string g_log;

class SceneGraph : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_log.clear();
    }
};

// Tracks its own destruction and lifecycle calls.
struct Probe : Node
{
    explicit Probe(char name) : name(name) {}
    // This body runs before the Node base is torn down, so a parent logs its mark ahead of
    // children that nothing else holds: ~a~b.
    ~Probe() override { g_log += std::string("~") + name; }
    void enteredStage() override { g_log += std::string("+") + name; }
    void leavingStage() override { g_log += std::string("-") + name; }
    char name;
};

// Absolute tolerance on each axis, since rotated points carry small rounding errors and exact
// equality would be too strict.
bool near(Vec2 a, Vec2 b)
{
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}
} // namespace

TEST_F(SceneGraph, TransformsComposeThroughParents)
{
    struct Case
    {
        const char* what;
        Vec2 parentPos;
        float parentScale, parentRotation;
        Vec2 childPos, childAnchor;
        Size childSize;
        Vec2 local, world;
    };
    // In the anchor row half of 20 x 10 comes off (50, 50), giving (40, 45). In the scale row the
    // parent doubles the child's position and the local point together: 2 * (10 + 5) = 30. In the
    // last row the offset (10, 0) turns clockwise to (0, -10) before the parent's (100, 100) is
    // added.
    const Case cases[] = {
        {"plain offset", {100, 50}, 1, 0, {10, 20}, {0, 0}, {10, 10}, {0, 0}, {110, 70}},
        {"anchor moves the content", {0, 0}, 1, 0, {50, 50}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {40, 45}},
        {"parent scale", {0, 0}, 2, 0, {10, 10}, {0, 0}, {0, 0}, {5, 0}, {30, 20}},
        {"clockwise rotation", {0, 0}, 1, 90, {0, 0}, {0, 0}, {0, 0}, {10, 0}, {0, -10}},
        {"rotation then offset", {100, 100}, 1, 90, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 90}},
    };
    for (const Case& c : cases)
    {
        Node* parent = Node::make();
        parent->setPosition(c.parentPos);
        parent->setScale(c.parentScale);
        parent->setRotation(c.parentRotation);
        Node* child = Node::make();
        child->setContentSize(c.childSize);
        child->setAnchor(c.childAnchor);
        child->setPosition(c.childPos);
        parent->addChild(child);
        Vec2 w = child->toWorld(c.local);
        EXPECT_TRUE(near(w, c.world)) << c.what << ": got " << w.x << "," << w.y;
        // Feeds back the computed point, not the expected one, so this checks the inverse apart
        // from the forward transform.
        EXPECT_TRUE(near(child->toLocal(w), c.local)) << c.what << ": round trip";
    }
}

TEST_F(SceneGraph, HitTestFollowsScaleAndZeroScaleHitsNothing)
{
    Node* n = Node::make();
    n->setContentSize({10, 10});
    n->setPosition({100, 100});
    // Doubled, the 10-unit box spans 100 to 120 on both axes: 119 is inside, while x = 121 misses
    // although y = 105 would fit.
    n->setScale(2);
    EXPECT_TRUE(n->containsWorldPoint({119, 119}));
    EXPECT_FALSE(n->containsWorldPoint({121, 105}));
    // A zero scale has no inverse, so a world point cannot be mapped back into the node; the
    // answer has to be a plain miss.
    n->setScale(0);
    EXPECT_FALSE(n->containsWorldPoint({300, 300}));
}

TEST_F(SceneGraph, ChildrenDrawByZThenArrivalEvenAfterReorder)
{
    Node* parent = Node::make();
    auto add = [&](int z, int tag)
    {
        Node* n = Node::make();
        parent->addChild(n, z, tag);
        return n;
    };
    // By z the tags fall into 4, then 2 and 5, then 1 and 3, with arrival order kept inside a
    // group: 42513.
    add(1, 1);
    add(0, 2);
    Node* c = add(1, 3);
    add(-1, 4);
    add(0, 5);
    // Drawing sorts the children; collect their order from a drawTree.
    Renderer& r = Director::instance().renderer();
    parent->drawTree(r, {}, 255, {});
    auto tags = [&]
    {
        std::string s;
        for (auto& ch : parent->children()) s += std::to_string(ch->tag());
        return s;
    };
    EXPECT_EQ(tags(), "42513");
    // Reordering to the same z keeps the place; to another z moves behind the new equals.
    parent->setChildZ(c, 1);
    parent->drawTree(r, {}, 255, {});
    EXPECT_EQ(tags(), "42513");
    // Tag 3 joins z 0 behind 2 and 5, and thereby passes tag 1: 42531.
    parent->setChildZ(c, 0);
    parent->drawTree(r, {}, 255, {});
    EXPECT_EQ(tags(), "42531");
}

TEST_F(SceneGraph, EnterAndExitReachTheWholeSubtree)
{
    std::string& log = g_log;
    Scene* s = stage();
    auto* a = makeReleasedLater<Probe>('a');
    auto* b = makeReleasedLater<Probe>('b');
    // b joins while a is still off stage, so nothing is logged until the scene takes a; then the
    // parent enters before the child.
    a->addChild(b);
    EXPECT_FALSE(b->isOnStage());
    s->addChild(a);
    EXPECT_EQ(log, "+a+b");
    EXPECT_TRUE(b->visibleOnStage());
    // Hiding a is enough to make b report invisible, because visibility on stage depends on the
    // ancestors too.
    a->setVisible(false);
    EXPECT_FALSE(b->visibleOnStage());
    a->leaveParent();
    EXPECT_EQ(log, "+a+b-a-b");
    EXPECT_FALSE(b->isOnStage());
    frames(1);
    EXPECT_EQ(log, "+a+b-a-b~a~b");
}

TEST_F(SceneGraph, NodeRemovedByItsOwnTimerLivesUntilTheFrameEnds)
{
    std::string& log = g_log;
    Scene* s = stage();
    auto* a = makeReleasedLater<Probe>('a');
    s->addChild(a);
    int calls = 0;
    a->startTimer("tick",
                  [&, a](float)
                  {
                      ++calls;
                      a->leaveParent();
                      // Still usable after its own removal, inside the callback.
                      a->setPosition({1, 2});
                      log += "!";
                  });
    // The first frame runs the callback and then drops the node, so the other two find no timer
    // left: one call, with ~a after the "!".
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, "+a-a!~a");
}

TEST_F(SceneGraph, TimerMayUnscheduleItselfAndOthers)
{
    Scene* s = stage();
    Node* n = Node::make();
    s->addChild(n);
    std::string log;
    // This timer comes first and stops "b" before its turn in the same frame, so no b is logged.
    // "c" has interval 0 and repeat 1, meaning two runs on successive frames, hence "acc".
    n->startTimer("a",
                  [&](float)
                  {
                      log += "a";
                      n->stopTimer("a");
                      n->stopTimer("b");
                  });
    n->startTimer("b", [&](float) { log += "b"; });
    n->startTimer(
        "c", [&](float) { log += "c"; }, 0, 1);
    frames(4);
    EXPECT_EQ(log, "acc");
}

TEST_F(SceneGraph, IntervalRepeatAndDelayCountFromTheStepClock)
{
    struct Case
    {
        float interval;
        // Counts the runs after the first, so 0 fires once and 2 fires three times.
        unsigned repeat;
        float delay;
        int frames; // of 0.1 s
        int calls;
    };
    const Case cases[] = {
        {0.5f, Ticker::kForever, 0, 10, 2},    // at 0.5 and 1.0
        {0.5f, 0, 0, 20, 1},                   // once
        {0.25f, 2, 0, 20, 3},                  // first and two repeats
        {1.0f, Ticker::kForever, 0.3f, 14, 2}, // at 0.3 and 1.3
    };
    for (const Case& c : cases)
    {
        Scene* s = Scene::make();
        Director::instance().switchTo(s);
        // switchTo waits for a step; one of zero seconds lets it take effect without using up any
        // of the time this row measures.
        frames(1, 0);
        Node* n = Node::make();
        s->addChild(n);
        int calls = 0;
        n->startTimer(
            "t", [&](float) { ++calls; }, c.interval, c.repeat, c.delay);
        // Tenths are summed in floats; nudge so that 0.1 * 5 reaches 0.5.
        frames(c.frames, 0.1000001);
        EXPECT_EQ(calls, c.calls) << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                  << c.delay;
    }
}

TEST_F(SceneGraph, TimersOfANodeOffStageWaitForItToEnter)
{
    Scene* s = stage();
    Node* n = Node::make();
    int calls = 0;
    n->startTimer("t", [&](float) { ++calls; });
    // Without a parent the node would be released during the coming frames; this handle keeps it
    // alive before it enters and after it leaves.
    Ptr<Node> keep(n);
    frames(2);
    EXPECT_EQ(calls, 0);
    s->addChild(n);
    frames(2);
    EXPECT_EQ(calls, 2);
    n->leaveParent(false);
    frames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneGraph, ReplacedSceneLeavesAtTheNextStep)
{
    std::string& log = g_log;
    Scene* first = stage();
    first->addChild(makeReleasedLater<Probe>('a'));
    Scene* second = Scene::make();
    second->addChild(makeReleasedLater<Probe>('b'));
    Director::instance().switchTo(second);
    // The switch is only queued so far. The next step takes a out, brings b in and then releases
    // the first scene, hence -a+b~a.
    EXPECT_EQ(Director::instance().currentScene(), first);
    frames(1);
    EXPECT_EQ(Director::instance().currentScene(), second);
    EXPECT_EQ(log, "+a-a+b~a");
    // Replacing the running scene by itself changes nothing, its timers included.
    int ticks = 0;
    second->startTimer("t", [&](float) { ++ticks; });
    Director::instance().switchTo(second);
    frames(2);
    EXPECT_EQ(log, "+a-a+b~a");
    EXPECT_EQ(ticks, 2);
}

TEST_F(SceneGraph, WeakHandleClearsWhenTheNodeGoes)
{
    Scene* s = stage();
    Node* n = Node::make();
    s->addChild(n);
    // Watches without owning: it stays true after leaveParent and turns false once the frame has
    // released the node.
    Weak<Node> weak(n);
    n->leaveParent();
    EXPECT_TRUE(weak);
    frames(1);
    EXPECT_FALSE(weak);
}

TEST_F(SceneGraph, DesignResolutionAndWindowMapping)
{
    struct Case
    {
        int w, h;
        Size design;
    };
    // The design area keeps the window's proportions within 800 x 600. At 1280 x 720 the width is
    // the limit, so the height is 800 * 720 / 1280 = 450; at 600 x 800 the height is, so the width
    // is 600 * 600 / 800 = 450.
    const Case cases[] = {
        {1280, 720, {800, 450}}, {1024, 768, {800, 600}}, {800, 600, {800, 600}}, {600, 800, {450, 600}}};
    for (const Case& c : cases)
    {
        Size d = Director::designSizeForWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(d.width, c.design.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(d.height, c.design.height) << c.w << "x" << c.h;
    }
    // A 1280 x 720 window shows 800 x 450 at 1.6 pixels a unit, y flipped.
    Director& dir = Director::instance();
    EXPECT_FLOAT_EQ(dir.displayScale(), 1.6f);
    Vec2 p = dir.windowToDesign(Vec2{0, 720});
    EXPECT_TRUE(near(p, {0, 0}));
    p = dir.windowToDesign(Vec2{640, 0});
    EXPECT_TRUE(near(p, {400, 450}));
    // Letterboxed: a 4:3 design area in a wide window leaves bars left and right.
    dir.setDesignSize({800, 600});
    // The scale is now 720 / 600 = 1.2, so the area is 960 pixels wide and a bar takes (1280 -
    // 960) / 2 = 160. Window x 160 is therefore design x 0.
    p = dir.windowToDesign(Vec2{160, 720});
    EXPECT_TRUE(near(p, {0, 0}));
}
