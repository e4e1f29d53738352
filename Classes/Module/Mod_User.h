// The player module: the player record with its numbered values (level, VIP, experience, energy,
// stamina, currencies, daily marks, timers), level-ups, regeneration, the VIP privileges and the
// daily gifts; and the account side: web login, the server list, the game-server login and role
// creation. The first module in the dispatch order.
#pragma once

#include "Module/GameIds.h"
#include "Module/Guarded.h"
#include "Module/Module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Json
{
class Value;
}
namespace quorin
{
class MsgReader;
}

// Refusal codes of Mod_User's operations (tips key "Mod_User" + code).
enum UserResult
{
    kUserVipGiftTaken = 12,
    kUserFirstGiftUnavailable = 21,
    kUserFirstGiftBagFull = 22,
    kUserNotEnoughIngots = 31,
    kUserBuyLimitReached = 34,
};

// What AddJLorTL buys: 50 energy or 50 stamina.
enum UserBuyKind
{
    kBuyEnergy = 0,
    kBuyStamina = 1,
};

class Mod_User : public Module
{
public:
    // The kind the confirmation dialog's AddJLorTL() buys; the screen writes it before opening.
    int m_nChoice = 0;

    struct User
    {
        int64_t playerId = 0; // 0 while no player is logged in
        std::string accountName;
        std::string accountPassword; // from the registration message; memory only
        std::string roleName;
        Guarded base[4];         // values 0-3
        Guarded values[13];      // values 100-112
        int64_t lastEntryId = 0; // last bag entry id handed out locally
        int32_t recordNumber = 0;
        int32_t openMark = 0; // server opening time in seconds minus 1,000,000,000
        int64_t rankHolderId = 0;
        std::string serverName;
    };

    struct Exp
    {
        Guarded level;
        Guarded exp; // experience needed to reach this level
    };

    struct Vip
    {
        Guarded vip;
        Guarded value; // total recharge at which this VIP level is reached
        Guarded param[8];
        Guarded moneynum;
        Guarded moralenum;
        std::string info;
    };

    struct _Name
    {
        std::string name;
    };

    // A game server of the web login's list.
    struct Server
    {
        int id = 0;
        std::string name;
        std::string address; // dotted IPv4 text
        int port = 0;
    };

    // The texts of the web login. Tokens stay in memory and never reach the log.
    struct Account
    {
        std::string id;
        std::string name;
        std::string sex;
        std::string nick;
        std::string accessToken;
        std::string refreshToken;
    };

    static Mod_User& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // --- player values ---
    int GetValue(int id) const;
    void ChgValue(int id, int v);
    int GetExp(int level) const;
    int AddExp(int n);

    int level() const { return GetValue(kValueLevel); }
    int vipLevel() const { return GetValue(kValueVip); }
    int gender() const { return GetValue(kValueGender); }
    int experience() const { return GetValue(kValueExp); }
    int energy() const { return GetValue(kValueEnergy); }
    int stamina() const { return GetValue(kValueStamina); }
    int coins() const { return GetValue(kValueCoins); }
    int ingots() const { return GetValue(kValueIngots); }
    int honour() const { return GetValue(kValueHonour); }
    int oneTimeBuys() const { return GetValue(kValueOneTimeBuys); }
    int dailyMarks() const { return GetValue(kValueDailyMarks); }
    int bossCooldown() const { return GetValue(kValueBossCooldown); }
    int guideStep() const { return GetValue(kValueGuideStep); }
    int recharged() const { return GetValue(kValueRecharged); }

    const User& GetUser() const { return m_user; }
    int64_t GetPlayerId() const { return m_user.playerId; }
    const std::string& GetRoleName() const { return m_user.roleName; }
    int GetOpenMark() const { return m_user.openMark; }
    int64_t GetRankHolderId() const { return m_user.rankHolderId; }
    const std::string& GetRecordServerName() const { return m_user.serverName; }
    // The next local bag entry id: the counter goes up by one before each use.
    int64_t NextEntryId() { return ++m_user.lastEntryId; }

    // --- VIP ---
    int GetVipRoot(int k) const;
    int GetVipRoot(int level, int k) const;
    const Vip* GetVip(int level) const; // the vip.csv row of that level, or null
    bool IsVipGift() const;
    int GetVipGift();

    // --- first-recharge gift ---
    bool IsFirstGift() const;
    bool IsGetFirstGift() const;
    int GetFirstGift();

    // --- energy and stamina purchases (JL jingli: energy, TL tili: stamina, YB yuanbao: ingots) ---
    int GetAddJLorTLYB(int kind) const;
    int AddJLorTL(int kind);
    int AddJLorTL() { return AddJLorTL(m_nChoice); }

    bool isValidStr(const char* text) const;
    // The ready-made stylised role names offered at role creation (huoxingname.csv).
    const std::vector<_Name>& GetNames() const { return m_names; }

    void Run(float dt);

    // --- account and game server ---
    void GetNewVer();
    void SendLoginFrom360(const char* code);
    void SendRefreshTokenFrom360();
    void SendRefreshTokenFrom360_test();
    void SendLoginFromDuoKu(const char* sessionid, const char* uid);
    void GetServerDuoKu();
    void GetServerQieKeNao();
    void SendLoginFromeUC(const char*) {}
    void SendLoginFromeActUC(const char*) {}
    void SendReg() {}
    void SendReg(const char*, const char*) {}
    void SendLogin(const char*, const char*, int) {}
    void Login() {}

    void ConnectServer(int id, bool flag);
    std::string GetServerName(int id) const;
    void SendLogin(const char* name, const char* password);
    void SendCreateRole(const char* name, int gender);
    void SendGetData(int n);
    std::string GetClientVer() const;
    bool IsClientNeedUpdata() const { return !m_updateUrl.empty(); }
    // Answers 0, the done code of the confirmation that offers it.
    int UpdateClient();

    const Account& GetAccount() const { return m_account; }
    const std::vector<Server>& GetServers() const { return m_servers; }
    int GetLastServerId() const { return m_lastServerId; }
    void SetLastServerId(int id) { m_lastServerId = id; }
    const std::string& GetNewestVer() const { return m_newestVer; }
    bool IsLoginPending() const { return m_loginPending; }
    bool IsCreateRolePending() const { return m_createGender != 0; }

    // The connection was released or lost: nothing asked of the old one is outstanding any more.
    void OnConnectionClosed();

    // Web replies, handed over by the module manager.
    void OnWebLogin(const Json::Value& reply);
    void OnWebRefreshToken(const Json::Value& reply);
    void OnWebServerList(const Json::Value& reply);
    void OnWebServerVer(const Json::Value& reply);

    // A web reply's "result" (0 success); a reply without a readable one counts as failed.
    static int WebResult(const Json::Value& reply);

    // Percent-encodes a query value: everything but letters, digits and "-._~".
    static std::string EncodeQueryValue(const std::string& text);

    // Where web requests go instead of the web manager; tests read them.
    using WebSink = std::function<void(const std::string& path, int msgid, const std::string& params)>;
    void setWebSink(WebSink sink) { m_webSink = std::move(sink); }

private:
    Mod_User() = default;

    void setValue(int id, int v);
    void sendWeb(const char* path, int msgid, const std::string& params);
    void readServerList(const Json::Value& reply);
    void storeLoginName(const std::string& name);

    int onUserInfo(quorin::MsgReader& r);
    int onUpdUserInfo(quorin::MsgReader& r);
    int onServerInfo(quorin::MsgReader& r);
    int onLogout(quorin::MsgReader& r);
    int onReg(quorin::MsgReader& r);
    int onLogin(quorin::MsgReader& r);
    int onGetData(quorin::MsgReader& r);
    int onReg2(quorin::MsgReader& r);
    int onCreateRole(quorin::MsgReader& r);

    User m_user;
    std::vector<Exp> m_exps;
    std::vector<Vip> m_vips;
    std::vector<_Name> m_names;

    bool m_loginPending = false;
    std::string m_createName;
    int m_createGender = 0; // 0 while no role creation is outstanding
    uint8_t m_netAddr[4] = {};
    int m_netPort = 0;
    Account m_account;
    std::vector<Server> m_servers;
    std::string m_newestVer;
    std::string m_updateUrl;
    int m_lastServerId = 0;
    WebSink m_webSink;
};
