/*
 * Lists the feature modules as functions rather than objects, so building the list constructs no
 * module. ModuleMgr::InitModule calls the entries one by one, stores each result and runs its
 * Init() before going on to the next. Inbound messages and OnGetData then walk the stored modules
 * in the same sequence.
 */
#include "Module/ModuleList.h"

#include "Module/Mod_Arena.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Bliss.h"
#include "Module/Mod_Boss.h"
#include "Module/Mod_Cavalry.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Cook.h"
#include "Module/Mod_Divine.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Friend.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Kfhd2.h"
#include "Module/Mod_Login.h"
#include "Module/Mod_Mail.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_Plot.h"
#include "Module/Mod_Shop.h"
#include "Module/Mod_Skill.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_Tips.h"
#include "Module/Mod_Treasure.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "Module/Mod_Wave.h"

namespace
{
// Gives the differently typed getSingleton() functions one common signature, Module* (*)(), so
// that they fit in a single vector. M must derive from Module for the conversion.
template <class M> Module* instance()
{
    return &M::getSingleton();
}
} // namespace

// A place in the list is behaviour: the first module that answers a message non-zero keeps it from
// those behind. A 1/33 ranking message, for example, reaches Mod_Wave at place 14 only after the
// thirteen before it have answered 0.
const std::vector<Module* (*)()>& moduleOrder()
{
    // Initialisation and dispatch order alike; the numbers are the places in it.
    static const std::vector<Module* (*)()> order = {
        instance<Mod_User>,      // 1
        instance<Mod_Item>,      // 2
        instance<Mod_General>,   // 3
        instance<Mod_Formation>, // 4
        instance<Mod_Arms>,      // 5
        instance<Mod_War>,       // 6
        instance<Mod_Skill>,     // 7
        instance<Mod_Plot>,      // 8
        instance<Mod_Shop>,      // 9
        instance<Mod_Mask>,      // 10
        instance<Mod_Arena>,     // 11
        instance<Mod_Task>,      // 12
        instance<Mod_Treasure>,  // 13
        instance<Mod_Wave>,      // 14
        instance<Mod_Divine>,    // 15
        instance<Mod_Cook>,      // 16
        instance<Mod_Bliss>,     // 17
        instance<Mod_Cavalry>,   // 18
        instance<Mod_Friend>,    // 19
        instance<Mod_Chat>,      // 20
        instance<Mod_Mail>,      // 21
        instance<Mod_Boss>,      // 22
        instance<Mod_Online>,    // 23
        instance<Mod_Kfhd>,      // 24
        instance<Mod_Kfhd2>,     // 25
        instance<Mod_Tips>,      // 26
        instance<Mod_Login>,     // 27
    };
    return order;
}
