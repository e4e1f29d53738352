/*
 * Runs a queue of GET requests in which only the head is in flight. SendMsg with a path appends a
 * node, and sendHead starts it when nothing else waits. The completion reaches Request, which
 * unpacks the body, parses it and passes the object to deliver. Success goes on through
 * finishHead; a failure goes to retryHead, which sends the same URL again or drops it.
 */
#include "app/HttpMgr.h"

#include "engine/http.h"
#include "engine/log.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <json/json.h>
#include <memory>
#include <zlib.h>

namespace
{
const char* kTag = "GET test";

// A decimal prefix of at most 10 digits, else -1.
long readLength(const std::string& digits)
{
    // ReplyText takes -1 as the absence of a prefix, so a first word such as {"a": marks a plain
    // reply.
    if (digits.empty() || digits.size() > 10) return -1;
    for (char c : digits)
        if (!std::isdigit(uint8_t(c))) return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Inflates exactly `want` bytes, growing the output only as data actually comes out.
bool inflateExactly(const char* data, size_t size, size_t want, std::string& out)
{
    // Zeroed fields make zlib use its default allocator and start with no input.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(size);
    out.clear();
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Stopping here limits the overshoot to one chunk, however far the data would expand.
        if (out.size() > want) break;
        // Spent input alone is no reason to stop: a full chunk may mean that zlib still holds
        // output, so only spare room in the chunk proves that the data ended early.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break; // data ran out
    }
    inflateEnd(&z);
    // Both tests are needed: the stream must reach its own end, and the size must match the
    // prefix.
    return rc == Z_STREAM_END && out.size() == want;
}

// msgid as a number or as a text of digits; anything else is 0.
int readMsgid(const Json::Value& reply)
{
    const Json::Value& v = reply["msgid"];
    if (v.isString()) return std::atoi(v.asCString());
    if (v.isInt()) return v.asInt();
    // Converting a double outside the int range is undefined, so such a value falls through to 0,
    // which Request treats as a missing msgid.
    if (v.isDouble() && v.asDouble() >= -2147483648.0 && v.asDouble() <= 2147483647.0)
        return int(v.asDouble());
    if (v.isBool()) return v.asBool() ? 1 : 0;
    return 0;
}
} // namespace

HttpMgr& HttpMgr::getSingleton()
{
    static HttpMgr* mgr = new HttpMgr; // lives until exit, past the other singletons
    return *mgr;
}

void HttpMgr::Init(const std::string& baseUrl)
{
    m_baseUrl = baseUrl;
    m_handle.clear();
}

const std::string& HttpMgr::inFlight() const
{
    // The function returns a reference, so the idle case needs a string that outlives the call.
    static const std::string none;
    return m_queue.empty() ? none : m_queue.front().url;
}

void HttpMgr::SendMsg(const std::string& path, int msgid, const std::string& params)
{
    // The parameters carry codes and tokens: only the path is logged.
    KV_LOG("HttpMgr::SendMsg %s", path.c_str());
    // Root and handle are fixed in the URL at this point; a later Init does not change requests
    // already queued.
    std::string url =
        m_baseUrl + path + "?msgid=" + std::to_string(msgid) + "&handle=" + m_handle + "&" + params;
    m_queue.push_back({std::move(url), 0});
    // A size of 1 means the new node is the head and nothing is in flight. Otherwise finishHead
    // reaches it in turn.
    if (m_queue.size() == 1) sendHead(0);
}

void HttpMgr::SendMsg(const std::string& url)
{
    // Outside the queue: its answer goes to the handler but neither finishes nor retries the head.
    engine::HttpClient::instance().get(url, kTag,
                                       [](const engine::HttpResponse& r)
                                       {
                                           HttpMgr& mgr = HttpMgr::getSingleton();
                                           std::string text;
                                           Json::Value reply;
                                           int msgid = 0;
                                           if (r.succeeded && ReplyText(r.body, text) &&
                                               ParseReply(text, reply, msgid) && msgid != 0)
                                               mgr.deliver(msgid, reply);
                                       });
}

void HttpMgr::deliver(int msgid, const Json::Value& reply)
{
    if (!m_handler) return;
    try
    {
        m_handler(msgid, reply);
    }
    catch (const std::exception& e)
    {
        // A reply of an unexpected shape must not end the program.
        KV_WARN("HttpMgr: reply %d not understood: %s", msgid, e.what());
    }
}

void HttpMgr::sendHead(int delayMs)
{
    if (m_queue.empty()) return;
    // Each send, retries included, takes a new number. The callback compares its copy with m_sent,
    // so an answer to an earlier send cannot finish or retry the present head.
    unsigned ticket = ++m_sent;
    engine::HttpClient::instance().get(
        m_queue.front().url, kTag,
        [ticket](const engine::HttpResponse& r)
        {
            HttpMgr& mgr = HttpMgr::getSingleton();
            if (ticket == mgr.m_sent) mgr.Request(r);
        },
        delayMs);
}

void HttpMgr::finishHead()
{
    // The node is removed before sendHead looks at the front, and sendHead returns at once on an
    // empty queue.
    if (!m_queue.empty()) m_queue.pop_front();
    sendHead(0);
}

void HttpMgr::retryHead(const char* why)
{
    KV_WARN("HttpMgr::Request 错误: %s", why);
    if (m_queue.empty()) return;
    Node& head = m_queue.front();
    // With kMaxAttempts at 4, failures one to three resend after 1000, 2000 and 4000 ms, and the
    // fourth drops the request.
    if (++head.failures >= kMaxAttempts)
    {
        KV_WARN("HttpMgr: request dropped after %d attempts", head.failures);
        finishHead();
        return;
    }
    sendHead(kFirstRetryPauseMs << (head.failures - 1));
}

bool HttpMgr::ReplyText(const std::string& body, std::string& text)
{
    size_t space = body.find(' ');
    // The prefix is the text before the first space: "120 " followed by zlib data gives 120. No
    // space, a non-number or 0 all lead to the plain branch.
    long length = space == std::string::npos ? 0 : readLength(body.substr(0, space));
    if (length <= 0)
    {
        // No length prefix (a plain reply, spaces and all).
        text = body;
        return true;
    }
    if (size_t(length) > kMaxReplyText) return false;
    return inflateExactly(body.data() + space + 1, body.size() - space - 1, size_t(length), text);
}

bool HttpMgr::ParseReply(const std::string& text, Json::Value& reply, int& msgid)
{
    Json::CharReaderBuilder builder;
    // Deeper nesting makes the JSON reader throw instead of using up the call stack.
    builder["stackLimit"] = 200;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try
    {
        if (!reader->parse(text.data(), text.data() + text.size(), &reply, &errors)) return false;
    }
    catch (const std::exception&)
    {
        return false; // nesting beyond the limit
    }
    if (!reply.isObject()) return false;
    msgid = readMsgid(reply);
    return true;
}

void HttpMgr::Request(const engine::HttpResponse& response)
{
    KV_LOG("HttpMgr::Request");
    if (!response.succeeded)
    {
        retryHead(response.error.empty() ? "transfer failed" : response.error.c_str());
        return;
    }
    std::string text;
    Json::Value reply;
    int msgid = 0;
    if (!ReplyText(response.body, text))
    {
        retryHead("reply does not unpack");
        return;
    }
    if (!ParseReply(text, reply, msgid))
    {
        retryHead("reply is no JSON object");
        return;
    }
    // The reply carries tokens: it stays out of the log.
    if (msgid == 0)
    {
        retryHead("reply without msgid");
        return;
    }
    // The head is still queued while the handler runs, so a SendMsg made by the handler waits
    // behind it and finishHead sends it in order. Since deliver absorbs standard exceptions, the
    // queue moves on after those too.
    deliver(msgid, reply);
    finishHead();
}
