/*
 * Tests the message codec, the thread wrapper, the TCP client and the address type, the client
 * over real loopback sockets. After init connects and start launches the reader, the collector
 * receives a connected event, then each whole frame, and a disconnected event at the end unless a
 * reconnect replaced the connection. The first byte of a frame is a sequence number that starts at
 * kNetKey in both directions and wraps after 255.
 */
#include "common/Loopback.h"
#include "engine/log.h"
#include "quorin/Thread.h"
#include "quorin/net/MsgCodec.h"
#include "quorin/net/TCPClient.h"

#include <atomic>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

using quorin::kNetKey;
using quorin::TCPClient;

namespace
{
// A client with its collector and codec, connected to a loopback server.
struct Link
{
    Link() : client(&proc, &codec) {}
    bool open(LoopbackServer& server)
    {
        // A loopback connect completes before the server calls accept, so one thread can do both.
        // Calling start comes last, as it needs the connection that init made.
        if (client.init(server.addr()) != 0) return false;
        peer = server.accept();
        return peer >= 0 && client.start() == 0;
    }
    // The collector and codec stand before client, which is given pointers to them: members are
    // destroyed in reverse order, so both outlive it.
    Collector proc;
    quorin::MsgDecoder_Simple codec;
    TCPClient client;
    int peer = -1;
};

bool isDisconnect(const Bytes& m)
{
    // The event has 11 bytes, one fewer than a connected event, which also differs by its id of 1.
    return m.size() == 11 && m[3] == 255 && m[4] == 2;
}
} // namespace

TEST(Codec, XorsThePayloadOnlyAndUndoesItself)
{
    struct Case
    {
        Bytes in;
        Bytes out;
    };
    const uint8_t k = kNetKey;
    const Case cases[] = {
        {{1, 5, 0, 2, 9}, {1, 5, 0, 2, 9}},          // header only: unchanged
        {{1, 6, 0, 2, 9, 0x00}, {1, 6, 0, 2, 9, k}}, // exactly the last byte
        {{7, 8, 0, 1, 3, 0xFF, k, 0x10}, {7, 8, 0, 1, 3, uint8_t(0xFF ^ k), 0, uint8_t(0x10 ^ k)}},
    };
    quorin::MsgDecoder_Simple codec;
    quorin::MsgDecoderKey_Simple key;
    for (const Case& c : cases)
    {
        Bytes b = c.in;
        codec.encode(b.data(), int(b.size()), key);
        EXPECT_EQ(b, c.out);
        codec.decode(b.data(), int(b.size()), key);
        EXPECT_EQ(b, c.in);
    }
}

TEST(Codec, ShortBufferIsReportedAndLeftAlone)
{
    engine::resetSoftAssertCount();
    Bytes b = {1, 2, 3};
    quorin::MsgDecoder_Simple().encode(b.data(), 3, quorin::MsgDecoderKey_Simple());
    EXPECT_EQ(b, (Bytes{1, 2, 3}));
    EXPECT_EQ(engine::softAssertCount(), 1);
}

TEST(Thread, RunsAgainAfterItEndsAndSeesItsExitRequest)
{
    std::atomic<int> runs{0};
    struct Arg
    {
        std::atomic<int>* runs;
        quorin::Thread* self;
    } arg{&runs, nullptr};
    quorin::Thread t(
        [](void* p) -> void*
        {
            auto* a = static_cast<Arg*>(p);
            ++*a->runs;
            while (!a->self->_isEnd()) std::this_thread::yield();
            return nullptr;
        },
        &arg);
    // The pointer can be set only once t exists, but must be there before start, as the thread
    // body reads it.
    arg.self = &t;
    EXPECT_EQ(t.state(), quorin::kThreadNew);
    // The second round needs start to clear the old exit request: if it stayed set, the body would
    // end at once and the check for -1 could fail.
    for (int round = 1; round <= 2; ++round)
    {
        ASSERT_EQ(t.start(), 0);
        EXPECT_EQ(t.start(), -1) << "a second run while the first goes on";
        t.exitThread();
        t.waitForExitThread();
        EXPECT_EQ(t.state(), quorin::kThreadDone);
        EXPECT_EQ(runs, round);
    }
}

TEST(TCPClient, ConnectPostsTheConnectedEventFirst)
{
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    ASSERT_TRUE(link.proc.waitFor(1));
    uint16_t port = server.port();
    // total 12, category 255, id 1, 127.0.0.1, port big-endian, success 1
    Bytes want = {0, 12, 0, 255, 1, 127, 0, 0, 1, uint8_t(port >> 8), uint8_t(port), 1};
    EXPECT_EQ(link.proc.messages()[0], want);
    EXPECT_TRUE(link.client.isConnected());
}

TEST(TCPClient, ReassemblesFramesThatArriveInPieces)
{
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    Bytes f = serverFrame(kNetKey, 45, {0x05, 0x01, 0x00, 0x00, 3});
    // 1 byte, then the rest of the header, then the body in two reads.
    sendBytes(link.peer, Bytes(f.begin(), f.begin() + 1));
    // The pauses make it likely that each piece is read on its own; without them TCP may deliver
    // several as one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sendBytes(link.peer, Bytes(f.begin() + 1, f.begin() + 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sendBytes(link.peer, Bytes(f.begin() + 5, f.begin() + 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sendBytes(link.peer, Bytes(f.begin() + 7, f.end()));
    ASSERT_TRUE(link.proc.waitFor(2));
    EXPECT_EQ(link.proc.messages()[1], (Bytes{kNetKey, 10, 0, 1, 45, 0x05, 0x01, 0x00, 0x00, 3}));
}

TEST(TCPClient, DeclaredLengthsAtTheEdges)
{
    struct Case
    {
        const char* what;
        int declared;
        int bodyBytes;
        size_t deliveredLength; // 0: the connection ends instead
    };
    // A frame is 5 header bytes plus its body, so 5 + 1435 = 1440 passes and 5 + 1436 = 1441 ends
    // the connection. A declared 3 is less than the header and is taken as 5.
    const Case cases[] = {
        {"below the header: a header-only message", 3, 0, 5},
        {"the largest frame", 1440, 1435, 1440},
        {"one byte over", 1441, 1436, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        Link link;
        ASSERT_TRUE(link.open(server));
        sendBytes(link.peer, serverFrame(kNetKey, 7, Bytes(size_t(c.bodyBytes), 0x11), c.declared));
        ASSERT_TRUE(link.proc.waitFor(2));
        Bytes got = link.proc.messages()[1];
        if (c.deliveredLength == 0)
            EXPECT_TRUE(isDisconnect(got));
        else
        {
            ASSERT_EQ(got.size(), c.deliveredLength);
            EXPECT_EQ(got[0], kNetKey);
            if (c.bodyBytes > 0)
            {
                EXPECT_EQ(got.back(), 0x11);
            }
        }
    }
}

TEST(TCPClient, ReceiveSequenceWrapsAndAWrongOneEndsTheConnection)
{
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    Bytes burst;
    // Frame 256, counted from 0, is the first whose sequence byte repeats: kNetKey + 256 is
    // kNetKey again in eight bits.
    for (int i = 0; i < 257; ++i)
    {
        Bytes f = serverFrame(uint8_t(kNetKey + i), 9, {uint8_t(i)});
        burst.insert(burst.end(), f.begin(), f.end());
    }
    // The 257th carried the start value again; the next due is start + 1, so start + 5 is wrong.
    Bytes bad = serverFrame(uint8_t(kNetKey + 5), 9, {0});
    burst.insert(burst.end(), bad.begin(), bad.end());
    sendBytes(link.peer, burst);
    // One connected event, 257 frames and one disconnected event make 259; the bad frame itself is
    // not delivered. Frame i is at index i + 1.
    ASSERT_TRUE(link.proc.waitFor(1 + 257 + 1));
    auto msgs = link.proc.messages();
    EXPECT_EQ(msgs[257][0], uint8_t(kNetKey + 256));
    EXPECT_EQ(msgs[257][0], kNetKey);
    EXPECT_EQ(msgs[257][5], uint8_t(256));
    EXPECT_TRUE(isDisconnect(msgs[258]));
    EXPECT_EQ(msgs.size(), 259u);
}

TEST(TCPClient, SendStampsTheSequenceAndEncodesThePayload)
{
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    for (int i = 0; i < 2; ++i)
    {
        // A fresh request each time keeps the second result free of whatever the first call did to
        // the buffer.
        Bytes req = {0, 7, 0, 2, 56, 0x01, 0x02};
        EXPECT_EQ(link.client.sendMsg(nullptr, reinterpret_cast<char*>(req.data()), 7), 7);
    }
    // Both payloads are encoded with the same key; only the sequence byte moves on, from k to k +
    // 1, and it replaces the 0 of the request.
    Bytes got = recvBytes(link.peer, 14);
    uint8_t k = kNetKey;
    EXPECT_EQ(got, (Bytes{k, 7, 0, 2, 56, uint8_t(1 ^ k), uint8_t(2 ^ k), uint8_t(k + 1), 7, 0, 2, 56,
                          uint8_t(1 ^ k), uint8_t(2 ^ k)}));
}

TEST(TCPClient, SendOnADeadSocketRaisesNoSignal)
{
    // The default action of SIGPIPE ends the process, so surviving is the check.
    auto old = std::signal(SIGPIPE, SIG_DFL);
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    ::close(link.peer);
    ASSERT_TRUE(link.proc.waitFor(2)); // the reader saw the close
    Bytes req(64, 0);
    req[1] = 64;
    req[3] = 2;
    // On a plain socket the first write after the peer closes can still succeed and a later one
    // raises the signal, so a single send would prove little.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(link.client.sendMsg(nullptr, reinterpret_cast<char*>(req.data()), 64), 0);
    link.client.release();
    EXPECT_EQ(link.client.sendMsg(nullptr, reinterpret_cast<char*>(req.data()), 64), 0);
    // Signal handling belongs to the whole process, so the old handler goes back for the tests
    // that follow.
    std::signal(SIGPIPE, old);
}

TEST(TCPClient, CutGivesExactlyOneDisconnectedEvent)
{
    LoopbackServer server;
    Link link;
    ASSERT_TRUE(link.open(server));
    link.client.cutPeer(nullptr);
    EXPECT_FALSE(link.client.isConnected());
    ASSERT_TRUE(link.proc.waitFor(2));
    EXPECT_TRUE(isDisconnect(link.proc.messages()[1]));
    link.client.release(); // joins the reader: nothing more can come
    // Both the cut and the end of the reader could report the loss; a total of 2, with the
    // connected event, shows a single report.
    EXPECT_EQ(link.proc.count(), 2u);
}

TEST(TCPClient, ReconnectWhileTheOldThreadIsStillReading)
{
    LoopbackServer first, second;
    Link link;
    ASSERT_TRUE(link.open(first));
    // Half a frame from the old server keeps its reader blocked in the middle of a message.
    sendBytes(link.peer, Bytes{kNetKey, 20, 0});
    // The old frame declares 20 bytes and 3 are sent, so its reader waits for 17 more while init
    // opens the next connection on the same client.
    ASSERT_EQ(link.client.init(second.addr()), 0);
    int peer2 = second.accept();
    ASSERT_GE(peer2, 0);
    ASSERT_EQ(link.client.start(), 0);
    // The old server finishing its frame reaches nobody; the new one starts at the start value.
    sendBytes(link.peer, Bytes(17, 0));
    sendBytes(peer2, serverFrame(kNetKey, 3, {42}));
    ASSERT_TRUE(link.proc.waitFor(3));
    auto msgs = link.proc.messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0][4], 1); // connected (first)
    EXPECT_EQ(msgs[1][4], 1); // connected (second), with no disconnected event of the first
    // Byte 10 is the low byte of the port and tells which server the event is for.
    EXPECT_EQ(msgs[1][10], uint8_t(second.port()));
    EXPECT_EQ(msgs[2], (Bytes{kNetKey, 6, 0, 1, 3, 42}));
    EXPECT_TRUE(link.client.isConnected());
}

TEST(TCPClient, ConnectGivesUpWhenNobodyListens)
{
    Link link;
    link.client.setConnectTimeoutMs(300);
    EXPECT_EQ(link.client.init(quorin::IPv4Addr::make(127, 0, 0, 1, LoopbackServer::deadPort())), -1);
    EXPECT_FALSE(link.client.isConnected());
    EXPECT_EQ(link.client.start(), -1);
    EXPECT_EQ(link.proc.count(), 0u) << "no event for a connection that never was";
}

TEST(IPv4Addr, DottedTextAndPortInNetworkOrder)
{
    struct Case
    {
        const char* text;
        int port;
        Bytes bytes;
    };
    // Port 8001 is 0x1F41, stored high byte first. With fewer than four numbers the missing ones
    // are zeros at the end, unlike inet_aton, where the last number fills the remaining low bytes.
    const Case cases[] = {
        {"192.168.1.20", 8001, {192, 168, 1, 20, 0x1F, 0x41}},
        {"10.0.0.1.99", 80, {10, 0, 0, 1, 0, 80}}, // numbers beyond the fourth are ignored
        {"10.2", 1, {10, 2, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        quorin::IPv4Addr a = quorin::IPv4Addr::fromDotted(c.text, c.port);
        // The struct is compared as raw bytes, so the four address bytes must come first and the
        // port right after them.
        EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(&a), reinterpret_cast<uint8_t*>(&a) + 6), c.bytes)
            << c.text;
    }
}
