// The host's way into the game: registers the stand-in for the platform's account layer, starts a
// local server when no web root is given, and runs the game in the open window until it closes.
#pragma once

#include "HostOptions.h"

namespace engine
{
class Application;
}

// The account layer's static methods, answered from the options.
void registerStandInPlatform(const HostOptions& options);

// Runs until the window closes; answers the exit code.
int runHostGame(engine::Application& app, const HostOptions& options);
