// The game's one way to the platform layer: account login code, user ids and tokens, version name
// and client update. Each operation calls one static method of the platform's class through the
// engine bridge; a missing method does nothing and a text result is then "".
#pragma once

#include <string>

class CAppPlatform
{
public:
    static CAppPlatform* sharedAppPlatform();

    // The class whose static methods the host registers.
    static constexpr const char* kPlatformClass = "cn/telvo/game/vrm";

    std::string getWAPSUserID();                    // getLogincode ()Ljava/lang/String;  the login code
    void setUID(const std::string& uid);            // setUserId
    void setAccess_token(const std::string& token); // setToken
    void setVrmUID(const std::string& uid);         // setUserVrmUID
    void setUserName(const std::string& name);      // setUserName
    void setServerId(const std::string& id);        // setServerId
    void updateClient(const std::string& url);      // updateVRM
    std::string getVerName();                       // getVerName
    std::string getUID();                           // getUID
    void pay(int amount);                           // showPay (I)V
    void funcex(int function);                      // funcex (I)V
    void login();                                   // showLogin ()V

    int getWAPSBuyGemNums() { return 0; }
    void setWAPSBuyGemNumsDefault() {}
    void share(const char* text, bool flag) {}
    void sso() {}

private:
    CAppPlatform() = default;
    void callText(const char* method, const std::string& text);
};
