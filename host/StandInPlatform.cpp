// On the desktop there is no store platform: its account layer answers from the command line, and
// what the game hands it (ids, tokens, update links) is only noted in the log, without the values
// that are secrets.
#include "HostGame.h"

#include "app/CAppPlatform.h"
#include "engine/bridge.h"
#include "engine/log.h"

namespace
{
const char* kText = "()Ljava/lang/String;";
const char* kTakesText = "(Ljava/lang/String;)V";
const char* kTakesInt = "(I)V";

// The values the game gives us, kept for the getters that read them back.
std::string g_uid;
} // namespace

void registerStandInPlatform(const HostOptions& options)
{
    using engine::BridgeArgs;
    using engine::BridgeValue;
    auto& b = engine::Bridge::instance();
    const std::string cls = CAppPlatform::kPlatformClass;
    std::string account = options.account;

    b.registerStatic(cls, "getLogincode", kText,
                     [account](const BridgeArgs&) { return BridgeValue::of(account); });
    b.registerStatic(cls, "getVerName", kText, [](const BridgeArgs&) { return BridgeValue::of(KV_VERSION); });
    b.registerStatic(cls, "getUID", kText, [](const BridgeArgs&) { return BridgeValue::of(g_uid); });
    b.registerStatic(cls, "setUserId", kTakesText,
                     [](const BridgeArgs& a)
                     {
                         g_uid = a.empty() ? "" : a[0].text;
                         KV_LOG("platform: user id set");
                         return BridgeValue::none();
                     });
    for (const char* name : {"setToken", "setUserVrmUID", "setUserName", "setServerId"})
        b.registerStatic(cls, name, kTakesText,
                         [name](const BridgeArgs&)
                         {
                             KV_LOG("platform: %s", name);
                             return BridgeValue::none();
                         });
    b.registerStatic(cls, "updateVRM", kTakesText,
                     [](const BridgeArgs& a)
                     {
                         KV_WARN("a newer client is out: %s", a.empty() ? "" : a[0].text.c_str());
                         return BridgeValue::none();
                     });
    b.registerStatic(cls, "showPay", kTakesInt,
                     [](const BridgeArgs&)
                     {
                         KV_WARN("payments are not offered on the desktop");
                         return BridgeValue::none();
                     });
    b.registerStatic(cls, "funcex", kTakesInt, [](const BridgeArgs&) { return BridgeValue::none(); });
    b.registerStatic(cls, "showLogin", "()V", [](const BridgeArgs&) { return BridgeValue::none(); });
}
