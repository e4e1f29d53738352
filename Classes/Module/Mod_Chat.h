// Chat and floating notices: three channels of recent lines (world, private, and one that only the
// server fills), sending the player's own lines through the banned-word filter that role creation
// also uses for names, and the queue of short notices that the notice overlay draws.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

class Mod_Chat : public Module
{
public:
    enum Channel
    {
        kWorld = 0,
        kPrivate = 1,
        kServerOnly = 2,
        kChannels = 3,
    };

    struct Chat
    {
        int fromServer = 0; // 1 received, 0 the player's own line
        int64_t senderId = 0;
        std::string name; // sender; the addressee in an own private line; empty in an own world line
        int vip = 0;
        std::string text;
    };

    // A floating notice. Every creator starts it with age 0, duration 2000, y 200 and delay 0.
    struct Notify
    {
        std::string text;
        int age = 0;         // ms shown so far
        int duration = 2000; // ms it lives once started
        int reserved = 0;
        int y = 200;   // height on the overlay, rising while shown
        int delay = 0; // ms before it starts
        uint8_t r = 255, g = 255, b = 255;
    };

    static constexpr int kMaxLines = 20;
    static constexpr int kMaxNotices = 11;
    static constexpr int kNoticeGapMs = 400;
    static constexpr size_t kMaxOwnText = 47;    // bytes of an own line before filtering
    static constexpr size_t kMaxStoredText = 99; // bytes of a stored line
    static constexpr size_t kMaxName = 23;       // bytes of a player name

    static constexpr uint8_t kMsgChat = 30;    // 1/30, 40 + text bytes
    static constexpr uint8_t kReqWorld = 41;   // 2/41, 6 + text bytes
    static constexpr uint8_t kReqPrivate = 42; // 2/42, 30 + text bytes
    static constexpr int kLenChatHead = 39;    // bytes before the text of 1/30

    static Mod_Chat& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;
    void OnLoadEnd(const char* file) override;

    void ChatWorld(const char* text);
    void ChatPrivate(const char* name, const char* text);

    std::string GetRightString(const std::string& text) const;
    bool IsRightString(const std::string& text) const;

    void AddNotify(Notify n);
    // A notice with the usual place and life, in the given colour.
    void AddNotify(const std::string& text, uint8_t r, uint8_t g, uint8_t b);
    void onIdel(float dt);
    // The connection was released or lost, or a new one is opened.
    void ClearNotify() { m_notices.clear(); }

    // A channel's lines, oldest first; null for a channel that does not exist. The chat screen
    // removes the server-only lines as it shows them.
    std::deque<Chat>* GetChat(int channel);
    const std::deque<Notify>& GetNotify() const { return m_notices; }
    const std::vector<std::string>& GetWords() const { return m_words; }

private:
    Mod_Chat();
    int onChat(quorin::MsgReader& r);
    void append(int channel, Chat line);

    std::deque<Chat> m_channels[kChannels];
    std::deque<Notify> m_notices;
    std::vector<std::string> m_words;
};
