#include "app/CAppPlatform.h"
#include "engine/bridge.h"

#include <gtest/gtest.h>

using engine::BridgeValue;

TEST(CAppPlatform, CallsTheHostsMethodsAndDefaultsWithoutThem)
{
    engine::Bridge& bridge = engine::Bridge::instance();
    // The bridge is shared by the whole process, so earlier registrations would spoil the checks
    // of the defaults.
    bridge.unregisterAll();
    CAppPlatform* p = CAppPlatform::sharedAppPlatform();
    EXPECT_EQ(p->getWAPSUserID(), "");
    EXPECT_EQ(p->getVerName(), "");
    p->setUID("42"); // nothing registered: nothing happens

    std::vector<std::string> calls;
    auto record = [&](const char* name)
    {
        return [&calls, name](const engine::BridgeArgs& a)
        {
            // Logs the first argument only, as number or text: pay(60) gives "showPay=60", and
            // login(), without arguments, "showLogin=".
            calls.push_back(std::string(name) + "=" +
                            (a.empty()                       ? ""
                             : a[0].kind == BridgeValue::Int ? std::to_string(a[0].number)
                                                             : a[0].text));
            return BridgeValue::none();
        };
    };
    const char* cls = CAppPlatform::kPlatformClass;
    // Signatures are in JNI form: parameters in brackets, then the return type, V for none.
    bridge.registerStatic(cls, "getLogincode", "()Ljava/lang/String;",
                          [](const engine::BridgeArgs&) { return BridgeValue::of("player1"); });
    bridge.registerStatic(cls, "getVerName", "()Ljava/lang/String;",
                          [](const engine::BridgeArgs&) { return BridgeValue::of("1.0.3"); });
    for (const char* name :
         {"setUserId", "setToken", "setUserVrmUID", "setUserName", "setServerId", "updateVRM"})
        bridge.registerStatic(cls, name, "(Ljava/lang/String;)V", record(name));
    bridge.registerStatic(cls, "showPay", "(I)V", record("showPay"));
    bridge.registerStatic(cls, "showLogin", "()V", record("showLogin"));

    EXPECT_EQ(p->getWAPSUserID(), "player1");
    EXPECT_EQ(p->getVerName(), "1.0.3");
    p->setUID("42");
    p->setAccess_token("tok");
    p->setVrmUID("7");
    p->setUserName("赵云");
    p->setServerId("3");
    p->updateClient("http://x/y.apk");
    p->pay(60);
    p->login();
    // The host's names differ from the class's: setUID arrives as setUserId, updateClient as
    // updateVRM. The getters aren't recorded.
    EXPECT_EQ(calls, (std::vector<std::string>{"setUserId=42", "setToken=tok", "setUserVrmUID=7",
                                               "setUserName=赵云", "setServerId=3",
                                               "updateVRM=http://x/y.apk", "showPay=60", "showLogin="}));
}
