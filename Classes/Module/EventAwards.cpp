/*
 * Answers from the item's type alone where it can, and otherwise runs the stacking plan over a
 * copy of the bag.
 */
#include "Module/EventAwards.h"

#include "Module/Mod_Item.h"
#include "Module/rules/BagRules.h"

namespace
{
constexpr int kNeverHeld = 1;  // item type
constexpr int kMaskListed = 3; // item type
} // namespace

bool bagCanTake(int itemId, int n)
{
    // A zero or negative count passes before the lookup, so even an unknown id gives true.
    if (n <= 0 || rules::isCurrencyItem(itemId)) return true;
    const Mod_Item& items = Mod_Item::getSingleton();
    const Mod_Item::Item* item = items.GetItemPtr(itemId);
    if (!item || item->type == kNeverHeld) return false;
    if (item->type == kMaskListed) return true;
    std::vector<rules::StackEntry> entries;
    for (const Mod_Item::UserItem& e : items.GetBag()) entries.push_back({e.itemid, e.count});
    return rules::planStack(entries, itemId, n, item->overlay, items.GetFreeBag()).fits;
}
