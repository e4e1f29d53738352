// vrm::GameHost: what the modules ask of the game: battles, and redraws of the open screens they
// know (the elite stages, the arena's countdown, the server-opening events). The game scene layer
// installs it when it starts. Until the battle scene exists a battle request is only logged.
#pragma once

#include "Module/ModuleHost.h"

namespace vrm
{

// An open screen that a module redraws: the elite-stage screen (argument 0), the arena's countdown
// (0) and the server-opening event screen (its panel, -1 keeping the current one).
class HostRefresh
{
public:
    virtual ~HostRefresh() = default;
    virtual void refreshFromHost(int arg) = 0;
};

class GameHost : public ModuleHost
{
public:
    static GameHost& getSingleton();

    void startBattle(int64_t id, const std::string& mapFile, bool pve, int mode, const int* params) override;
    void setPendingSkill(int skillId, int x, int y) override;
    void refreshEliteStages() override;
    void refreshArenaCountdown() override;
    void refreshKfhdScreen(int panel) override;
};

} // namespace vrm
