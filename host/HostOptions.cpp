/*
 * Turns the command line into a HostOptions and finds the data folder and the program's folder.
 * The parser writes the plain options straight into out, while the size goes through a string so
 * that it can be checked digit by digit. Help, version and errors leave early with an exit code;
 * the environment is asked for the data folder after parsing, when --data-dir gave none.
 */
#include "HostOptions.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <unistd.h>

namespace
{
constexpr int kMinWindowSide = 160;
constexpr int kMaxWindowSide = 16384;

bool readSide(const std::string& text, int& value)
{
    // At most five digits, so the sum cannot pass 99999 and the int cannot overflow before the
    // range check below.
    if (text.empty() || text.size() > 5) return false;
    value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= kMinWindowSide && value <= kMaxWindowSide;
}
} // namespace

bool parseWindowSize(const std::string& text, int& width, int& height)
{
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Both sides are read into locals, so a failure leaves the caller's defaults alone.
    // "800x600x2" is split at its first x, and "600x2" then fails on the letter.
    int w, h;
    if (!readSide(text.substr(0, x), w) || !readSide(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

int parseHostOptions(int argc, char** argv, HostOptions& out, std::ostream& info, std::ostream& err)
{
    CLI::App app{"Kelvoran: a strategy role-playing game of ancient China.", "kelvoran"};
    std::string size;
    app.add_option("--size", size, "window size in pixels, WIDTHxHEIGHT (default 1280x720)");
    app.add_option("--data-dir", out.dataDir,
                   "where settings and saved files go (default $XDG_DATA_HOME/kelvoran)");
    app.add_option("--web-root", out.webRoot, "URL of the game's web server");
    app.add_option("--account", out.account, "account name to log in with");
    app.add_flag("--verbose", out.verbose, "also print routine log lines");
    app.set_version_flag("--version", std::string("kelvoran ") + KV_VERSION);
    try
    {
        // Help and version also arrive as exceptions, and both derive from ParseError in CLI11, so
        // its handler has to come last.
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        info << app.help();
        return 0;
    }
    catch (const CLI::CallForVersion& e)
    {
        info << e.what() << "\n";
        return 0;
    }
    catch (const CLI::ParseError& e)
    {
        err << "kelvoran: " << e.what() << " (see kelvoran --help)\n";
        return 2;
    }
    if (!size.empty() && !parseWindowSize(size, out.width, out.height))
    {
        err << "kelvoran: --size wants WIDTHxHEIGHT with sides of " << kMinWindowSide << " to "
            << kMaxWindowSide << " pixels, such as 1280x720, not '" << size << "'\n";
        return 2;
    }
    if (out.dataDir.empty()) out.dataDir = defaultDataDir();
    if (out.dataDir.empty())
    {
        err << "kelvoran: neither XDG_DATA_HOME nor HOME is set; give --data-dir\n";
        return 2;
    }
    return -1;
}

std::string defaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The convention says a relative value is to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kelvoran";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/kelvoran";
    return {};
}

std::string programDir()
{
    char buf[PATH_MAX];
    // readlink adds no terminator, hence the string built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
