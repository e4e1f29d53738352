// The module manager's web-login reply handlers. The replies carry codes and tokens: nothing of
// them is logged.
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "engine/log.h"

#include <json/json.h>

namespace
{
// The values are the "msgid" numbers that OnWebReply() receives, so they can't be renumbered on
// this side alone.
enum WebMsg
{
    kWebLogin = 1,
    kWebRefreshToken = 2,
    kWebLoginTest = 3,
    kWebServerVer = 4,
    kWebServerUC = 5,
    kWebActLogin = 6,
};

Mod_User& user()
{
    return Mod_User::getSingleton();
}
} // namespace

// Reached through the reply handler that the constructor sets in HttpMgr. An unknown msgid is
// ignored.
void ModuleMgr::OnWebReply(int msgid, const Json::Value& reply)
{
    switch (msgid)
    {
    case kWebLogin:
        OnLogin(reply);
        break;
    case kWebRefreshToken:
        OnRefreshToken(reply);
        break;
    case kWebLoginTest:
        OnLogin_test(reply);
        break;
    case kWebServerVer:
        OnServerVer(reply);
        break;
    case kWebServerUC:
        OnServerUC(reply);
        break;
    case kWebActLogin:
        OnActLogin(reply);
        break;
    default:
        break;
    }
}

// The user module takes the reply before the broadcast, so a screen reacting to the code finds it
// already processed. A failed result skips that step but is still broadcast, since the screens
// learn of the failure from it.
void ModuleMgr::OnLogin(const Json::Value& reply)
{
    int result = Mod_User::WebResult(reply);
    if (result == 0) user().OnWebLogin(reply);
    NetListenerMgr::getSingleton().onProc(kNotifyWebLogin, result, 0);
}

// A failed refresh ends here without a broadcast.
void ModuleMgr::OnRefreshToken(const Json::Value& reply)
{
    KV_LOG("充值");
    if (Mod_User::WebResult(reply) == 0) user().OnWebRefreshToken(reply);
}

// Hands over a server list, yet broadcasts the same code as OnLogin(), so listeners can't tell the
// two replies apart by code or arguments.
void ModuleMgr::OnLogin_test(const Json::Value& reply)
{
    int result = Mod_User::WebResult(reply);
    if (result == 0) user().OnWebServerList(reply);
    NetListenerMgr::getSingleton().onProc(kNotifyWebLogin, result, 0);
}

void ModuleMgr::OnServerVer(const Json::Value& reply)
{
    if (Mod_User::WebResult(reply) == 0) user().OnWebServerVer(reply);
}

// Shares the list handling of OnLogin_test(), but sends no notification itself.
void ModuleMgr::OnServerUC(const Json::Value& reply)
{
    if (Mod_User::WebResult(reply) == 0) user().OnWebServerList(reply);
}
