// HTTP GET on a worker thread. Transfers run one after another on the worker; each completion is
// handed back on the main thread by pollHttp(), which the run loop calls every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{

struct HttpResponse
{
    bool succeeded = false; // the transfer completed with a 2xx status
    int status = 0;         // HTTP status, 0 when none was received
    std::string body;
    std::string error; // why it failed, for the log
    std::string tag;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient
{
public:
    static HttpClient& instance();

    // Starts a GET, after delayMs on the engine clock when it is not 0. The callback runs on the
    // main thread from poll().
    void get(const std::string& url, const std::string& tag, HttpCallback done, int delayMs = 0);
    // Delivers finished transfers and starts the delayed ones that are due.
    void poll();
    // Requests not yet handed back (waiting, running or finished but undelivered).
    int pending() const;
    // Of those, the ones still waiting for their start time, and the earliest such time (-1: none).
    // A stepped clock jumps to it when nothing else is outstanding.
    int delayed() const;
    int64_t nextDueMs() const;

    // Bodies above this size fail the transfer instead of growing without bound.
    static constexpr size_t kMaxBody = 4u << 20;
    void setTimeoutMs(int ms);

    // Tests answer requests themselves: the transport runs on the worker in place of the network.
    using Transport = std::function<HttpResponse(const std::string& url)>;
    void setTransport(Transport transport);

    ~HttpClient();

private:
    HttpClient();
    struct Impl;
    Impl* m_impl;
};

// The run loop's per-frame call: HttpClient::instance().poll().
void pollHttp();

} // namespace engine
