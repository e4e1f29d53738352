/*
 * Turns a finished drop into a game action, chosen by drag id. What a button's user data means
 * depends on that id: a dragged mask carries a pointer to its item, while slots, cells and
 * generals carry plain numbers stored in the pointer. The screen to tell is looked up on the game
 * layer at the time of the drop.
 */
#include "shell/DragMgr.h"

#include "Module/Mod_Item.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Tips.h"
#include "app/Utility.h"
#include "shell/GameSceneLayer.h"
#include "shell/UIMgr.h"
#include "ui/UIForm2.h"
#include "ui/_UIButton.h"

#include <cstdint>

namespace vrm
{

DragMgr& DragMgr::getSingleton()
{
    static DragMgr instance;
    return instance;
}

namespace
{

// A button's user data read as a small number (slots and ids are stored that way).
intptr_t userNumber(const _UIButton* b)
{
    return reinterpret_cast<intptr_t>(b->userData());
}

template <class T> T* openScreen(Screen id)
{
    GameSceneLayer* layer = UIMgr::getSingleton().gameLayer();
    return layer ? dynamic_cast<T*>(layer->slot(id)) : nullptr;
}

} // namespace

void DragMgr::onDrag(int dragId, _UIButton* source, _UIButton* target)
{
    if (!source || !target) return;
    if (dragId == kDragMask)
    {
        const auto* mask = static_cast<const Mod_Item::UserItem*>(source->userData());
        intptr_t slot = userNumber(target);
        if (!mask || slot < 0 || slot >= kMaskSlots) return;
        int result = Mod_Mask::getSingleton().Equip(mask->id, int(slot));
        static const std::string key = _GetSub("Mod_Mask::getSingleton().Equip(pData->id,index)");
        UIMgr::getSingleton().showMsg(Mod_Tips::getSingleton().GetValue(key, result));
        // The result message is shown on success and failure alike; only a result of 0 goes on to
        // sort and redraw.
        if (result != 0) return;
        Mod_Mask::getSingleton().Sort(0);
        if (auto* screen = openScreen<MaskDropTarget>(Screen::MianjuUI)) screen->maskEquipped();
    }
    else if (dragId == kDragFormation)
    {
        if (source->dragId() != target->dragId()) return;
        auto* screen = openScreen<FormationDropTarget>(Screen::ZhenUI);
        if (!screen) return;
        int s = int(userNumber(source));
        int t = int(userNumber(target));
        // The source number alone tells the two cases apart: 12 dropped on 3 calls up(3, 12),
        // while 2 dropped on 5 calls swap(2, 5).
        if (s > kLastCell)
            screen->up(t, s);
        else
            screen->swap(s, t);
    }
}

} // namespace vrm
