// vrm::UIMgr: the UI manager. Lets any code show a message, a confirmation or a tutorial dialogue
// without knowing which scene runs (the game scene layer, else the battle's UI layer), and holds
// the small values that screens, battles and modules hand to each other, with the interface's
// colour conventions.
#pragma once

#include "Module/Mod_Item.h"
#include "Module/Mod_Plot.h"
#include "engine/base.h"
#include "engine/node.h"
#include "engine/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Module;
class MsgUI;

namespace vrm
{

class GameSceneLayer;

// Where a battle or a sub-screen returns to (returnContext).
enum ReturnContext : int
{
    kReturnNone = 0,
    kReturnSoul = 1,         // the soul screen
    kReturnMap = 2,          // the campaign map
    kReturnArena = 3,        // the arena
    kReturnElite = 4,        // the elite instances (also the mask screen)
    kReturnMaskRob = 5,      // the mask screen's rob list
    kReturnBloodBattle = 6,  // the stage-climbing screen
    kReturnActivity = 7,     // the activity hub or the world boss
    kReturnSoulFromArena = 8 // the soul screen opened from the arena
};

// What happens after the last line of a story dialogue (plotPhase).
enum PlotPhase : int
{
    kPlotFromMap = 0,     // the dialogue closes
    kPlotBattleStart = 1, // the battle begins
    kPlotBattleEnd = 2    // the result screen opens
};

// The kinds of the message box's two-button question.
enum MsgKind : int
{
    kMsgSell = 30,     // OK sells UIMgr::sellItemId
    kMsgQuit = 31,     // OK ends the application
    kMsgIngotRank = 35 // OK ranks the selected equipment up with ingots
};

// Message categories with a meaning of their own to the shell.
constexpr int kMsgCategoryLink = 99; // code 1: the game server's link is lost

// What the battle's UI layer offers the UI manager; that layer implements it and registers with
// setWarLayer.
class WarDialogs
{
public:
    virtual ~WarDialogs() = default;
    // The layer's message box, shown; null when it cannot be shown.
    virtual MsgUI* openMsgUI() = 0;
    virtual void hideMsgUI() = 0;
    virtual void showMsgUI2(const std::string& text, bool* noAsk, Module* module, int (Module::*member)(),
                            const std::string& tipsKey) = 0;
    virtual void hideMsgUI2() = 0;
    // Rewinds the battle's dialogue screen to its first line, shows it and starts it as a tutorial
    // dialogue.
    virtual void showGuideDialogue() = 0;
};

// A screen that can run the tutorial's dialogue (the dialogue screen).
class GuideDialogue
{
public:
    virtual ~GuideDialogue() = default;
    virtual void guideRefresh() = 0;
};

class UIMgr
{
public:
    static UIMgr& getSingleton();

    // --- the running layers ---
    // The game scene layer while it runs; null during battles and the boot scene.
    GameSceneLayer* gameLayer() const { return m_gameLayer.get(); }
    void setGameLayer(GameSceneLayer* layer);
    // The battle's UI layer while it lives.
    WarDialogs* warLayer() const { return m_warNode.get() ? m_war : nullptr; }
    template <class L> void setWarLayer(L* layer)
    {
        m_warNode = layer;
        m_war = layer;
        if (layer) m_battleSinceBoot = true;
    }
    // True from the first battle layer until the boot scene clears it: a game scene layer built
    // then comes back from a battle and opens no first screen by itself. The layer itself may be
    // gone already.
    bool cameFromBattle() const { return m_battleSinceBoot; }
    // The boot scene forgets the battle.
    void clearWarLayer();
    // What the lost-connection notice's OK runs: leave any battle and start the boot scene over.
    // The boot installs it; unset, the OK only closes the box.
    void setRestart(std::function<void()> restart) { m_restart = std::move(restart); }
    void restartGame();

    // --- messages ---
    void showMsg(int category, int code);
    void showMsg(const std::string& text);
    // One entry of a coded message list.
    struct MsgInfo
    {
        int code = 0;
        std::string text;
        void (*callback)(int) = nullptr;
        MsgInfo(int c, std::string t) : code(c), text(std::move(t)) {}
    };
    void showMsgEx(int code, const std::vector<MsgInfo>& list);
    // The message box's two-button question of a kind (game scene layer only).
    void showMsg2(int kind, const std::string& text);
    // The confirmation whose OK runs member on module and shows the tip of tipsKey for its result.
    void showMsg2(const std::string& text, bool* noAsk, Module* module, int (Module::*member)(),
                  const std::string& tipsKey);
    template <class M>
    void showMsg2(const std::string& text, bool* noAsk, M* module, int (M::*member)(),
                  const std::string& tipsKey)
    {
        showMsg2(text, noAsk, static_cast<Module*>(module), static_cast<int (Module::*)()>(member), tipsKey);
    }
    void hideMsg2();

    // --- tutorial dialogue ---
    // where 0: the game scene layer's dialogue screen; 1: the battle's; else only the lines.
    void setGuideDuiHua(int plotId, int where);

    // --- bag tabs ---
    // Sorts the bag into the three tabs: 4xxxxx, 2xxxxx, 3xxxxx item ids.
    void refreshBag();

    // --- colours and grades ---
    // Colour n (1..20) of the shared table; black outside it.
    static engine::Color3 color(int n);
    // By the general's grade 0..3 (green, blue, purple, orange); black otherwise or when unknown.
    engine::Color3 getNameColor(int generalId) const;
    // By the item's quality 1..4; black otherwise or when unknown.
    engine::Color3 getItemColor(int itemId) const;
    // Tier, strengthening and refining level of equipment piece 0..2 of formation slot 0..3.
    int getEquPin(int slot, int piece) const;
    int getEquLevel(int slot, int piece) const;
    int getEquJLLevel(int slot, int piece) const;
    // "凡品3级" and so on for the strengthening level.
    std::string getEquLevelStr(int slot, int piece) const;
    static std::string equLevelText(int level);

    // --- the shared context ---
    int stageId = 0;   // first battle of the stage picked on the map
    int elitePage = 0; // the elite-instance screen's page
    std::array<std::vector<Mod_Item::UserItem>, 3> bagTabs;
    int returnContext = kReturnNone;
    const Mod_Plot::Lines* plotLines = nullptr;
    int plotPhase = kPlotFromMap;
    int guideDialogueId = 0;
    int64_t sellItemId = 0; // bag entry whose sale waits for the confirmation
    bool levelUpPending = false;
    int pendingSkillId = 0;
    float pendingSkillX = 0;
    float pendingSkillY = 0;

private:
    UIMgr() = default;
    MsgUI* openMsgBox(); // the running layer's message box, shown; null without a layer

    engine::Weak<GameSceneLayer> m_gameLayer;
    engine::Weak<engine::Node> m_warNode;
    WarDialogs* m_war = nullptr;
    bool m_battleSinceBoot = false;
    std::function<void()> m_restart;
};

} // namespace vrm
