/*
 * Sends fingers and back-key presses through the routers and compares the order in which targets
 * answer with an expected string. Targets register with a priority and a swallow flag; a finger
 * goes down the line until a swallowing target takes it, and its later moves and its lift go to
 * those that took it. The routers are shared singletons that hold plain pointers, so the targets a
 * test registers are local objects that live no longer than the test. Hooks on the targets change
 * the registrations in the middle of a finger.
 */
#include "engine/touch.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::Touch;
using engine::TouchList;
using engine::TouchRouter;

namespace
{
std::string g_log;

// Writes one mark per call: a when asked about a new finger, A for a move, ^a for a lift and ~a
// for a cancel.
struct Target : engine::TouchTarget
{
    Target(char name, bool takes) : name(name), takes(takes) {}
    bool fingerDown(Touch&) override
    {
        g_log += name;
        // takes is read after the hook returns, so a hook here may unregister its own target but
        // must not destroy it.
        if (onDown) onDown();
        return takes;
    }
    // Shifts the letter to upper case, which works for names from a to z.
    void fingerMove(Touch&) override { g_log += char(name - 'a' + 'A'); }
    void fingerUp(Touch&) override
    {
        g_log += '^';
        g_log += name;
        // Last on purpose: the hook may destroy this target, so no member may be touched after it.
        if (onUp) onUp();
    }
    void fingerCancel(Touch&) override
    {
        g_log += '~';
        g_log += name;
    }
    char name;
    bool takes;
    std::function<void()> onDown, onUp;
};

// Logs the size of the list it is handed, so M1 means that one finger came down in that call.
struct Many : engine::MultiTouchTarget
{
    void fingersDown(const TouchList& l) override { g_log += "M" + std::to_string(l.size()); }
    void fingersUp(const TouchList& l) override { g_log += "m" + std::to_string(l.size()); }
};

TouchRouter& touches()
{
    return TouchRouter::instance();
}

struct Planned
{
    char name;
    int priority;
    bool swallows;
    bool takes;
};

struct OrderCase
{
    const char* what;
    std::vector<Planned> targets; // in order of registration
    bool withMulti;
    const char* expected; // down asks, then who gets the up
};
} // namespace

TEST(TouchOrder, PrioritiesRegistrationAndSwallowing)
{
    // In the row that expects taM1^tm1, t is asked first and takes the finger without swallowing
    // it, a refuses, and the finger goes on to the all-fingers target. The lift then goes to t and
    // to that target, not to a.
    const OrderCase cases[] = {
        {"among equals the last registered is asked first",
         {{'a', 1, true, true}, {'b', 1, true, true}},
         false,
         "b^b"},
        {"a refusal passes the finger on", {{'a', 1, true, true}, {'b', 1, true, false}}, false, "ba^a"},
        {"a smaller number comes first whenever it registered",
         {{'a', -102, true, true}, {'b', 1, true, true}, {'c', 1, true, true}},
         false,
         "a^a"},
        {"a layer before its children: the children are asked first",
         {{'f', 1, true, true}, {'b', 1, true, true}},
         false,
         "b^b"},
        {"a non-swallowing taker sees the finger and lets it go on",
         {{'a', 1, true, true}, {'t', 1, false, true}},
         false,
         "ta^t^a"},
        {"the all-fingers target gets what no swallowing target took",
         {{'a', 1, true, false}, {'t', 1, false, true}},
         true,
         "taM1^tm1"},
        {"a swallowed finger never reaches the all-fingers target", {{'a', 1, true, true}}, true, "a^a"},
        {"nobody takes it", {{'a', 1, true, false}, {'b', 2, true, false}}, false, "ab"},
    };
    for (const OrderCase& c : cases)
    {
        g_log.clear();
        std::vector<std::unique_ptr<Target>> targets;
        for (const Planned& s : c.targets)
        {
            // Held through unique_ptr so that a target's address stays the same while the vector
            // grows; the router is given that address.
            targets.push_back(std::make_unique<Target>(s.name, s.takes));
            touches().addTarget(targets.back().get(), s.priority, s.swallows);
        }
        Many many;
        if (c.withMulti) touches().addMultiTarget(&many, 0);
        touches().down(0, 10, 10);
        touches().up(0, 10, 10);
        EXPECT_EQ(g_log, c.expected) << c.what;
        // Destroys this row's targets before the next row registers its own; otherwise old ones
        // would be asked as well.
        targets.clear();
        EXPECT_EQ(touches().fingersDown(), 0) << c.what;
    }
}

TEST(TouchOrder, ChangingPriorityReordersButKeepsTheFingersTaken)
{
    Target a('a', true), b('b', true);
    touches().addTarget(&a, 1, true);
    touches().addTarget(&b, 1, true);
    touches().down(0, 0, 0);
    // b still gets the move and the lift of finger 0. The new order shows with finger 1, where a
    // is asked first and swallows it, so b is not asked: a^a.
    touches().setPriority(&a, -128); // a dialog that comes to the front while b holds a finger
    touches().move(0, 1, 1);
    touches().up(0, 1, 1);
    touches().down(1, 0, 0);
    touches().up(1, 0, 0);
    EXPECT_EQ(g_log, "bB^ba^a");
    EXPECT_EQ(touches().priorityOf(&a), -128);
}

TEST(TouchOrder, EachFingerFollowsItsOwnTarget)
{
    Target a('a', true), b('b', true);
    touches().addTarget(&a, 1, true);
    touches().addTarget(&b, 1, true);
    b.takes = true;
    touches().down(1, 0, 0); // b takes finger 1
    // Changes the answer for new fingers only; finger 1 stays with b, whose lift comes through as
    // ^b further down.
    b.takes = false;
    touches().down(2, 0, 0); // b refuses, a takes finger 2
    touches().move(2, 5, 5);
    touches().up(1, 0, 0);
    touches().up(2, 5, 5);
    EXPECT_EQ(g_log, "bbaA^b^a");
}

TEST(TouchRemoval, TargetsThatGoInTheMiddleOfAFinger)
{
    struct Case
    {
        const char* what;
        // Takes the owning pointers by reference, so that a hook can reset the test's own pointer
        // and really destroy the target during a call.
        std::function<void(std::unique_ptr<Target>& a, std::unique_ptr<Target>& b)> arrange;
        const char* expected;
    };
    // b registers last, so it is asked first; neither swallows so both see every finger.
    const Case cases[] = {
        {"b unregisters itself while taking the finger: it gets no more of it",
         [](auto&, auto& b) { b->onDown = [&] { touches().removeTarget(b.get()); }; }, "ba^a"},
        {"b destroys itself when the finger lifts; a still gets its lift",
         [](auto&, auto& b) { b->onUp = [&] { b.reset(); }; }, "ba^b^a"},
        {"b removes a before a is asked", [](auto& a, auto& b) { b->onDown = [&] { a.reset(); }; }, "b^b"},
        {"a destroys b while b holds the finger: b's lift is skipped",
         [](auto& a, auto& b) { a->onDown = [&] { b.reset(); }; }, "ba^a"},
    };
    for (const Case& c : cases)
    {
        g_log.clear();
        auto a = std::make_unique<Target>('a', true);
        auto b = std::make_unique<Target>('b', true);
        touches().addTarget(a.get(), 1, false);
        touches().addTarget(b.get(), 1, false);
        // Has to come before the finger goes down, since it only installs the hooks that down and
        // up will set off.
        c.arrange(a, b);
        touches().down(0, 0, 0);
        touches().up(0, 0, 0);
        EXPECT_EQ(g_log, c.expected) << c.what;
    }
}

TEST(TouchRemoval, ATargetAddedDuringAFingerWaitsForTheNextOne)
{
    Target a('a', false);
    Target late('l', true);
    // Priority -1 would put the newcomer ahead of a, yet the finger already on its way must not
    // reach it: the first round logs just a.
    a.onDown = [&] { touches().addTarget(&late, -1, true); };
    touches().addTarget(&a, 1, true);
    touches().down(0, 0, 0);
    touches().up(0, 0, 0);
    // Otherwise the second finger could register the same target again.
    a.onDown = nullptr;
    touches().down(1, 0, 0);
    touches().up(1, 0, 0);
    EXPECT_EQ(g_log, "al^l");
}

TEST(TouchInput, CancelAllAndDisabledInput)
{
    Target a('a', true);
    touches().addTarget(&a, 1, true);
    touches().down(3, 0, 0);
    touches().down(4, 0, 0);
    // Both held fingers are cancelled at once, giving ~a~a, and finger 5 is not reported while
    // input is off.
    touches().setEnabled(false); // the window went to the background: fingers down are cancelled
    touches().down(5, 0, 0);
    touches().setEnabled(true);
    touches().up(3, 0, 0); // already cancelled: ignored
    EXPECT_EQ(g_log, "aa~a~a");
    EXPECT_EQ(touches().fingersDown(), 0);
}

TEST(TouchInput, LocationsTrackTheFinger)
{
    struct Reader : engine::TouchTarget
    {
        bool fingerDown(Touch&) override { return true; }
        void fingerUp(Touch& t) override
        {
            // The three points differ: the start is (1, 2), the previous one is the last move at
            // (3, 4), and the current one is the lift at (5, 6).
            start = t.startLocation();
            before = t.previousLocation();
            now = t.location();
        }
        engine::Vec2 start, before, now;
    } r;
    touches().addTarget(&r, 0, true);
    touches().down(0, 1, 2);
    touches().move(0, 3, 4);
    touches().up(0, 5, 6);
    EXPECT_EQ(r.start.x, 1);
    EXPECT_EQ(r.before.y, 4);
    EXPECT_EQ(r.now.x, 5);
}

TEST(Keys, TheLastRegisteredIsAskedFirstAndMayEndTheRound)
{
    struct K : engine::KeyTarget
    {
        K(char n, bool handles) : n(n), handles(handles) {}
        bool backKey() override
        {
            g_log += n;
            return handles;
        }
        char n;
        bool handles;
    };
    K a('a', false), b('b', false), c('c', true);
    engine::KeyRouter::instance().addTarget(&a);
    engine::KeyRouter::instance().addTarget(&b);
    // Neither target handles the key, so the round goes through both, newest first: "ba".
    engine::KeyRouter::instance().back();
    {
        // Dies at the end of this block, before the next round, so no g may appear in the log.
        K gone('g', false);
        engine::KeyRouter::instance().addTarget(&gone);
    }
    engine::KeyRouter::instance().addTarget(&c);
    // c registered last and returns true, which ends the round before b and a are asked again.
    engine::KeyRouter::instance().back();
    EXPECT_EQ(g_log, "bac");
}
