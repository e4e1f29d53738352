/*
 * Runs the player's bag and mask list: it loads the item and draw tables, takes entries from the
 * server, and carries out using, selling and buying. Bag entries and mask entries live in two
 * vectors that share one entry type, and each entry points at its catalogue record. Player actions
 * check everything first, then change the lists and values through AddUserItem and the delete
 * methods, send a request and notify listeners. Changes to the mask list are passed on to
 * Mod_Mask, and the bag is sorted again after additions.
 */
#include "Module/Mod_Item.h"

#include "Module/GameIds.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/BagRules.h"
#include "Module/rules/PlayerRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <algorithm>
#include <cstring>

namespace
{
Mod_User& user()
{
    return Mod_User::getSingleton();
}
void notify(int code, int a = 0, long long b = 0)
{
    NetListenerMgr::getSingleton().onProc(code, a, b);
}
} // namespace

Mod_Item& Mod_Item::getSingleton()
{
    static Mod_Item item;
    return item;
}

// Draw rows are appended on load, so without the clearing a second Init would enter each of them
// twice and change the odds between a kept table and new rows.
void Mod_Item::Init()
{
    // Catalogue records stay where they are (bag entries point at them); the draw tables start over.
    for (auto& table : m_chests) table.clear();
    m_vipBoxes.clear();
    load("item.csv");
    load("box.csv");
    load("vipbox.csv");
}

void Mod_Item::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "item.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            Item it;
            it.id = c.integer("id");
            it.name = c.text("name");
            it.icon = c.text("icon");
            it.color = c.integer("color");
            it.type = c.integer("type");
            it.mask = c.integer("mask");
            it.overlay = c.integer("overlay");
            it.level = c.integer("level");
            it.buy = c.integer("buy");
            it.sell = c.integer("sell");
            it.param1 = c.integer("param1");
            it.param2 = c.integer("param2");
            it.param3 = c.integer("param3");
            it.param4 = c.integer("param4");
            it.param5 = c.integer("param5");
            it.buymask = c.integer("buymask");
            it.describe = c.text("describe");
            it.describe2 = c.text("describe2");
            bool added = m_items.emplace(it.id, it).second; // the first row of an id wins
            // Only a record that was really added is handed on, so loading the table again does
            // not insert a fragment twice. The stored record is passed, not the local copy that
            // ends with this loop step.
            if (added && rules::isMaskFragment(it.id)) fragmentLoaded(m_items.at(it.id));
        }
    }
    else if (std::strcmp(file, "box.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            int table = c.integer("id");
            // Table ids 1 to 3 become indexes 0 to 2 of m_chests; rows with another id are dropped
            // before they could index outside it.
            if (table < 1 || table > 3) continue;
            Chest ch;
            ch.itemid = c.integer("itemid");
            ch.pro1 = c.integer("pro1");
            ch.pro2 = c.integer("pro2");
            ch.pro3 = c.integer("pro3");
            ch.num1 = c.integer("num1");
            ch.num2 = c.integer("num2");
            ch.num3 = c.integer("num3");
            ch.minlevel = c.integer("minlevel");
            ch.maxlevel = c.integer("maxlevel");
            m_chests[table - 1].push_back(ch);
        }
    }
    else if (std::strcmp(file, "vipbox.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            VipBox v;
            v.itemid = c.integer("itemid");
            for (int k = 0; k < 8; ++k)
            {
                // Columns count from 1 and the arrays from 0, so award1 and num1 land at index 0
                // and award8 and num8 at index 7.
                std::string award = "award" + std::to_string(k + 1);
                std::string num = "num" + std::to_string(k + 1);
                v.award[k] = c.integer(award.c_str());
                v.num[k] = c.integer(num.c_str());
            }
            m_vipBoxes.push_back(v);
        }
    }
}

// Empties both lists, since onEntry only appends. Mod_Mask is told as well, so that it does not go
// on with the old masks.
void Mod_Item::OnGetData(int)
{
    m_bag.clear();
    m_masks.clear();
    masksChanged();
}

// Entries are stored without telling listeners; a refresh message then announces the change, so a
// screen can redraw once for a whole run of entries.
int Mod_Item::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    switch (r.id())
    {
    case kMsgBagEntry:
        return onEntry(r, false);
    case kMsgMaskEntry:
        return onEntry(r, true);
    case kMsgRefresh:
    {
        if (!r.atLeast(6)) return 0;
        uint8_t kind = r.u8();
        if (kind == kRefreshBagSorted)
        {
            sortBag();
            notify(kNotifyBagChanged);
            return 1;
        }
        if (kind == kRefreshBagAndMasks)
        {
            notify(kNotifyBagAndMasksChanged);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// 1/7 and 1/8: int64 entry id at 5, int32 item id at 13, uint8 count at 17, four int32 at 18.
int Mod_Item::onEntry(quorin::MsgReader& r, bool maskList)
{
    if (!r.atLeast(kLenEntry)) return 0;
    UserItem e;
    e.id = r.i64();
    e.itemid = r.i32();
    e.count = r.u8();
    for (int& v : e.values) v = r.i32();
    e.item = GetItemPtr(e.itemid);
    // An entry without a catalogue record must not get into the bag, because sortBag reads the
    // colour through this pointer without a null check.
    if (!e.item)
    {
        KV_WARN("bag entry names unknown item %d", e.itemid);
        return 0;
    }
    if (maskList)
    {
        m_masks.push_back(e);
        masksChanged();
    }
    else
    {
        m_bag.push_back(e);
        sortBag();
    }
    return 1;
}

// --- queries ---

int Mod_Item::GetItem(int id, Item& out) const
{
    const Item* it = GetItemPtr(id);
    if (!it) return 0;
    out = *it;
    return 1;
}

const Mod_Item::Item* Mod_Item::GetItemPtr(int id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &it->second;
}

const Mod_Item::VipBox* Mod_Item::GetVipItem(int id) const
{
    for (const VipBox& v : m_vipBoxes)
        if (v.itemid == id) return &v;
    return nullptr;
}

// Searches the bag first and then the masks, and copies the entry, so the caller's value survives
// later sorting or erasing.
int Mod_Item::GetUserItem(int64_t entryId, UserItem& out) const
{
    for (const auto* list : {&m_bag, &m_masks})
        for (const UserItem& e : *list)
            if (e.id == entryId)
            {
                out = e;
                return 1;
            }
    return 0;
}

// Counts by catalogue id, while the overload taking int64_t counts one entry by its entry id. The
// argument's type alone picks between them, so an entry id narrowed to int would be looked up as
// an item. Type 1 and unknown ids count as 0.
int Mod_Item::GetItemNum(int id) const
{
    const Item* it = GetItemPtr(id);
    if (!it || it->type == 1) return 0;
    if (it->type == 3)
    {
        for (const UserItem& e : m_masks)
            if (e.itemid == id) return e.count;
        return 0;
    }
    // An item can fill several entries, so they are summed in 64 bits and held at INT32_MAX
    // instead of overflowing.
    int64_t sum = 0;
    for (const UserItem& e : m_bag)
        if (e.itemid == id) sum += e.count;
    return int(std::min<int64_t>(sum, INT32_MAX));
}

int Mod_Item::GetItemNum(int64_t entryId) const
{
    UserItem e;
    return GetUserItem(entryId, e) ? e.count : 0;
}

// m_masks also holds fragments, so its size is not the number of masks; only ids that isMaskItem
// accepts are counted.
int Mod_Item::GetMaskNum() const
{
    return int(std::count_if(m_masks.begin(), m_masks.end(),
                             [](const UserItem& e) { return rules::isMaskItem(e.itemid); }));
}

// Places are counted per entry, not per unit, and masks take none. A bag filled beyond its limit
// gives a negative number, which is why callers test for less than one.
int Mod_Item::GetFreeBag() const
{
    return user().GetVipRoot(6) - int(m_bag.size());
}

// --- changes ---

void Mod_Item::sortBag()
{
    // Sorts by descending key. Entries with equal keys may change places, and a pointer or index
    // taken before the sort may mean another entry after it, so code that goes on past a sort
    // should look the entry up again by its id.
    std::sort(m_bag.begin(), m_bag.end(),
              [](const UserItem& a, const UserItem& b)
              { return rules::bagKey(a.item->color, a.itemid) > rules::bagKey(b.item->color, b.itemid); });
}

// Follows each change to m_masks in this class; a new method that edits the list has to call it
// too.
void Mod_Item::masksChanged()
{
    Mod_Mask::getSingleton().SetMaskLstData();
}

void Mod_Item::fragmentLoaded(const Item& item)
{
    Mod_Mask::getSingleton().InsertFrag(item);
}

// The change is signed: a grant of 5 reports 5, a removal of 5 reports -5.
void Mod_Item::notifyCount(int id, int64_t change)
{
    notify(kNotifyItemCount, id, change);
}

// The pointer leads into m_bag and is lost once the vector grows, is sorted or has an entry
// erased.
Mod_Item::UserItem* Mod_Item::findBag(int64_t entryId)
{
    for (UserItem& e : m_bag)
        if (e.id == entryId) return &e;
    return nullptr;
}

Mod_Item::UserItem* Mod_Item::findMask(int64_t entryId)
{
    for (UserItem& e : m_masks)
        if (e.id == entryId) return &e;
    return nullptr;
}

// Routes a grant by id: stamina and energy, experience, the three currencies, then masks and bag
// items. A negative n takes away and is accepted only before the catalogue part, which is how
// BuyItem charges ingots. The cap matters for stamina and energy alone. Returns 0 when nothing was
// granted.
int Mod_Item::AddUserItem(int id, int n, int cap)
{
    if (n == 0) return 0;
    if (id == kItemStamina || id == kItemEnergy)
    {
        int value = id == kItemStamina ? kValueStamina : kValueEnergy;
        int64_t current = user().GetValue(value);
        // Worked out in 64 bits so that a large grant cannot overflow. With a cap of 100, 95 plus
        // 10 ends at 100, while 130 plus 10 stays at 130; taking 20 from 10 ends at 0.
        int64_t next = current + n;
        // A grant is held at the cap but never takes away what the player already has above it.
        if (n > 0 && next > cap) next = std::max<int64_t>(current, cap);
        if (next < 0) next = 0;
        // Here ChgValue is given the new total, whereas the currencies below pass it only the
        // change.
        user().ChgValue(value, int(std::min<int64_t>(next, INT32_MAX)));
        notifyCount(id, n);
        return 1;
    }
    if (id == kItemExp)
    {
        user().AddExp(n);
        notifyCount(id, n);
        return 1;
    }
    if (id == kItemCoins || id == kItemIngots || id == kItemHonour)
    {
        int value = id == kItemCoins ? kValueCoins : id == kItemIngots ? kValueIngots : kValueHonour;
        user().ChgValue(value, n);
        notifyCount(id, n);
        return 1;
    }
    if (id > 500000 || n < 0) return 0;
    const Item* item = GetItemPtr(id);
    if (!item || item->type == 1) return 0;

    if (item->type == 3)
    {
        UserItem fresh;
        fresh.itemid = id;
        fresh.item = item;
        if (rules::isMaskItem(id))
        {
            // Each mask becomes an entry of its own with count 1 and its own entry id. Fragments,
            // handled below, share one entry whose count grows.
            for (int i = 0; i < n; ++i)
            {
                fresh.id = user().NextEntryId();
                fresh.count = 1;
                m_masks.push_back(fresh);
            }
        }
        else
        {
            auto it = std::find_if(m_masks.begin(), m_masks.end(),
                                   [id](const UserItem& e) { return e.itemid == id; });
            if (it != m_masks.end())
                it->count = int(std::min<int64_t>(int64_t(it->count) + n, INT32_MAX));
            else
            {
                fresh.id = user().NextEntryId();
                fresh.count = n;
                m_masks.push_back(fresh);
            }
        }
        masksChanged();
        notifyCount(id, n);
        return 1;
    }

    // The plan names entries by their index in m_bag, so the bag must keep its order until the
    // raises are applied; new entries and the sort come after them.
    std::vector<rules::StackEntry> entries;
    entries.reserve(m_bag.size());
    for (const UserItem& e : m_bag) entries.push_back({e.itemid, e.count});
    rules::StackPlan plan = rules::planStack(entries, id, n, item->overlay, GetFreeBag());
    // The plan is made before anything changes, so a grant that does not fit leaves the bag as it
    // was instead of adding a part of it.
    if (!plan.fits) return 0;
    for (const auto& [index, units] : plan.raises) m_bag[index].count += units;
    for (int units : plan.newEntries)
    {
        UserItem e;
        e.id = user().NextEntryId();
        e.itemid = id;
        e.count = units;
        e.item = item;
        m_bag.push_back(e);
    }
    sortBag();
    notifyCount(id, n);
    return 1;
}

// Takes units by catalogue id, across several bag entries if need be. Having fewer than n is no
// failure, so callers that must be paid in full check GetItemNum first, as UpUniqueEqu does.
int Mod_Item::DeleteUserItemForItemID(int id, int n)
{
    const Item* item = GetItemPtr(id);
    if (!item) return 0;
    if (n <= 0) return 1;
    if (item->type == 3)
    {
        auto it =
            std::find_if(m_masks.begin(), m_masks.end(), [id](const UserItem& e) { return e.itemid == id; });
        if (it == m_masks.end()) return 1;
        it->count = std::max(0, it->count - n);
        if (it->count == 0) m_masks.erase(it);
        masksChanged();
        notify(kNotifyBagAndMasksChanged);
    }
    else
    {
        // Entries of 5 and 3 with n at 6 lose 5 and 1: the first drops to zero and is erased
        // below, the second keeps 2.
        int needed = n;
        for (UserItem& e : m_bag)
        {
            if (needed == 0) break;
            if (e.itemid != id) continue;
            int take = std::min(e.count, needed);
            e.count -= take;
            needed -= take;
        }
        // Emptied entries go in one pass after the loop, since erasing inside it would disturb the
        // iteration.
        m_bag.erase(
            std::remove_if(m_bag.begin(), m_bag.end(), [](const UserItem& e) { return e.count <= 0; }),
            m_bag.end());
        sortBag();
        notify(kNotifyBagChanged);
    }
    notifyCount(id, -int64_t(n));
    return 1;
}

// Takes units from one entry and, unlike the delete by item id, refuses when it holds fewer than
// n. An n of 0 is accepted and leaves the count alone, which UseItem relies on for items that are
// not consumed.
int Mod_Item::DeleteUserItemForCID(int64_t entryId, int n)
{
    if (n < 0) return 0;
    bool inMasks = false;
    UserItem* e = findBag(entryId);
    if (!e)
    {
        e = findMask(entryId);
        inMasks = true;
    }
    if (!e || e->count < n) return 0;
    e->count -= n;
    // Copied because the entry may be erased below.
    int itemId = e->itemid;
    notifyCount(itemId, -int64_t(n));
    if (e->count <= 0)
    {
        auto& list = inMasks ? m_masks : m_bag;
        // The pointer's distance from the start of the vector is the entry's index, which erase
        // needs as an iterator. The list chosen must be the one the pointer came from.
        list.erase(list.begin() + (e - list.data()));
    }
    if (inMasks) masksChanged();
    return 1;
}

// Finds the stored entry by id and takes over only its count and values; the item it stands for
// cannot change this way. A count of zero or less removes it. The bag needs no sorting here
// because its key uses neither field.
int Mod_Item::UpdateUserItem(UserItem& entry)
{
    bool inMasks = false;
    UserItem* e = findBag(entry.id);
    if (!e)
    {
        e = findMask(entry.id);
        inMasks = true;
    }
    if (!e) return 0;
    e->count = entry.count;
    std::copy(std::begin(entry.values), std::end(entry.values), e->values);
    if (e->count <= 0)
    {
        auto& list = inMasks ? m_masks : m_bag;
        list.erase(list.begin() + (e - list.data()));
    }
    if (inMasks) masksChanged();
    return 1;
}

// --- draws ---

int Mod_Item::chestWeightColumn() const
{
    rules::DailyMarks marks(user().GetValue(kValueDailyMarks));
    return rules::chestColumn(marks.chestsOpened(), user().GetValue(kValueVip));
}

void Mod_Item::countChestOpened()
{
    user().ChgValue(kValueDailyMarks, int(rules::marksAfterChest(user().GetValue(kValueDailyMarks))));
}

// Draws one item by weight. The last digit of the box id picks the source: 1 to 3 use a chest
// table, 4 to 9 use catalogue items whose param4 names this box, and 0 draws nothing. It only
// reports the result; granting is left to the caller.
int Mod_Item::OpenBox(int boxId, int& itemId, int& count)
{
    // Set first, so that a failed draw leaves 0 for the item, which UseItem then sends as nothing
    // drawn.
    itemId = 0;
    count = 0;
    std::vector<rules::Weighted> candidates;
    int last = boxId % 10;
    if (last >= 1 && last <= 3)
    {
        candidates =
            rules::chestCandidates(m_chests[last - 1], user().GetValue(kValueLevel), chestWeightColumn());
    }
    else if (last != 0)
    {
        // For box id 214, each item with param4 at 214 takes part with its param5 as weight and a
        // count of 1.
        for (const auto& [id, item] : m_items)
            if (item.param4 == boxId) candidates.push_back({id, item.param5, 1});
    }
    int total = rules::totalWeight(candidates);
    // With no candidates or no weight there is no range to draw a number from.
    if (total < 1) return 0;
    int pick = rules::drawIndex(candidates, QRandom::getSingleton().Random(total));
    if (pick < 0) return 0;
    itemId = candidates[size_t(pick)].itemId;
    count = candidates[size_t(pick)].count;
    return 1;
}

// --- player actions ---

int Mod_Item::usePack(const Item& item)
{
    // A nonzero mask marks a box with a list of awards; other packs grant one currency.
    if (item.mask != 0)
    {
        const VipBox* box = GetVipItem(item.id);
        if (!box) return kBadArgument;
        int awards = rules::vipBoxAwards(box->award);
        // Asks for one free place per award before the first grant, so a bag that is too full
        // refuses the box with nothing handed out.
        if (GetFreeBag() < awards) return kItemBagFull;
        for (int k = 0; k < awards; ++k) AddUserItem(box->award[k], box->num[k], kStaminaEnergyCap);
        return kDone;
    }
    // The pack's param1 selects what is granted and up to which cap, and param2 is the amount.
    rules::PackGrant grant = rules::currencyPack(item.param1);
    if (grant.itemId != 0) AddUserItem(grant.itemId, item.param2, grant.cap);
    return kDone;
}

// Works in two stages: the switch checks the use and grants what it yields, then the shared tail
// sends the request and removes what was consumed. Each refusal returns before the tail, leaving
// the entry in place and the server unasked.
int Mod_Item::UseItem(int64_t entryId)
{
    const UserItem* entry = findBag(entryId);
    if (!entry) return kBadArgument;
    // Kept as a copy because a grant can grow and sort m_bag, after which entry may no longer
    // point at this item.
    const int id = entry->itemid;
    if (!rules::isUsableItem(id)) return kItemNotUsable;
    const Item* item = GetItemPtr(id);
    if (!item) return kBadArgument;

    int consumed = 0;
    int partner = 0;
    int drawn = 0;
    switch (rules::useClass(id))
    {
    case rules::kUsePack:
    {
        int result = usePack(*item);
        if (result != kDone) return result;
        consumed = 1;
        break;
    }
    case rules::kUseChest:
    case rules::kUseKey:
    {
        bool chest = rules::useClass(id) == rules::kUseChest;
        if (GetFreeBag() < 1) return kItemBagFull;
        // Chest and key open each other, so either can be used. The missing half decides the
        // refusal: using a chest without its key gives kItemNoKey, using a key without its chest
        // kItemNoChest.
        partner = rules::chestPartner(id);
        if (GetItemNum(partner) < 1) return chest ? kItemNoKey : kItemNoChest;
        int count = 0;
        // Whichever half was used, OpenBox gets the key's id, so both ways draw from the same
        // table.
        if (OpenBox(chest ? partner : id, drawn, count)) AddUserItem(drawn, 1, kStaminaEnergyCap);
        // Counted after the draw, because the weight column depends on the number of chests opened
        // before this one.
        countChestOpened();
        consumed = 1;
        break;
    }
    case rules::kUseLottery:
    {
        // The draw is granted at once; without a free place it would be lost, so it waits.
        if (GetFreeBag() < 1) return kItemBagFull;
        int count = 0;
        if (OpenBox(id, drawn, count)) AddUserItem(drawn, 1, kStaminaEnergyCap);
        consumed = 1;
        break;
    }
    case rules::kUseFragments:
    {
        if (GetFreeBag() < 1) return kItemBagFull;
        int need = item->param2;
        // A need below one would make the number of sets meaningless.
        if (need < 1) return kBadArgument;
        if (entry->count < need) return id % 10 == 0 ? kItemTooFewPieces0 : kItemTooFewPieces;
        // Only ids whose last two digits are 00 to 09 combine: one ending in 05 passes, one ending
        // in 15 is refused. Too few pieces is reported first.
        if (id % 100 > 9) return kItemCannotCombine;
        int sets = rules::fragmentSets(entry->count, need);
        // The pieces go only once the made items are in the bag.
        if (!AddUserItem(id + 1, sets, kStaminaEnergyCap))
            return GetItemPtr(id + 1) ? kItemBagFull : kBadArgument;
        // Whole sets are used up and the rest stays: two sets at a need of 10 consume 20, so an
        // entry of 25 keeps 5.
        consumed = sets * need;
        break;
    }
    case rules::kUseOther:
        break;
    }

    Request(kReqUse, kLenUse).i64(entryId).i32(drawn).send();
    // Looked up again by entry id, since the grants above may have moved it. For kUseOther the
    // amount is 0 and the entry stays.
    DeleteUserItemForCID(entryId, consumed);
    // The other half of a chest and key pair goes by item id, as only the used half was named by
    // its entry.
    if (partner) DeleteUserItemForItemID(partner, 1);
    sortBag();
    notify(kNotifyBagChanged);
    return kDone;
}

int Mod_Item::SellItem(int64_t entryId, int n)
{
    UserItem* entry = findBag(entryId);
    // The request carries the count in one byte.
    if (!entry || n < 1 || n > 255) return kBadArgument;
    if (entry->count < n) return kItemSellTooMany;
    const Item* item = GetItemPtr(entry->itemid);
    if (!item) return kBadArgument;
    if (item->mask & kNoSale) return kItemNotForSale;
    // A negative result means there is no valid price, and the sale is refused before the entry is
    // touched.
    int64_t coins = rules::checkedPrice(item->sell, n);
    if (coins < 0) return kBadArgument;

    entry->count -= n;
    // Entry must not be used after this, as erasing shifts the entries behind it.
    if (entry->count <= 0) m_bag.erase(m_bag.begin() + (entry - m_bag.data()));
    AddUserItem(kItemCoins, int(coins), kStaminaEnergyCap);
    Request(kReqSell, kLenSell).i64(entryId).u8(uint8_t(n)).send();
    sortBag();
    notify(kNotifyBagChanged);
    return kDone;
}

// Checks the price, then one-time offers, then room in the bag. Ingots are taken only once the
// goods have been added, so a full bag costs nothing.
int Mod_Item::BuyItem(int id, int n)
{
    const Item* item = GetItemPtr(id);
    if (!item || item->type == 1 || n < 1 || item->buy < 0) return kBadArgument;
    int64_t price = rules::checkedPrice(item->buy, n);
    if (price < 0 || user().GetValue(kValueIngots) < price) return kItemTooFewIngots;
    // Each bit of buymask stands for a one-time offer. With marks at 5 a buymask of 4 is refused,
    // since 5 & 4 is 4; with marks at 1 a single unit passes and the marks become 5. An item with
    // buymask 0 can be bought again and in any number.
    if (item->buymask != 0 && ((user().GetValue(kValueOneTimeBuys) & item->buymask) != 0 || n > 1))
        return kItemAlreadyBought;
    if (!AddUserItem(id, n, kStaminaEnergyCap)) return kItemBuyBagFull;

    user().ChgValue(kValueOneTimeBuys, user().GetValue(kValueOneTimeBuys) | item->buymask);
    // The charge is a grant with a negative amount, which AddUserItem accepts for currencies.
    if (price > 0) AddUserItem(kItemIngots, -int(price), kStaminaEnergyCap);
    Request(kReqBuy, kLenBuy).i32(id).i32(n).send();
    sortBag();
    notify(kNotifyBagChanged);
    notify(kNotifyBagAndMasksChanged);
    return kDone;
}
