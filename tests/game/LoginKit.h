// A driven window with the game's tables and modules, for the loading, login and role-creation
// forms: a web login reply with any number of servers, the requests the modules send, and the
// game scene layer with its message box.
#pragma once

#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "app/QNCrypt.h"
#include "quorin/ImgMgr.h"
#include "quorin/net/Message.h"
#include "shell/GameSceneLayer.h"
#include "shell/MsgUI.h"
#include "shell/UIMgr.h"
#include "support/Driver.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <string>
#include <vector>

namespace loginkit
{

// A request the modules sent: its id and bytes.
struct Sent
{
    int id;
    std::vector<uint8_t> bytes;
};

// A web request: its message id and parameters.
struct WebSent
{
    int msgid;
    std::string params;
};

class LoginTest : public ::testing::Test
{
protected:
    explicit LoginTest(int width = 1280, int height = 720) : driver(width, height) {}

    void SetUp() override
    {
        QNCrypt::install();
        auto& images = quorin::ImgMgr::getSingleton();
        images.load("imgmgr.csv");
        for (const char* g : {"main", "tx", "login", "createrole"}) images.addSpriteFrames(g);
        ModuleMgr::getSingleton().InitModule();
        ModuleMgr::getSingleton().setOutbound(
            [this](const uint8_t* msg, int len)
            {
                quorin::MsgReader r(msg, len);
                sent.push_back({r.id(), std::vector<uint8_t>(msg, msg + len)});
            });
        Mod_User::getSingleton().setWebSink(
            [this](const std::string&, int msgid, const std::string& params) {
                web.push_back({msgid, params});
            });
    }

    // The web login answers with these servers (ids 1..n unless given, all on the port).
    static void webLogin(int servers, int port = 9)
    {
        Json::Value reply;
        reply["result"] = 0;
        reply["id"] = "acct-1";
        reply["name"] = "ticket-1";
        reply["servercount"] = servers;
        for (int i = 0; i < servers; ++i)
        {
            std::string n = std::to_string(i);
            reply["serverid" + n] = i + 1;
            reply["servername" + n] = "群雄" + std::to_string(i + 1) + "区";
            reply["serverip" + n] = "127.0.0.1";
            reply["serverport" + n] = port;
        }
        Mod_User::getSingleton().OnWebLogin(reply);
    }

    // Starts the game scene layer, which opens the login form while the player is offline.
    vrm::GameSceneLayer* openRouter()
    {
        vrm::GameSceneLayer::show();
        driver.frames(2);
        return vrm::UIMgr::getSingleton().gameLayer();
    }

    // The message box's text while it is shown, else "".
    std::string shownMessage() const
    {
        vrm::GameSceneLayer* layer = vrm::UIMgr::getSingleton().gameLayer();
        MsgUI* box = layer ? layer->screen<MsgUI>() : nullptr;
        return box && box->isVisible() ? box->text() : std::string();
    }

    int sentCount(int id) const
    {
        int n = 0;
        for (const Sent& s : sent) n += s.id == id;
        return n;
    }

    kvtest::Driver driver;
    std::vector<Sent> sent;
    std::vector<WebSent> web;
};

} // namespace loginkit
