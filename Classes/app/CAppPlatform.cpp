/*
 * Forwards each platform operation to one static method of kPlatformClass through the engine
 * bridge and keeps no state of its own. The text setters share callText, the getters return what
 * callStaticText gives, and pay and funcex pass one integer. Method names and signatures are plain
 * strings, so the compiler cannot check them against the host class.
 */
#include "app/CAppPlatform.h"

#include "engine/bridge.h"
#include "engine/log.h"

namespace
{
// JNI signatures: argument types stand in the parentheses, the return type follows, and V means
// void.
const char* kTextToText = "()Ljava/lang/String;";
const char* kTextArg = "(Ljava/lang/String;)V";
const char* kIntArg = "(I)V";

engine::Bridge& bridge()
{
    return engine::Bridge::instance();
}
} // namespace

CAppPlatform* CAppPlatform::sharedAppPlatform()
{
    static CAppPlatform* platform = new CAppPlatform; // kept for the whole process
    return platform;
}

void CAppPlatform::callText(const char* method, const std::string& text)
{
    // The signature is fixed to kTextArg, so this suits only host methods that take one string and
    // return nothing.
    bridge().callStatic(kPlatformClass, method, kTextArg, {engine::BridgeValue::of(text)});
}

std::string CAppPlatform::getWAPSUserID()
{
    return bridge().callStaticText(kPlatformClass, "getLogincode", kTextToText);
}

void CAppPlatform::setUID(const std::string& uid)
{
    callText("setUserId", uid);
}

void CAppPlatform::setAccess_token(const std::string& token)
{
    callText("setToken", token);
}

void CAppPlatform::setVrmUID(const std::string& uid)
{
    callText("setUserVrmUID", uid);
}

void CAppPlatform::setUserName(const std::string& name)
{
    callText("setUserName", name);
}

void CAppPlatform::setServerId(const std::string& id)
{
    callText("setServerId", id);
}

void CAppPlatform::updateClient(const std::string& url)
{
    callText("updateVRM", url);
}

std::string CAppPlatform::getVerName()
{
    return bridge().callStaticText(kPlatformClass, "getVerName", kTextToText);
}

std::string CAppPlatform::getUID()
{
    return bridge().callStaticText(kPlatformClass, "getUID", kTextToText);
}

void CAppPlatform::pay(int amount)
{
    bridge().callStatic(kPlatformClass, "showPay", kIntArg, {engine::BridgeValue::of(amount)});
}

void CAppPlatform::funcex(int function)
{
    bridge().callStatic(kPlatformClass, "funcex", kIntArg, {engine::BridgeValue::of(function)});
}

void CAppPlatform::login()
{
    // The method is looked up first so that the log tells the cases apart: "!!!isHave" when it is
    // absent, "isHave" when the call follows.
    if (!bridge().hasStatic(kPlatformClass, "showLogin", "()V"))
    {
        KV_LOG("!!!isHave");
        return;
    }
    KV_LOG("isHave");
    bridge().callStatic(kPlatformClass, "showLogin", "()V");
}
