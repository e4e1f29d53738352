// A local server on free ports in a fresh folder, and a client of real modules that logs in to
// it through the web handlers and the game connection, as the game does.
#pragma once

#include "LocalServer.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "app/HttpMgr.h"
#include "common/TempDir.h"
#include "engine/clock.h"
#include "module/WireKit.h"

#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

constexpr int kWaitMs = 10000; // a bound for the other threads, never a measured expectation

struct ServerKit
{
    // The server's clock stands at half past noon of today in the game's time zone (UTC+8), when
    // the noon meal is open.
    const int64_t kNoon = engine::nowSeconds() / 86400 * 86400 + 4 * 3600 + 1800;

    TempDir dir;
    localserver::LocalServer server;
    std::string root;
    Heard heard;

    int webPort = 0; // of the server the client logs in to

    // fixture: a folder of saves under the source tree to start from, or none. otherWebPort: the
    // web port of a server that runs elsewhere (another process), to be a client of it alone.
    explicit ServerKit(const char* fixture = nullptr, int otherWebPort = 0)
    {
        const char* src = std::getenv("KV_SOURCE_DIR");
        std::string source = src ? src : ".";
        engine::FileSystem::instance().addSearchPath(source + "/assets/tables");
        if (fixture) std::filesystem::copy(source + "/" + fixture, dir.path() + "/data");
        if (otherWebPort == 0)
        {
            root = server.start(dir.path() + "/data");
            server.setClock(kNoon);
        }
        webPort = otherWebPort ? otherWebPort : server.webPort();
        ModuleMgr::getSingleton().InitModule();
        // Web requests go straight to the server and their replies to the module manager's handlers.
        Mod_User::getSingleton().setWebSink(
            [this](const std::string& path, int msgid, const std::string& params)
            {
                httplib::Client web("127.0.0.1", webPort);
                auto res =
                    web.Get("/kelvoran/" + path + "?msgid=" + std::to_string(msgid) + "&handle=&" + params);
                ASSERT_TRUE(res) << "web server answered";
                std::string text;
                Json::Value reply;
                int id = 0;
                ASSERT_TRUE(HttpMgr::ReplyText(res->body, text) && HttpMgr::ParseReply(text, reply, id));
                ModuleMgr::getSingleton().OnWebReply(id, reply);
            });
    }
    ~ServerKit() { ModuleMgr::getSingleton().Release(); }

    // A new server on the same directory and ports: what it knows comes from the saves alone.
    bool restart()
    {
        int web = server.webPort(), game = server.gamePort();
        server.stop();
        if (server.start(dir.path() + "/data", web, game).empty()) return false;
        server.setClock(kNoon);
        return true;
    }

    // Runs frames until the hub has heard `code` n times in all.
    bool runUntil(int code, int n = 1)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (heard.count(code) < n)
        {
            if (std::chrono::steady_clock::now() > end) return false;
            ModuleMgr::getSingleton().Run(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs frames until done() holds.
    bool runUntil(const std::function<bool()>& done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end) return false;
            ModuleMgr::getSingleton().Run(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Web login, connect, game login; a role is made when the account has none. True in the game.
    bool enter(const char* code, const char* role = "张三")
    {
        Mod_User& user = Mod_User::getSingleton();
        if (user.GetAccount().id.empty()) user.SendLoginFrom360(code);
        if (user.GetServers().empty()) return false;
        int inGame = heard.count(kNotifyInGame);
        int noRole = heard.count(kNotifyNoRole);
        user.ConnectServer(user.GetServers().front().id, true);
        user.SendLogin(user.GetAccount().id.c_str(), user.GetAccount().name.c_str());
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (heard.count(kNotifyInGame) == inGame && std::chrono::steady_clock::now() < end)
        {
            ModuleMgr::getSingleton().Run(0.016f);
            if (heard.count(kNotifyNoRole) > noRole)
            {
                noRole = heard.count(kNotifyNoRole);
                user.SendCreateRole(role, 1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return heard.count(kNotifyInGame) > inGame;
    }
};
