/*
 * Holds the goods and activities and sells goods by item id. OnLoadEnd sorts each good by its
 * item's buymask, so the item table must be loaded before shop.csv: a row whose item is not found
 * is dropped. buy checks the request and leaves the purchase to Mod_Item::BuyItem, whose result it
 * turns into the shop's own codes. onMask switches one-time goods off or on, and buy reads that
 * switch.
 */
#include "Module/Mod_Shop.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"

#include <climits>
#include <string>

namespace
{
constexpr int kPurchaseBits = 31;
} // namespace

Mod_Shop& Mod_Shop::getSingleton()
{
    static Mod_Shop shop;
    return shop;
}

void Mod_Shop::Init()
{
    load("shop.csv");
    load("play.csv");
}

void Mod_Shop::OnLoadEnd(const char* file)
{
    std::string name = file ? file : "";
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow cells = row(r);
        if (name == "shop.csv")
        {
            Prop p;
            p.itemId = cells.integer("id");
            p.vip = cells.integer("vip");
            const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(p.itemId);
            if (!item) continue;
            (item->buymask != 0 ? m_onceProps : m_props).push_back(p);
        }
        else if (name == "play.csv")
        {
            Play p;
            p.id = cells.integer("id");
            p.ui = cells.text("ui");
            p.name = cells.text("name");
            p.lv = cells.integer("lv");
            p.time = cells.text("time");
            p.explain = cells.text("explain");
            p.award = cells.text("award");
            m_plays.push_back(p);
        }
    }
}

const Mod_Shop::Prop* Mod_Shop::find(int itemId) const
{
    for (const Prop& p : m_props)
        if (p.itemId == itemId) return &p;
    for (const Prop& p : m_onceProps)
        if (p.itemId == itemId) return &p;
    return nullptr;
}

int Mod_Shop::buy(int itemId, int count)
{
    const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(itemId);
    if (!item) return kBadArgument;
    const Prop* good = find(itemId);
    if (!good) return kBadArgument;
    if (!good->enabled) return kShopSwitchedOff;
    if (Mod_User::getSingleton().vipLevel() < good->vip) return kShopVipTooLow;
    // A count below one would pay the player; a one-time good is bought one at a time.
    if (count < 1 || (item->buymask != 0 && count != 1)) return kBadArgument;
    // Multiplied in 64 bits, since the total may not fit an int: 3 at a price of 1000000000 make
    // 3000000000, above INT_MAX, and are refused.
    if (int64_t(count) * item->buy > INT_MAX) return kShopNotEnoughIngots;

    switch (Mod_Item::getSingleton().BuyItem(itemId, count))
    {
    case kDone:
        return kDone;
    case kItemTooFewIngots:
        return kShopNotEnoughIngots;
    case kItemAlreadyBought:
        return kShopSwitchedOff;
    case kItemBuyBagFull:
        return kShopBagFull;
    default:
        return kBadArgument; // nothing unknown passes for a purchase
    }
}

// Bit k stands for the one-time good whose buymask is 1 << k. With bits 5, goods with masks 1 and
// 4 are switched off and one with mask 2 is switched on again. Stopping at k = 30 keeps the shift
// within a positive int.
void Mod_Shop::onMask(int bits)
{
    for (int k = 0; k < kPurchaseBits; ++k)
        for (Prop& p : m_onceProps)
        {
            const Mod_Item::Item* item = Mod_Item::getSingleton().GetItemPtr(p.itemId);
            if (item && item->buymask == (1 << k)) p.enabled = !(bits & (1 << k));
        }
}
