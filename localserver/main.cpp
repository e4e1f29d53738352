// kelvoran-server: the local web and game server alone, for two clients on one machine. Its first
// line is the web root that clients are given with --web-root.
#include "LocalServer.h"
#include "app/QNCrypt.h"
#include "engine/files.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"The local web and game server of Kelvoran"};
    std::string dataDir;
    int port = 0;
    app.add_option("--data-dir", dataDir, "Directory of the account saves")->required();
    app.add_option("--port", port, "Web port (default: a free one)");
    std::string assets;
    app.add_option("--assets", assets, "The game's files (default: the assets beside the program)");
    CLI11_PARSE(app, argc, argv);

    // The server reads the game's tables (prices, drops, rewards) as the game does: pack first.
    namespace fs = std::filesystem;
    std::error_code ec;
    if (assets.empty())
        assets = (fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "assets").string();
    if (!fs::is_directory(assets, ec))
    {
        std::fprintf(stderr, "kelvoran-server: the game's files are missing: no folder %s\n", assets.c_str());
        return 1;
    }
    engine::FileSystem::instance().addSearchPath(fs::weakly_canonical(assets, ec).string());
    QNCrypt::install();

    localserver::LocalServer server;
    std::string root = server.start(dataDir, port);
    if (root.empty())
    {
        std::fprintf(stderr, "kelvoran-server: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("%s\n", root.c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) ::pause();
    server.stop();
    return 0;
}
