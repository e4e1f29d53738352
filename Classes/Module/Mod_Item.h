// The item catalogue and the player's belongings: the bag, the mask list (masks and mask
// fragments), chests and lottery boxes. Every grant, count and removal of items goes through here;
// the currency items 500001-500006 turn into player values and never enter the bag.
#pragma once

#include "Module/Module.h"
#include "Module/Refresh.h"
#include "Module/rules/BagRules.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Refusal codes of Mod_Item's player actions (tips key "Mod_Item" + code).
enum ItemResult
{
    kItemNotUsable = 11,     // UseItem: not a usable item
    kItemBagFull = 12,       // UseItem: too few free bag places
    kItemNoChest = 13,       // UseItem: a key without its chest
    kItemNoKey = 14,         // UseItem: a chest without its key
    kItemTooFewPieces0 = 15, // UseItem: too few fragments (id ending in 0)
    kItemTooFewPieces = 16,  // UseItem: too few fragments (other ids)
    kItemCannotCombine = 17, // UseItem: fragment that combines into nothing
    kItemTooFewIngots = 21,  // BuyItem: not enough ingots (or a price beyond any purse)
    kItemAlreadyBought = 22, // BuyItem: one-time item already bought (or asked for twice)
    kItemBuyBagFull = 23,    // BuyItem: the bag cannot take the items
    kItemSellTooMany = 31,   // SellItem: fewer units held than asked
    kItemNotForSale = 32,    // SellItem: the item may not be sold
};

class Mod_Item : public Module
{
public:
    // One row of item.csv.
    struct Item
    {
        int id = 0;
        std::string name;
        std::string icon; // screens build "ui_item_<icon>.png"
        int color = 0;    // quality grade; first bag sort key
        int type = 0;     // 1 never held, 3 held in the mask list, else held in the bag
        int mask = 0;     // flag bits: kNoSale; non-zero on a pack marks a VIP box
        int overlay = 1;  // units one bag entry may hold
        int level = 0;    // player level required (equipment tiers)
        int buy = 0;      // ingot price per unit
        int sell = 0;     // coin price per unit sold
        int param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0;
        int buymask = 0; // bit of player value 107 when the item can be bought once
        std::string describe;
        std::string describe2;
    };
    static constexpr int kNoSale = 2; // Item::mask flag

    // One row of box.csv: a chest table's candidate, with three alternative weights and counts.
    using Chest = rules::ChestRow;

    // One row of vipbox.csv: a VIP pack's awards; a zero award ends the list.
    struct VipBox
    {
        int itemid = 0;
        int award[8] = {};
        int num[8] = {};
    };

    // A weighted candidate of a draw.
    struct Box
    {
        int itemId = 0;
        int weight = 0;
        int count = 0;
    };

    // One owned entry, in the bag or in the mask list. For mask-list entries the numbers belong to
    // the mask module: values[0] the mask level (from 0), values[1] its experience, values[2]
    // carried; maskRow is that module's level row for the entry (set by it, never read here).
    struct UserItem
    {
        int64_t id = 0; // entry id, unique per player
        int32_t itemid = 0;
        int32_t count = 0;
        int32_t values[4] = {};
        const void* maskRow = nullptr;
        const Item* item = nullptr; // never null in a stored entry
    };

    static Mod_Item& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;
    void OnGetData(int n) override;

    // --- queries ---
    int GetItem(int id, Item& out) const;
    const Item* GetItemPtr(int id) const;
    const VipBox* GetVipItem(int id) const;
    int GetUserItem(int64_t entryId, UserItem& out) const;
    int GetItemNum(int id) const;
    int GetItemNum(int64_t entryId) const;
    int GetMaskNum() const;
    int GetFreeBag() const;

    const std::vector<UserItem>& GetBag() const { return m_bag; }
    std::vector<UserItem>& GetMaskLst() { return m_masks; } // the mask module rewrites maskRow
    const std::vector<UserItem>& GetMaskLst() const { return m_masks; }
    const std::map<int, Item>& GetItems() const { return m_items; }

    // --- changes ---
    // Grants n units (negative spends for currencies); 1 applied, 0 refused with nothing changed.
    // cap limits stamina and energy (kStaminaEnergyCap for ordinary grants).
    int AddUserItem(int id, int n, int cap);
    int DeleteUserItemForItemID(int id, int n);
    int DeleteUserItemForCID(int64_t entryId, int n);
    int UpdateUserItem(UserItem& entry);

    // --- player actions: 0 done and sent, -1 bad argument, else an ItemResult ---
    int UseItem(int64_t entryId);
    int SellItem(int64_t entryId, int n);
    int BuyItem(int id, int n);

    // Draws from a chest table (box id ending 1-3) or a lottery box; 1 and the draw, or 0.
    int OpenBox(int boxId, int& itemId, int& count);

    // Message ids of the bag.
    static constexpr uint8_t kMsgBagEntry = 7;  // 1/7, 34 bytes
    static constexpr uint8_t kMsgMaskEntry = 8; // 1/8, 34 bytes
    static constexpr uint8_t kReqUse = 10;      // 2/10, 17 bytes
    static constexpr uint8_t kReqSell = 11;     // 2/11, 14 bytes
    static constexpr uint8_t kReqBuy = 12;      // 2/12, 13 bytes
    static constexpr int kLenEntry = 34;
    static constexpr int kLenUse = 17;
    static constexpr int kLenSell = 14;
    static constexpr int kLenBuy = 13;

private:
    Mod_Item() = default;

    int onEntry(quorin::MsgReader& r, bool maskList);
    void sortBag();
    void masksChanged();
    void fragmentLoaded(const Item& item);
    void notifyCount(int id, int64_t change);
    UserItem* findBag(int64_t entryId);
    UserItem* findMask(int64_t entryId);
    int chestWeightColumn() const;
    void countChestOpened();
    int usePack(const Item& item);

    std::map<int, Item> m_items;
    std::vector<Chest> m_chests[3];
    std::vector<VipBox> m_vipBoxes;
    std::vector<UserItem> m_bag;
    std::vector<UserItem> m_masks;
};
