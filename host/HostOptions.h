// The desktop program's command line: window size, where the player's data lives, the web root and
// the account that the stand-in for the platform's account layer hands to the game.
#pragma once

#include <iosfwd>
#include <string>

struct HostOptions
{
    int width = 1280;
    int height = 720;
    std::string dataDir; // empty: the XDG default
    std::string webRoot; // empty: the game's built-in web root
    std::string account;
    bool verbose = false;
};

// Reads the options into out. Answers -1 when the program should go on, otherwise the exit code
// (0 after --help or --version, non-zero after one line on err saying what was wrong).
int parseHostOptions(int argc, char** argv, HostOptions& out, std::ostream& info, std::ostream& err);

// Parses "WxH"; false for anything else or for sizes no window could have.
bool parseWindowSize(const std::string& text, int& width, int& height);

// $XDG_DATA_HOME/kelvoran, else $HOME/.local/share/kelvoran; empty when neither is known.
std::string defaultDataDir();

// The folder that holds the running program.
std::string programDir();
