#include "HostGame.h"

#include "app/QNCrypt.h"
#include "app/boot/AppDelegate.h"
#include "engine/application.h"
#include "engine/log.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "LocalServer.h"

namespace
{
std::string defaultAccount()
{
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user) : std::string("player");
}

// Without a web root the game plays against a server of its own on this machine, its saves
// beside the player's settings.
std::unique_ptr<localserver::LocalServer> startLocalServer(const HostOptions& options, std::string& webRoot)
{
    namespace fs = std::filesystem;
    // The server reads the game's tables as the game does, from the pack first.
    QNCrypt::install();
    auto server = std::make_unique<localserver::LocalServer>();
    std::string saves = (fs::path(options.dataDir) / "server").string();
    std::error_code ec;
    fs::create_directories(saves, ec);
    webRoot = server->start(saves);
    if (webRoot.empty())
    {
        KV_ERROR("the local server did not start: %s", server->error().c_str());
        return nullptr;
    }
    KV_LOG("local server at %s", webRoot.c_str());
    return server;
}
} // namespace

int runHostGame(engine::Application& app, const HostOptions& given)
{
    HostOptions options = given;
    // Without --account the desktop player is one account, the same on every start.
    if (options.account.empty()) options.account = defaultAccount();
    registerStandInPlatform(options);
    std::string webRoot = options.webRoot;
    std::unique_ptr<localserver::LocalServer> server;
    if (webRoot.empty()) server = startLocalServer(options, webRoot);
    AppDelegate hooks(webRoot);
    int rc = app.run(hooks);
    if (server) server->stop();
    return rc;
}
