// The account side of the player module: web login and server list, the game-server connection,
// the login, role creation and the full download. Codes, tokens and passwords never reach the log.
#include "Module/Mod_Chat.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "app/CAppPlatform.h"
#include "app/HttpMgr.h"
#include "app/Utility.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "quorin/net/IPv4Addr.h"
#include "quorin/net/Message.h"

#include <cstdlib>
#include <json/json.h>

// KV_WEB_ROOT, KV_GATEWAY_ROOT and KV_TEST_REFRESH_TOKEN are settings of the build (CMakeLists.txt).

namespace
{
// Server messages of the account side.
constexpr uint8_t kMsgLogout = 1; // 1/1, 9 bytes: 5 the reason
constexpr int kLogoutLength = 9;
constexpr uint8_t kMsgReg = 2; // 1/2, 30 + password length: 5 name (24), 29 password
constexpr int kRegLength = 30;
constexpr int kRegPasswordAt = 29;
constexpr uint8_t kMsgLogin = 3;       // 1/3, 6 bytes: 5 the result
constexpr uint8_t kMsgGetData = 4;     // 1/4, 6 bytes: 5 the flag
constexpr uint8_t kMsgReg2 = 26;       // 1/26, 6 bytes: 5 the result
constexpr uint8_t kMsgCreateRole = 27; // 1/27, 6 bytes: 5 the result (not 0: created)
constexpr int kResultLength = 6;

// Requests of the account side.
constexpr uint8_t kReqGetData = 4; // 2/4, 9 bytes: 5 the argument
constexpr uint8_t kReqLogin = 39;  // 2/39, 62 bytes: 5 login name (24), 29 password (33)
constexpr int kLoginLength = 62;
constexpr int kLoginPasswordAt = 29;
constexpr uint8_t kReqCreateRole = 40; // 2/40, 30 bytes: 5 role name (24), 29 gender
constexpr int kCreateRoleLength = 30;

constexpr int kNameMax = 23;
constexpr int kPasswordMax = 32;
constexpr int kAddressMax = 127;
constexpr int kMaxServers = 256;

// Web request ids ("msgid").
constexpr int kWebLogin = 1;
constexpr int kWebRefreshToken = 2;
constexpr int kWebLoginTest = 3;
constexpr int kWebServerVer = 4;
constexpr int kWebServerList = 5;

void notify(int code, int a = 0, long long b = 0)
{
    NetListenerMgr::getSingleton().onProc(code, a, b);
}

// Safe reads of a reply of any shape: a missing or mistyped member reads as empty.
const Json::Value* member(const Json::Value& v, const char* key)
{
    if (!v.isObject() || !v.isMember(key)) return nullptr;
    return &v[key];
}

bool isInteger(const Json::Value* v)
{
    return v && (v->isInt() || v->isUInt() || v->isInt64() || v->isUInt64()) && !v->isBool();
}

std::string textOf(const Json::Value& v, const char* key)
{
    const Json::Value* m = member(v, key);
    return m && m->isString() ? m->asString() : std::string();
}

long long integerOf(const Json::Value* m, long long fallback)
{
    if (!m) return fallback;
    if (m->isInt64()) return m->asInt64();
    if (m->isUInt64()) return m->asUInt64() > uint64_t(INT64_MAX) ? fallback : (long long)m->asUInt64();
    if (m->isString()) return std::strtoll(m->asCString(), nullptr, 10);
    return fallback;
}

// The integer texts of the reply: an integer as its decimal text, otherwise a string.
std::string idText(const Json::Value& v, const char* key, bool asInteger)
{
    const Json::Value* m = member(v, key);
    if (asInteger) return isInteger(m) ? std::to_string(integerOf(m, 0)) : std::string();
    return textOf(v, key);
}

} // namespace

int Mod_User::WebResult(const Json::Value& reply)
{
    long long r = integerOf(member(reply, "result"), -1);
    return r < INT32_MIN || r > INT32_MAX ? -1 : int(r);
}

std::string Mod_User::EncodeQueryValue(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain)
            out += char(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Mod_User::sendWeb(const char* path, int msgid, const std::string& params)
{
    if (m_webSink)
    {
        m_webSink(path, msgid, params);
        return;
    }
    HttpMgr::getSingleton().SendMsg(path, msgid, params);
}

void Mod_User::GetNewVer()
{
    // The boot points the web manager at the program's web root first; only without one does the
    // build's default serve.
    if (HttpMgr::getSingleton().baseUrl().empty()) HttpMgr::getSingleton().Init(KV_WEB_ROOT);
    sendWeb("index.php", kWebServerVer, "server_ver=" + EncodeQueryValue(GetClientVer()));
}

void Mod_User::SendLoginFrom360(const char* code)
{
    sendWeb("index.php", kWebLogin, "authorization_code=" + EncodeQueryValue(code ? code : ""));
}

void Mod_User::SendRefreshTokenFrom360()
{
    sendWeb("index.php", kWebRefreshToken, "refresh_token=" + EncodeQueryValue(m_account.refreshToken));
}

void Mod_User::SendRefreshTokenFrom360_test()
{
    sendWeb("index.php", kWebLoginTest, "refresh_token=" + EncodeQueryValue(KV_TEST_REFRESH_TOKEN));
    sendWeb("index.php", kWebServerVer, "server_ver=" + EncodeQueryValue(GetClientVer()));
}

void Mod_User::SendLoginFromDuoKu(const char* sessionid, const char* uid)
{
    HttpMgr::getSingleton().Init(KV_GATEWAY_ROOT);
    sendWeb("gateway.php", kWebLogin,
            "type=6&sessionid=" + EncodeQueryValue(sessionid ? sessionid : "") +
                "&uid=" + EncodeQueryValue(uid ? uid : ""));
}

void Mod_User::GetServerDuoKu()
{
    HttpMgr::getSingleton().Init(KV_GATEWAY_ROOT);
    sendWeb("gateway.php", kWebServerList, "type=7");
}

void Mod_User::GetServerQieKeNao()
{
    HttpMgr::getSingleton().Init(KV_GATEWAY_ROOT);
    sendWeb("gateway.php", kWebServerList, "type=8");
}

void Mod_User::readServerList(const Json::Value& reply)
{
    long long count = integerOf(member(reply, "servercount"), 0);
    if (count < 0 || count > kMaxServers)
    {
        KV_WARN("server list: count %lld out of range", count);
        count = count < 0 ? 0 : kMaxServers;
    }
    for (int i = 0; i < int(count); ++i)
    {
        std::string n = std::to_string(i);
        Server s;
        s.address = textOf(reply, ("serverip" + n).c_str());
        s.name = textOf(reply, ("servername" + n).c_str());
        long long port = integerOf(member(reply, ("serverport" + n).c_str()), 0);
        long long id = integerOf(member(reply, ("serverid" + n).c_str()), 0);
        s.port = port >= 0 && port <= 65535 ? int(port) : 0;
        s.id = id >= INT32_MIN && id <= INT32_MAX ? int(id) : 0;
        m_servers.push_back(s);
    }
}

void Mod_User::OnWebLogin(const Json::Value& reply)
{
    const Json::Value* id = member(reply, "id");
    bool integerIds = isInteger(id);
    m_account.id = idText(reply, "id", integerIds);
    m_account.name = idText(reply, "name", integerIds);
    if (const Json::Value* m = member(reply, "sex"); m && m->isString()) m_account.sex = m->asString();
    if (const Json::Value* m = member(reply, "nick"); m && m->isString()) m_account.nick = m->asString();
    m_account.accessToken = textOf(reply, "access_token");
    m_account.refreshToken = textOf(reply, "refresh_token");
    readServerList(reply);
    CAppPlatform::sharedAppPlatform()->setUID(m_account.id);
}

void Mod_User::OnWebRefreshToken(const Json::Value& reply)
{
    m_account.accessToken = textOf(reply, "access_token");
    m_account.refreshToken = textOf(reply, "refresh_token");
    CAppPlatform::sharedAppPlatform()->setAccess_token(m_account.accessToken);
}

void Mod_User::OnWebServerList(const Json::Value& reply)
{
    readServerList(reply);
}

void Mod_User::OnWebServerVer(const Json::Value& reply)
{
    m_newestVer = textOf(reply, "ver");
    m_updateUrl = textOf(reply, "url");
}

void Mod_User::ConnectServer(int id, bool flag)
{
    const Server* server = nullptr;
    for (const Server& s : m_servers)
        if (s.id == id)
        {
            server = &s;
            break;
        }
    if (!server || server->address.size() > size_t(kAddressMax)) return;

    quorin::IPv4Addr addr = quorin::IPv4Addr::fromDotted(server->address, server->port);

    OnConnectionClosed();
    Mod_Chat::getSingleton().ClearNotify();
    ModuleMgr::getSingleton().InitNet(addr, flag);
    m_lastServerId = id;
    engine::Settings::instance().setInt("lastserid", id);
    engine::Settings::instance().flush();
}

std::string Mod_User::GetServerName(int id) const
{
    for (const Server& s : m_servers)
        if (s.id == id) return s.name;
    return std::string();
}

void Mod_User::storeLoginName(const std::string& name)
{
    engine::Settings::instance().setString("loginname", vrm::UrlEncode(name.c_str()));
    engine::Settings::instance().flush();
}

void Mod_User::SendLogin(const char* name, const char* password)
{
    if (!name || !password) return;
    if (std::strlen(name) > size_t(kNameMax) || std::strlen(password) > size_t(kPasswordMax)) return;
    if (m_loginPending) return;
    Request(kReqLogin, kLoginLength).name(name).at(kLoginPasswordAt).text(password).send();
    m_loginPending = true;
    storeLoginName(name);
}

void Mod_User::SendCreateRole(const char* name, int gender)
{
    if (!name || std::strlen(name) > size_t(kNameMax) || m_createGender != 0) return;
    if (gender != 1 && gender != 2) return;
    Request(kReqCreateRole, kCreateRoleLength).name(name).u8(uint8_t(gender)).send();
    m_createName = name;
    m_createGender = gender;
}

void Mod_User::SendGetData(int n)
{
    ModuleMgr::getSingleton().GetData(0);
    Request(kReqGetData, 9).i32(n).send();
}

std::string Mod_User::GetClientVer() const
{
    return CAppPlatform::sharedAppPlatform()->getVerName();
}

int Mod_User::UpdateClient()
{
    CAppPlatform::sharedAppPlatform()->updateClient(m_updateUrl);
    return 0;
}

void Mod_User::OnConnectionClosed()
{
    m_loginPending = false;
    m_createGender = 0;
    m_createName.clear();
    m_user.playerId = 0;
}

int Mod_User::onLogout(quorin::MsgReader& r)
{
    if (!r.atLeast(kLogoutLength)) return 1;
    int reason = r.i32();
    notify(kNotifyConnectionLost, reason);
    ModuleMgr::getSingleton().setNetState(kNetOffline);
    OnConnectionClosed();
    return 1;
}

int Mod_User::onReg(quorin::MsgReader& r)
{
    if (!r.atLeast(kRegLength)) return 1;
    m_user.accountName = r.name();
    r.seek(kRegPasswordAt);
    m_user.accountPassword = r.rest();
    storeLoginName(m_user.accountName);
    return 1;
}

int Mod_User::onLogin(quorin::MsgReader& r)
{
    if (!r.atLeast(kResultLength)) return 1;
    int result = r.u8();
    m_loginPending = false;
    notify(kNotifyLoginResult, result);
    return 1;
}

int Mod_User::onGetData(quorin::MsgReader& r)
{
    if (!r.atLeast(kResultLength)) return 1;
    if (r.u8() != 1) return 1;
    ModuleMgr::getSingleton().setNetState(kNetInGame);
    notify(kNotifyInGame);
    return 1;
}

int Mod_User::onReg2(quorin::MsgReader& r)
{
    if (!r.atLeast(kResultLength)) return 1;
    notify(kNotifyRegisterResult, r.u8());
    return 1;
}

int Mod_User::onCreateRole(quorin::MsgReader& r)
{
    if (!r.atLeast(kResultLength)) return 1;
    int result = r.u8();
    if (result != 0 && m_createGender != 0)
    {
        m_user.roleName = m_createName;
        setValue(kValueGender, m_createGender);
    }
    else
    {
        m_createGender = 0;
        m_createName.clear();
    }
    notify(kNotifyCreateRoleResult, result);
    if (result != 0 && gender() != 0) SendGetData(0);
    return 1;
}
