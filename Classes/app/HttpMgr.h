// The web request manager: builds request URLs under the web root, sends them one at a time,
// turns each reply (plain JSON, or a length prefix, a space and zlib data) into a JSON object and
// hands it to the reply handler by its "msgid". A failed or unreadable reply is tried again a few
// times with a growing pause, then dropped so that the requests behind it go on.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace Json
{
class Value;
}
namespace engine
{
struct HttpResponse;
}

class HttpMgr
{
public:
    static HttpMgr& getSingleton();

    // Sets the web root and empties the handle.
    void Init(const std::string& baseUrl);
    // Queues base + path + "?msgid=<msgid>&handle=<handle>&" + params; sent at once when the queue
    // was empty. params go as they are: the caller percent-encodes its values.
    void SendMsg(const std::string& path, int msgid, const std::string& params);
    // One GET of a full URL, outside the queue.
    void SendMsg(const std::string& url);
    // Completion of the request in flight, on the main thread.
    void Request(const engine::HttpResponse& response);

    // Who receives the parsed replies (the module manager installs itself). Runs on the main thread.
    using ReplyHandler = std::function<void(int msgid, const Json::Value& reply)>;
    void setReplyHandler(ReplyHandler handler) { m_handler = std::move(handler); }

    // Splits and unpacks a reply body into its JSON text; false when it cannot be read. A length
    // prefix above kMaxReplyText, or data that does not unpack to exactly the prefix, is unreadable.
    static bool ReplyText(const std::string& body, std::string& text);
    // The parsed object and its "msgid" (a number or a text of digits); false for text that does not
    // parse or is no object.
    static bool ParseReply(const std::string& text, Json::Value& reply, int& msgid);

    const std::string& baseUrl() const { return m_baseUrl; }
    size_t queued() const { return m_queue.size(); }
    const std::string& inFlight() const; // "" when idle

    static constexpr size_t kMaxReplyText = 1u << 20;
    static constexpr int kMaxAttempts = 4;          // the first and three more
    static constexpr int kFirstRetryPauseMs = 1000; // doubled after each failure

private:
    HttpMgr() = default;
    struct Node
    {
        std::string url;
        int failures = 0;
    };
    void sendHead(int delayMs);
    void finishHead();
    void retryHead(const char* why);
    void deliver(int msgid, const Json::Value& reply);

    std::string m_baseUrl;
    std::deque<Node> m_queue; // the head is the request in flight
    std::string m_handle;
    ReplyHandler m_handler;
    unsigned m_sent = 0; // numbers requests, so a late answer to a dropped one is ignored
};
