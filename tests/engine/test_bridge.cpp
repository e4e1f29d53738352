/*
 * Registers callbacks in the one shared Bridge under a class name, a method name and a JNI-style
 * signature, then calls them by the same three strings and checks what comes back. Both tests use
 * Bridge::instance(), so each begins with unregisterAll to drop what an earlier test left there.
 * One test covers calls that match a registration, the other calls that do not and a signature
 * that is refused.
 */
#include "engine/bridge.h"

#include <gtest/gtest.h>

using engine::Bridge;
using engine::BridgeValue;

namespace
{
const char* kCls = "game/Host";
}

TEST(Bridge, FindsAMethodByClassNameAndSignature)
{
    Bridge& b = Bridge::instance();
    b.unregisterAll();
    std::string seen;
    ASSERT_TRUE(b.registerStatic(kCls, "greet", "(Ljava/lang/String;I)Ljava/lang/String;",
                                 [](const engine::BridgeArgs& a)
                                 { return BridgeValue::of(a[0].text + std::to_string(a[1].number)); }));
    // The handler holds a reference to the local seen, so it may be called only while this test
    // runs.
    ASSERT_TRUE(b.registerStatic(kCls, "store", "(Ljava/lang/String;)V",
                                 [&](const engine::BridgeArgs& a)
                                 {
                                     seen = a[0].text;
                                     return BridgeValue::none();
                                 }));
    EXPECT_EQ(b.callStaticText(kCls, "greet", "(Ljava/lang/String;I)Ljava/lang/String;",
                               {BridgeValue::of("n"), BridgeValue::of(7)}),
              "n7");
    b.callStatic(kCls, "store", "(Ljava/lang/String;)V", {BridgeValue::of("赵云")});
    EXPECT_EQ(seen, "赵云");
}

TEST(Bridge, WhatDoesNotFitGivesTheDefaultAndCallsNothing)
{
    Bridge& b = Bridge::instance();
    b.unregisterAll();
    // Counts runs of "code" alone; "bad" does not touch it, so the last case cannot disturb the
    // expected zero.
    int calls = 0;
    b.registerStatic(kCls, "code", "()Ljava/lang/String;",
                     [&](const engine::BridgeArgs&)
                     {
                         ++calls;
                         return BridgeValue::of("abc");
                     });
    b.registerStatic(kCls, "bad", "()Ljava/lang/String;",
                     [&](const engine::BridgeArgs&) { return BridgeValue::of(5); }); // answers the wrong kind
    struct Case
    {
        const char* what;
        const char* cls;
        const char* name;
        const char* sig;
        engine::BridgeArgs args;
    };
    // The first four rows each depart from the registration of "code" in one point. The last
    // matches "bad" exactly, but its handler answers a number where the signature promises a
    // string.
    const Case cases[] = {
        {"other class", "game/Other", "code", "()Ljava/lang/String;", {}},
        {"other name", kCls, "codes", "()Ljava/lang/String;", {}},
        {"other signature", kCls, "code", "()I", {}},
        {"an argument too many", kCls, "code", "()Ljava/lang/String;", {BridgeValue::of(1)}},
        {"a result of the wrong kind", kCls, "bad", "()Ljava/lang/String;", {}},
    };
    for (const Case& c : cases)
    {
        BridgeValue v = b.callStatic(c.cls, c.name, c.sig, c.args);
        EXPECT_EQ(v.text, "") << c.what;
        EXPECT_EQ(v.number, 0) << c.what;
    }
    EXPECT_EQ(calls, 0);
    // Q is no JNI type letter, so registration answers false and must leave no entry behind.
    EXPECT_FALSE(
        b.registerStatic(kCls, "odd", "(Q)V", [](const engine::BridgeArgs&) { return BridgeValue::none(); }));
    EXPECT_FALSE(b.hasStatic(kCls, "odd", "(Q)V"));
}
