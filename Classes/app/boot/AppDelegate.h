// AppDelegate: the game's answers to the turns of the program's life. Launching fixes the design
// resolution and the frame rate and runs the boot scene; going to the background notes the time
// and pauses drawing and music; coming back gives a player in the game one catch-up step and a
// heartbeat after a short absence and cuts the connection after a long one.
#pragma once

#include "engine/application.h"

#include <string>

class AppDelegate : public engine::AppHooks
{
public:
    // A return after more than this many seconds (or to a clock that went back) cuts the link.
    static constexpr unsigned kMaxAbsenceSeconds = 119;

    // webRoot: the web server's directory; empty keeps the build's default.
    explicit AppDelegate(std::string webRoot = {});

    bool launched() override;
    void enteredBackground() override;
    void enteredForeground() override;
    void exiting() override;

private:
    std::string m_webRoot;
};
