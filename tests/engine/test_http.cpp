/*
 * Tests the HTTP client against a small server that runs on a thread of the test process and
 * listens on the loopback address. get() only starts a transfer; its callback runs when the test
 * thread calls pollHttp, which pumpAll repeats until nothing is pending or 20 seconds have passed.
 * The server thread records the request line under a lock, and the test reads it back to see what
 * was really sent. The cases cover a good reply, an error status, a body that is too large and a
 * port with no listener.
 */
#include "engine/http.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{
// Answers one GET per connection on 127.0.0.1 with the given status line and body.
class TinyServer
{
public:
    TinyServer(std::string status, std::string body) : m_status(std::move(status)), m_body(std::move(body))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port is left at zero, so the system picks a free one and getsockname reads it back.
        // The socket is already listening when the thread starts, so url() can be used at once.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(m_fd, 4);
        socklen_t n = sizeof sa;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &n);
        m_port = ntohs(sa.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The shutdown wakes the thread out of accept, which then fails and ends serve(). The join
    // must follow, because destroying a std::thread that is still joinable ends the process.
    ~TinyServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::string lastRequest()
    {
        std::lock_guard g(m_lock);
        return m_request;
    }

private:
    void serve()
    {
        for (;;)
        {
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[1024];
            // The request may arrive in pieces, so reading goes on to the blank line that ends the
            // headers, or until the peer closes or an error comes.
            while (req.find("\r\n\r\n") == std::string::npos)
            {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, size_t(n));
            }
            {
                std::lock_guard g(m_lock);
                // Stored before the reply goes out, so lastRequest() is up to date once the client
                // has its answer.
                m_request = req.substr(0, req.find("\r\n"));
            }
            // The client may hang up in the middle of a large body. MSG_NOSIGNAL turns that into a
            // failed send instead of a SIGPIPE that would end the test program.
            std::string reply = "HTTP/1.1 " + m_status +
                                "\r\nContent-Length: " + std::to_string(m_body.size()) +
                                "\r\nConnection: close\r\n\r\n" + m_body;
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    int m_fd;
    uint16_t m_port;
    std::string m_status, m_body;
    std::mutex m_lock;
    std::string m_request;
    std::thread m_thread;
};

// Polls until the client has handed everything back.
void pumpAll()
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::HttpClient::instance().pending() > 0 && std::chrono::steady_clock::now() < end)
    {
        engine::pollHttp();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
} // namespace

TEST(Http, RepliesComeBackOnTheMainThreadInPoll)
{
    struct Case
    {
        std::string status;
        std::string body;
        bool succeeded;
        std::string seenBody;
    };
    // The last body is one byte over the limit, so the transfer fails in spite of its status 200.
    // A failed transfer hands over an empty body, also for the 404 that did send one.
    const Case cases[] = {
        {"200 OK", "{\"msgid\":4}", true, "{\"msgid\":4}"},
        {"404 Not Found", "gone", false, ""},
        {"200 OK", std::string(engine::HttpClient::kMaxBody + 1, 'x'), false, ""},
    };
    for (const Case& c : cases)
    {
        TinyServer server(c.status, c.body);
        engine::HttpResponse got;
        std::thread::id where;
        int calls = 0;
        // The callback refers to locals of this loop turn, so pumpAll has to deliver it before
        // they go out of scope.
        engine::HttpClient::instance().get(server.url("/web/index.php?msgid=4&a=b"), "t",
                                           [&](const engine::HttpResponse& r)
                                           {
                                               got = r;
                                               where = std::this_thread::get_id();
                                               ++calls;
                                           });
        EXPECT_EQ(calls, 0) << "nothing is delivered outside poll";
        pumpAll();
        ASSERT_EQ(calls, 1) << c.status;
        EXPECT_EQ(where, std::this_thread::get_id());
        EXPECT_EQ(got.succeeded, c.succeeded) << c.status;
        EXPECT_EQ(got.body, c.seenBody);
        EXPECT_EQ(got.tag, "t");
        EXPECT_EQ(server.lastRequest(), "GET /web/index.php?msgid=4&a=b HTTP/1.1");
    }
}

TEST(Http, NobodyListeningFailsTheTransfer)
{
    int port;
    {
        TinyServer gone("200 OK", "");
        port = std::stoi(gone.url("").substr(17));
    }
    engine::HttpResponse got;
    // Starts as true, so the test cannot pass if the callback never runs.
    got.succeeded = true;
    engine::HttpClient::instance().get("http://127.0.0.1:" + std::to_string(port) + "/", "",
                                       [&](const engine::HttpResponse& r) { got = r; });
    pumpAll();
    EXPECT_FALSE(got.succeeded);
    EXPECT_FALSE(got.error.empty());
}
