// The game side of the local server: accounts and their tickets, one peer per connection,
// and every request's effect on the account's state. The client changes its own state first and
// then reports, so most requests only make the same change here and answer nothing. Not
// thread-safe: the owner serialises every call.
#pragma once

#include "Saves.h"
#include "Tables.h"
#include "Wire.h"

#include "Module/rules/EventRules.h"

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorin
{
class MsgReader;
}

namespace localserver
{

class Game
{
public:
    explicit Game(SaveStore& saves);

    // --- clock: the real one unless a test sets it ---
    int64_t now() const;
    void setClock(int64_t seconds) { m_fixedNow = seconds; }

    // --- web ---
    // The account of an authorisation code, made on first use, with a fresh ticket. Null when
    // the account's save is damaged.
    const Json::Value* webLogin(const std::string& code);
    // Gives the account of a refresh token new tokens, and credits the practice recharge that
    // stands in for the store. False for an unknown token.
    bool refreshToken(const std::string& token, std::string& access, std::string& refresh);

    // --- peers ---
    using Send = std::function<void(int peer, Bytes message)>; // an unsealed message
    void setSend(Send send) { m_send = std::move(send); }
    void openPeer(int peer);
    void closePeer(int peer);
    // One decoded request; false when the connection must close (a request before login, or a
    // login that fails the ticket).
    bool onRequest(int peer, const Bytes& frame);

    // The practice recharge the stand-in store credits.
    static constexpr int kPracticeRecharge = 60;

private:
    struct Peer
    {
        std::string account; // empty until the login
        bool inGame = false;
        int robItem = 0; // the fragment of the robbing list asked for last
        struct Battle
        {
            int kind = 0;
            int64_t opponent = 0;
        };
        std::map<int64_t, Battle> battles; // started and not yet ended
        int mealState = -1;                // the meal windows last told
    };
    // The world boss of the day, shared by every player; rankings start again each day.
    struct Boss
    {
        int64_t day = -1;
        int64_t life = 0;
        std::map<std::string, int64_t> damage; // by role name
        std::string killer;
        int killSeconds = 0;
        int marker = 1;
    };
    struct Account
    {
        Json::Value state;
    };

    Json::Value* load(const std::string& account);
    void loadWorld();
    bool persistWorld(); // true when written or nothing changed
    Json::Value newAccount(const std::string& code);
    bool persist(const std::string& account);
    void send(int peer, Bytes m);
    // Ends holding the messages of a request: sends them, or drops them when its save failed.
    void release(bool deliver);
    void sendTo(const std::string& account, Bytes m);
    int peerOf(const std::string& account) const;

    void login(int peer, quorin::MsgReader& r);
    void createRole(int peer, quorin::MsgReader& r);
    void download(int peer);
    void catchUpDays(Json::Value& s, bool loggingIn);
    void handleGame(int peer, Json::Value& s, quorin::MsgReader& r);
    // The client's grants and takings of items, made the same way on the server's copy.
    bool grant(Json::Value& s, int itemId, int n, int cap);
    void takeItem(Json::Value& s, int itemId, int n);
    // Opening a pack, chest or lottery box, or combining fragments; drawn is the client's draw.
    void useItem(Json::Value& s, int64_t entryId, int drawn);
    void sortBag(Json::Value& s) const;
    int freePlaces(const Json::Value& s) const;
    // A general for a won chapter: the first of the table the player does not own.
    void giveNextGeneral(int peer, Json::Value& s);
    // Seconds into the game's day, and the windows that follow the clock.
    int secondOfDay() const;
    int mealState() const;
    void tellMeals(int peer);
    Boss& boss();
    bool bossOpen(int& secondsToChange) const;
    void arena(int peer, Json::Value& s, int op);
    static Json::Value& arenaState(Json::Value& s);
    void endWar(int peer, Json::Value& s, int64_t battle, bool won);
    static void appendArenaLog(Json::Value& s, const Json::Value& entry);
    std::string accountOfPlayer(int64_t playerId) const; // "" for a computer opponent
    // Other roles within a few levels of this one, closest first: opponents of the duels.
    std::vector<std::string> rivals(const Json::Value& s, size_t most) const;
    void week1(int peer, Json::Value& s, quorin::MsgReader& r);
    // The server's copy as the first week's goals test it.
    rules::KfhdFacts week1Facts(Json::Value& s) const;
    static int maskCount(const Json::Value& s);
    bool week2Open(const Json::Value& s) const;
    // Second-week progress of update kind 0-3 (goals 0, 1, 2 and 4), told to the client when it
    // moves; counted only while the second week runs.
    void week2Progress(int peer, Json::Value& s, int kind, int progress);
    void week2Step(int peer, Json::Value& s, int kind);
    void grantSet(Json::Value& s, int set);

    SaveStore& m_saves;
    Tables m_tables;
    Send m_send;
    std::map<std::string, Json::Value> m_accounts; // by account name
    std::map<int, Peer> m_peers;
    int64_t m_fixedNow = 0;
    Boss m_boss;
    int m_waveMarker = 1;
    bool m_worldDirty = false;   // the boss or a marker changed since the world was written
    bool m_worldWritable = true; // false while a damaged world file is kept
    bool m_holding = false;
    std::vector<std::pair<int, Bytes>> m_held;
};

} // namespace localserver
