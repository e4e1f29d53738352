/*
 * Checks the connection side of the module manager in two ways: over real loopback sockets, and
 * with event bytes pushed by hand into its queue. Connect, disconnect and server messages wait in
 * that queue until Run handles them, so the tests step frames and then read the net state and the
 * notifications the hub heard. The manager is a singleton that outlives a test, so each test puts
 * it in a known state with InitNet or setNetState first.
 */
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "common/Loopback.h"
#include "common/TempDir.h"
#include "module/WireKit.h"
#include "quorin/net/TCPClient.h"

#include <thread>

#include <gtest/gtest.h>

using quorin::kNetKey;

namespace
{
ModuleMgr& mgr()
{
    return ModuleMgr::getSingleton();
}

// Runs frames until the hub has heard `code` n times; false when it did not come.
bool runUntil(Heard& heard, int code, int n = 1)
{
    // The steady clock does not jump when the system time is set, so the deadline holds.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // The count is tested before a frame runs: a notification already heard returns true without
    // running one.
    while (heard.count(code) < n)
    {
        if (std::chrono::steady_clock::now() > end) return false;
        mgr().Run(0.016f);
        // The pause leaves time for socket data to arrive between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

TEST(ModuleMgrNet, ConnectQueuesTheConnectedEventThenRequestsGoOutEncoded)
{
    LoopbackServer server;
    Heard heard;
    // The state is connected as soon as InitNet returns, but the notification comes only from the
    // Run below.
    ASSERT_EQ(mgr().InitNet(server.addr(), true), 1);
    EXPECT_EQ(mgr().netState(), kNetConnected);
    // The kernel completes the handshake from the listen queue, so InitNet can return before the
    // test accepts.
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    mgr().Run(0.016f);
    EXPECT_EQ(heard.count(kNotifyConnected), 1);

    Request(kReqHeartbeat, 6).send();
    // Bytes 1 and 2 hold the length 6, low byte first; they and the 2, 56 after them go out as
    // they are, while the first and last bytes carry the key.
    EXPECT_EQ(recvBytes(peer, 6), (Bytes{kNetKey, 6, 0, 2, 56, kNetKey}));
}

TEST(ModuleMgrNet, ServerCloseGoesOfflineWithOneNotice)
{
    LoopbackServer server;
    Heard heard;
    ASSERT_EQ(mgr().InitNet(server.addr(), true), 1);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    // Two messages, then the close.
    Bytes burst = serverFrame(kNetKey, 200, {1});
    // The key goes up by one with each message; the cast wraps it to a byte.
    Bytes second = serverFrame(uint8_t(kNetKey + 1), 201, {2});
    burst.insert(burst.end(), second.begin(), second.end());
    // Shutdown ends the stream behind the bytes already written, so the client reads both messages
    // before it sees the close.
    sendBytes(peer, burst);
    ::shutdown(peer, SHUT_RDWR);
    ASSERT_TRUE(runUntil(heard, kNotifyConnectionLost));
    EXPECT_EQ(mgr().netState(), kNetOffline);
    // More frames after the loss would bring out a second notice if the close were reported twice.
    for (int i = 0; i < 5; ++i) mgr().Run(0.016f);
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 1);
}

TEST(ModuleMgrNet, CutIsReportedOnALaterFrame)
{
    LoopbackServer server;
    Heard heard;
    ASSERT_EQ(mgr().InitNet(server.addr(), true), 1);
    ASSERT_GE(server.accept(), 0);
    mgr().Run(0.016f);
    mgr().setNetState(kNetInGame);
    mgr().Cut();
    // Cut itself notifies nobody; the loss is heard only once a later frame runs.
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 0);
    ASSERT_TRUE(runUntil(heard, kNotifyConnectionLost));
    EXPECT_EQ(mgr().netState(), kNetOffline);
}

TEST(ModuleMgrNet, ReleaseAndReconnectLeaveNothingOfTheOldConnection)
{
    LoopbackServer first, second;
    Heard heard;
    ASSERT_EQ(mgr().InitNet(first.addr(), true), 1);
    int peer1 = first.accept();
    ASSERT_GE(peer1, 0);
    // No frame runs between the two InitNet calls, so whatever the first connection queued is
    // still unhandled when the second one is made.
    sendBytes(peer1, serverFrame(kNetKey, 200, {1}));
    // The old reader may still be reading when the new connection is made.
    ASSERT_EQ(mgr().InitNet(second.addr(), true), 1);
    ASSERT_GE(second.accept(), 0);
    for (int i = 0; i < 10; ++i) mgr().Run(0.016f);
    // Both connections succeeded, yet one event is heard: the second InitNet dropped the queued
    // one.
    EXPECT_EQ(heard.count(kNotifyConnected), 1) << "the first connect event went with its connection";
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 0);
    EXPECT_EQ(mgr().netState(), kNetConnected);

    mgr().Release();
    EXPECT_EQ(mgr().netState(), kNetOffline);
    for (int i = 0; i < 5; ++i) mgr().Run(0.016f);
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 0) << "a release is not a lost connection";
}

TEST(ModuleMgrNet, ConnectThatGivesUpStaysOfflineAndSaysSo)
{
    Heard heard;
    // A short limit keeps the test from waiting long for a connection that cannot succeed.
    mgr().client().setConnectTimeoutMs(300);
    EXPECT_EQ(mgr().InitNet(quorin::IPv4Addr::make(127, 0, 0, 1, LoopbackServer::deadPort()), true), 0);
    EXPECT_EQ(mgr().netState(), kNetOffline);
    // No Run is called here, so the failure is reported from within InitNet and not through the
    // queue.
    EXPECT_EQ(heard.count(kNotifyConnectFailed), 1);
}

TEST(ModuleMgrNet, LocalEventsByHand)
{
    struct Case
    {
        const char* what;
        Bytes event;
        int code; // the notification, or -1 for none
        int state;
    };
    // In each event bytes 1 and 2 are the length, byte 3 is 255 to mark a local event, byte 4 is
    // the id (1 connected, 2 disconnected) and the address starts at byte 5. A connected event
    // adds a success byte at 11; if it is 0 or cut off, the connect counts as failed.
    const Case cases[] = {
        {"connected", {0, 12, 0, 255, 1, 127, 0, 0, 1, 0, 80, 1}, kNotifyConnected, kNetConnected},
        {"connected without success",
         {0, 12, 0, 255, 1, 127, 0, 0, 1, 0, 80, 0},
         kNotifyConnectFailed,
         kNetConnected},
        {"connected, cut short",
         {0, 11, 0, 255, 1, 127, 0, 0, 1, 0, 80},
         kNotifyConnectFailed,
         kNetConnected},
        {"disconnected", {0, 11, 0, 255, 2, 127, 0, 0, 1, 0, 80}, kNotifyConnectionLost, kNetOffline},
        {"unknown id", {0, 11, 0, 255, 9, 127, 0, 0, 1, 0, 80}, -1, kNetConnected},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Heard heard;
        // Set again for each case, since the disconnected one leaves the manager offline.
        mgr().setNetState(kNetConnected);
        mgr().Push(nullptr, const_cast<uint8_t*>(c.event.data()), int(c.event.size()));
        mgr().Run(0.016f);
        EXPECT_EQ(heard.calls.size(), c.code < 0 ? 0u : 1u);
        if (c.code >= 0 && !heard.calls.empty())
        {
            EXPECT_EQ(heard.calls[0].code, c.code);
        }
        EXPECT_EQ(mgr().netState(), c.state);
    }
}

TEST(ModuleMgrNet, DisconnectEventEmptiesTheQueueBehindIt)
{
    Heard heard;
    mgr().setNetState(kNetInGame);
    Bytes lost = {0, 11, 0, 255, 2, 127, 0, 0, 1, 0, 80};
    Bytes connected = {0, 12, 0, 255, 1, 127, 0, 0, 1, 0, 80, 1};
    mgr().Push(nullptr, lost.data(), int(lost.size()));
    mgr().Push(nullptr, connected.data(), int(connected.size()));
    mgr().Run(0.016f);
    // Connected again, so that an event left in the queue would be handled by the next frame and
    // counted.
    mgr().setNetState(kNetConnected);
    mgr().Run(0.016f);
    EXPECT_EQ(heard.count(kNotifyConnectionLost), 1);
    EXPECT_EQ(heard.count(kNotifyConnected), 0);
}

TEST(ModuleMgrNet, WhatWasOutstandingGoesWithTheConnection)
{
    struct Case
    {
        const char* what;
        // The lambdas below capture nothing, which lets them convert to a plain function pointer.
        void (*close)();
    };
    const Case cases[] = {
        {"lost",
         []
         {
             Bytes lost = {0, 11, 0, 255, 2, 127, 0, 0, 1, 0, 80};
             mgr().Push(nullptr, lost.data(), int(lost.size()));
             mgr().Run(0.016f);
         }},
        {"released", [] { mgr().Release(); }},
    };
    TempDir dir; // the login writes its settings
    Mod_User& user = Mod_User::getSingleton();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Outbox out;
        mgr().setNetState(kNetConnected);
        // Both requests stay pending because no answer ever comes; only closing the connection can
        // clear them.
        user.SendLogin("name", "secret");
        user.SendCreateRole("赵云", 1);
        ASSERT_TRUE(user.IsLoginPending());
        ASSERT_TRUE(user.IsCreateRolePending());
        c.close();
        EXPECT_FALSE(user.IsLoginPending());
        EXPECT_FALSE(user.IsCreateRolePending());
        EXPECT_EQ(user.GetPlayerId(), 0);
    }
}

TEST(ModuleMgrNet, AServerMessageTravelsFromTheSocketToItsModule)
{
    TempDir dir;
    // Sets up the modules before the connection, so the one that handles the login answer is ready
    // when it arrives.
    mgr().InitModule();
    LoopbackServer server;
    Heard heard;
    ASSERT_EQ(mgr().InitNet(server.addr(), true), 1);
    int peer = server.accept();
    ASSERT_GE(peer, 0);
    // 1/3, the game-server login's answer: byte 5 the result.
    sendBytes(peer, serverFrame(kNetKey, 3, {1}));
    ASSERT_TRUE(runUntil(heard, kNotifyLoginResult));
    EXPECT_EQ(heard.calls.front().code, kNotifyConnected) << "the connect event comes first";
    // The result byte of the message reaches listeners as the notification's first argument.
    EXPECT_EQ(heard.calls.back().a, 1);
}
