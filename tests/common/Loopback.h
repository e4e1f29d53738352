// A game server stand-in on 127.0.0.1 for network tests: listens on a free port, accepts, and
// writes and reads raw bytes; plus frames written out by hand (header clear, payload XORed with
// the key byte) and a message processor that collects what a client delivers.
#pragma once

#include "quorin/net/IPv4Addr.h"
#include "quorin/net/MsgCodec.h"
#include "quorin/net/NetKernel.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Generous bound for waits on the other thread; never a measured expectation.
constexpr int kWaitMs = 10000;

class LoopbackServer
{
public:
    LoopbackServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(m_listen, 8);
        socklen_t n = sizeof sa;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &n);
        m_port = ntohs(sa.sin_port);
    }
    ~LoopbackServer()
    {
        for (int fd : m_conns) ::close(fd);
        ::close(m_listen);
    }
    uint16_t port() const { return m_port; }
    quorin::IPv4Addr addr() const { return quorin::IPv4Addr::make(127, 0, 0, 1, m_port); }

    // The next connection, or -1 when none came.
    int accept()
    {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) != 1) return -1;
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) m_conns.push_back(fd);
        return fd;
    }
    void closeListener()
    {
        ::close(m_listen);
        m_listen = -1;
    }

    // A port on which nothing listens.
    static uint16_t deadPort()
    {
        LoopbackServer s;
        return s.port();
    }

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::vector<int> m_conns;
};

inline void sendBytes(int fd, const Bytes& b)
{
    size_t sent = 0;
    while (sent < b.size())
    {
        ssize_t n = ::send(fd, b.data() + sent, b.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

// Exactly n bytes, or fewer when the peer closed or nothing came in time.
inline Bytes recvBytes(int fd, size_t n)
{
    Bytes out(n);
    size_t have = 0;
    while (have < n)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) != 1) break;
        ssize_t r = ::recv(fd, out.data() + have, n - have, 0);
        if (r <= 0) break;
        have += size_t(r);
    }
    out.resize(have);
    return out;
}

// A server frame by hand: sequence byte, little-endian length, category 1, id, then the payload
// XORed with the key byte. declared overrides the length field.
inline Bytes serverFrame(uint8_t seq, uint8_t id, const Bytes& payload, int declared = -1)
{
    int len = declared >= 0 ? declared : int(5 + payload.size());
    Bytes f = {seq, uint8_t(len), uint8_t(len >> 8), 1, id};
    for (uint8_t b : payload) f.push_back(b ^ quorin::kNetKey);
    return f;
}

// Collects every delivered message (copies), from whatever thread delivers them.
class Collector : public quorin::MsgProc
{
public:
    int onHandleMessage(void* peer, void* msg, int len) override
    {
        auto* p = static_cast<uint8_t*>(msg);
        std::lock_guard g(m_lock);
        m_msgs.emplace_back(p, p + len);
        m_changed.notify_all();
        return 1;
    }
    // Waits until n messages are in; false when they did not come.
    bool waitFor(size_t n)
    {
        std::unique_lock g(m_lock);
        return m_changed.wait_for(g, std::chrono::milliseconds(kWaitMs), [&] { return m_msgs.size() >= n; });
    }
    std::vector<Bytes> messages()
    {
        std::lock_guard g(m_lock);
        return m_msgs;
    }
    size_t count()
    {
        std::lock_guard g(m_lock);
        return m_msgs.size();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Bytes> m_msgs;
};
