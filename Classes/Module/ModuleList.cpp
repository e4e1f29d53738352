#include "Module/ModuleList.h"

#include "Module/Mod_Tips.h"

namespace
{
template <class M> Module* instance()
{
    return &M::getSingleton();
}
} // namespace

const std::vector<Module* (*)()>& moduleOrder()
{
    // Modules not yet written are missing from the list; their place in it is fixed.
    static const std::vector<Module* (*)()> order = {
        // 1 Mod_User, 2 Mod_Item, 3 Mod_General, 4 Mod_Formation, 5 Mod_Arms, 6 Mod_War, 7 Mod_Skill,
        // 8 Mod_Plot, 9 Mod_Shop, 10 Mod_Mask, 11 Mod_Arena, 12 Mod_Task, 13 Mod_Treasure, 14 Mod_Wave,
        // 15 Mod_Divine, 16 Mod_Cook, 17 Mod_Bliss, 18 Mod_Cavalry, 19 Mod_Friend, 20 Mod_Chat,
        // 21 Mod_Mail, 22 Mod_Boss, 23 Mod_Online, 24 Mod_Kfhd, 25 Mod_Kfhd2,
        instance<Mod_Tips>, // 26
        // 27 Mod_Login
    };
    return order;
}
