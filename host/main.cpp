// The desktop program: reads the options, finds the game's files, opens the window and runs the
// game until the window closes.
#include "HostGame.h"
#include "HostOptions.h"

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{
int fail(const std::string& line)
{
    std::fprintf(stderr, "kelvoran: %s\n", line.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    int rc = parseHostOptions(argc, argv, options, std::cout, std::cerr);
    // 0 and above is an exit code already settled by --help, --version or a bad option; -1 goes
    // on.
    if (rc >= 0) return rc;
    engine::setLogVerbose(options.verbose);

    namespace fs = std::filesystem;
    std::error_code ec;
    // The assets are found from the program's own folder, not the working directory:
    // /opt/k/bin/kelvoran looks in /opt/k/assets. The font stands for the whole set, and its
    // absence ends the start here.
    const fs::path assets = fs::weakly_canonical(fs::path(programDir()) / ".." / "assets", ec);
    if (ec || !fs::is_regular_file(assets / "font.ttf", ec))
        return fail("the game's files are missing: no " + (assets / "font.ttf").string() +
                    "; build the game first");

    // The folder must exist before Settings opens its file in it, and before a local server makes
    // its saves below it.
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir, ec))
        return fail("cannot use the data folder " + options.dataDir + ": " + ec.message());

    auto& files = engine::FileSystem::instance();
    files.addSearchPath(assets.string());
    files.setWritablePath(options.dataDir);
    if (!engine::Settings::instance().open(files.writablePath() + "settings.txt"))
        KV_WARN("the settings file was damaged; it was set aside and the game starts afresh");

    engine::Application& app = engine::Application::instance();
    engine::WindowSettings window;
    window.width = options.width;
    window.height = options.height;
    std::string error;
    if (!app.open(window, error)) return fail(error);
    KV_LOG("window %dx%d, assets %s, data %s", options.width, options.height, assets.c_str(),
           options.dataDir.c_str());
    rc = runHostGame(app, options);
    // The window outlives runHostGame, which returns once the game loop has ended and a local
    // server has been stopped.
    app.close();
    return rc;
}
