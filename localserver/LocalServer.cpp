/*
 * Runs an HTTP server and a framed TCP server on the loopback address, both working on one Game.
 * The web thread answers logins and token refreshes and tells the client the game port; the I/O
 * thread accepts connections, cuts their bytes into frames and hands these to the game. Each call
 * into the game while the threads run is made under one mutex. The game's outgoing messages are
 * posted to the I/O thread, which alone touches the connections while it runs. stop() ends the web
 * side first, then closes the sockets on their own thread.
 */
#include "LocalServer.h"

#include "Game.h"
#include "Saves.h"
#include "Wire.h"
#include "engine/log.h"

#include <asio.hpp>
#include <httplib.h>
#include <json/json.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace localserver
{

namespace
{
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kWebDir = "/kelvoran/";

enum WebMsg
{
    kWebLogin = 1,
    kWebRefreshToken = 2,
    kWebServerVer = 4,
};
} // namespace

struct Connection;

// Everything that lives from one start() to the next stop(). Members are destroyed in reverse
// order, so saves stands before the game that is built on it, and io before the acceptor and the
// connections whose sockets use it.
struct ServerImpl
{
    SaveStore saves;
    std::unique_ptr<Game> game;
    std::mutex lock; // the game's state: the web threads and the game thread meet here

    asio::io_context io;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
    std::map<int, std::shared_ptr<Connection>> connections;
    int nextPeer = 1;
    std::thread ioThread;

    httplib::Server web;
    std::thread webThread;
    int webPort = 0;
    int gamePort = 0;

    void accept();
    void handleWeb(const httplib::Request& req, httplib::Response& res);
};

// One client's socket with its frame state and unsent messages. Each pending handler holds a
// shared pointer to it, so the object outlives its removal from the connections map until the last
// handler is gone.
struct Connection : std::enable_shared_from_this<Connection>
{
    Connection(ServerImpl& s, asio::ip::tcp::socket sock, int id)
        : server(s), socket(std::move(sock)), peer(id)
    {
    }
    ServerImpl& server;
    asio::ip::tcp::socket socket;
    int peer;
    FrameReader reader;
    FrameWriter writer;
    std::deque<Bytes> outbox;
    bool closing = false;
    uint8_t buf[4096];

    void read()
    {
        auto self = shared_from_this();
        socket.async_read_some(asio::buffer(buf),
                               [self](std::error_code ec, size_t n)
                               {
                                   if (ec)
                                   {
                                       self->close();
                                       return;
                                   }
                                   self->reader.feed(self->buf, n);
                                   Bytes frame;
                                   // One read may complete several frames or only part of one, so
                                   // frames are taken until the reader needs more. The next read
                                   // starts only after that, which keeps buf free of overlapping
                                   // reads.
                                   for (;;)
                                   {
                                       FrameReader::Result r = self->reader.next(frame);
                                       if (r == FrameReader::kNeedMore) break;
                                       bool keep = false;
                                       if (r == FrameReader::kFrame)
                                       {
                                           // Held for this one request only: close() takes the
                                           // same mutex, which is not recursive, so it must not be
                                           // called from inside this block.
                                           std::lock_guard<std::mutex> g(self->server.lock);
                                           keep = self->server.game->onRequest(self->peer, frame);
                                       }
                                       else
                                           KV_WARN("malformed frame: connection %d closed", self->peer);
                                       if (!keep)
                                       {
                                           // After the answers the game posted (a refused login's 1/3).
                                           asio::post(self->server.io, [self] { self->closeAfterWrites(); });
                                           return;
                                       }
                                   }
                                   self->read();
                               });
    }

    // Runs on the I/O thread (the game's sends happen inside a request or are posted here).
    void queue(Bytes m)
    {
        // Once closing has drained the outbox nothing more is taken; messages that arrive while it
        // still drains are sent too.
        if (closing && outbox.empty()) return;
        // Only a message that finds the outbox empty starts a write. Otherwise one is already
        // running, and its handler goes on with the next message; two writes at once could mix
        // their bytes on the socket.
        bool idle = outbox.empty();
        outbox.push_back(writer.seal(std::move(m)));
        if (idle) write();
    }

    // The front message stays in the outbox until its write has finished, because asio only refers
    // to its bytes. Adding to the back of a deque does not move it.
    void write()
    {
        auto self = shared_from_this();
        asio::async_write(socket, asio::buffer(outbox.front()),
                          [self](std::error_code ec, size_t)
                          {
                              if (ec)
                              {
                                  self->close();
                                  return;
                              }
                              self->outbox.pop_front();
                              if (!self->outbox.empty())
                                  self->write();
                              else if (self->closing)
                                  self->close();
                          });
    }

    void closeAfterWrites()
    {
        closing = true;
        if (outbox.empty()) close();
    }

    // May run twice for one connection, as when a failed write closes the socket and the pending
    // read then ends with an error. The second time the socket is already closed and the erase
    // finds nothing.
    void close()
    {
        std::error_code ec;
        if (socket.is_open())
        {
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
            socket.close(ec);
        }
        {
            std::lock_guard<std::mutex> g(server.lock);
            server.game->closePeer(peer);
        }
        server.connections.erase(peer);
    }
};

void ServerImpl::accept()
{
    acceptor->async_accept(
        [this](std::error_code ec, asio::ip::tcp::socket sock)
        {
            if (ec) return; // stopped
            // Ids count up and are not reused within a run, so a message posted for a closed peer
            // finds no connection instead of reaching a newer client.
            int id = nextPeer++;
            auto c = std::make_shared<Connection>(*this, std::move(sock), id);
            connections[id] = c;
            {
                // The game must know the peer before read() can deliver its first request.
                std::lock_guard<std::mutex> g(lock);
                game->openPeer(id);
            }
            c->read();
            accept();
        });
}

void ServerImpl::handleWeb(const httplib::Request& req, httplib::Response& res)
{
    Json::Value out(Json::objectValue);
    int msgid = req.has_param("msgid") ? std::atoi(req.get_param_value("msgid").c_str()) : 0;
    out["msgid"] = msgid;
    out["result"] = 0;
    // Held to the end of the function, because webLogin returns a pointer into the game's own
    // state and the fields are copied out of it below.
    std::lock_guard<std::mutex> g(lock);
    // The parameter present picks the request, the first match winning, and each match replaces
    // the echoed msgid with its own. With none of the three, result is 1.
    if (req.has_param("server_ver"))
    {
        out["msgid"] = kWebServerVer;
        out["ver"] = req.get_param_value("server_ver");
        out["url"] = ""; // never an update
    }
    else if (req.has_param("authorization_code"))
    {
        out["msgid"] = kWebLogin;
        const Json::Value* s = game->webLogin(req.get_param_value("authorization_code"));
        if (!s)
            out["result"] = 1;
        else
        {
            out["id"] = std::to_string((*s)["id"].asInt());
            out["name"] = (*s)["ticket"].asString();
            out["access_token"] = (*s)["access"].asString();
            out["refresh_token"] = (*s)["refresh"].asString();
            out["servercount"] = 1;
            out["serverip0"] = kLoopback;
            out["servername0"] = "本地服务器";
            out["serverport0"] = std::to_string(gamePort);
            out["serverid0"] = "1";
        }
    }
    else if (req.has_param("refresh_token"))
    {
        out["msgid"] = kWebRefreshToken;
        std::string access, refresh;
        if (game->refreshToken(req.get_param_value("refresh_token"), access, refresh))
        {
            out["access_token"] = access;
            out["refresh_token"] = refresh;
        }
        else
            out["result"] = 1;
    }
    else
        out["result"] = 1;
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    res.set_content(Json::writeString(b, out), "application/json");
}

LocalServer::LocalServer() = default;

LocalServer::~LocalServer()
{
    stop();
}

std::string LocalServer::start(const std::string& dataDir, int webPort, int gamePort)
{
    stop();
    auto impl = std::make_unique<ServerImpl>();
    if (!impl->saves.open(dataDir))
    {
        m_error = impl->saves.error();
        return "";
    }
    impl->game = std::make_unique<Game>(impl->saves);
    // The handlers keep this plain pointer. It stays good when impl moves into m_impl, since only
    // the ownership moves and not the object.
    ServerImpl* p = impl.get();
    // Messages for a peer go out on the I/O thread, in order.
    impl->game->setSend(
        [p](int peer, Bytes m)
        {
            // Posted rather than run at once, because the game sends while its lock is held and
            // possibly from the web thread.
            asio::post(p->io,
                       [p, peer, m = std::move(m)]() mutable
                       {
                           auto it = p->connections.find(peer);
                           if (it != p->connections.end()) it->second->queue(std::move(m));
                       });
        });
    std::error_code ec;
    asio::ip::tcp::endpoint ep(asio::ip::make_address(kLoopback), asio::ip::port_type(gamePort));
    impl->acceptor = std::make_unique<asio::ip::tcp::acceptor>(impl->io);
    impl->acceptor->open(ep.protocol(), ec);
    if (!ec) impl->acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl->acceptor->bind(ep, ec);
    if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
    {
        m_error = "cannot listen on the game port: " + ec.message();
        return "";
    }
    // Asks the socket for the port, since with gamePort 0 the system has picked one. This is done
    // before the web thread starts, as login answers carry the number.
    impl->gamePort = impl->acceptor->local_endpoint().port();

    impl->web.Get(std::string(kWebDir) + "index.php",
                  [p](const httplib::Request& req, httplib::Response& res) { p->handleWeb(req, res); });
    impl->webPort = webPort ? (impl->web.bind_to_port(kLoopback, webPort) ? webPort : -1)
                            : impl->web.bind_to_any_port(kLoopback);
    if (impl->webPort <= 0)
    {
        m_error = "cannot listen on the web port";
        return "";
    }
    // Comes before the I/O thread, because io.run() returns at once when there is nothing to wait
    // for.
    impl->accept();
    impl->ioThread = std::thread([p] { p->io.run(); });
    impl->webThread = std::thread([p] { p->web.listen_after_bind(); });
    while (!impl->web.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl = std::move(impl);
    m_error.clear();
    return "http://127.0.0.1:" + std::to_string(m_impl->webPort) + kWebDir;
}

void LocalServer::stop()
{
    if (!m_impl) return;
    ServerImpl* p = m_impl.get();
    p->web.stop();
    if (p->webThread.joinable()) p->webThread.join();
    asio::post(p->io,
               [p]
               {
                   std::error_code ec;
                   p->acceptor->close(ec);
                   // A copy, because close() erases from the map this loop would otherwise be
                   // walking.
                   auto conns = p->connections;
                   for (auto& [id, c] : conns) c->close();
               });
    // Posted after the closing step, so that step has run before the loop stops.
    asio::post(p->io, [p] { p->io.stop(); });
    if (p->ioThread.joinable()) p->ioThread.join();
    p->connections.clear();
    m_impl.reset();
}

int LocalServer::webPort() const
{
    return m_impl ? m_impl->webPort : 0;
}

int LocalServer::gamePort() const
{
    return m_impl ? m_impl->gamePort : 0;
}

void LocalServer::setClock(int64_t seconds)
{
    // Without a running server the value is dropped, not kept for the next start().
    if (!m_impl) return;
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->game->setClock(seconds);
}

} // namespace localserver
