// What the modules ask of the floors above them: start a battle, refresh a screen that is open.
// The game installs its implementation at start; until then (and in module tests) every call is a
// no-op. Each operation has a default body so that the modules build and test without screens.
#pragma once

#include <cstdint>
#include <string>

class ModuleHost
{
public:
    virtual ~ModuleHost() = default;

    static ModuleHost& get();
    static void install(ModuleHost* host); // null restores the no-op host

    // --- battles ---
    // Opens the battle scene. id names the stage or the server's battle, mapFile its map description
    // ("" against a player), pve whether the enemy is a computer army, mode the battle's kind and
    // params the extra values a battle takes (null for none; copied before the call returns).
    virtual void startBattle(int64_t id, const std::string& mapFile, bool pve, int mode, const int* params) {}
    // The player side's attack bonus in basis points in the running battle, and raising it.
    virtual int battleAttackBonus() const { return 0; }
    virtual void inspireBattle(int basisPoints) {}
    // A mask skill fires: the skill remembered for the control panel, then its cut-in animation, or,
    // without one, the skill used at once at (x, y).
    virtual void setPendingSkill(int skillId, int x, int y) {}
    virtual void showSkillCutIn(int animation) {}
    virtual void useBattleSkill(int skillId, int x, int y) {}

    // --- open screens ---
    virtual void refreshEliteStages() {}    // the elite stage screen, when open
    virtual void refreshArenaCountdown() {} // the arena screen's countdown, when open
    // the server-opening event screen, when open; -1 keeps its panel
    virtual void refreshKfhdScreen(int panel) {}
};
