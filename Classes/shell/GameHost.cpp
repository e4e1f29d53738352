/*
 * Answers the modules' requests by passing them to the user interface: redraws go to the screen in
 * question, and a pending skill is left in UIMgr's fields.
 */
#include "shell/GameHost.h"

#include "engine/log.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "ui/UIForm2.h"

namespace vrm
{

namespace
{

// Does nothing when there is no game layer, the slot is empty or the screen there does not
// implement HostRefresh, so modules may ask for a redraw without checking what is open.
void refreshOpen(Screen id, int arg)
{
    GameSceneLayer* layer = UIMgr::getSingleton().gameLayer();
    if (auto* screen = layer ? dynamic_cast<HostRefresh*>(layer->slot(id)) : nullptr)
        screen->refreshFromHost(arg);
}

} // namespace

GameHost& GameHost::getSingleton()
{
    static GameHost instance;
    return instance;
}

void GameHost::startBattle(int64_t id, const std::string& mapFile, bool pve, int mode, const int*)
{
    KV_LOG("battle %lld (%s, %s, kind %d) asked for; no battle scene in this build",
           static_cast<long long>(id), mapFile.c_str(), pve ? "computer" : "player", mode);
}

void GameHost::setPendingSkill(int skillId, int x, int y)
{
    UIMgr& ui = UIMgr::getSingleton();
    ui.pendingSkillId = skillId;
    ui.pendingSkillX = float(x);
    ui.pendingSkillY = float(y);
}

void GameHost::refreshEliteStages()
{
    refreshOpen(Screen::JingYingFbUI, 0);
}
void GameHost::refreshArenaCountdown()
{
    refreshOpen(Screen::JingJiUI, 0);
}
void GameHost::refreshKfhdScreen(int panel)
{
    refreshOpen(Screen::KfhdUI, panel);
}

} // namespace vrm
