/*
 * Stores chat lines per channel and times the floating notices. Received lines enter through
 * onChat(), while the player's own lines are filtered, sent and stored at once without waiting for
 * the server; both end in append() and tell the listeners which channel changed. Notices are a
 * separate queue: AddNotify() sets each start delay from those already waiting, and onIdel() must
 * be called regularly to start, move and remove them.
 */
#include "Module/Mod_Chat.h"

#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstring>

Mod_Chat& Mod_Chat::getSingleton()
{
    static Mod_Chat chat;
    return chat;
}

// The word filter is needed before any module is initialised (role names are checked with it),
// so the table is read as soon as the chat exists.
Mod_Chat::Mod_Chat()
{
    load("mgc.csv");
}

void Mod_Chat::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "mgc.csv") != 0) return;
    for (int r = 1; r < rows(); ++r)
    {
        std::string word = row(r).text("str");
        // An empty word is found in any text: IsRightString() would refuse everything and the loop
        // in GetRightString() would never end.
        if (!word.empty()) m_words.push_back(word);
    }
}

int Mod_Chat::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (!r.is(quorin::kServerMessage, kMsgChat)) return 0;
    return onChat(r);
}

// 1/30: channel at 5, int64 sender id at 6, name at 14, VIP level at 38, text from 39.
int Mod_Chat::onChat(quorin::MsgReader& r)
{
    // One byte beyond the head is required, so rest() has something to read.
    if (!r.atLeast(kLenChatHead + 1)) return 1;
    int channel = r.u8();
    Chat line;
    line.fromServer = 1;
    line.senderId = r.i64();
    line.name = r.name();
    line.vip = r.u8();
    line.text = std::string(quorin::cutUtf8(r.rest(), kMaxStoredText));
    // An unknown channel would index past m_channels; its line is consumed but neither stored nor
    // announced.
    if (channel >= kChannels) return 1;
    append(channel, std::move(line));
    NetListenerMgr::getSingleton().onProc(kNotifyChatLine, channel, 0);
    return 1;
}

// The channel is used as an index unchecked, so callers must pass a valid one.
void Mod_Chat::append(int channel, Chat line)
{
    std::deque<Chat>& lines = m_channels[channel];
    while (int(lines.size()) >= kMaxLines) lines.pop_front();
    lines.push_back(std::move(line));
}

std::deque<Mod_Chat::Chat>* Mod_Chat::GetChat(int channel)
{
    return channel >= 0 && channel < kChannels ? &m_channels[channel] : nullptr;
}

void Mod_Chat::ChatWorld(const char* text)
{
    // The limit counts bytes, not characters, and a longer line is dropped without notice. It
    // applies to the typed text, since filtering can change the length.
    if (!text || std::strlen(text) > kMaxOwnText) return;
    // The filtered text is both sent and stored, so the player sees what was sent.
    std::string clean = GetRightString(text);
    Request(kReqWorld, int(6 + clean.size())).text(clean).send();
    Chat line;
    line.text = std::string(quorin::cutUtf8(clean, kMaxStoredText));
    append(kWorld, std::move(line));
    NetListenerMgr::getSingleton().onProc(kNotifyChatLine, kWorld, 0);
}

void Mod_Chat::ChatPrivate(const char* name, const char* text)
{
    if (!name || !text || std::strlen(text) > kMaxOwnText) return;
    // A name that does not fit its field names no player; cutting it could reach someone else.
    if (std::strlen(name) > kMaxName)
    {
        NetListenerMgr::getSingleton().onProc(kNotifyPlayerNotFound, 0, 0);
        return;
    }
    std::string clean = GetRightString(text);
    // The size must match what is written: 30 is the 6 bytes of a plain text request plus a
    // 24-byte name field.
    Request(kReqPrivate, int(30 + clean.size())).name(name).text(clean).send();
    Chat line;
    line.name = name;
    line.text = std::string(quorin::cutUtf8(clean, kMaxStoredText));
    append(kPrivate, std::move(line));
    NetListenerMgr::getSingleton().onProc(kNotifyChatLine, kPrivate, 0);
}

std::string Mod_Chat::GetRightString(const std::string& text) const
{
    std::string out = text;
    for (const std::string& word : m_words)
    {
        size_t at = out.find(word);
        while (at != std::string::npos)
        {
            out.replace(at, word.size(), "**");
            // Goes on behind the inserted stars, so they are not searched again for the same word:
            // with "ab" banned, "xabab" becomes "x**ab" and then "x****".
            at = out.find(word, at + 2);
        }
    }
    return out;
}

bool Mod_Chat::IsRightString(const std::string& text) const
{
    return std::none_of(m_words.begin(), m_words.end(),
                        [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

void Mod_Chat::AddNotify(const std::string& text, uint8_t r, uint8_t g, uint8_t b)
{
    Notify n;
    n.text = text;
    n.r = r;
    n.g = g;
    n.b = b;
    AddNotify(n);
}

// Queues a notice, or drops it when 11 are already held.
void Mod_Chat::AddNotify(Notify n)
{
    if (int(m_notices.size()) >= kMaxNotices) return;
    if (!m_notices.empty())
    {
        // The smallest age belongs to the last started notice, or is 0 if one still waits; the
        // largest delay is that of the last to start.
        int youngest = m_notices.front().age;
        int latest = m_notices.front().delay;
        for (const Notify& q : m_notices)
        {
            youngest = std::min(youngest, q.age);
            latest = std::max(latest, q.delay);
        }
        // Successive notices start at least the gap apart.
        if (youngest <= kNoticeGapMs) n.delay = latest - youngest + kNoticeGapMs;
    }
    m_notices.push_back(std::move(n));
}

void Mod_Chat::onIdel(float dt)
{
    for (Notify& n : m_notices)
    {
        // A started notice keeps delay 0, so the gap above is measured from its real start.
        n.delay = std::max(0, int(float(n.delay) - dt * 1000.0f));
        if (n.delay < 1)
        {
            // A notice whose delay ends in this call ages by the whole dt: 10 ms of delay and a dt
            // of 0.5 s give age 500.
            n.age = int(float(n.age) + dt * 1000.0f);
            n.y = int(float(n.y) + dt * 66.666664f);
        }
    }
    // Removed only after the loop, which must not lose elements while it runs; a notice of exactly
    // its duration stays for one more call.
    m_notices.erase(std::remove_if(m_notices.begin(), m_notices.end(),
                                   [](const Notify& n) { return n.age > n.duration; }),
                    m_notices.end());
}
