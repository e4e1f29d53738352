// Raw game connections that speak the framing by hand, for tests of what exactly the local
// server sends; the web login through an HTTP client; a server in a fresh folder.
#pragma once

#include "Game.h"
#include "LocalServer.h"
#include "common/TempDir.h"
#include "quorin/net/Message.h"
#include "quorin/net/MsgCodec.h"

#include <httplib.h>
#include <json/json.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using quorin::kNetKey;
using Bytes = std::vector<uint8_t>;

namespace rawkit
{
constexpr int kWaitMs = 10000; // a bound for the server's thread, never a measured expectation

// A raw game connection that speaks the framing by hand.
struct RawClient
{
    int fd = -1;
    uint8_t sendSeq = kNetKey;
    uint8_t recvSeq = kNetKey;

    explicit RawClient(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawClient()
    {
        if (fd >= 0) ::close(fd);
    }
    void sendRaw(const Bytes& b)
    {
        ASSERT_EQ(::send(fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size()));
    }
    void send(quorin::MsgWriter& w)
    {
        Bytes b = w.finish();
        b[0] = sendSeq++;
        for (size_t i = 5; i < b.size(); ++i) b[i] ^= kNetKey;
        sendRaw(b);
    }
    bool readN(uint8_t* p, size_t n)
    {
        size_t got = 0;
        while (got < n)
        {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, kWaitMs) <= 0) return false;
            ssize_t r = ::recv(fd, p + got, n - got, 0);
            if (r <= 0) return false;
            got += size_t(r);
        }
        return true;
    }
    // The next server message, decoded; empty when the server closed the connection.
    Bytes next()
    {
        Bytes b(5);
        if (!readN(b.data(), 5)) return {};
        int len = b[1] | b[2] << 8;
        b.resize(size_t(std::max(len, 5)));
        if (len > 5 && !readN(b.data() + 5, size_t(len - 5))) return {};
        EXPECT_EQ(b[0], recvSeq++) << "server sequence byte";
        for (size_t i = 5; i < b.size(); ++i) b[i] ^= kNetKey;
        return b;
    }
    // Next message with the given id, skipping others; empty when none comes.
    Bytes until(uint8_t id)
    {
        for (Bytes m = next(); !m.empty(); m = next())
            if (m[3] == 1 && m[4] == id) return m;
        return {};
    }
};

struct Web
{
    std::string id, ticket;
};

inline Web webLogin(int port, const std::string& code)
{
    httplib::Client c("127.0.0.1", port);
    auto res = c.Get("/kelvoran/index.php?msgid=1&handle=&authorization_code=" + code);
    Web w;
    if (!res) return w;
    Json::Value v;
    Json::Reader().parse(res->body, v);
    w.id = v["id"].asString();
    w.ticket = v["name"].asString();
    return w;
}

inline void login(RawClient& c, const Web& w)
{
    quorin::MsgWriter m(39, 62);
    m.name(w.id).at(29).text(w.ticket);
    c.send(m);
}

struct Tables
{
    // The server reads the game's tables through the file system, as the game does.
    Tables()
    {
        const char* src = std::getenv("KV_SOURCE_DIR");
        engine::FileSystem::instance().addSearchPath(std::string(src ? src : ".") + "/assets/tables");
    }
};

struct Started
{
    TempDir dir;
    Tables tables;
    localserver::LocalServer server;
    std::string root = server.start(dir.path() + "/data");
};

// Logs in on a fresh connection, makes the role when there is none and takes the download; the
// messages of the download by id (the last of each id).
inline std::map<int, Bytes> enter(RawClient& c, const Web& w, const std::string& role)
{
    login(c, w);
    Bytes rec = c.until(5);
    if (rec.empty()) return {};
    if (rec[88] == 0)
    {
        quorin::MsgWriter m(40, 30);
        m.name(role).u8(1);
        c.send(m);
        if (c.until(27).empty()) return {};
    }
    quorin::MsgWriter ask(4, 9);
    c.send(ask);
    std::map<int, Bytes> got;
    for (Bytes m = c.next(); !m.empty(); m = c.next())
    {
        if (m[4] == 4) return got;
        got[m[4]] = m;
    }
    return {};
}

inline int32_t i32At(const Bytes& m, int at)
{
    return int32_t(m[size_t(at)] | m[size_t(at) + 1] << 8 | m[size_t(at) + 2] << 16 |
                   uint32_t(m[size_t(at) + 3]) << 24);
}
// A new role in game on a fresh server, and requests answered up to a barrier.
struct InGame
{
    Started s;
    RawClient c{s.server.gamePort()};
    std::map<int, Bytes> download;
    // clock: the server's clock from the start (seconds; 0 the real one).
    explicit InGame(const char* code, int64_t clock = 0)
    {
        if (clock) s.server.setClock(clock);
        download = enter(c, webLogin(s.server.webPort(), code), std::string("角色") + code);
    }
    // Sends the request, then a heartbeat-like barrier that is always answered (a stale wave
    // ranking), and returns every message before the barrier's end.
    std::vector<Bytes> ask(quorin::MsgWriter& req)
    {
        c.send(req);
        quorin::MsgWriter barrier(45, 6);
        barrier.u8(0);
        c.send(barrier);
        std::vector<Bytes> got;
        for (Bytes m = c.next(); !m.empty(); m = c.next())
        {
            if (m[4] == 12 && m[5] == 13) return got;
            if (m[4] != 33) got.push_back(m);
        }
        ADD_FAILURE() << "the barrier never came";
        return got;
    }
};

inline std::vector<int> ids(const std::vector<Bytes>& ms)
{
    std::vector<int> out;
    for (const Bytes& m : ms) out.push_back(m[4] == 12 ? 1200 + m[5] : m[4]);
    return out;
}

inline int64_t i64At(const Bytes& m, int at)
{
    return int64_t(uint32_t(i32At(m, at))) | int64_t(i32At(m, at + 4)) << 32;
}

} // namespace rawkit

using namespace rawkit;
