/*
 * Plays the server's side of the game: keeps accounts as JSON in memory and on disk and answers
 * binary requests from connected peers. webLogin comes first, as it creates the account and its
 * ticket. Then onRequest is the way in: a login binds a peer to an account, later requests catch
 * up missed days and go to createRole, download or handleGame, which change the JSON and queue
 * messages that leave once the save succeeded. Battles and draws are settled by the client, so
 * handlers largely repeat its arithmetic. The boss and ranking markers are shared between accounts
 * and saved apart.
 */
#include "Game.h"

#include "Layout.h"
#include "Module/GameIds.h"
#include "Module/Mod_Cavalry.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_War.h"
#include "Module/rules/ArmyRules.h"
#include "Module/rules/BagRules.h"
#include "Module/rules/EventRules.h"
#include "Module/rules/LoginRewards.h"
#include "Module/rules/PlayerRules.h"
#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

namespace localserver
{

namespace
{
// Server messages (category 1).
enum Msg : uint8_t
{
    kMsgLogout = 1,
    kMsgLogin = 3,
    kMsgDownloadEnd = 4,
    kMsgRecord = 5,
    kMsgValue = 6,
    kMsgBagEntry = 7,
    kMsgMaskEntry = 8,
    kMsgGeneral = 9,
    kMsgFormation = 10,
    kMsgArms = 11,
    kMsgRefresh = 12,
    kMsgMaskRob = 13,
    kMsgBeginWar = 14,
    kMsgArenaList = 15,
    kMsgArenaState = 16,
    kMsgArenaLog = 17,
    kMsgWar = 18,
    kMsgElite = 19,
    kMsgTreasure = 20,
    kMsgDivine = 21,
    kMsgCook = 22,
    kMsgTask = 23,
    kMsgBliss = 24,
    kMsgCavalry = 25,
    kMsgCreateRole = 27,
    kMsgFriend = 28,
    kMsgFriendAdded = 29,
    kMsgChat = 30,
    kMsgMail = 31,
    kMsgWave = 32,
    kMsgWaveTop = 33,
    kMsgBoss = 34,
    kMsgBeginBoss = 35,
    kMsgBossTop = 36,
    kMsgOnline = 37,
    kMsgKfhd = 38,
    kMsgServerInfo = 40,
    kMsgGetKfhd = 39,
    kMsgKfhd2 = 42,
    kMsgGetKfhd2 = 43,
    kMsgUpdKfhd2 = 44,
    kMsgLoginAward = 45,
};

// Client requests (category 2).
enum Req : uint8_t
{
    kReqDownload = 4,
    kReqSynFormation = 5,
    kReqBuyArms = 6,
    kReqFightWar = 7,
    kReqBeginWar = 8,
    kReqEndWar = 9,
    kReqUseItem = 10,
    kReqSellItem = 11,
    kReqBuyItem = 12,
    kReqMaskRob = 13,
    kReqSoulLevel = 14,
    kReqUpUnique = 18,
    kReqStrengthen = 15,
    kReqUpTier = 16,
    kReqRefine = 17,
    kReqMaskEat = 19,
    kReqMorale = 20,
    kReqMaskMix = 22,
    kReqTroopSkill = 21,
    kReqArena = 23,
    kReqFightElite = 24,
    kReqClearEliteCd = 25,
    kReqTreasureMove = 26,
    kReqTreasureBuy = 27,
    kReqDivine = 28,
    kReqCook = 29,
    kReqTaskInfo = 30,
    kReqUserTask = 31,
    kReqBliss = 32,
    kReqCavalryMaps = 33,
    kReqCavalryResult = 34,
    kReqFriends = 35,
    kReqAddFriend = 36,
    kReqLogin = 39,
    kReqCreateRole = 40,
    kReqChatWorld = 41,
    kReqChatPrivate = 42,
    kReqMail = 43,
    kReqWaveEnd = 44,
    kReqWaveTop = 45,
    kReqBossBegin = 46,
    kReqBossEnd = 47,
    kReqBossTop = 48,
    kReqBossClearCd = 49,
    kReqInspire = 59,
    kReqRegenTick = 50,
    kReqGuideStep = 51,
    kReqFirstGift = 52,
    kReqOnlineGift = 53,
    kReqVipGift = 54,
    kReqWeek1 = 55,
    kReqWeek2 = 57,
    kReqLoginAward = 60,
    kReqBuyEnergy = 58,
};

// Kinds of message 1/12 that have a name here; the four meal kinds 5 to 8 are in the table of
// tellMeals. The End kinds close a list that was sent row by row, so they have to follow its last
// row.
enum RefreshKind : uint8_t
{
    kRefreshMaskRobEnd = 2,
    kRefreshDaily = 4,
    kRefreshFriendsEnd = 9,
    kRefreshNoSuchPlayer = 10,
    kRefreshMailEnd = 12,
    kRefreshWaveEnd = 13,
};

// What the second week's goals 0, 1, 2 and 4 count (the update kinds of 1/44).
enum Week2Kind : uint8_t
{
    kWeek2RobbingsWon = 0, // mask robbing battles won
    kWeek2StagesWon = 1,   // campaign and elite stages won
    kWeek2ArenaFought = 2, // arena challenges fought
    kWeek2Level = 3,       // the player's level
};

// Operations of request 2/23. A value outside these four is a plain fetch of the opponents; 101
// charges and then goes on as such a fetch, while 102 to 104 return without sending a list.
enum ArenaOp : uint8_t
{
    kArenaRefreshOpponents = 101,
    kArenaBuyChallenge = 102,
    kArenaClearCd = 103,
    kArenaClaimAward = 104,
};

// The field after this one in the answer depends on it: seconds until the window opens for closed,
// milliseconds of cool-down for cooling, the boss's remaining life for granted.
enum BossAnswer : uint8_t
{
    kBossGranted = 0,
    kBossClosed = 1,
    kBossCooling = 2,
};

// The kind decides how the 32-bit value after it is read. An award value of 5020, for instance,
// means row 5 and threshold 20, split in handleGame with / 1000 and % 1000.
enum TaskOp : uint8_t
{
    kTaskRefresh = 0,   // value: the ingots held afterwards
    kTaskCompleted = 1, // value: the task id
    kTaskAward = 2,     // value: the award row's level x 1000 + its threshold
    kTaskProgress = 3,  // value: the current progress
};

enum DivineKind : uint8_t
{
    kDivineTurn = 0,
    kDivineChange = 1,
    kDivineAward = 2,
};

enum MailOp : uint8_t
{
    kMailList = 0,
    kMailTake = 1,
    kMailDelete = 2,
    kMailRead = 3,
};

// Player ids count up from here, far below the computer opponents at 1900000000 and 2000000000,
// because endWar tells a player from a computer by the id alone.
constexpr int kFirstPlayerId = 10001;
constexpr int kSecondsPerDay = 86400;
constexpr int kDayOffset = 8 * 3600; // days turn at midnight of the game's time zone (UTC+8)
constexpr int kMaxLoginDays = 7;
constexpr int kMaxKfhdDay = 6;
constexpr int kMaxCatchUpDays = 7;
constexpr int kMealNoonOpen = 12 * 3600;
constexpr int kMealNoonClose = 14 * 3600;
constexpr int kMealEveningOpen = 18 * 3600;
constexpr int kMealEveningClose = 20 * 3600;
constexpr int kBossOpen = 20 * 3600;
constexpr int kBossWindow = 30 * 60;
constexpr int kBossLife = 20000000;
constexpr int kBossLevel = 1;
constexpr int kBossCoolDownSeconds = 60;
constexpr int kBossClearPrice = 2;
constexpr int kArenaCoolDownSeconds = 600;
constexpr int kArenaStartRank = 2000;
constexpr int kArenaChallengesPerDay = 15;
// Compared with stage % 1000, so 1503 and 2503 end a chapter just as 503 does.
constexpr int kChapterLastBattle = 503;
constexpr int kMaxBattleId = 2000000000;
// The rank is carried in the id itself: 1900001999 is the computer at rank 1999, and endWar gets
// the rank back by subtraction, with nothing stored.
constexpr int64_t kComputerArenaId = 1900000000; // + the rank: computer opponents of the arena
constexpr int64_t kComputerRobId = 2000000000;   // + the place: computer guards of the robbing list
constexpr int kRobTargets = 3;
constexpr size_t kRealRobTargets = 2;
constexpr size_t kRealArenaOpponents = 2;
constexpr int kRivalLevelGap = 5; // other players this many levels apart at most are offered
constexpr float kArenaAwardStep = 1.0f;
constexpr float kArenaAwardBase = 3000.0f;
constexpr Json::ArrayIndex kArenaLogKept = 20;
constexpr int kMailMask = 1;
constexpr int kMailLifeSeconds = 7 * 86400;
constexpr int kOnlineCap = 100000000;
constexpr int kClaimedMark = 100;     // added to a second-week goal's value once claimed
constexpr int kClaimWeekOver = 1;     // a claim answer's result: the week is not running
constexpr int kClaimRefused = 2;      // a claim answer's result: refused
constexpr int kWaveGoalScore = 3000;  // a first-week wave score that sets the wave goal's flag
constexpr int kWeek1FirstSet = 1;     // reward sets of the first week's flagged goals, in goal order
constexpr int kWeek2FirstSet = 9;     // and of the second week's goals 0-5
constexpr int kCardCopper = 1000;     // coins per card point of the login cards
constexpr int kUniqueOpensAfter = 26; // player level
constexpr int kPaidTier = 100;        // a tier raise paid in ingots names its piece + 100
constexpr int kMaxMarker =
    250; // markers run 1 to 250; 0 is never current // stage 5, battle 3: a chapter is won
constexpr int kCavalryTries = 3;
constexpr int kWaveAttempts = 1;
constexpr int kTicketBytes = 32;
constexpr int kTimeBase = 1000000000; // times in messages are seconds minus this
constexpr int kPracticeVip = 1;
constexpr int kVipBagPlaces = 6;       // VIP privilege: bag places
constexpr int kNoCap = 150;            // the cap the client passes with grants that have none
constexpr int kSkillBookBase = 404101; // + the troop skill's level before the raise

// What a new role starts with.
constexpr int kStartGeneral = 11;
constexpr int kStartTroopType = 1; // the general's troop type
constexpr int kStartTroops = 30;   // below 20 x level from level 2 on, so the tutorial has room to recruit
constexpr int kStartCoins = 50000;
constexpr int kStartIngots = 100;
constexpr int kStartEnergy = 100;
constexpr int kStartStamina = 100;

const char* kServerName = "本地服务器";

std::string key(int id)
{
    return std::to_string(id);
}

// A missing value reads as 0, and this const lookup does not add it to the save. The numbers lie
// under their id written as text, since the keys of a JSON object are strings.
int64_t value(const Json::Value& s, int id)
{
    return s["values"].get(key(id), 0).asInt64();
}

void setValue(Json::Value& s, int id, int64_t v)
{
    s["values"][key(id)] = Json::Int64(v);
}

// Does not stop at 0 or at a maximum. Callers that need a floor, as for energy and stamina after a
// battle, clamp the result themselves and use setValue.
void addValue(Json::Value& s, int id, int64_t d)
{
    setValue(s, id, value(s, id) + d);
}

// Builds one finished server message; without fill it has no fields. fixed is handed to the writer
// and stays 0 except for the start of a battle, which asks for 159.
Bytes msg(uint8_t id, const std::function<void(quorin::MsgWriter&)>& fill = {}, int fixed = 0)
{
    quorin::MsgWriter w(id, fixed, quorin::kServerMessage);
    if (fill) fill(w);
    return w.finish();
}

// The layouts given here also feed zeroFields, so a record made from zeros has the fields that its
// message sends.
Bytes stateMsg(uint8_t id, const Layout& layout, const Json::Value& v)
{
    return msg(id, [&](quorin::MsgWriter& w) { writeFields(w, layout, v); });
}

// The player record 1/5. Inside the download it carries the download flag, so that the client
// does not ask for the download again.
// The two timers in it run on from the moments the server noted: the last regeneration tick and
// the end of the boss cool-down, so that a new login gives no tick early.
Bytes record(const Json::Value& st, bool downloading, int64_t now)
{
    // Values 0 to 3 go out as bytes and 100 to 112 as 32-bit numbers, in the order of their ids.
    // The loops are thus the message format, and changing either range shifts what follows it.
    return msg(kMsgRecord,
               [&](quorin::MsgWriter& w)
               {
                   w.i64(st["id"].asInt64()).name(st["role"].asString()).i64(st["lastEntry"].asInt64());
                   w.i32(0).i32(int32_t(st["openMark"].asInt64())).i64(0).name(kServerName);
                   for (int v = 0; v <= 3; ++v)
                       w.u8(uint8_t(v == kValueDownloadFlag ? (downloading ? 1 : 0) : value(st, v)));
                   for (int v = 100; v <= 112; ++v)
                   {
                       int64_t x = value(st, v);
                       // Milliseconds left of the regeneration interval. An account that has had
                       // no tick has regenAt 0, which makes the difference huge, and the clamp
                       // answers 0; a clock set back cannot give more than one whole interval.
                       if (v == kValueRegenLeft)
                           x = std::clamp<int64_t>(rules::kRegenIntervalMs -
                                                       (now - st["regenAt"].asInt64()) * 1000,
                                                   0, rules::kRegenIntervalMs);
                       // bossReady is the second in which the cool-down ends: 25 seconds ahead
                       // goes out as 25000, a past or absent moment as 0.
                       if (v == kValueBossCooldown)
                           x = std::max<int64_t>(0, (st["bossReady"].asInt64() - now) * 1000);
                       w.i32(int32_t(x));
                   }
               });
}

Bytes refresh(uint8_t kind)
{
    return msg(kMsgRefresh, [&](quorin::MsgWriter& w) { w.u8(kind); });
}

Bytes valueMsg(int id, int v)
{
    return msg(kMsgValue, [&](quorin::MsgWriter& w) { w.u8(uint8_t(id)).i32(v); });
}

// bytes is the length of the text: each pass adds one character out of 36, so kTicketBytes gives
// 32 characters.
std::string randomToken(int bytes)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device rd;
    std::string s;
    for (int i = 0; i < bytes; ++i) s += digits[rd() % 36];
    return s;
}

// Creates the list on first use, so a save that lacks it, or holds something else under that name,
// reads as empty. The reference reaches into s, and appending through it changes the save.
Json::Value& arrayMember(Json::Value& s, const char* name)
{
    if (!s[name].isArray()) s[name] = Json::Value(Json::arrayValue);
    return s[name];
}

// Builds a new list and assigns it over the old one. Pointers and references to entries of list
// are dead afterwards, so callers finish with an entry before removing it, or look it up again by
// id. The predicate may still read the old entries, as they live until the assignment.
void removeWhere(Json::Value& list, const std::function<bool(const Json::Value&)>& pred)
{
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& e : list)
        if (!pred(e)) kept.append(e);
    list = kept;
}

} // namespace

Game::Game(SaveStore& saves) : m_saves(saves)
{
    m_tables.load();
    if (m_tables.items.empty())
        KV_WARN("the game's tables were not found: grants and prices cannot be followed");
    // Every save is read once, so that names can be found and ids stay unique.
    std::error_code ec;
    // A folder that cannot be opened gives no pass at all, and the server starts with no accounts
    // in memory; load still reads a single save when its account is asked for.
    for (const auto& f : std::filesystem::directory_iterator(saves.dir(), ec))
    {
        if (f.path().extension() != ".json" || f.path().filename() == SaveStore::kWorldFile) continue;
        std::optional<std::string> text = engine::FileSystem::readPath(f.path().string());
        Json::Value v;
        Json::CharReaderBuilder b;
        std::unique_ptr<Json::CharReader> reader(b.newCharReader());
        // A save counts when it parses, is an object, names its account and lies under the file
        // name which that account maps to. The last check keeps a copied or renamed file from
        // being taken for the account's save.
        if (!text || !reader->parse(text->data(), text->data() + text->size(), &v, nullptr) ||
            !v.isObject() || !v["account"].isString() ||
            f.path().filename().string() != SaveStore::fileName(v["account"].asString()))
        {
            KV_ERROR("the save %s is damaged; it is left untouched", f.path().string().c_str());
            continue;
        }
        m_accounts[v["account"].asString()] = v;
    }
    loadWorld();
}

// --- the server-wide state ---

void Game::loadWorld()
{
    Json::Value w;
    SaveStore::LoadResult r = m_saves.loadWorld(w);
    // A damaged file is kept for the owner to look at; the world starts again in memory only.
    m_worldWritable = r != SaveStore::kDamaged;
    // With no world file the members keep their defaults and writing stays on. With a damaged one
    // writing goes off, so that persistWorld cannot replace the file.
    if (r != SaveStore::kLoaded) return;
    const Json::Value& b = w["boss"];
    m_boss.day = b.get("day", -1).asInt64();
    m_boss.life = b["life"].asInt64();
    for (const std::string& name : b["damage"].getMemberNames())
        m_boss.damage[name] = b["damage"][name].asInt64();
    m_boss.killer = b["killer"].asString();
    m_boss.killSeconds = b["killSeconds"].asInt();
    // Clients send the marker they hold as a byte, and 0 stands for none, so a stored number
    // outside 1 to 250 is pulled into the range. A missing one becomes 1.
    m_boss.marker = std::clamp(b.get("marker", 1).asInt(), 1, kMaxMarker);
    m_waveMarker = std::clamp(w.get("waveMarker", 1).asInt(), 1, kMaxMarker);
}

bool Game::persistWorld()
{
    // Nothing to write, or a damaged file to be spared, counts as success, because onRequest takes
    // false for a failed save and ends the connection. The dirty flag falls after a good write, so
    // a failed one is tried again with a later request.
    if (!m_worldDirty || !m_worldWritable) return true;
    Json::Value w(Json::objectValue);
    w["account"] = ""; // no account's: the server's own
    Json::Value& b = w["boss"];
    b["day"] = Json::Int64(m_boss.day);
    b["life"] = Json::Int64(m_boss.life);
    b["damage"] = Json::Value(Json::objectValue);
    for (const auto& [name, d] : m_boss.damage) b["damage"][name] = Json::Int64(d);
    b["killer"] = m_boss.killer;
    b["killSeconds"] = m_boss.killSeconds;
    b["marker"] = m_boss.marker;
    w["waveMarker"] = m_waveMarker;
    if (!m_saves.saveWorld(w)) return false;
    m_worldDirty = false;
    return true;
}

// A nonzero m_fixedNow replaces the clock for what here depends on time: the change of day, meals,
// the boss, cool-downs, mail and the opening weeks.
int64_t Game::now() const
{
    return m_fixedNow ? m_fixedNow : engine::nowSeconds();
}

// --- accounts ---

Json::Value* Game::load(const std::string& account)
{
    auto it = m_accounts.find(account);
    if (it != m_accounts.end()) return &it->second;
    Json::Value v;
    // A missing save starts a new account, which is written at once. A damaged one gives nullptr
    // instead, because a fresh account in its place would overwrite the file. Either way a loaded
    // account stays in m_accounts and later calls do not touch the disk.
    switch (m_saves.load(account, v))
    {
    case SaveStore::kLoaded:
        return &(m_accounts[account] = v);
    case SaveStore::kDamaged:
        return nullptr;
    case SaveStore::kMissing:
        break;
    }
    Json::Value fresh = newAccount(account);
    if (!m_saves.save(account, fresh)) return nullptr;
    return &(m_accounts[account] = fresh);
}

Json::Value Game::newAccount(const std::string& code)
{
    int id = kFirstPlayerId;
    // One past the highest id in memory, and at least 10001: with 10001 and 10007 loaded the next
    // is 10008. The constructor has read the saves, so accounts without a connection count too.
    for (const auto& [name, s] : m_accounts) id = std::max(id, s["id"].asInt() + 1);
    Json::Value s(Json::objectValue);
    s["account"] = code;
    s["id"] = id;
    s["role"] = "";
    s["lastEntry"] = 0;
    // The start of this account's two opening weeks, less kTimeBase as times in messages are;
    // week2Open and the claims measure from it.
    s["openMark"] = Json::Int64(now() - kTimeBase);
    s["values"] = Json::Value(Json::objectValue);
    s["day"] = Json::Int64((now() + kDayOffset) / kSecondsPerDay);
    // Day 0 lies before any real day, so the first login counts as a login day in catchUpDays.
    s["loginDay"] = 0;
    return s;
}

bool Game::persist(const std::string& account)
{
    auto it = m_accounts.find(account);
    return it != m_accounts.end() && m_saves.save(account, it->second);
}

// Makes the account on its first login and gives it a new ticket and new tokens, which replace the
// earlier ones. The game's login compares the ticket, so this has to happen before the game
// connects. nullptr stands for an empty code, a damaged save or a failed write.
const Json::Value* Game::webLogin(const std::string& code)
{
    if (code.empty()) return nullptr;
    Json::Value* s = load(code);
    if (!s) return nullptr;
    (*s)["ticket"] = randomToken(kTicketBytes);
    (*s)["access"] = randomToken(kTicketBytes);
    (*s)["refresh"] = randomToken(kTicketBytes);
    if (!persist(code)) return nullptr;
    return s;
}

// Finds the account by its refresh token and replaces both tokens, so the one just used does not
// work a second time. The same call books the practice recharge. false means that no account has
// the token or that the save failed.
bool Game::refreshToken(const std::string& token, std::string& access, std::string& refresh)
{
    for (auto& [name, s] : m_accounts)
    {
        // An account that has no refresh token yet reads as "", which an empty token would match.
        if (token.empty() || s["refresh"].asString() != token) continue;
        s["access"] = access = randomToken(kTicketBytes);
        s["refresh"] = refresh = randomToken(kTicketBytes);
        // The practice recharge: the total recharged rises and the client adds the ingots itself.
        int64_t total = value(s, kValueRecharged) + kPracticeRecharge;
        setValue(s, kValueRecharged, total);
        setValue(s, kValueIngots, value(s, kValueIngots) + kPracticeRecharge);
        // Lifts the player to VIP 1 at least; a higher level is kept.
        if (value(s, kValueVip) < kPracticeVip) setValue(s, kValueVip, kPracticeVip);
        if (!persist(name)) return false;
        int peer = peerOf(name);
        if (peer >= 0)
        {
            send(peer, valueMsg(kValueRecharged, int(total)));
            send(peer, valueMsg(kValueVip, int(value(s, kValueVip))));
        }
        return true;
    }
    return false;
}

// --- peers ---

void Game::send(int peer, Bytes m)
{
    // While onRequest is at work, messages to whatever peer wait here in their order. Outside it
    // they go straight to the callback, or nowhere if none is set.
    if (m_holding)
        m_held.emplace_back(peer, std::move(m));
    else if (m_send)
        m_send(peer, std::move(m));
}

void Game::release(bool deliver)
{
    // The flag falls first, or send would put the messages back into the queue. The queue is moved
    // out before the loop, and without deliver its messages are dropped.
    m_holding = false;
    std::vector<std::pair<int, Bytes>> held = std::move(m_held);
    m_held.clear();
    if (!deliver) return;
    for (auto& [peer, m] : held) send(peer, std::move(m));
}

// -1 when the account has no connection. login clears the account of an older peer, so no two
// peers answer to the same one.
int Game::peerOf(const std::string& account) const
{
    for (const auto& [id, s] : m_peers)
        if (s.account == account) return id;
    return -1;
}

void Game::sendTo(const std::string& account, Bytes m)
{
    int peer = peerOf(account);
    if (peer >= 0) send(peer, std::move(m));
}

void Game::openPeer(int peer)
{
    m_peers[peer] = Peer{};
}

// Battles begun and not ended go with the peer, so a result sent after a new connection finds
// nothing in endWar.
void Game::closePeer(int peer)
{
    m_peers.erase(peer);
}

// false asks the caller to end the connection: the peer is unknown, the login was refused, a
// request came before it, or the account could not be loaded or saved. Unknown request numbers are
// not among these; they change nothing and answer true.
bool Game::onRequest(int peer, const Bytes& frame)
{
    auto it = m_peers.find(peer);
    if (it == m_peers.end()) return false;
    quorin::MsgReader r(frame.data(), int(frame.size()));
    if (r.id() == kReqLogin)
    {
        m_holding = true;
        login(peer, r);
        release(true);
        return !m_peers[peer].account.empty();
    }
    if (it->second.account.empty())
    {
        KV_WARN("request 2/%d before the login: connection closed", r.id());
        return false;
    }
    std::string account = it->second.account;
    Json::Value* s = load(account);
    if (!s) return false;
    // Answers wait until what they stand on is on disk.
    m_holding = true;
    // Runs before the request is applied, so one sent just after midnight meets the new day's
    // allowances and not yesterday's. With false, a session that runs over midnight gets no login
    // day for it.
    catchUpDays(*s, false);
    if (r.id() == kReqCreateRole)
        createRole(peer, r);
    else if (r.id() == kReqDownload)
        download(peer);
    else
        handleGame(peer, *s, r);
    // The request may have raised the level through experience. The second-week goal that counts
    // it is brought up to date here, in one place, after the handlers.
    if (m_peers[peer].inGame) week2Progress(peer, *s, kWeek2Level, int(value(*s, kValueLevel)));
    tellMeals(peer);
    // The account is written after each request, changed or not; the world when it is dirty. If
    // the account fails, the world is not tried and stays dirty.
    if (!persist(account) || !persistWorld())
    {
        // Nothing goes out that the disk does not hold; the account is read again from its save.
        release(false);
        m_accounts.erase(account);
        return false;
    }
    release(true);
    return true;
}

// Binds the peer to the account whose id and ticket both match, then answers with the record,
// which is the sign of success. The account is set before catchUpDays, which looks the peer up by
// it.
void Game::login(int peer, quorin::MsgReader& r)
{
    std::string id = r.name();
    std::string ticket = r.text(33);
    for (auto& [name, s] : m_accounts)
    {
        if (s["id"].asString() != id && std::to_string(s["id"].asInt()) != id) continue;
        // The id is known but the ticket does not match: leaving the loop leads to the same
        // refusal as an unknown id.
        if (ticket.empty() || s["ticket"].asString() != ticket) break;
        // One peer per account: an older connection is told to leave.
        int old = peerOf(name);
        // Were the old peer left bound, peerOf could find it first and send this player's messages
        // there. Once it is cleared, its next request counts as one before the login and ends that
        // connection.
        if (old >= 0 && old != peer)
        {
            send(old, msg(kMsgLogout, [](quorin::MsgWriter& w) { w.i32(0); }));
            m_peers[old].account.clear();
        }
        m_peers[peer].account = name;
        catchUpDays(s, true);
        persist(name);
        // The login form shows a refusal only; success goes straight on to the record.
        send(peer, record(s, false, now()));
        return;
    }
    KV_WARN("game login refused: unknown account or ticket");
    send(peer, msg(kMsgLogin, [](quorin::MsgWriter& w) { w.u8(1); }));
}

// Makes the account's one role and answers 1, or 0 with nothing changed. It refuses an account
// that has a role already, an empty or taken name, and a gender other than 1 or 2. Saving is left
// to onRequest.
void Game::createRole(int peer, quorin::MsgReader& r)
{
    Json::Value& s = m_accounts[m_peers[peer].account];
    std::string name = r.name();
    int gender = r.u8();
    // Role names are unique across accounts, since private chat and friend requests look a player
    // up by name and the boss's damage table is keyed by it.
    bool taken = false;
    for (const auto& [n, other] : m_accounts)
        taken = taken || (!name.empty() && other["role"].asString() == name);
    if (!s["role"].asString().empty() || name.empty() || taken || (gender != 1 && gender != 2))
    {
        send(peer, msg(kMsgCreateRole, [](quorin::MsgWriter& w) { w.u8(0); }));
        return;
    }
    s["role"] = name;
    setValue(s, kValueGender, gender);
    setValue(s, kValueLevel, 1);
    setValue(s, kValueCoins, kStartCoins);
    setValue(s, kValueIngots, kStartIngots);
    setValue(s, kValueEnergy, kStartEnergy);
    setValue(s, kValueStamina, kStartStamina);
    Json::Value g;
    g["id"] = kStartGeneral;
    g["level"] = 0; // the unique weapon is not yet opened
    arrayMember(s, "generals").append(g);
    Json::Value f = zeroFields(layouts::formation);
    f["generals"][0] = kStartGeneral;
    s["formation"] = f;
    Json::Value a = zeroFields(layouts::arms);
    // held is indexed by troop type, so the 30 troops lie at index 1, the type of the starting
    // general.
    a["held"][kStartTroopType] = kStartTroops;
    s["arms"] = a;
    // The day's allowances, as a daily reset would leave them.
    Json::Value d = zeroFields(layouts::divine);
    std::random_device rd;
    d["turnsLeft"] = rules::kDivineTurnsPerDay;
    d["luckyTarget"] = rules::divineLuckyTarget(int(rd() % 5), int(rd() % 5));
    s["divine"] = d;
    Json::Value t = zeroFields(layouts::treasure);
    t["position"] = 1;
    t["points"] = rules::kTreasureMaxPoints;
    s["treasure"] = t;
    Json::Value w = zeroFields(layouts::wave);
    w["attemptsLeft"] = kWaveAttempts;
    s["wave"] = w;
    Json::Value c = zeroFields(layouts::cavalry);
    c["level"] = 1;
    c["triesLeft"] = kCavalryTries;
    s["cavalry"] = c;
    send(peer, msg(kMsgCreateRole, [](quorin::MsgWriter& w) { w.u8(1); }));
}

// Replays the daily reset for the days between the stored one and today. With day 100 stored and
// today 103 the loop runs three times; with today 120 it starts at 113 and runs seven times. Login
// days are counted apart from this: for a login, once a day, up to 7.
void Game::catchUpDays(Json::Value& s, bool loggingIn)
{
    int64_t today = (now() + kDayOffset) / kSecondsPerDay;
    int64_t last = s["day"].asInt64();
    int peer = peerOf(s["account"].asString());
    // Every reset is the same after a week (points and event day have reached their tops), so a
    // long absence replays only that many.
    if (today - last > kMaxCatchUpDays) last = today - kMaxCatchUpDays;
    for (int64_t d = last; d < today; ++d)
    {
        // The same changes as the client's daily reset, once for every day that passed.
        setValue(s, kValueDailyMarks,
                 rules::DailyMarks(value(s, kValueDailyMarks)).afterDailyReset().packed());
        if (s.isMember("war")) s["war"]["eliteClears"] = 0;
        for (Json::Value& e : arrayMember(s, "elite")) e["foughtToday"] = 0;
        if (s.isMember("treasure"))
        {
            Json::Value& t = s["treasure"];
            t["points"] = rules::treasureDailyPoints(t["points"].asInt());
            t["triple"] = 0;
            t["moves"] = 0;
            t["bought"] = 0;
        }
        // Taken from zeros so that no result of the old day stays behind; two fields are then set
        // again, the attempts and the flag.
        Json::Value w = zeroFields(layouts::wave);
        w["attemptsLeft"] = kWaveAttempts;
        w["event"] = s["wave"]["event"]; // the week goal's flag outlives the day
        s["wave"] = w;
        if (s.isMember("divine"))
        {
            s["divine"]["turnsLeft"] = rules::kDivineTurnsPerDay;
            s["divine"]["changesUsed"] = 0;
            s["divine"]["cards"] = zeroFields(layouts::divine)["cards"];
        }
        s["cook"] = zeroFields(layouts::cook);
        if (s.isMember("bliss"))
        {
            s["bliss"]["today"] = 0;
            s["bliss"]["bought"] = 0;
        }
        Json::Value c = zeroFields(layouts::cavalry);
        c["level"] = 1;
        c["triesLeft"] = kCavalryTries;
        s["cavalry"] = c;
        s["online"] = zeroFields(layouts::online);
        // The first online gift is due its minutes after the reset is applied, not after midnight,
        // as now() is the base. With an empty table there is no wait.
        int first = m_tables.onlineGifts.empty() ? 0 : m_tables.onlineGifts.front().minutes;
        s["onlineReady"] = Json::Int64(now() + first * 60);
        if (s.isMember("kfhd") && s["kfhd"]["day"].asInt() < kMaxKfhdDay)
            s["kfhd"]["day"] = s["kfhd"]["day"].asInt() + 1;
        // Sent for each replayed day, because the client runs its own reset on this message. A
        // peer that is not yet inGame is passed over; its download brings the finished state.
        if (peer >= 0 && m_peers[peer].inGame) send(peer, refresh(kRefreshDaily));
    }
    s["day"] = Json::Int64(today);
    if (loggingIn && s["loginDay"].asInt64() < today)
    {
        s["loginDay"] = Json::Int64(today);
        if (!s.isMember("login")) s["login"] = zeroFields(layouts::login);
        if (s["login"]["days"].asInt() < kMaxLoginDays) s["login"]["days"] = s["login"]["days"].asInt() + 1;
    }
}

// Sends the player's state in one go: the record, then the lists and records one message each,
// then the end mark. Parts that are derived from the clock, such as the boss window and the gift's
// wait, are worked out on the way.
void Game::download(int peer)
{
    Json::Value& s = m_accounts[m_peers[peer].account];
    // Adds a part that the save lacks, with zero fields, so the client gets the complete set even
    // right after the role was made, when several parts do not exist yet.
    auto state = [&](const char* name, const Layout& layout) -> Json::Value&
    {
        if (!s.isMember(name)) s[name] = zeroFields(layout);
        return s[name];
    };
    // Fields that the client treats as positions start at their first place.
    if (state("treasure", layouts::treasure)["position"].asInt() < 1) s["treasure"]["position"] = 1;
    if (state("cavalry", layouts::cavalry)["level"].asInt() < 1) s["cavalry"]["level"] = 1;

    send(peer, record(s, true, now()));
    send(peer, msg(kMsgServerInfo, [](quorin::MsgWriter& w) { w.i64(0).text(kServerName).u8(0); }));
    for (const Json::Value& e : arrayMember(s, "bag")) send(peer, stateMsg(kMsgBagEntry, layouts::entry, e));
    for (const Json::Value& e : arrayMember(s, "masks"))
        send(peer, stateMsg(kMsgMaskEntry, layouts::entry, e));
    for (const Json::Value& g : arrayMember(s, "generals"))
        send(peer, msg(kMsgGeneral, [&](quorin::MsgWriter& w)
                       { w.i32(g["id"].asInt()).u8(uint8_t(g["level"].asInt())); }));
    send(peer, stateMsg(kMsgFormation, layouts::formation, state("formation", layouts::formation)));
    send(peer, stateMsg(kMsgArms, layouts::arms, state("arms", layouts::arms)));
    send(peer, stateMsg(kMsgWar, layouts::war, state("war", layouts::war)));
    for (const Json::Value& e : arrayMember(s, "elite")) send(peer, stateMsg(kMsgElite, layouts::elite, e));
    send(peer, stateMsg(kMsgTreasure, layouts::treasure, s["treasure"]));
    send(peer, stateMsg(kMsgDivine, layouts::divine, state("divine", layouts::divine)));
    // The state about to be sent is remembered, so that tellMeals stays quiet until it changes.
    m_peers[peer].mealState = mealState();
    send(peer, msg(kMsgCook, [&](quorin::MsgWriter& w) { w.u8(uint8_t(m_peers[peer].mealState)); }));
    send(peer, stateMsg(kMsgTask, layouts::task, state("task", layouts::task)));
    send(peer, stateMsg(kMsgBliss, layouts::bliss, state("bliss", layouts::bliss)));
    send(peer, stateMsg(kMsgCavalry, layouts::cavalry, s["cavalry"]));
    send(peer, stateMsg(kMsgWave, layouts::wave, state("wave", layouts::wave)));
    int change = 0;
    bool open = bossOpen(change);
    send(peer, msg(kMsgBoss, [&](quorin::MsgWriter& w) { w.u8(open ? 1 : 0).i32(change).u8(kBossLevel); }));
    // A copy: the seconds left are worked out for this message and do not belong in the save,
    // where onlineReady holds the moment itself.
    Json::Value online = state("online", layouts::online);
    online["secondsLeft"] = Json::Int64(std::max<int64_t>(0, s["onlineReady"].asInt64() - now()));
    send(peer, stateMsg(kMsgOnline, layouts::online, online));
    send(peer, stateMsg(kMsgKfhd, layouts::kfhd, state("kfhd", layouts::kfhd)));
    state("kfhd2", layouts::kfhd2);
    week2Progress(-1, s, kWeek2Level, int(value(s, kValueLevel))); // no one to tell: the state follows
    send(peer, stateMsg(kMsgKfhd2, layouts::kfhd2, s["kfhd2"]));
    send(peer, stateMsg(kMsgLoginAward, layouts::login, state("login", layouts::login)));
    send(peer, stateMsg(kMsgArenaState, layouts::arena, arenaState(s)));
    send(peer, msg(kMsgDownloadEnd, [](quorin::MsgWriter& w) { w.u8(1); }));
    // Set after the last part. From here on the peer is given chat, meal changes and daily
    // refreshes, which would otherwise land in the middle of the download.
    m_peers[peer].inGame = true;
}

// Applies one request to s. Fields are read in the order of the message, even those that are not
// used, since a read left out would shift the rest. Results that the client reports are stored;
// prices and awards are worked out from the tables. A case that cannot go on breaks, and onRequest
// then saves s and lets the answers go.
void Game::handleGame(int peer, Json::Value& s, quorin::MsgReader& r)
{
    // nullptr when the list has no such id. The pointer dies as soon as removeWhere or sortBag
    // replaces that list.
    auto entryById = [&](const char* list, int64_t id) -> Json::Value*
    {
        for (Json::Value& e : arrayMember(s, list))
            if (e["id"].asInt64() == id) return &e;
        return nullptr;
    };
    switch (r.id())
    {
    case kReqSynFormation:
    {
        Json::Value& f = s["formation"];
        for (int i = 0; i < 4; ++i) f["generals"][i] = r.i32();
        for (int i = 0; i < 4; ++i) f["masks"][i] = Json::Int64(r.i64());
        f["battleFormation"] = r.i32();
        break;
    }
    case kReqTaskInfo:
        s["task"] = readFields(r, layouts::task);
        break;
    case kReqUserTask:
    {
        int op = r.u8();
        int v = r.i32();
        if (op == kTaskRefresh)
            setValue(s, kValueIngots, v); // the ingots the client holds after a paid refresh
        else if (op == kTaskCompleted)
        {
            auto it = m_tables.taskHonour.find(v);
            if (it != m_tables.taskHonour.end()) addValue(s, kValueHonour, it->second);
        }
        else if (op == kTaskProgress)
            s["task"]["progress"] = v;
        else if (op == kTaskAward)
        {
            auto it = m_tables.taskAwards.find(v / 1000);
            if (it == m_tables.taskAwards.end()) break;
            // A row has room for eight awards. For 5020 the loop looks in row 5 for the first
            // place that has an item and the score 20; places without an item are passed over, so
            // a score of 0 cannot match an empty one.
            const Tables::TaskAward& a = it->second;
            for (int j = 0; j < 8; ++j)
                if (a.item[j] != 0 && a.score[j] == v % 1000)
                {
                    if (a.count[j] > 0) grant(s, a.item[j], a.count[j], kNoCap);
                    break;
                }
        }
        break;
    }
    case kReqGuideStep:
        setValue(s, kValueGuideStep, r.i32());
        break;
    case kReqRegenTick:
        s["regenAt"] = Json::Int64(now());
        // Both values take the same step, each from its own stored amount; the client sends the
        // tick without numbers.
        setValue(s, kValueEnergy, rules::regenerated(int(value(s, kValueEnergy))));
        setValue(s, kValueStamina, rules::regenerated(int(value(s, kValueStamina))));
        break;
    case kReqBuyArms:
    {
        int type = r.u8();
        int n = r.i32();
        int held = r.i32();
        if (type >= 5) break;
        // cost2 of the troop type's present morale row sets the price of one purchase. Without a
        // row, or when the price is not above 0, nothing is charged. held is the number after the
        // purchase, so it replaces the old one.
        const Tables::Morale* m = m_tables.morale(s["arms"]["morale"][type].asInt());
        int64_t price = m ? rules::troopPrice(n, m->cost2) : -1;
        if (price > 0) addValue(s, kValueCoins, -price);
        s["arms"]["held"][type] = held;
        break;
    }
    case kReqMorale:
    {
        int type = r.u8();
        int level = r.u8();
        if (type >= 5) break;
        // cost1 belongs to the level just reached and is paid in honour.
        if (const Tables::Morale* m = m_tables.morale(level)) addValue(s, kValueHonour, -m->cost1);
        s["arms"]["morale"][type] = level;
        break;
    }
    case kReqTroopSkill:
    {
        int type = r.u8();
        int skill = r.u8();
        int l1 = r.u8();
        int l2 = r.u8();
        if (type >= 5 || skill > 1) break;
        // The message carries both levels as they are after the raise. If skill 0 went from 2 to
        // 3, the book taken is 404101 + 3 - 1 = 404103, the one for level 2.
        takeItem(s, kSkillBookBase + (skill == 0 ? l1 : l2) - 1, 1);
        s["arms"]["skill1"][type] = l1;
        s["arms"]["skill2"][type] = l2;
        break;
    }
    case kReqSoulLevel:
    {
        int slot = r.u8();
        r.u8();
        if (slot >= 4) break;
        Json::Value& f = s["formation"];
        int level = f["soulLevels"][slot].asInt();
        // The item taken goes by the tier of the next level, not of the present one. The new level
        // and experience come from the stored ones through the same cost table, so the request
        // names just the slot.
        takeItem(s, Mod_Formation::kSoulItemBase + rules::soulTier(level + 1), 1);
        rules::SoulState next = rules::trainSoul({level, f["soulExp"][slot].asInt()}, m_tables.costs);
        f["soulLevels"][slot] = next.level;
        f["soulExp"][slot] = next.exp;
        break;
    }
    case kReqStrengthen:
    {
        int slot = r.u8();
        // 10 to 12 name the same pieces as 0 to 2, so 12 becomes 2; the level that was reached
        // comes in the next byte either way.
        int piece = r.u8() % 10; // 10-12: as far as the coins went
        int to = r.u8();
        if (slot >= 4 || piece >= 3) break;
        Json::Value& f = s["formation"];
        int packed = f["strength"][slot].asInt();
        // Each step has its own price: from 4 to 7 the costs of levels 4, 5 and 6 are added. One
        // packed number holds the slot's three pieces, and the new level is put back into it
        // without touching the other two.
        int64_t coins = 0;
        for (int l = rules::packedPiece(packed, piece); l < to; ++l)
            coins += rules::strengthenCost(l, m_tables.costs);
        addValue(s, kValueCoins, -coins);
        f["strength"][slot] = rules::withPackedPiece(packed, piece, to);
        break;
    }
    case kReqUpTier:
    {
        int slot = r.u8();
        int pieceArg = r.u8();
        int to = r.u8();
        // 101 is piece 1 paid in ingots, 1 the same piece paid in materials. The tier stone is
        // taken in both cases.
        bool paid = pieceArg >= kPaidTier;
        int piece = paid ? pieceArg - kPaidTier : pieceArg;
        if (slot >= 4 || piece >= 3 || size_t(slot) >= m_tables.equipment.size()) break;
        Json::Value& f = s["formation"];
        int packed = f["tiers"][slot].asInt();
        int tier = rules::packedPiece(packed, piece);
        // Each tier is an item of its own, with the slot's base id plus the present tier. That
        // item's buy price, or the item and count pairs in param 0 and 1 and param 2 and 3, is the
        // cost of leaving the tier.
        const Tables::Item* item = m_tables.item(m_tables.equipment[size_t(slot)][size_t(piece)] + tier);
        takeItem(s, Mod_Formation::kTierStoneBase + 1000 * piece + tier, 1);
        if (paid && item)
            addValue(s, kValueIngots, -item->buy);
        else if (item)
            for (int k = 0; k < 4; k += 2)
                if (item->param[k] != 0 && item->param[k + 1] > 0)
                    takeItem(s, item->param[k], item->param[k + 1]);
        f["tiers"][slot] = rules::withPackedPiece(packed, piece, to);
        break;
    }
    case kReqRefine:
    {
        int slot = r.u8();
        int piece = r.u8();
        // Two numbers that are not needed here, read to get to the result behind them.
        r.u16();
        r.u16();
        int result = r.u8();
        if (slot >= 4 || piece >= 3) break;
        takeItem(s, Mod_Formation::kRefineStone, 1);
        s["formation"]["refining"][slot] =
            rules::withPackedPiece(s["formation"]["refining"][slot].asInt(), piece, result);
        break;
    }
    case kReqUpUnique:
    {
        int id = r.i32();
        int level = r.u8();
        // The row of the level left behind names an item and a count: reaching level 3 is paid
        // from row 2. Without a row nothing is taken.
        auto cost = m_tables.uniqueCosts.find(level - 1);
        if (cost != m_tables.uniqueCosts.end() && cost->second.second > 0)
            takeItem(s, cost->second.first, cost->second.second);
        for (Json::Value& g : arrayMember(s, "generals"))
            if (g["id"].asInt() == id) g["level"] = level;
        break;
    }
    case kReqFightWar:
    case kReqFightElite:
    {
        // The client settled the battle; the request carries what it drew.
        bool elite = r.id() == kReqFightElite;
        int stage = r.i32();
        int result = r.u8();
        // Losses come in the order of the five troop types, drops in the order of the stage's four
        // award places. The elite request alone has one more byte, the stars, so it must not be
        // read from the other.
        int losses[5], drops[4];
        for (int& l : losses) l = r.i32();
        for (int& d : drops) d = r.i32();
        int stars = elite ? r.u8() : 0;
        const Tables::War* war = m_tables.war(stage);
        if (!war) break;
        // A sweep brings the stage's awards without a battle: no troops are lost, and neither the
        // second-week goal nor lastStage moves.
        bool won = result == kWarWon, swept = result == kWarSwept;
        if (won || result == kWarLost)
            for (int t = 0; t < 5; ++t)
                s["arms"]["held"][t] = std::max(0, s["arms"]["held"][t].asInt() - std::max(0, losses[t]));
        if (!won && !swept) break;
        if (won) week2Step(peer, s, kWeek2StagesWon);
        if (elite)
        {
            // One record per stage, appended when the stage is first passed. The pointer then
            // serves both cases: stars keep the best result, and the stage is marked as fought for
            // the day.
            Json::Value* e = nullptr;
            for (Json::Value& x : arrayMember(s, "elite"))
                if (x["stage"].asInt() == stage) e = &x;
            if (!e)
            {
                Json::Value x = zeroFields(layouts::elite);
                x["stage"] = stage;
                e = &arrayMember(s, "elite").append(x);
            }
            (*e)["stars"] = std::max((*e)["stars"].asInt(), stars);
            (*e)["foughtToday"] = rules::kEliteFoughtMark;
        }
        else
        {
            // lastStage only rises, so the general for a chapter comes with the first win of its
            // last battle and not with later ones.
            if (won && stage > s["war"]["lastStage"].asInt())
            {
                s["war"]["lastStage"] = stage;
                if (stage % 1000 == kChapterLastBattle) giveNextGeneral(peer, s);
            }
            setValue(s, kValueStamina, std::max<int64_t>(0, value(s, kValueStamina) - war->tili));
            if (value(s, kValueGuideStep) == rules::kGuideMaskStep && stage == rules::kGuideMaskStage)
                grant(s, rules::kGuideMask, 1, kNoCap);
        }
        for (int k = 0; k < 4; ++k)
            if (war->awardId[k] != 0) grant(s, war->awardId[k], drops[k], rules::kDropCap);
        break;
    }
    case kReqClearEliteCd:
    {
        int stage = r.i32();
        // The number of clears is stored as sent; resetting foughtToday is what opens the stage
        // again.
        s["war"]["eliteClears"] = r.u8();
        for (Json::Value& x : arrayMember(s, "elite"))
            if (x["stage"].asInt() == stage) x["foughtToday"] = 0;
        addValue(s, kValueIngots, -rules::kEliteClearPrice);
        break;
    }
    case kReqBeginWar:
    {
        // Always answered, or the client waits for the battle for ever.
        int64_t opponent = r.i64();
        int kind = r.u8();
        // Battle numbers run from 1 to 2000000000 and then start again at 1, so they fit an int
        // and 0 is not used. The number is how endWar finds the kind and the opponent again.
        int battle = s["nextBattle"].asInt() % kMaxBattleId + 1;
        s["nextBattle"] = battle;
        setValue(s, kValueEnergy, std::max<int64_t>(0, value(s, kValueEnergy) - rules::kPvpEnergyCost));
        m_peers[peer].battles[battle] = {kind, opponent};
        // Computer opponents have no account. The message then carries the player's own formation
        // and level in the opponent's place.
        const Json::Value* other = nullptr;
        for (const auto& [n, o] : m_accounts)
            if (o["id"].asInt64() == opponent) other = &o;
        send(peer, msg(
                       kMsgBeginWar,
                       [&](quorin::MsgWriter& w)
                       {
                           w.i64(battle).u8(uint8_t(kind)).i64(opponent).zeros(24);
                           const Json::Value& f = other ? (*other)["formation"] : s["formation"];
                           w.u8(uint8_t(f["battleFormation"].asInt()));
                           for (int i = 0; i < 4; ++i) w.i32(f["generals"][i].asInt());
                           int level = int(value(other ? *other : s, kValueLevel));
                           for (int i = 0; i < 4; ++i) w.u8(uint8_t(level)).zeros(3);
                       },
                       159));
        break;
    }
    case kReqUseItem:
    {
        int64_t id = r.i64();
        useItem(s, id, r.i32());
        break;
    }
    case kReqSellItem:
    {
        int64_t id = r.i64();
        int n = r.u8();
        if (Json::Value* e = entryById("bag", id))
        {
            // The table row is fetched while the entry still exists, because e does not survive
            // removeWhere and the price is worked out after that.
            const Tables::Item* item = m_tables.item((*e)["item"].asInt());
            int left = (*e)["count"].asInt() - n;
            if (left > 0)
                (*e)["count"] = left;
            else
                removeWhere(s["bag"], [&](const Json::Value& x) { return x["id"].asInt64() == id; });
            if (r.id() == kReqSellItem && item)
            {
                int64_t coins = rules::checkedPrice(item->sell, n);
                if (coins > 0) addValue(s, kValueCoins, coins);
            }
            sortBag(s);
        }
        break;
    }
    case kReqBuyItem:
    {
        int id = r.i32();
        int n = r.i32();
        const Tables::Item* item = m_tables.item(id);
        // Granted before it is paid for: when the bag has no room, grant answers false and no
        // ingots leave. An unknown item or a count below 1 ends here as well.
        if (!item || n < 1 || !grant(s, id, n, kNoCap)) break;
        int64_t price = rules::checkedPrice(item->buy, n);
        if (price > 0) addValue(s, kValueIngots, -price);
        // A one-time purchase is marked, so that it cannot be bought again after a new login.
        setValue(s, kValueOneTimeBuys, value(s, kValueOneTimeBuys) | item->buymask);
        break;
    }
    case kReqMaskEat:
    {
        // The same growth as the client's: each eaten mask gives its row's experience and its own.
        int64_t id = r.i64();
        // Up to three masks, 0 for an empty place. The gain is summed and the target raised before
        // anything is removed, since removeWhere replaces the list that target points into. A mask
        // whose row gives 50 and which holds 20 experience of its own adds 70.
        int64_t eaten[3];
        for (int64_t& e : eaten) e = r.i64();
        Json::Value* target = entryById("masks", id);
        if (!target) break;
        auto colorOf = [this](const Json::Value& e)
        {
            const Tables::Item* i = m_tables.item(e["item"].asInt());
            return i ? i->color : 0;
        };
        int gain = 0;
        for (int64_t e : eaten)
            if (const Json::Value* food = e ? entryById("masks", e) : nullptr)
            {
                const rules::MaskRow* row =
                    rules::maskRow(m_tables.masks, (*food)["values"][0].asInt(), colorOf(*food));
                gain += (row ? row->eatexp : 0) + (*food)["values"][1].asInt();
            }
        rules::MaskGrowth g = rules::feedMask((*target)["values"][0].asInt(), (*target)["values"][1].asInt(),
                                              gain, colorOf(*target), m_tables.masks);
        (*target)["values"][0] = g.level;
        (*target)["values"][1] = g.exp;
        for (int64_t e : eaten)
            if (Json::Value* food = e ? entryById("masks", e) : nullptr)
            {
                int left = (*food)["count"].asInt() - 1;
                if (left > 0)
                    (*food)["count"] = left;
                else
                    removeWhere(s["masks"], [&](const Json::Value& x) { return x["id"].asInt64() == e; });
            }
        break;
    }
    case kReqMaskMix:
    {
        int fragment = r.i32();
        const Tables::Item* f = m_tables.item(fragment);
        // param 0 is the item made and param 1 the number of fragments it takes. The fragments go
        // after the grant has worked.
        if (!f || f->param[1] < 1) break;
        if (grant(s, f->param[0], 1, kNoCap)) takeItem(s, fragment, f->param[1]);
        break;
    }
    case kReqMaskRob:
    {
        // Kept on the peer, because neither the start nor the end of the battle names the
        // fragment; endWar sends it by mail after a win.
        m_peers[peer].robItem = r.i32();
        // Other players near the player's strength with their formations, then computer guards.
        int level = int(value(s, kValueLevel));
        auto target = [&](int64_t id, const std::string& name, int lv, const int(&generals)[4])
        {
            send(peer, msg(kMsgMaskRob,
                           [&](quorin::MsgWriter& w)
                           {
                               w.i64(id).name(name).u8(uint8_t(std::clamp(lv, 1, 255)));
                               for (int g : generals) w.i32(g);
                           }));
        };
        std::vector<std::string> near = rivals(s, kRealRobTargets);
        for (const std::string& name : near)
        {
            const Json::Value& o = m_accounts[name];
            int generals[4];
            for (int i = 0; i < 4; ++i) generals[i] = o["formation"]["generals"][i].asInt();
            target(o["id"].asInt64(), o["role"].asString(), int(value(o, kValueLevel)), generals);
        }
        // Guards fill the list up to three. At level 20 with one real rival there are two, at
        // levels 19 and 20, under the ids 2000000000 and 2000000001. For a player of level 1 the
        // first guard's level 0 is lifted to 1 in target.
        for (int i = 0; i < kRobTargets - int(near.size()); ++i)
            target(kComputerRobId + i, "守军" + std::to_string(i + 1), level - 1 + i,
                   {kStartGeneral + i, 0, 0, 0});
        send(peer, refresh(kRefreshMaskRobEnd));
        break;
    }
    case kReqArena:
        arena(peer, s, r.u8());
        break;
    case kReqInspire:
        addValue(s, kValueIngots, -rules::kArenaInspirePrice);
        break;
    case kReqEndWar:
    {
        int64_t battle = r.i64();
        endWar(peer, s, battle, r.u8() != 0);
        break;
    }
    case kReqTreasureMove:
    {
        Json::Value& t = s["treasure"];
        int cell = std::max(1, int(r.u8()));
        r.u8();
        int points = r.u8();
        int moves = r.u8();
        // The flag as it stood before the move decides whether this move's award is tripled.
        // Running out of points turns it on for later moves, and the daily reset turns it off.
        bool tripleBefore = r.u8() != 0;
        auto a = m_tables.treasure.find(cell);
        if (a != m_tables.treasure.end())
            grant(s, a->second.itemId, tripleBefore ? a->second.count * 3 : a->second.count, kNoCap);
        t["position"] = cell;
        t["points"] = points;
        t["moves"] = moves;
        t["triple"] = tripleBefore || points == 0 ? 1 : 0;
        break;
    }
    case kReqTreasureBuy:
    {
        Json::Value& t = s["treasure"];
        // The count after the purchase, so the price is that of bought - 1: the third point of a
        // day costs treasurePointPrice(2).
        int bought = r.u8();
        addValue(s, kValueIngots, -rules::treasurePointPrice(bought - 1));
        t["bought"] = bought;
        t["points"] = t["points"].asInt() + 1;
        break;
    }
    case kReqDivine:
    {
        Json::Value& d = s["divine"];
        int kind = r.u8();
        for (int i = 0; i < 5; ++i) d["cards"][i] = r.u8();
        d["turnsLeft"] = r.u8();
        int changes = r.u8();
        int value16 = r.u16();
        // changes includes the one being reported. One less gives those made before it, and the
        // charge starts when these have used up the free ones.
        if (kind == kDivineChange && changes - 1 >= rules::kDivineFreeChanges)
            addValue(s, kValueIngots, -rules::kDivineChangePrice);
        d["changesUsed"] = changes;
        if (kind == kDivineAward)
        {
            // An award packs its result into the 16 bits that otherwise hold the lucky target. It
            // is split into a base and a bonus part, and each item's two amounts are granted as
            // one.
            int base[3] = {}, bonus[3] = {};
            rules::divineAwardPart(value16, false, base);
            rules::divineAwardPart(value16, true, bonus);
            for (int i = 0; i < 3; ++i)
                if (base[i] + bonus[i] > 0) grant(s, rules::kDivineItems[i], base[i] + bonus[i], kNoCap);
        }
        else
            d["luckyTarget"] = value16;
        break;
    }
    case kReqCook:
    {
        // Marks the meal as eaten, 0 for noon and 1 for evening; the stamina that follows is the
        // amount after the meal, so it is set and not added.
        int meal = r.u8();
        rules::DailyMarks m(value(s, kValueDailyMarks));
        if (meal == 0) m.setNoonMeal(true);
        if (meal == 1) m.setEveningMeal(true);
        setValue(s, kValueDailyMarks, m.packed());
        setValue(s, kValueStamina, r.u16());
        break;
    }
    case kReqBliss:
    {
        // The same award and price as the client's, from the counters before this blessing.
        Json::Value& b = s["bliss"];
        addValue(s, kValueCoins,
                 rules::blissAward(b["today"].asInt(), int(value(s, kValueLevel)), b["streak"].asInt() > 0));
        addValue(s, kValueIngots, -rules::blissPrice(b["bought"].asInt()));
        b["today"] = r.u8();
        b["bought"] = r.u8();
        b["streak"] = r.u8();
        break;
    }
    case kReqCavalryMaps:
    {
        Json::Value& c = s["cavalry"];
        for (int i = 0; i < 3; ++i) c["maps"][i] = r.i32();
        // Kept for the result report, which does not name the position but is rewarded by it.
        c["keyPos"] = r.u8();
        break;
    }
    case kReqCavalryResult:
    {
        Json::Value& c = s["cavalry"];
        int kind = r.u8();
        // What the client added, from the state before this report.
        if (kind == kCavalryWonKey) grant(s, rules::cavalryKeyItem(c["keyPos"].asInt()), 1, kNoCap);
        if (kind == kCavalryAwardClaimed)
        {
            int items[3] = {};
            int copper = rules::cavalryAward(c["awardStep"].asInt(), items);
            if (copper > 0) grant(s, kItemCoins, copper, kNoCap);
            for (int i = 0; i < 3; ++i)
                if (items[i] > 0) grant(s, rules::kCavalryAwardItems[i], items[i], kNoCap);
        }
        c["level"] = r.u8();
        c["awardStep"] = r.u16();
        c["points"] = r.u16();
        c["triesLeft"] = r.u8();
        c["sweep"] = r.u8();
        // A claim starts the steps over, whatever step the report carried. The 16-bit field is
        // read all the same, so that the fields behind it stay in place, and the award above was
        // taken from the stored step.
        if (kind == kCavalryAwardClaimed) c["awardStep"] = 0;
        break;
    }
    case kReqFriends:
    {
        // Friends are stored as player ids, and an id that no account has is passed over. The
        // closing refresh goes out even when there are no friends.
        for (const Json::Value& fid : arrayMember(s, "friends"))
            for (const auto& [n, o] : m_accounts)
                if (o["id"].asInt64() == fid.asInt64())
                    send(peer, msg(kMsgFriend,
                                   [&](quorin::MsgWriter& w)
                                   {
                                       w.i64(o["id"].asInt64()).name(o["role"].asString());
                                       w.u8(uint8_t(value(o, kValueLevel))).i32(0).u8(peerOf(n) >= 0 ? 1 : 0);
                                   }));
        send(peer, refresh(kRefreshFriendsEnd));
        break;
    }
    case kReqAddFriend:
    {
        std::string name = r.name();
        Json::Value* other = nullptr;
        std::string otherAccount;
        for (auto& [n, o] : m_accounts)
            if (!name.empty() && o["role"].asString() == name && n != s["account"].asString())
            {
                other = &o;
                otherAccount = n;
            }
        if (!other)
        {
            send(peer, refresh(kRefreshNoSuchPlayer));
            break;
        }
        // Entered on both sides, and a repeated request adds no second id.
        auto befriend = [](Json::Value& a, int64_t id)
        {
            for (const Json::Value& f : arrayMember(a, "friends"))
                if (f.asInt64() == id) return;
            a["friends"].append(Json::Int64(id));
        };
        befriend(s, (*other)["id"].asInt64());
        befriend(*other, s["id"].asInt64());
        // onRequest saves just the sender's account, so the friend's is written here.
        persist(otherAccount);
        auto entry = [&](const Json::Value& o, bool online)
        {
            return msg(kMsgFriendAdded,
                       [&](quorin::MsgWriter& w)
                       {
                           w.i64(o["id"].asInt64()).name(o["role"].asString());
                           w.u8(uint8_t(value(o, kValueLevel))).i32(0).u8(online ? 1 : 0);
                       });
        };
        send(peer, entry(*other, peerOf(otherAccount) >= 0));
        sendTo(otherAccount, entry(s, true));
        break;
    }
    case kReqChatWorld:
    case kReqChatPrivate:
    {
        int channel = r.id() == kReqChatWorld ? 0 : 1;
        // The private form has the receiver's role name in front of the text. The sender gets no
        // answer when nobody of that name is in the game.
        std::string to = channel == 1 ? r.name() : std::string();
        std::string text = std::string(quorin::cutUtf8(r.rest(), 99));
        Bytes line = msg(kMsgChat,
                         [&](quorin::MsgWriter& w)
                         {
                             w.u8(uint8_t(channel)).i64(s["id"].asInt64()).name(s["role"].asString());
                             w.u8(uint8_t(value(s, kValueVip))).text(text).u8(0);
                         });
        // The sender already shows its own line.
        for (const auto& [id, other] : m_peers)
        {
            if (id == peer || other.account.empty() || !other.inGame) continue;
            if (channel == 1 && m_accounts[other.account]["role"].asString() != to) continue;
            send(id, line);
        }
        break;
    }
    case kReqMail:
    {
        int64_t id = r.i64();
        int op = r.u8();
        Json::Value& mails = arrayMember(s, "mail");
        if (op == kMailList)
        {
            // The last mail of a list carries a 1 in the byte after its times, which is how the
            // end is told. An empty list has no mail to carry it and gets a refresh instead.
            if (mails.empty()) send(peer, refresh(kRefreshMailEnd));
            for (Json::ArrayIndex i = 0; i < mails.size(); ++i)
            {
                const Json::Value& m = mails[i];
                send(peer,
                     msg(kMsgMail,
                         [&](quorin::MsgWriter& w)
                         {
                             w.i64(m["id"].asInt64()).u8(uint8_t(m["type"].asInt())).i32(m["item"].asInt());
                             w.i32(m["count"].asInt()).i32(int32_t(m["time"].asInt64() - kTimeBase));
                             // Seconds left, 0 once past, while the field before it is a moment in
                             // time less kTimeBase.
                             w.i32(int32_t(std::max<int64_t>(0, m["expires"].asInt64() - now())));
                             w.u8(i + 1 == mails.size() ? 1 : 0).u8(uint8_t(m["read"].asInt()));
                             w.text(m["text"].asString()).u8(0);
                         }));
            }
        }
        else if (op == kMailRead)
        {
            for (Json::Value& m : mails)
                if (m["id"].asInt64() == id) m["read"] = 1;
        }
        else if (op == kMailTake || op == kMailDelete)
        {
            // Taking and deleting both remove the mail; taking grants its item first, if it has
            // one. The removal comes after the loop, as it replaces the list being walked.
            for (const Json::Value& m : mails)
                if (op == kMailTake && m["id"].asInt64() == id && m["item"].asInt() != 0)
                    grant(s, m["item"].asInt(), m["count"].asInt(), kNoCap);
            removeWhere(mails, [&](const Json::Value& m) { return m["id"].asInt64() == id; });
        }
        break;
    }
    case kReqWaveEnd:
    {
        int score = r.i32();
        s["wave"]["attemptsLeft"] = std::max(0, s["wave"]["attemptsLeft"].asInt() - 1);
        for (int t = 0; t < 5; ++t)
        {
            // A negative loss counts as 0, so a report cannot add troops, and the number held
            // stops at 0.
            int loss = std::max(0, r.i32());
            int left = s["arms"]["held"][t].asInt() - loss;
            s["arms"]["held"][t] = left < 1 ? 0 : left;
        }
        if (rules::waveStones(score) > 0) grant(s, rules::kWaveStone, rules::waveStones(score), kNoCap);
        if (rules::waveCopper(score) > 0) grant(s, kItemCoins, rules::waveCopper(score), kNoCap);
        // The first week's wave goal is a flag, set once by a score of 3000 or more while that
        // week runs. It is sent at once, since the client does not learn of it otherwise before
        // the next download.
        if (score >= kWaveGoalScore && s["wave"]["event"].asInt() == 0 &&
            rules::kfhdSecondsLeft(s["openMark"].asInt64(), rules::kKfhdWeek1End, now()) > 0)
        {
            s["wave"]["event"] = 1;
            send(peer, stateMsg(kMsgWave, layouts::wave, s["wave"]));
        }
        if (score > s["waveBest"].asInt())
        {
            s["waveBest"] = score;
            // A new personal best makes the rankings that clients hold stale. 249 becomes 250 and
            // 250 becomes 1, so 0 does not appear.
            m_waveMarker = m_waveMarker % kMaxMarker + 1;
            m_worldDirty = true;
        }
        break;
    }
    case kReqWaveTop:
    {
        // Only a stale marker gets the ranking; an answer to a current one would redraw for ever.
        int marker = r.u8();
        if (marker == m_waveMarker) break;
        std::vector<std::pair<int, const Json::Value*>> rows;
        for (const auto& [n, o] : m_accounts)
            if (!o["role"].asString().empty() && o["waveBest"].asInt() > 0)
                rows.push_back({o["waveBest"].asInt(), &o});
        // Highest score first; equal scores keep the order in which the accounts were walked.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < rows.size() && i < 10; ++i)
        {
            const Json::Value& o = *rows[i].second;
            send(peer, msg(kMsgWaveTop,
                           [&](quorin::MsgWriter& w)
                           {
                               w.u8(uint8_t(i)).name(o["role"].asString()).u8(uint8_t(value(o, kValueLevel)));
                               w.i32(rows[i].first).u8(uint8_t(m_waveMarker));
                           }));
        }
        send(peer, refresh(kRefreshWaveEnd));
        break;
    }
    case kReqBossBegin:
    {
        int change = 0;
        // The two refusals carry their time in different units: seconds until the boss opens,
        // milliseconds of cool-down. The cool-down belongs to the account, the window is the same
        // for everyone.
        int64_t wait = s["bossReady"].asInt64() - now();
        if (!bossOpen(change))
            send(peer,
                 msg(kMsgBeginBoss, [&](quorin::MsgWriter& w) { w.u8(kBossClosed).i32(change).i32(0); }));
        else if (wait > 0)
            send(peer, msg(kMsgBeginBoss,
                           [&](quorin::MsgWriter& w) { w.u8(kBossCooling).i32(int(wait * 1000)).i32(0); }));
        else
        {
            Boss& b = boss();
            int64_t mine = b.damage[s["role"].asString()];
            send(peer, msg(kMsgBeginBoss, [&](quorin::MsgWriter& w)
                           { w.u8(kBossGranted).i32(int(b.life)).i32(int(mine)); }));
        }
        break;
    }
    case kReqBossEnd:
    {
        int damage = std::max(0, r.i32());
        bool counted = r.u8() != 0;
        Boss& b = boss();
        if (counted && b.life > 0)
        {
            // Damage beyond the remaining life does not count: 800 against 500 books 500. So life
            // stops at exactly 0, which the test for the kill relies on, and the day's shares
            // cannot add up to more than the whole.
            int64_t dealt = std::min<int64_t>(damage, b.life);
            b.life -= dealt;
            b.damage[s["role"].asString()] += dealt;
            if (b.life == 0 && b.killer.empty())
            {
                b.killer = s["role"].asString();
                // Counted from the opening: a kill at second 72600 of the day, 20:10, gives 600.
                b.killSeconds = std::max(0, secondOfDay() - kBossOpen);
            }
            b.marker = b.marker % kMaxMarker + 1;
            m_worldDirty = true;
        }
        // The cool-down starts whether or not the fight counted.
        s["bossReady"] = Json::Int64(now() + kBossCoolDownSeconds);
        break;
    }
    case kReqBossClearCd:
        addValue(s, kValueIngots, -kBossClearPrice);
        s["bossReady"] = 0;
        break;
    case kReqBossTop:
    {
        int marker = r.u8();
        Boss& b = boss();
        if (marker == b.marker) break;
        std::vector<std::pair<int64_t, std::string>> rows;
        for (const auto& [name, d] : b.damage) rows.push_back({d, name});
        // Sorting through reverse iterators puts the greatest damage first; equal damage is
        // ordered by name, backwards.
        std::sort(rows.rbegin(), rows.rend());
        rows.resize(std::min<size_t>(rows.size(), 10));
        send(peer, msg(kMsgBossTop,
                       [&](quorin::MsgWriter& w)
                       {
                           // Ten names and ten shares go out even with fewer rows, the rest empty
                           // and 0. A damage of 1000000 is sent as 1000000 x 10000 / 20000000 =
                           // 500, which is 5.00 percent. The product is taken in 64 bits, as a
                           // full 20000000 x 10000 does not fit an int.
                           for (size_t i = 0; i < 10; ++i) w.name(i < rows.size() ? rows[i].second : "");
                           // Shares in hundredths of a percent of the boss's life.
                           for (size_t i = 0; i < 10; ++i)
                               w.i32(i < rows.size() ? int(rows[i].first * 10000 / kBossLife) : 0);
                           w.name(b.killer).i32(b.killSeconds).u8(uint8_t(b.marker));
                       }));
        break;
    }
    case kReqFirstGift:
    {
        rules::DailyMarks m(value(s, kValueDailyMarks));
        setValue(s, kValueDailyMarks, m.setFirstGiftTaken(true).packed());
        grant(s, rules::kFirstGiftMask, 1, kNoCap);
        grant(s, kItemCoins, rules::kFirstGiftCoins, kNoCap);
        grant(s, rules::kFirstGiftBook1, rules::kFirstGiftBookCount, kNoCap);
        grant(s, rules::kFirstGiftBook2, rules::kFirstGiftBookCount, kNoCap);
        break;
    }
    case kReqVipGift:
    {
        // A VIP level without a row gives nothing and leaves the gift unmarked.
        if (const Tables::Vip* v = m_tables.vip(int(value(s, kValueVip))))
        {
            grant(s, kItemCoins, v->money, kNoCap);
            grant(s, kItemHonour, v->honour, kNoCap);
            rules::DailyMarks m(value(s, kValueDailyMarks));
            setValue(s, kValueDailyMarks, m.setVipGiftTaken(true).packed());
        }
        break;
    }
    case kReqBuyEnergy:
    {
        int kind = r.u8();
        rules::DailyMarks m(value(s, kValueDailyMarks));
        // The price goes by the purchases made so far, so it is read before the marks are raised.
        int price = rules::buyPrice(m.buys(kind));
        addValue(s, kValueIngots, -price);
        addValue(s, kind == 0 ? kValueEnergy : kValueStamina, rules::kBuyAmount);
        setValue(s, kValueDailyMarks, m.packed() + (kind == 0 ? 1000000 : 100000000));
        break;
    }
    case kReqOnlineGift:
    {
        // The bits of the gifts claimed so far. The first gift in table order whose bit is clear
        // is given: with bits 1, 2 and 4, a mask of 1 gives the second gift and stores 3. The next
        // wait comes from the gift whose id is one higher; after the last gift none is set.
        int before = r.i32();
        if (!s.isMember("online")) s["online"] = zeroFields(layouts::online);
        const auto& gifts = m_tables.onlineGifts;
        for (size_t i = 0; i < gifts.size(); ++i)
        {
            if (before & gifts[i].bit) continue;
            grant(s, gifts[i].itemId, gifts[i].count, kOnlineCap);
            s["online"]["claimed"] = before | gifts[i].bit;
            for (const Tables::Award& next : gifts)
                if (next.id == gifts[i].id + 1) s["onlineReady"] = Json::Int64(now() + next.minutes * 60);
            break;
        }
        break;
    }
    case kReqWeek1:
        week1(peer, s, r);
        break;
    case kReqWeek2:
    {
        // The second week's goals: a claimed goal's value is raised by 100.
        int goal = r.u8();
        if (!s.isMember("kfhd2")) s["kfhd2"] = zeroFields(layouts::kfhd2);
        Json::Value& g = s["kfhd2"]["goals"];
        int values[rules::kKfhd2Goals] = {};
        for (int i = 0; i < rules::kKfhd2Goals; ++i) values[i] = g[i].asInt();
        // A claim outside the second week is answered as such, whatever its goal; inside it, the
        // stored values decide.
        int result = !week2Open(s)                                       ? kClaimWeekOver
                     : rules::kfhd2Reachable(goal, values, maskCount(s)) ? 0
                                                                         : kClaimRefused;
        // Goal 2 has reward set 11. The number goes out with a refusal too, where nothing is
        // granted.
        int set = kWeek2FirstSet + goal;
        if (result == 0)
        {
            grantSet(s, set);
            g[goal] = g[goal].asInt() + kClaimedMark;
        }
        send(peer, msg(kMsgGetKfhd2,
                       [&](quorin::MsgWriter& w) { w.u8(uint8_t(goal)).u8(uint8_t(result)).i32(set); }));
        break;
    }
    case kReqLoginAward:
    {
        int day = r.u8();
        Json::Value& l = s["login"];
        // day counts from 0. With 3 login days and bit 0 set in taken, days 1 and 2 can be
        // claimed, day 0 has been, and day 3 is still to come. Nothing is sent in any of these
        // cases.
        if (day >= l["days"].asInt() || (l["taken"].asInt() >> day & 1)) break;
        l["taken"] = l["taken"].asInt() | (1 << day);
        rules::LoginAward a = rules::loginAward(day);
        addValue(s, kValueCoins, a.coins);
        addValue(s, kValueHonour, a.honour);
        addValue(s, kValueIngots, a.ingots);
        break;
    }
    default:
        break; // the heartbeat and what the client alone decides
    }
}

// --- items ---

int Game::freePlaces(const Json::Value& s) const
{
    // The VIP row sets the size of the bag, and without a row there are no places. The result can
    // be negative, when the bag holds more entries than the row allows.
    const Tables::Vip* v = m_tables.vip(int(value(s, kValueVip)));
    return (v ? v->param[kVipBagPlaces] : 0) - int(s["bag"].size());
}

// Orders the bag by descending bagKey, made from colour and item id, and then replaces the list,
// so references into the bag end here. An item unknown to the tables is sorted with colour 0.
void Game::sortBag(Json::Value& s) const
{
    std::vector<Json::Value> bag(s["bag"].begin(), s["bag"].end());
    auto keyOf = [this](const Json::Value& e)
    {
        const Tables::Item* i = m_tables.item(e["item"].asInt());
        return rules::bagKey(i ? i->color : 0, e["item"].asInt());
    };
    std::sort(bag.begin(), bag.end(),
              [&](const Json::Value& a, const Json::Value& b) { return keyOf(a) > keyOf(b); });
    Json::Value out(Json::arrayValue);
    for (Json::Value& e : bag) out.append(std::move(e));
    s["bag"] = out;
}

// Puts n of an item where it belongs: currencies and experience into the values, masks and
// fragments into the mask list, the rest into the bag. true means that it was booked; purchases
// charge on that answer alone. cap matters to stamina and energy and to nothing else.
bool Game::grant(Json::Value& s, int id, int n, int cap)
{
    if (n == 0) return false;
    if (id == kItemStamina || id == kItemEnergy)
    {
        int v = id == kItemStamina ? kValueStamina : kValueEnergy;
        int64_t current = value(s, v), next = current + n;
        // The cap limits the gain but takes nothing away: 140 + 20 with cap 150 gives 150, while
        // 180 + 20 stays at 180. The clamp below then keeps the number within the record's 32-bit
        // field.
        if (n > 0 && next > cap) next = std::max<int64_t>(current, cap);
        setValue(s, v, std::clamp<int64_t>(next, 0, INT32_MAX));
        return true;
    }
    if (id == kItemExp)
    {
        // Kept to see the moment at which level 26 is passed: a jump from 25 to 28 counts, a rise
        // from 27 to 28 does not and leaves the generals' weapon levels alone.
        int before = int(value(s, kValueLevel));
        rules::LevelState l = rules::applyExp({before, int(value(s, kValueExp))}, n, m_tables.exp);
        setValue(s, kValueLevel, l.level);
        setValue(s, kValueExp, l.exp);
        // Past this level the client opens every general's unique weapon.
        if (before <= kUniqueOpensAfter && l.level > kUniqueOpensAfter)
            for (Json::Value& g : arrayMember(s, "generals")) g["level"] = 1;
        return true;
    }
    if (id == kItemCoins || id == kItemIngots || id == kItemHonour)
    {
        addValue(s, id == kItemCoins ? kValueCoins : id == kItemIngots ? kValueIngots : kValueHonour, n);
        return true;
    }
    const Tables::Item* item = m_tables.item(id);
    if (id > 500000 || n < 0 || !item || item->type == 1) return false;
    auto newEntry = [&](int count)
    {
        Json::Value e = zeroFields(layouts::entry);
        // Entry ids count up from lastEntry and are not given out again, even after an entry is
        // gone. The counter moves with each call, so newEntry is called once the grant is certain.
        e["id"] = Json::Int64(s["lastEntry"].asInt64() + 1);
        s["lastEntry"] = e["id"];
        e["item"] = id;
        e["count"] = count;
        return e;
    };
    if (item->type == 3)
    {
        Json::Value& masks = arrayMember(s, "masks");
        if (rules::isMaskItem(id))
        {
            // A mask has a level and experience of its own, so each gets a separate entry with
            // count 1. Fragments of one id share a single entry below, whose count stops at
            // INT32_MAX.
            for (int i = 0; i < n; ++i) masks.append(newEntry(1));
            return true;
        }
        for (Json::Value& e : masks)
            if (e["item"].asInt() == id)
            {
                e["count"] = Json::Int64(std::min<int64_t>(e["count"].asInt64() + n, INT32_MAX));
                return true;
            }
        masks.append(newEntry(n));
        return true;
    }
    Json::Value& bag = arrayMember(s, "bag");
    std::vector<rules::StackEntry> entries;
    for (const Json::Value& e : bag) entries.push_back({e["item"].asInt(), e["count"].asInt()});
    // When the amount does not fit, the bag is left as it is. The raises are indexes into the bag
    // as it stands, so they are applied before the sort moves entries about.
    rules::StackPlan plan = rules::planStack(entries, id, n, item->overlay, freePlaces(s));
    if (!plan.fits) return false;
    for (const auto& [index, units] : plan.raises)
        bag[Json::ArrayIndex(index)]["count"] = bag[Json::ArrayIndex(index)]["count"].asInt() + units;
    for (int units : plan.newEntries) bag.append(newEntry(units));
    sortBag(s);
    return true;
}

// Takes up to n and reports no shortage: with 3 held and 5 asked, 3 go. Bag items may come from
// several stacks, used up in list order; an item of the mask list is taken from its first entry.
void Game::takeItem(Json::Value& s, int id, int n)
{
    const Tables::Item* item = m_tables.item(id);
    if (!item || n <= 0) return;
    if (item->type == 3)
    {
        Json::Value& masks = arrayMember(s, "masks");
        for (Json::Value& e : masks)
            if (e["item"].asInt() == id)
            {
                int left = std::max(0, e["count"].asInt() - n);
                e["count"] = left;
                // This replaces the list that the loop is walking, so the return has to follow at
                // once.
                if (left == 0) removeWhere(masks, [&](const Json::Value& x) { return x["id"] == e["id"]; });
                return;
            }
        return;
    }
    int needed = n;
    for (Json::Value& e : arrayMember(s, "bag"))
    {
        if (needed == 0) break;
        if (e["item"].asInt() != id) continue;
        int take = std::min(e["count"].asInt(), needed);
        e["count"] = e["count"].asInt() - take;
        needed -= take;
    }
    // Emptied stacks are removed after the loop, as removing them inside it would pull the list
    // from under the iteration.
    removeWhere(s["bag"], [](const Json::Value& e) { return e["count"].asInt() <= 0; });
    sortBag(s);
}

// Uses one bag entry: grants what the item's class gives, then takes off what was used up. Each
// class sets consumed; where it stays 0 the entry keeps its count. Returning early leaves the bag
// untouched.
void Game::useItem(Json::Value& s, int64_t entryId, int drawn)
{
    const Json::Value* found = nullptr;
    for (const Json::Value& e : arrayMember(s, "bag"))
        if (e["id"].asInt64() == entryId) found = &e;
    if (!found) return;
    // Copied out, because a grant below may sort the bag anew and leave found pointing at nothing.
    // For the same reason the entry is looked up again by its id when consumed is taken off.
    const int id = (*found)["item"].asInt();
    const int count = (*found)["count"].asInt();
    const Tables::Item* item = m_tables.item(id);
    if (!item) return;

    // What the client granted, in its order; the draw is the client's and comes in the request.
    int consumed = 0, partner = 0;
    switch (rules::useClass(id))
    {
    case rules::kUsePack:
        if (item->mask != 0)
        {
            auto box = m_tables.vipBoxes.find(id);
            if (box == m_tables.vipBoxes.end()) return;
            int awards = rules::vipBoxAwards(box->second.award);
            for (int k = 0; k < awards; ++k) grant(s, box->second.award[k], box->second.num[k], kNoCap);
        }
        else
        {
            rules::PackGrant g = rules::currencyPack(item->param[0]);
            if (g.itemId != 0) grant(s, g.itemId, item->param[1], g.cap);
        }
        consumed = 1;
        break;
    case rules::kUseChest:
    case rules::kUseKey:
    {
        // Chest and key are used as a pair: the entry that was named gives one unit here, its
        // partner one more after the switch.
        partner = rules::chestPartner(id);
        rules::DailyMarks marks(value(s, kValueDailyMarks));
        // The column depends on the chests opened before this one, so the marks are raised after
        // the draw has been checked.
        int column = rules::chestColumn(marks.chestsOpened(), int(value(s, kValueVip)));
        std::vector<rules::Weighted> candidates =
            rules::chestCandidates(m_tables.chests[id % 10 - 1], int(value(s, kValueLevel)), column);
        // A drawn id that this chest cannot give is not granted.
        if (drawn != 0 && rules::canDraw(candidates, drawn)) grant(s, drawn, 1, kNoCap);
        setValue(s, kValueDailyMarks, rules::marksAfterChest(value(s, kValueDailyMarks)));
        consumed = 1;
        break;
    }
    case rules::kUseLottery:
    {
        const Tables::Item* d = drawn != 0 ? m_tables.item(drawn) : nullptr;
        // The drawn item itself has to name the used one in param 3 and have a param 4 above 0. If
        // it does not, nothing is granted, and the used item is still gone.
        if (d && d->param[3] == id && d->param[4] > 0) grant(s, drawn, 1, kNoCap);
        consumed = 1;
        break;
    }
    case rules::kUseFragments:
    {
        // Whole sets turn into the item with the next id, and what is left over stays. When the
        // grant finds no room, consumed stays 0 and the fragments are kept.
        int sets = rules::fragmentSets(count, item->param[1]);
        if (sets > 0 && grant(s, id + 1, sets, kNoCap)) consumed = sets * item->param[1];
        break;
    }
    case rules::kUseOther:
        break;
    }

    Json::Value& bag = s["bag"];
    for (Json::Value& e : bag)
        if (e["id"].asInt64() == entryId) e["count"] = e["count"].asInt() - consumed;
    removeWhere(bag, [](const Json::Value& e) { return e["count"].asInt() <= 0; });
    if (partner != 0) takeItem(s, partner, 1);
    sortBag(s);
}

// --- what follows the clock ---

int Game::secondOfDay() const
{
    // The offset brings midnight of UTC+8 to a multiple of 86400: 04:00 UTC is 14400 + 28800 =
    // 43200, the opening of the noon meal.
    return int((now() + kDayOffset) % kSecondsPerDay);
}

// Tens digit the noon meal, units the evening meal: 0 not yet open, 1 open, 2 over.
int Game::mealState() const
{
    // A window includes its opening second and not its closing one: 13:59:59 gives 10 and 14:00:00
    // gives 20.
    int t = secondOfDay();
    if (t < kMealNoonOpen) return 0;
    if (t < kMealNoonClose) return 10;
    if (t < kMealEveningOpen) return 20;
    if (t < kMealEveningClose) return 21;
    return 22;
}

// Tells the client that the meal state is another than the one it last heard. It runs after
// requests, so a quiet client learns of a change with its next request, and then of the present
// state, not of those passed in between.
void Game::tellMeals(int peer)
{
    auto it = m_peers.find(peer);
    if (it == m_peers.end() || !it->second.inGame) return;
    int state = mealState();
    if (state == it->second.mealState) return;
    // The refresh kinds that set the meal state: 5 for 10, 6 for 20, 7 for 21, 8 for 22.
    static const std::map<int, uint8_t> kinds = {{10, 5}, {20, 6}, {21, 7}, {22, 8}};
    // State 0 has no kind, so the return to it at midnight is noted without a message.
    auto k = kinds.find(state);
    if (k != kinds.end()) send(peer, refresh(k->second));
    it->second.mealState = state;
}

// Seconds to the next change, whichever way it goes. At 20:10 the window closes in 72000 + 1800 -
// 72600 = 1200 seconds. At 21:00 the next one is tomorrow's: 86400 - 75600 + 72000 = 82800
// seconds, or 23 hours.
bool Game::bossOpen(int& secondsToChange) const
{
    int t = secondOfDay();
    if (t >= kBossOpen && t < kBossOpen + kBossWindow)
    {
        secondsToChange = kBossOpen + kBossWindow - t;
        return true;
    }
    secondsToChange = t < kBossOpen ? kBossOpen - t : kSecondsPerDay - t + kBossOpen;
    return false;
}

// The way to reach the boss in the handlers: the first access in a new day replaces it with one of
// full life and no damage, as nothing runs at midnight by itself. The marker is carried over and
// moved on, so that yesterday's ranking counts as stale.
Game::Boss& Game::boss()
{
    int64_t today = (now() + kDayOffset) / kSecondsPerDay;
    if (m_boss.day != today)
    {
        int marker = m_boss.marker;
        m_boss = Boss{};
        m_boss.day = today;
        m_boss.life = kBossLife;
        m_boss.marker = marker % kMaxMarker + 1;
        m_worldDirty = true;
    }
    return m_boss;
}

// --- generals, arena and the end of player battles ---

void Game::giveNextGeneral(int peer, Json::Value& s)
{
    // Gives the first general in table order that the player lacks, one per call. A player who has
    // them all gets nothing and no message.
    for (int id : m_tables.generals)
    {
        bool owned = false;
        for (const Json::Value& g : arrayMember(s, "generals")) owned = owned || g["id"].asInt() == id;
        if (owned) continue;
        Json::Value g;
        g["id"] = id;
        // Past level 26 the unique weapons are open, so a general who joins later starts with his
        // at 1, as grant does for those already there.
        g["level"] = value(s, kValueLevel) > kUniqueOpensAfter ? 1 : 0;
        s["generals"].append(g);
        send(peer,
             msg(kMsgGeneral, [&](quorin::MsgWriter& w) { w.i32(id).u8(uint8_t(g["level"].asInt())); }));
        return;
    }
}

Json::Value& Game::arenaState(Json::Value& s)
{
    // Made on first use, also for a rival who has not opened the arena yet, who then stands at
    // rank 2000.
    if (!s.isMember("arena"))
    {
        Json::Value a = zeroFields(layouts::arena);
        a["rank"] = kArenaStartRank;
        a["challengesLeft"] = kArenaChallengesPerDay;
        s["arena"] = a;
    }
    return s["arena"];
}

// Handles the arena's paid operations and the fetch. A fetch sends the new log entries, then four
// opponents, then the state with the cool-down; buying, clearing and claiming change the save and
// return before that.
void Game::arena(int peer, Json::Value& s, int op)
{
    Json::Value& a = arenaState(s);
    int64_t coolUntil = s["arenaReady"].asInt64();
    switch (op)
    {
    case kArenaRefreshOpponents:
        // Charged, and then on to the same list that a plain fetch gets.
        addValue(s, kValueIngots, -rules::kArenaRefreshPrice);
        break;
    case kArenaBuyChallenge:
        addValue(s, kValueIngots, -rules::kArenaChallengePrice);
        a["challengesLeft"] = a["challengesLeft"].asInt() + 1;
        a["boughtToday"] = a["boughtToday"].asInt() + 1;
        return;
    case kArenaClearCd:
        addValue(s, kValueIngots, -rules::kArenaClearCdPrice);
        s["arenaReady"] = 0;
        return;
    case kArenaClaimAward:
        // The client empties its award and waits for the values.
        if (a["awardCoins"].asInt() > 0) send(peer, valueMsg(kValueCoins, a["awardCoins"].asInt()));
        if (a["awardHonour"].asInt() > 0) send(peer, valueMsg(kValueHonour, a["awardHonour"].asInt()));
        addValue(s, kValueCoins, a["awardCoins"].asInt());
        addValue(s, kValueHonour, a["awardHonour"].asInt());
        a["awardCoins"] = 0;
        a["awardHonour"] = 0;
        return;
    default:
        break; // a fetch
    }
    Json::Value& log = arrayMember(s, "arenaLog");
    // Only entries the client has not been sent (it keeps its log), and before the list and the state.
    for (Json::ArrayIndex i = Json::ArrayIndex(s["arenaLogSent"].asInt()); i < log.size(); ++i)
        send(peer, msg(kMsgArenaLog,
                       [&](quorin::MsgWriter& w)
                       {
                           const Json::Value& e = log[i];
                           w.i32(int32_t(now() - e["time"].asInt64())).u8(uint8_t(e["challenged"].asInt()));
                           w.name(e["name"].asString()).u8(uint8_t(e["won"].asInt())).i32(e["rank"].asInt());
                       }));
    // The index of the first entry not yet sent. appendArenaLog moves it down when the oldest
    // entry is dropped.
    s["arenaLogSent"] = int(log.size());
    int level = int(value(s, kValueLevel));
    int rank = a["rank"].asInt();
    // Other players near the player's level first, with their own ranks and formations; computer
    // opponents ranked just above the player (below, at the top) fill the other places.
    struct Opponent
    {
        int64_t id;
        int rank;
        std::string name;
        int level;
        int general;
    };
    std::vector<Opponent> shownOpponents;
    for (const std::string& name : rivals(s, kRealArenaOpponents))
    {
        Json::Value& o = m_accounts[name];
        shownOpponents.push_back({o["id"].asInt64(), arenaState(o)["rank"].asInt(), o["role"].asString(),
                                  int(value(o, kValueLevel)), o["formation"]["generals"][0].asInt()});
    }
    // Rank 2000 gives 1999, 1996, 1993 and 1990, in steps of 3; rank 5 gives 4, 3, 2 and 1. From
    // rank 4 upwards there is no room for four above, so rank 3 gives 4, 5, 6 and 7. This way no
    // rank falls below 1.
    auto theirRank = [rank](int i) { return rank > 4 ? rank - 1 - i * (rank > 40 ? 3 : 1) : rank + 1 + i; };
    for (int i = 0; shownOpponents.size() < 4; ++i)
        shownOpponents.push_back({kComputerArenaId + theirRank(i), theirRank(i),
                                  "擂主" + std::to_string(theirRank(i)), std::max(1, level + 1 - i),
                                  m_tables.generals.empty()
                                      ? kStartGeneral
                                      : m_tables.generals[size_t(i) % m_tables.generals.size()]});
    // Written column by column: four ids, then four ranks, names, levels and generals. The list
    // therefore holds exactly four, of whom two at most are players and computers the rest.
    send(peer, msg(kMsgArenaList,
                   [&](quorin::MsgWriter& w)
                   {
                       for (const Opponent& o : shownOpponents) w.i64(o.id);
                       for (const Opponent& o : shownOpponents) w.i32(o.rank);
                       for (const Opponent& o : shownOpponents) w.name(o.name);
                       for (const Opponent& o : shownOpponents) w.u8(uint8_t(std::clamp(o.level, 0, 255)));
                       for (const Opponent& o : shownOpponents) w.i32(o.general);
                   }));
    // A copy, as the seconds left are meant for this message; the save keeps the moment at which
    // the cool-down ends in arenaReady.
    Json::Value shown = a;
    shown["coolDownSeconds"] = int(std::max<int64_t>(0, coolUntil - now()));
    send(peer, stateMsg(kMsgArenaState, layouts::arena, shown));
}

void Game::appendArenaLog(Json::Value& s, const Json::Value& entry)
{
    Json::Value& log = arrayMember(s, "arenaLog");
    log.append(entry);
    // With 20 entries kept and all of them sent, a new one pushes the first out. The sent count
    // drops to 19, and index 19, the new entry, goes out with the next fetch. Without that step it
    // would be skipped.
    if (log.size() > kArenaLogKept)
    {
        Json::Value removed;
        log.removeIndex(0, &removed);
        s["arenaLogSent"] = std::max(0, s["arenaLogSent"].asInt() - 1);
    }
}

std::string Game::accountOfPlayer(int64_t playerId) const
{
    // Accounts without a role do not count, and a computer's id matches no account, so both give
    // an empty name.
    for (const auto& [name, o] : m_accounts)
        if (!o["role"].asString().empty() && o["id"].asInt64() == playerId) return name;
    return {};
}

std::vector<std::string> Game::rivals(const Json::Value& s, size_t most) const
{
    // Accounts that have a role and are at most 5 levels away, nearest first: at level 20 those
    // from 15 to 25. The saves are asked and not the peers, so players who are offline are offered
    // too.
    int level = int(value(s, kValueLevel));
    std::vector<std::pair<int, std::string>> near;
    for (const auto& [name, o] : m_accounts)
    {
        if (name == s["account"].asString() || o["role"].asString().empty()) continue;
        int gap = std::abs(int(value(o, kValueLevel)) - level);
        if (gap <= kRivalLevelGap) near.push_back({gap, name});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < near.size() && i < most; ++i) out.push_back(near[i].second);
    return out;
}

// Books the end of a battle between players. In the arena the reward, the ranks, both logs and the
// award to claim follow; a won mask robbing sends the fragment by mail. Other kinds just use up
// the battle.
void Game::endWar(int peer, Json::Value& s, int64_t battle, bool won)
{
    Peer& me = m_peers[peer];
    auto it = me.battles.find(battle);
    // A result counts for a battle begun on this connection, and once: the entry is erased below,
    // so a repeated report ends here. b is a copy for the same reason, as the iterator is no
    // longer valid after the erase.
    if (it == me.battles.end()) return;
    Peer::Battle b = it->second;
    me.battles.erase(it);
    if (b.kind == kBattleArena)
    {
        addValue(s, kValueCoins, won ? rules::kArenaWinCoins : rules::kArenaLossCoins);
        addValue(s, kValueHonour, rules::kArenaHonour);
        Json::Value& a = arenaState(s);
        a["challengesLeft"] = std::max(0, a["challengesLeft"].asInt() - 1);
        s["arenaReady"] = Json::Int64(now() + kArenaCoolDownSeconds);
        week2Step(peer, s, kWeek2ArenaFought);
        int before = a["rank"].asInt();
        std::string rival = accountOfPlayer(b.opponent);
        Json::Value* other = rival.empty() ? nullptr : &m_accounts[rival];
        // A player's rank is read now and not as it was listed, for it may have changed since; a
        // computer's rank is in its id.
        int theirs = other ? arenaState(*other)["rank"].asInt() : int(b.opponent - kComputerArenaId);
        int result = 0;
        // A better rank is a smaller number. Beating rank 1999 from 2000 takes 1999 and leaves
        // 2000 to the loser; against an equal or lower place, as between two newcomers at 2000,
        // nothing moves. The test above 0 rules out ids that lie below the computers' range.
        if (won && theirs > 0 && theirs < before)
        {
            a["rank"] = theirs;
            result = theirs;
        }
        if (other)
        {
            // The challenged player learns of it in its own log, and a lost place goes to the winner.
            Json::Value& theirArena = arenaState(*other);
            Json::Value t;
            t["time"] = Json::Int64(now());
            t["challenged"] = 1;
            t["name"] = s["role"];
            // Seen from the other side: the challenger's win is a 0 here. A lost place is entered
            // as the negative of the new rank, such as -2000, while 0 says that the rank did not
            // change.
            t["won"] = won ? 0 : 1;
            t["rank"] = 0;
            if (result != 0)
            {
                theirArena["rank"] = before;
                t["rank"] = -before;
                rules::ArenaAward award = rules::arenaAward(before, kArenaAwardStep, kArenaAwardBase);
                theirArena["awardCoins"] = award.silver;
                theirArena["awardHonour"] = award.honour;
            }
            appendArenaLog(*other, t);
            // The request saves the challenger's account alone, so the rival's is written here.
            persist(rival);
        }
        Json::Value e;
        e["time"] = Json::Int64(now());
        e["challenged"] = 0;
        e["name"] = other ? (*other)["role"].asString() : "擂主" + std::to_string(std::max(1, theirs));
        e["won"] = won ? 1 : 0;
        e["rank"] = result;
        appendArenaLog(s, e);
        // The award of the new rank waits to be claimed.
        rules::ArenaAward award = rules::arenaAward(a["rank"].asInt(), kArenaAwardStep, kArenaAwardBase);
        // Takes the place of an award that was not claimed yet; the two are not added up.
        a["awardCoins"] = award.silver;
        a["awardHonour"] = award.honour;
        return;
    }
    if (b.kind == kBattleMaskRob && won) week2Step(peer, s, kWeek2RobbingsWon);
    if (b.kind == kBattleMaskRob && won && me.robItem != 0)
    {
        // The won fragment comes by mail.
        Json::Value m;
        // Mail ids count up per account from 1 and are not used again after a mail is gone.
        m["id"] = Json::Int64(s["nextMail"].asInt64() + 1);
        s["nextMail"] = m["id"];
        m["type"] = kMailMask;
        m["item"] = me.robItem;
        m["count"] = 1;
        m["time"] = Json::Int64(now());
        m["expires"] = Json::Int64(now() + kMailLifeSeconds);
        m["read"] = 0;
        m["text"] = "夺宝成功，获得面具碎片。";
        arrayMember(s, "mail").append(m);
        // Field for field the same form as a mail in the list, marked as the last and as unread,
        // with its whole life left.
        send(peer, msg(kMsgMail,
                       [&](quorin::MsgWriter& w)
                       {
                           w.i64(m["id"].asInt64()).u8(kMailMask).i32(m["item"].asInt()).i32(1);
                           w.i32(int32_t(now() - kTimeBase)).i32(kMailLifeSeconds).u8(1).u8(0);
                           w.text(m["text"].asString()).u8(0);
                       }));
    }
}

// --- the server-opening weeks ---

void Game::grantSet(Json::Value& s, int set)
{
    // An unknown set gives nothing, and empty places among the eight are passed over.
    auto it = m_tables.rewardSets.find(set);
    if (it == m_tables.rewardSets.end()) return;
    for (int j = 0; j < 8; ++j)
        if (it->second.item[j] != 0 && it->second.count[j] > 0)
            grant(s, it->second.item[j], it->second.count[j], kNoCap);
}

int Game::maskCount(const Json::Value& s)
{
    int n = 0;
    // Counted by entry, as each mask has its own. Fragments lie in the same list and are left out.
    for (const Json::Value& e : s["masks"]) n += rules::isMaskItem(e["item"].asInt()) ? 1 : 0;
    return n;
}

// Gathers from the save what kfhdReachable needs to judge a claim, so that the server decides by
// its own copy and not by the request.
rules::KfhdFacts Game::week1Facts(Json::Value& s) const
{
    // The place in this table is the index in goalsClaimed: goal 8 is index 5. week1 sets the
    // flags through an equal table, so the two have to change together.
    static const int kFlagGoals[8] = {2, 3, 4, 5, 6, 8, 9, 10};
    const Json::Value& k = s["kfhd"];
    rules::KfhdFacts f;
    // The number of tiers claimed is also the index of the next one: after 2, the third is
    // compared. When none is left, the size check keeps the fact false and the index in range.
    size_t claimedTiers = size_t(std::max(0, k["tiersClaimed"].asInt()));
    f.tierReached = claimedTiers < m_tables.rechargeTiers.size() &&
                    value(s, kValueRecharged) >= m_tables.rechargeTiers[claimedTiers];
    f.lastCardTurned = rules::kfhdCardDigit(k["cards"].asInt(), rules::kKfhdCards - 1) != 0;
    f.cardsClaimed = k["cards"].asInt() >= rules::kKfhdCardGoalClaimed;
    const Json::Value& form = s["formation"];
    f.soulLevel0 = form["soulLevels"][0].asInt();
    f.holdsRanking = false; // this server names no holder of the server-wide first
    for (const Json::Value& e : arrayMember(s, "elite"))
        f.elitePassed = f.elitePassed || e["stage"].asInt() == rules::kKfhdEliteGoalStage;
    f.masks = maskCount(s);
    // Starts at the top so that the first piece sets it. The result is the lowest tier among the
    // twelve pieces, three in each of four slots; morale and troop skills are treated alike below.
    f.lowestTier = INT32_MAX;
    for (int slot = 0; slot < 4; ++slot)
        for (int piece = 0; piece < 3; ++piece)
            f.lowestTier = std::min(f.lowestTier, rules::packedPiece(form["tiers"][slot].asInt(), piece));
    const Json::Value& arms = s["arms"];
    f.lowestMorale = f.lowestTroopSkill = INT32_MAX;
    for (int t = 0; t < 5; ++t)
    {
        f.lowestMorale = std::min(f.lowestMorale, arms["morale"][t].asInt());
        f.lowestTroopSkill =
            std::min({f.lowestTroopSkill, arms["skill1"][t].asInt(), arms["skill2"][t].asInt()});
    }
    f.waveFlag = s["wave"]["event"].asInt() != 0;
    for (int i = 0; i < 8; ++i) f.claimed[kFlagGoals[i]] = k["goalsClaimed"][i].asInt() != 0;
    return f;
}

// Runs from the end of the first week to the end of the second. Both are measured from the
// account's own openMark, so two players can be in different weeks at the same moment.
bool Game::week2Open(const Json::Value& s) const
{
    int64_t mark = s["openMark"].asInt64();
    return rules::kfhdSecondsLeft(mark, rules::kKfhdWeek1End, now()) == 0 &&
           rules::kfhdSecondsLeft(mark, rules::kKfhdWeek2End, now()) > 0;
}

// Stores the progress of a second-week goal and tells the peer if it changed. Outside that week it
// does nothing, so callers need not ask. With peer -1 the state is changed in silence.
void Game::week2Progress(int peer, Json::Value& s, int kind, int progress)
{
    if (!week2Open(s)) return;
    // Kind 3, the player's level, belongs to goal 4; kinds 0 to 2 have the goals of the same
    // number.
    static const int kGoalOfKind[4] = {0, 1, 2, 4};
    if (!s.isMember("kfhd2")) s["kfhd2"] = zeroFields(layouts::kfhd2);
    Json::Value& v = s["kfhd2"]["goals"][kGoalOfKind[kind]];
    // A goal's number is its progress, plus a mark once it is claimed. The clamp keeps progress
    // below that mark, so counting on cannot look like a claim, and the mark is put back for a
    // goal that has it.
    progress = std::clamp(progress, 0, rules::kKfhd2Claimed - 1);
    int claimed = rules::kfhd2Claimed(v.asInt()) ? rules::kKfhd2Claimed : 0;
    // The level is reported after each request of a player in the game, so an unchanged value has
    // to end here without a message.
    if (v.asInt() == claimed + progress) return;
    v = claimed + progress;
    if (peer >= 0)
        send(peer,
             msg(kMsgUpdKfhd2, [&](quorin::MsgWriter& w) { w.u8(uint8_t(kind)).u8(uint8_t(progress)); }));
}

void Game::week2Step(int peer, Json::Value& s, int kind)
{
    static const int kGoalOfKind[4] = {0, 1, 2, 4};
    // The remainder takes the claimed mark off before one is added; week2Progress puts it back.
    int progress = s["kfhd2"]["goals"][kGoalOfKind[kind]].asInt() % rules::kKfhd2Claimed;
    week2Progress(peer, s, kind, progress + 1);
}

void Game::week1(int peer, Json::Value& s, quorin::MsgReader& r)
{
    static const int kFlagGoals[8] = {2, 3, 4, 5, 6, 8, 9, 10};
    int goal = r.u8();
    int op = r.u8();
    int v = r.i32();
    if (!s.isMember("kfhd")) s["kfhd"] = zeroFields(layouts::kfhd);
    Json::Value& k = s["kfhd"];
    if (op == kKfhdTurnCard || op == kKfhdTurnAgain)
    {
        // v is ten times the card plus its points: 23 puts 3 on card 2. Turning a card sends no
        // answer. Turning it again also costs ingots and is noted in cardsAgain.
        int card = v / 10;
        if (card < 0 || card >= rules::kKfhdCards) return;
        k["cards"] = rules::kfhdWithCard(k["cards"].asInt(), card, v % 10);
        if (op == kKfhdTurnAgain)
        {
            addValue(s, kValueIngots, -Mod_Kfhd::kAgainPrice);
            k["cardsAgain"] = rules::kfhdWithCard(k["cardsAgain"].asInt(), card, 1);
        }
        return;
    }
    // Starts as a refusal, so a branch has to earn its 0. A goal that was claimed before, or that
    // no branch knows, reaches the answer as refused.
    int result = kClaimRefused, answer = 0;
    if (rules::kfhdSecondsLeft(s["openMark"].asInt64(), rules::kKfhdWeek1End, now()) == 0)
        result = kClaimWeekOver;
    else if (!rules::kfhdReachable(goal, week1Facts(s)))
        ; // refused: the client claimed what its copy does not show
    else if (goal == kKfhdRecharge)
    {
        answer = int(value(s, kValueRecharged));
        int bonus = 0;
        int claimed = rules::kfhdClaimTiers(m_tables.rechargeTiers, m_tables.rechargeBonus,
                                            k["tiersClaimed"].asInt(), answer, bonus);
        // The claim holds when the number of claimed tiers went up. The answer carries the total
        // recharged in either case.
        if (claimed > k["tiersClaimed"].asInt())
        {
            result = 0;
            k["tiersClaimed"] = claimed;
            if (bonus != 0) grant(s, kItemIngots, bonus, kNoCap);
        }
    }
    else if (goal == kKfhdCardsGoal)
    {
        int cards = k["cards"].asInt();
        if (cards < rules::kKfhdCardGoalClaimed)
        {
            // With 12 points the answer is 12 x 1000 x 10 + 1 = 120001, from which the client
            // works out 12000 x 1 coins, the same 12000 that are granted here.
            int points = 0;
            for (int c = 0; c < rules::kKfhdCards; ++c) points += rules::kfhdCardDigit(cards, c);
            // The client pays (value / 10) x (value % 10) coins.
            answer = points * kCardCopper * 10 + 1;
            result = 0;
            grant(s, kItemCoins, points * kCardCopper, kNoCap);
            // Added on top of the card digits, which stay readable, while the size of the number
            // shows that the goal is claimed.
            k["cards"] = cards + rules::kKfhdCardGoalClaimed;
        }
    }
    else
        for (int i = 0; i < 8; ++i)
            if (kFlagGoals[i] == goal && k["goalsClaimed"][i].asInt() == 0)
            {
                // Goal 5 is index 3 and has reward set 1 + 3 = 4. The set's number is also the
                // answer, which tells the client what it was given.
                answer = kWeek1FirstSet + i;
                result = 0;
                grantSet(s, answer);
                k["goalsClaimed"][i] = 1;
            }
    // A claim is answered whatever its result.
    send(peer, msg(kMsgGetKfhd,
                   [&](quorin::MsgWriter& w) { w.u8(uint8_t(goal)).u8(uint8_t(result)).i32(answer); }));
}

} // namespace localserver
