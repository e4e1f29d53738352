// What the modules ask of the floors above them: start a battle, refresh a screen that is open.
// The game installs its implementation at start; until then (and in module tests) every call is a
// no-op. Each operation has a default body so that the modules build and test without screens.
#pragma once

class ModuleHost
{
public:
    virtual ~ModuleHost() = default;

    static ModuleHost& get();
    static void install(ModuleHost* host); // null restores the no-op host
};
