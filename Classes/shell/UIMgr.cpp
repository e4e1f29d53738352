/*
 * Routes messages, questions and tutorial dialogues to whichever layer runs: the game scene layer
 * is tried first, the battle's UI layer second, and with neither the request is dropped. The coded
 * and plain messages share openMsgBox, which also shows the box, so their checks for nothing to
 * say come before it. Both layers are watched through weak references and looked up again on each
 * call. The rest sorts the bag into tabs and turns grades and levels into colours and text.
 */
#include "shell/UIMgr.h"

#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "engine/log.h"
#include "shell/GameSceneLayer.h"
#include "shell/MsgUI.h"
#include "shell/MsgUI2.h"

namespace vrm
{

namespace
{

constexpr engine::Color3 kBlack{0, 0, 0};

// Callers count these from 1, so colour n sits at index n - 1. The first four serve as the grade
// and quality colours.
constexpr engine::Color3 kColours[20] = {
    {0, 255, 60},   {3, 197, 253},   {249, 31, 255}, {255, 168, 3},   {255, 0, 0},
    {255, 255, 0},  {128, 128, 128}, {0, 0, 0},      {255, 255, 255}, {254, 242, 179},
    {13, 158, 209}, {125, 255, 0},   {246, 237, 2},  {242, 240, 240}, {48, 227, 35},
    {14, 58, 245},  {161, 14, 245},  {245, 123, 14}, {245, 42, 14},   {14, 245, 20},
};

const char* const kGradeNames[10] = {"凡品", "普品", "中品", "上品", "珍品",
                                     "逸品", "灵品", "极品", "仙品", "神品"};

// The bag tab of an item id: 4xxxxx, 2xxxxx, 3xxxxx; -1 for none.
int bagTabOf(int itemId)
{
    // Integer division keeps the leading digit of a six-digit id: 412345 gives 4, tab 0. A
    // seven-digit id gives 10 or more and so has no tab.
    switch (itemId / 100000)
    {
    case 4:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

} // namespace

UIMgr& UIMgr::getSingleton()
{
    static UIMgr instance;
    return instance;
}

void UIMgr::setGameLayer(GameSceneLayer* layer)
{
    m_gameLayer = layer;
}

void UIMgr::clearWarLayer()
{
    // warLayer() tests this weak node before it hands out the raw m_war, so the two are dropped
    // together. The battle flag outlives the layer and is lowered here.
    m_warNode.reset();
    m_war = nullptr;
    m_battleSinceBoot = false;
}

void UIMgr::restartGame()
{
    if (m_restart)
        m_restart();
    else
        KV_WARN("no restart installed; the lost-connection notice only closes");
}

MsgUI* UIMgr::openMsgBox()
{
    if (GameSceneLayer* layer = gameLayer())
    {
        layer->showMsgUI();
        return layer->screen<MsgUI>();
    }
    // The battle layer may itself answer null, so callers test the result even while a layer runs.
    if (WarDialogs* war = warLayer()) return war->openMsgUI();
    return nullptr;
}

void UIMgr::showMsg(int category, int code)
{
    GameSceneLayer* layer = gameLayer();
    // Before login the link is always down, and the notice bar asks for this every frame.
    if (layer && category == kMsgCategoryLink && layer->isShown(Screen::LoginUI)) return;
    if (MsgUI* box = openMsgBox()) box->showMsg(category, code);
}

void UIMgr::showMsg(const std::string& text)
{
    // Checked before openMsgBox, which would otherwise put an empty box on screen.
    if (text.empty()) return;
    if (MsgUI* box = openMsgBox()) box->showMsg(text);
}

void UIMgr::showMsgEx(int code, const std::vector<MsgInfo>& list)
{
    // One entry with the code is enough to open the box; the whole list is then handed over, not
    // just the match.
    bool any = false;
    for (const MsgInfo& m : list) any = any || m.code == code;
    if (!any) return;
    if (MsgUI* box = openMsgBox()) box->showMsgEx(code, list);
}

void UIMgr::showMsg2(int kind, const std::string& text)
{
    GameSceneLayer* layer = gameLayer();
    if (!layer) return;
    layer->showMsgUI();
    if (MsgUI* box = layer->screen<MsgUI>()) box->showMsg2(kind, text);
}

void UIMgr::showMsg2(const std::string& text, bool* noAsk, Module* module, int (Module::*member)(),
                     const std::string& tipsKey)
{
    if (GameSceneLayer* layer = gameLayer())
        layer->showMsgUI2(text, noAsk, module, member, tipsKey);
    else if (WarDialogs* war = warLayer())
        war->showMsgUI2(text, noAsk, module, member, tipsKey);
}

void UIMgr::hideMsg2()
{
    if (GameSceneLayer* layer = gameLayer())
        layer->hideMsgUI2();
    else if (WarDialogs* war = warLayer())
        war->hideMsgUI2();
}

void UIMgr::setGuideDuiHua(int plotId, int where)
{
    guideDialogueId = plotId;
    // The id and lines are stored before any dialogue is shown, so a screen that reads them while
    // refreshing finds the new plot.
    plotLines = Mod_Plot::getSingleton().getPlot(plotId, 0);
    if (where == 0)
    {
        GameSceneLayer* layer = gameLayer();
        if (!layer) return;
        layer->showDuiHuaUI();
        if (auto* dialogue = dynamic_cast<GuideDialogue*>(layer->slot(Screen::DuiHuaUI)))
            dialogue->guideRefresh();
    }
    else if (where == 1)
    {
        if (WarDialogs* war = warLayer()) war->showGuideDialogue();
    }
}

void UIMgr::refreshBag()
{
    // Emptied first, so a repeated call does not list entries twice. The tabs hold copies and go
    // stale when the bag changes, until the next call.
    for (auto& tab : bagTabs) tab.clear();
    for (const Mod_Item::UserItem& entry : Mod_Item::getSingleton().GetBag())
    {
        int tab = bagTabOf(entry.itemid);
        if (tab >= 0) bagTabs[size_t(tab)].push_back(entry);
    }
}

engine::Color3 UIMgr::color(int n)
{
    return n >= 1 && n <= 20 ? kColours[n - 1] : kBlack;
}

engine::Color3 UIMgr::getNameColor(int generalId) const
{
    const Mod_General::General* g = Mod_General::getSingleton().GetGeneralPtr(generalId);
    if (!g || g->color < 0 || g->color > 3) return kBlack;
    // Generals' grades start at 0 and the colours at 1, hence the shift: grade 2 takes colour 3,
    // purple. Item quality already starts at 1 and needs none.
    return color(g->color + 1);
}

engine::Color3 UIMgr::getItemColor(int itemId) const
{
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(itemId);
    if (!item || item->color < 1 || item->color > 4) return kBlack;
    return color(item->color);
}

int UIMgr::getEquPin(int slot, int piece) const
{
    return Mod_Formation::getSingleton().GetCurEquJie(slot, piece);
}

int UIMgr::getEquLevel(int slot, int piece) const
{
    return Mod_Formation::getSingleton().GetCurEquStrength(slot, piece);
}

int UIMgr::getEquJLLevel(int slot, int piece) const
{
    return Mod_Formation::getSingleton().GetCurEquRefining(slot, piece);
}

std::string UIMgr::getEquLevelStr(int slot, int piece) const
{
    return equLevelText(getEquLevel(slot, piece));
}

std::string UIMgr::equLevelText(int level)
{
    // Levels 0 to 10 share the first grade; each grade reads 1 to 10.
    int grade = (level - 1) / 10;
    // Level 23 gives grade (23 - 1) / 10 = 2 and number 3, "中品3级". Level 20 gives grade 1 and
    // remainder 0, which is read as 10: "普品10级".
    int number = level % 10;
    if (number == 0) number = 10;
    // Ten grades of ten levels reach level 100; beyond that the grade name is left out and the
    // number stands alone.
    std::string name = grade >= 0 && grade < 10 ? kGradeNames[grade] : "";
    return name + std::to_string(number) + "级";
}

} // namespace vrm
