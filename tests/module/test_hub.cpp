/*
 * Checks the order in which the notification hub calls its listeners when they remove, add or
 * re-register themselves during a broadcast. Each Screen appends its letter to one shared string,
 * so the string shows who was called and when. Screen also counts the references the hub holds on
 * it.
 */
#include "Module/NetListenerMgr.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{
// The tests compare the whole string, so it must be empty when a test starts.
std::string g_calls;

struct Screen : NotifyListener
{
    explicit Screen(char n, int answer = 1) : name(n), answer(answer) {}
    int onProc(int code, int, long long) override
    {
        g_calls += name;
        // The action runs inside the broadcast, which lets a test change the list while the hub is
        // walking it.
        if (action) action();
        return answer;
    }
    void retainListener() override { ++refs; }
    void releaseListener() override { --refs; }
    char name;
    int answer;
    int refs = 0;
    std::function<void()> action;
};

NetListenerMgr& hub()
{
    return NetListenerMgr::getSingleton();
}
} // namespace

TEST(Hub, ZeroStopsDeliveryButMarkedEntriesAreStillSwept)
{
    Screen a('a'), b('b', 0), c('c');
    hub().addListener(&a);
    hub().addListener(&b);
    hub().addListener(&c);
    c.action = [] {};
    b.action = [&] { hub().removeListener(&c); };
    hub().onProc(41, 0, 0);
    // The answer 0 from b ends delivery before c, and c must still lose its entry and reference.
    EXPECT_EQ(g_calls, "ab");
    EXPECT_FALSE(hub().isListed(&c));
    EXPECT_EQ(c.refs, 0);
    g_calls.clear();
    hub().onProc(41, 0, 0);
    EXPECT_EQ(g_calls, "ab");
}

TEST(Hub, SelfRemovalAndRegistrationDuringABroadcast)
{
    Screen a('a'), b('b'), c('c'), late('L');
    hub().addListener(&a);
    hub().addListener(&b);
    hub().addListener(&c);
    a.action = [&]
    {
        hub().removeListener(&a);
        hub().addListener(&late);
    };
    hub().onProc(1, 0, 0);
    // A listener added during the walk is reached by the same broadcast, after the existing ones.
    EXPECT_EQ(g_calls, "abcL");
    EXPECT_FALSE(hub().isListed(&a));
    EXPECT_EQ(a.refs, 0);
    EXPECT_EQ(hub().listenerCount(), 3);
}

TEST(Hub, ReRegisteringMovesToTheEndWithOneReference)
{
    Screen a('a'), b('b');
    hub().addListener(&a);
    hub().addListener(&b);
    hub().addListener(&a);
    EXPECT_EQ(a.refs, 1);
    hub().onProc(1, 0, 0);
    EXPECT_EQ(g_calls, "ba");

    // The same while walking: the screen is moved behind the others and reached again.
    g_calls.clear();
    b.action = [&]
    {
        hub().addListener(&b);
        b.action = nullptr;
    };
    hub().onProc(1, 0, 0);
    // The order is b, a when the walk starts; b moves behind a and is therefore called a second
    // time.
    EXPECT_EQ(g_calls, "bab");
    EXPECT_EQ(b.refs, 1);
    EXPECT_EQ(hub().listenerCount(), 2);

    Screen stranger('s');
    hub().removeListener(&stranger);
    EXPECT_EQ(hub().listenerCount(), 2);
}

TEST(Hub, RemovalStaysDeferredUntilTheOutermostBroadcastEnds)
{
    Screen a('a'), b('b');
    hub().addListener(&a);
    hub().addListener(&b);
    a.action = [&]
    {
        a.action = nullptr;
        hub().onProc(2, 0, 0); // nested: a, b
        hub().removeListener(&b);
    };
    hub().onProc(1, 0, 0);
    // The letters are the outer a, then the nested a and b. By the time the outer walk reaches b
    // it is removed, so it is skipped.
    EXPECT_EQ(g_calls, "aab");
    EXPECT_FALSE(hub().isListed(&b));
    EXPECT_EQ(b.refs, 0);
}
