/*
 * Covers the bag and the mask list: filling them by message, granting, selling, buying, using and
 * taking items. The tests write a small catalogue, set the number of bag places through the VIP
 * table and put entries in place with server messages. Two kinds of id run through the tests: the
 * item id names a catalogue row, while the entry id names one stack the player holds. A common
 * rule is that a refused action changes nothing, so item counts, money and the outbox are checked
 * after refusals too.
 */
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A small catalogue: stackable goods, a currency pack, a VIP box, a chest pair, a lottery box
// with its contents, fragments, a mask and its fragment.
const char* kItems =
    "id,name,icon,color,type,mask,overlay,level,buy,sell,param1,param2,param3,param4,param5,buymask,"
    "describe,describe2\n"
    "201001,铁矿,tk,1,2,0,10,0,5,3,0,0,0,0,0,0,,\n"
    "201002,铜矿,tk,2,2,2,10,0,5,3,0,0,0,0,0,0,,\n"
    "201003,令牌,lp,1,2,0,0,0,50,0,0,0,0,0,0,4,,\n"
    "209999,废物,x,0,1,0,10,0,1,1,0,0,0,0,0,0,,\n"
    "401001,体力包,tl,1,2,0,10,0,0,0,1,60,0,0,0,0,,\n"
    "401501,至尊礼包,vb,3,2,1,10,0,0,0,0,0,0,0,0,0,,\n"
    "402301,铜宝箱,bx,2,2,0,10,0,0,0,0,0,0,0,0,0,,\n"
    "403301,铜钥匙,ys,2,2,0,10,0,0,0,0,0,0,0,0,0,,\n"
    "403104,福袋,fd,2,2,0,10,0,0,0,0,0,0,0,0,0,,\n"
    "205001,宝石,bs,2,2,0,10,0,0,0,0,0,0,403104,5,0,,\n"
    "404101,兵书残页,cy,1,2,0,99,0,0,0,0,10,0,0,0,0,,\n"
    "404102,兵书,bs,2,2,0,99,0,0,0,0,0,0,0,0,0,,\n"
    "404105,孤本,gb,1,2,0,99,0,0,0,0,10,0,0,0,0,,\n"
    "404111,残卷,cj,1,2,0,99,0,0,0,0,10,0,0,0,0,,\n"
    "404120,残篇,cp,1,2,0,99,0,0,0,0,10,0,0,0,0,,\n"
    "320011,青铜面具,mj,1,3,0,1,0,0,0,101,2,1001,0,0,0,,\n"
    "330011,面具碎片,sp,1,3,0,99,0,0,0,320011,10,0,0,0,0,,\n";

void setUp(TempDir& dir, int bagPlaces)
{
    dir.write("item.csv", kItems);
    // The three pro columns are draw weights for different stages of the day, and the last two
    // columns limit the player level. At level 20 the row of 201003, which starts at 50, cannot be
    // drawn.
    dir.write("box.csv", "id,itemid,pro1,pro2,pro3,num1,num2,num3,minlevel,maxlevel\n"
                         "1,201001,1,0,0,1,1,1,1,100\n"
                         "1,201002,0,0,1,1,1,1,1,100\n"
                         "1,201003,1,1,1,1,1,1,50,100\n" // out of the player's level range
                         "7,201002,9,9,9,1,1,1,1,100\n");
    // The award list ends at the first zero id, so the 201003 behind it must not be handed out.
    dir.write("vipbox.csv", "itemid,award1,num1,award2,num2,award3,num3,award4,num4,award5,num5\n"
                            "401501,500004,1000,201001,5,201002,5,0,0,201003,1\n");
    // The bag size goes into param7, the ninth column.
    std::string vip = "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n0,0,0,0,0,0,0,0," +
                      std::to_string(bagPlaces) + ",20\n";
    dir.write("vip.csv", vip);
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Mod_User::getSingleton().ChgValue(kValueLevel, 20);
}

// 1/7 (bag) or 1/8 (mask list): int64 entry id at 5, int32 item id at 13, count at 17, four
// int32 from 18.
int entry(uint8_t msg, int64_t id, int item, int count, int v0 = 0)
{
    // The four values end at byte 34, so the message has no spare bytes.
    Wire w(msg, 34);
    w.u64(5, uint64_t(id)).u32(13, uint32_t(item)).u8(17, uint8_t(count)).u32(18, uint32_t(v0));
    return Mod_Item::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

std::vector<std::pair<int, int>> bagContents()
{
    std::vector<std::pair<int, int>> out;
    for (const auto& e : Mod_Item::getSingleton().GetBag()) out.emplace_back(e.itemid, e.count);
    return out;
}

Mod_User& user()
{
    return Mod_User::getSingleton();
}
} // namespace

TEST(Item, EntryMessagesFillTheBagInOrder)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    EXPECT_EQ(entry(7, 11, 201001, 4, 77), 1);
    EXPECT_EQ(entry(7, 12, 201002, 2), 1);
    EXPECT_EQ(entry(7, 13, 404101, 9), 1);
    EXPECT_EQ(entry(7, 14, 999999, 1), 0); // unknown item: not taken, nothing stored
    Wire cut(7, 34);
    // One byte of the last value is missing, and the entry is not taken.
    cut.u32(13, 201001).u8(17, 1).cut(33);
    EXPECT_EQ(items.OnUserProcMessage(nullptr, cut.data(), cut.size()), 0);

    // Higher colour first, then the higher id.
    EXPECT_EQ(bagContents(), (std::vector<std::pair<int, int>>{{201002, 2}, {404101, 9}, {201001, 4}}));
    Mod_Item::UserItem e;
    ASSERT_EQ(items.GetUserItem(11, e), 1);
    EXPECT_EQ(e.values[0], 77);
    EXPECT_EQ(items.GetItemNum(201001), 4);
    EXPECT_EQ(items.GetFreeBag(), 17);

    EXPECT_EQ(entry(8, 21, 320011, 1, 3), 1);
    EXPECT_EQ(entry(8, 22, 330011, 6), 1);
    // The mask list holds two entries, but a fragment does not count as a mask.
    EXPECT_EQ(items.GetMaskNum(), 1);
    EXPECT_EQ(items.GetItemNum(330011), 6);
    // The int64_t argument picks the overload that looks up an entry id instead of an item id.
    EXPECT_EQ(items.GetItemNum(int64_t(22)), 6);
    EXPECT_EQ(items.GetFreeBag(), 17); // the mask list takes no bag places

    items.OnGetData(0);
    EXPECT_TRUE(items.GetBag().empty());
    EXPECT_TRUE(items.GetMaskLst().empty());
}

TEST(Item, RefreshKindsZeroAndOneAreTakenHere)
{
    TempDir dir;
    setUp(dir, 20);
    Heard heard;
    struct Case
    {
        // A code of -1 means that no notification is expected. Kinds 2 and 4 return 0, so the
        // message stays available to other modules.
        int kind, taken, code;
    } cases[] = {{0, 1, kNotifyBagChanged}, {1, 1, kNotifyBagAndMasksChanged}, {2, 0, -1}, {4, 0, -1}};
    for (const Case& c : cases)
    {
        heard.calls.clear();
        Wire w(12, 6);
        w.u8(5, uint8_t(c.kind));
        EXPECT_EQ(Mod_Item::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), c.taken) << c.kind;
        EXPECT_EQ(heard.calls.size(), c.code < 0 ? 0u : 1u) << c.kind;
        if (c.code >= 0 && !heard.calls.empty())
        {
            EXPECT_EQ(heard.calls[0].code, c.code);
        }
    }
}

TEST(Item, GrantsStackAndApplyWholeOrNotAtAll)
{
    TempDir dir;
    setUp(dir, 4);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 500, 201001, 7);
    entry(7, 501, 201002, 1);
    Heard heard;

    // 25 more of a stack of 10 beside an entry of 7: three new entries, and only two places free.
    EXPECT_EQ(items.AddUserItem(201001, 25, kStaminaEnergyCap), 0);
    EXPECT_EQ(items.GetItemNum(201001), 7);
    EXPECT_EQ(items.GetBag().size(), 2u);
    EXPECT_EQ(heard.count(kNotifyItemCount), 0);

    // Removing the other entry leaves three places free, exactly what the same grant needs.
    items.DeleteUserItemForCID(501, 1);
    heard.calls.clear();
    EXPECT_EQ(items.AddUserItem(201001, 25, kStaminaEnergyCap), 1);
    std::vector<int> counts;
    for (const auto& e : items.GetBag()) counts.push_back(e.count);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{2, 10, 10, 10}));
    ASSERT_EQ(heard.count(kNotifyItemCount), 1);
    EXPECT_EQ(heard.calls.back().a, 201001);
    // One notification reports the whole 25, not one for each stack.
    EXPECT_EQ(heard.calls.back().b, 25);
}

TEST(Item, LocalEntriesTakeIdsFromThePlayerCounter)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    // Entries made locally take the next numbers of this counter, so the ids are checked relative
    // to its value at the start.
    int64_t before = user().GetUser().lastEntryId;
    ASSERT_EQ(items.AddUserItem(201003, 2, kStaminaEnergyCap), 1); // stack size 0: one unit per entry
    ASSERT_EQ(items.GetBag().size(), 2u);
    std::vector<int64_t> ids = {items.GetBag()[0].id, items.GetBag()[1].id};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{before + 1, before + 2}));

    // Masks are one entry each; fragments share one.
    ASSERT_EQ(items.AddUserItem(320011, 3, kStaminaEnergyCap), 1);
    ASSERT_EQ(items.AddUserItem(330011, 3, kStaminaEnergyCap), 1);
    ASSERT_EQ(items.AddUserItem(330011, 2, kStaminaEnergyCap), 1);
    EXPECT_EQ(items.GetMaskNum(), 3);
    EXPECT_EQ(items.GetMaskLst().size(), 4u);
    EXPECT_EQ(items.GetItemNum(330011), 5);
    // The two units of 201003 used +1 and +2 and the three masks +3 to +5. The first fragment
    // grant took +6; the second joined that entry and used no number.
    EXPECT_EQ(items.GetMaskLst().back().id, before + 6);

    // Nothing of type 1, unknown ids or non-positive counts.
    EXPECT_EQ(items.AddUserItem(209999, 1, kStaminaEnergyCap), 0);
    EXPECT_EQ(items.AddUserItem(555555, 1, kStaminaEnergyCap), 0);
    EXPECT_EQ(items.AddUserItem(201001, 0, kStaminaEnergyCap), 0);
    EXPECT_EQ(items.AddUserItem(201001, -3, kStaminaEnergyCap), 0);
    EXPECT_EQ(items.GetItemNum(209999), 0);
}

TEST(Item, CurrenciesBecomePlayerValues)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    struct Case
    {
        // The cap limits only what a grant adds: 140 + 30 stops at 150, while 200 + 10 under the
        // same cap stays at 200. A negative amount is subtracted in full.
        int start, n, cap, after;
    } stamina[] = {
        {100, 30, 150, 130},     {140, 30, 150, 150},
        {149, 50, 1000000, 199}, {200, 10, 150, 200}, // a grant never takes away what is above the cap
        {100, -30, 150, 70},
    };
    for (const Case& c : stamina)
    {
        // Stamina is put at the start value, so a row does not build on the result of the previous
        // one.
        user().ChgValue(kValueStamina, c.start);
        EXPECT_EQ(items.AddUserItem(kItemStamina, c.n, c.cap), 1);
        EXPECT_EQ(user().GetValue(kValueStamina), c.after) << c.start << "+" << c.n;
    }
    int coins = user().GetValue(kValueCoins);
    Heard heard;
    EXPECT_EQ(items.AddUserItem(kItemCoins, 500, kStaminaEnergyCap), 1);
    EXPECT_EQ(items.AddUserItem(kItemCoins, -200, kStaminaEnergyCap), 1);
    EXPECT_EQ(user().GetValue(kValueCoins), coins + 300);
    // Taking coins notifies just like granting them, and neither creates a bag entry.
    ASSERT_EQ(heard.count(kNotifyItemCount), 2);
    EXPECT_TRUE(items.GetBag().empty());
}

TEST(Item, SellingRefusalsAndTheSale)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 31, 201001, 5);
    entry(7, 32, 201002, 5); // may not be sold
    Outbox out;
    struct Case
    {
        int64_t id;
        int n, result;
    } cases[] = {{99, 1, -1}, {31, 6, 31}, {32, 1, 32}, {31, 0, -1}, {31, -2, -1}};
    for (const Case& c : cases) EXPECT_EQ(items.SellItem(c.id, c.n), c.result) << c.id << " x" << c.n;
    EXPECT_TRUE(out.sent.empty());

    int coins = user().GetValue(kValueCoins);
    Heard heard;
    EXPECT_EQ(items.SellItem(31, 5), 0);
    // Five pieces at a selling price of 3 bring 15 coins.
    EXPECT_EQ(user().GetValue(kValueCoins), coins + 15);
    Mod_Item::UserItem e;
    EXPECT_EQ(items.GetUserItem(31, e), 0); // the emptied entry is gone
    ASSERT_EQ(out.sent.size(), 1u);
    // After 2/11 come the entry id in eight little-endian bytes and the count in one.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 14, 0, 2, 11, 31, 0, 0, 0, 0, 0, 0, 0, 5}));
    ASSERT_EQ(heard.count(kNotifyItemCount), 1); // the coins, as a currency grant
    auto grant = std::find_if(heard.calls.begin(), heard.calls.end(),
                              [](auto& c) { return c.code == kNotifyItemCount; });
    EXPECT_EQ(grant->a, kItemCoins);
    EXPECT_EQ(grant->b, 15);
    EXPECT_EQ(heard.count(kNotifyBagChanged), 1);
}

TEST(Item, BuyingRefusesWhatWouldPayThePlayer)
{
    TempDir dir;
    setUp(dir, 2);
    Mod_Item& items = Mod_Item::getSingleton();
    // With 1000 ingots in hand, 201 pieces at 5 cost 1005 and miss by five.
    user().ChgValue(kValueIngots, 1000 - user().GetValue(kValueIngots));
    Outbox out;
    struct Case
    {
        int id, n, result;
    } cases[] = {
        {999999, 1, -1},                            // not in the catalogue
        {209999, 1, -1},                            // never held
        {201001, -5, -1},                           // a negative count
        {201001, 0, -1},   {201001, 500000000, 21}, // the price leaves 32 bits
        {201001, 201, 21},                          // 1005 ingots
        {201003, 2, 22},                            // a one-time item, twice in one purchase
        {201001, 21, 23},                           // three places needed, two free
    };
    for (const Case& c : cases) EXPECT_EQ(items.BuyItem(c.id, c.n), c.result) << c.id << " x" << c.n;
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(user().GetValue(kValueIngots), 1000);
    EXPECT_TRUE(items.GetBag().empty());

    Heard heard;
    EXPECT_EQ(items.BuyItem(201003, 1), 0);
    EXPECT_EQ(user().GetValue(kValueIngots), 950);
    // The item's buymask 4 is the bit recorded for the player, and it is what blocks the second
    // purchase further down.
    EXPECT_EQ(user().GetValue(kValueOneTimeBuys) & 4, 4);
    ASSERT_EQ(out.sent.size(), 1u);
    // After 2/12 come the item id 201003 (0x3112B) and the count, each in four little-endian
    // bytes.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 13, 0, 2, 12, 0x2B, 0x11, 0x03, 0, 1, 0, 0, 0}));
    EXPECT_EQ(heard.count(kNotifyBagChanged), 1);
    EXPECT_EQ(heard.count(kNotifyBagAndMasksChanged), 1);
    EXPECT_EQ(items.BuyItem(201003, 1), 22); // bought once already
    EXPECT_EQ(user().GetValue(kValueIngots), 950);
}

TEST(Item, UsingPacksAndVipBoxes)
{
    TempDir dir;
    setUp(dir, 4);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 41, 401001, 2);
    entry(7, 42, 401501, 1);
    entry(7, 43, 201001, 1);
    Outbox out;

    user().ChgValue(kValueStamina, 140);
    EXPECT_EQ(items.UseItem(41), 0);
    // The pack's param2 is 60, so 140 becomes 200.
    EXPECT_EQ(user().GetValue(kValueStamina), 200); // packs may pass the usual cap
    EXPECT_EQ(items.GetItemNum(401001), 1);
    ASSERT_EQ(out.sent.size(), 1u);
    // The last four bytes carry the item drawn from a box; a pack draws none and sends 0.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 17, 0, 2, 10, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The VIP box has three awards before its first zero; one place is free.
    EXPECT_EQ(items.UseItem(42), 12);
    // The refused box is kept, so it can be opened once there is room.
    EXPECT_EQ(items.GetItemNum(401501), 1);
    items.DeleteUserItemForCID(43, 1);
    items.DeleteUserItemForCID(41, 1);
    ASSERT_EQ(items.GetFreeBag(), 3);
    int coins = user().GetValue(kValueCoins);
    EXPECT_EQ(items.UseItem(42), 0);
    EXPECT_EQ(user().GetValue(kValueCoins), coins + 1000);
    EXPECT_EQ(items.GetItemNum(201001), 5);
    EXPECT_EQ(items.GetItemNum(201002), 5);
    EXPECT_EQ(items.GetItemNum(201003), 0); // after the zero award
    EXPECT_EQ(items.GetItemNum(401501), 0);

    EXPECT_EQ(items.UseItem(777), -1);
    entry(7, 44, 201001, 1);
    // Plain ore has no use of its own, which is 11; an entry that does not exist gives -1.
    EXPECT_EQ(items.UseItem(44), 11);
}

TEST(Item, ChestsNeedTheirPartnerAndCountTheDay)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 51, 402301, 2);
    // A chest without its key returns 14. The reverse case, a key without a chest, returns 13 at
    // the end of the test.
    EXPECT_EQ(items.UseItem(51), 14); // no key
    entry(7, 52, 403301, 1);

    // Ten chests opened today: the third weights apply, which only 201002 has.
    user().ChgValue(kValueDailyMarks, 51011);
    Outbox out;
    EXPECT_EQ(items.UseItem(51), 0);
    EXPECT_EQ(items.GetItemNum(201002), 1);
    // Opening takes one chest and one key, although only the chest's entry was named.
    EXPECT_EQ(items.GetItemNum(402301), 1);
    EXPECT_EQ(items.GetItemNum(403301), 0);
    EXPECT_EQ(user().GetValue(kValueDailyMarks), 51111); // only the chest digits move
    ASSERT_EQ(out.sent.size(), 1u);
    // 2/10: the chest's entry id, then 201002 (0x3112A) drawn.
    EXPECT_EQ(out.sent[0],
              (std::vector<uint8_t>{0, 17, 0, 2, 10, 51, 0, 0, 0, 0, 0, 0, 0, 0x2A, 0x11, 0x03, 0}));

    // A key alone finds no chest once the chest is gone.
    entry(7, 53, 403301, 1);
    items.DeleteUserItemForItemID(402301, 1);
    EXPECT_EQ(items.UseItem(53), 13);
}

TEST(Item, LotteryBoxWithAFullBagIsRefusedWhole)
{
    TempDir dir;
    setUp(dir, 2);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 61, 403104, 1);
    entry(7, 62, 201001, 1);
    Outbox out;
    // Both places are taken, one of them by the box itself. The place it would free is not
    // counted, so the prize has no room and the box stays closed.
    EXPECT_EQ(items.UseItem(61), 12);
    EXPECT_EQ(items.GetItemNum(403104), 1);
    EXPECT_TRUE(out.sent.empty());

    items.DeleteUserItemForCID(62, 1);
    EXPECT_EQ(items.UseItem(61), 0);
    // 205001 names box 403104 in its param4 and has weight 5 in param5, which makes it the only
    // candidate.
    EXPECT_EQ(items.GetItemNum(205001), 1); // the box's only content
    EXPECT_EQ(items.GetItemNum(403104), 0);
    int got = 0, count = 0;
    EXPECT_EQ(items.OpenBox(403100, got, count), 0); // a last digit of 0 draws nothing
    EXPECT_EQ(got, 0);
}

TEST(Item, FragmentsCombineWholeSets)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 71, 404101, 23);
    entry(7, 72, 404111, 3);
    entry(7, 73, 404120, 3);
    // Too few pieces is told first: 15 for ids ending in 0, else 16; then 17 for ids past x09.
    EXPECT_EQ(items.UseItem(72), 16);
    EXPECT_EQ(items.UseItem(73), 15);
    // This second entry of 404111 holds 12 pieces, enough for a set of 10, so the call passes the
    // count check and fails on the id instead.
    entry(7, 74, 404111, 12);
    EXPECT_EQ(items.UseItem(74), 17);

    // A set is 10 pieces, from param2, and makes the item with the next id: 23 pieces of 404101
    // give two of 404102 and leave 3 in the same entry.
    EXPECT_EQ(items.UseItem(71), 0);
    EXPECT_EQ(items.GetItemNum(404102), 2);
    Mod_Item::UserItem e;
    ASSERT_EQ(items.GetUserItem(71, e), 1);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(items.UseItem(71), 16);

    // Pieces whose made item is unknown stay where they are.
    entry(7, 75, 404105, 10);
    Outbox out;
    EXPECT_EQ(items.UseItem(75), -1);
    EXPECT_EQ(items.GetItemNum(404105), 10);
    EXPECT_TRUE(out.sent.empty());
}

TEST(Item, TakingItemsByIdAndByEntry)
{
    TempDir dir;
    setUp(dir, 20);
    Mod_Item& items = Mod_Item::getSingleton();
    entry(7, 81, 201001, 10);
    entry(7, 82, 201001, 4);
    entry(8, 83, 330011, 5);
    Heard heard;
    // Taking by item id runs across entries: 12 of the 14 held empties one stack and leaves 2 in
    // the other.
    EXPECT_EQ(items.DeleteUserItemForItemID(201001, 12), 1);
    EXPECT_EQ(items.GetItemNum(201001), 2);
    EXPECT_EQ(items.GetBag().size(), 1u);
    EXPECT_EQ(items.DeleteUserItemForItemID(201001, 9), 1); // too few held is no error
    EXPECT_TRUE(items.GetBag().empty());
    EXPECT_EQ(items.DeleteUserItemForItemID(999999, 1), 0);

    // Taking by entry id is strict, unlike taking by item id: 6 from an entry of 5 is refused and
    // removes nothing.
    EXPECT_EQ(items.DeleteUserItemForCID(83, 6), 0);
    EXPECT_EQ(items.DeleteUserItemForCID(83, 5), 1);
    EXPECT_TRUE(items.GetMaskLst().empty());
    EXPECT_EQ(items.DeleteUserItemForCID(83, 1), 0);
    ASSERT_GE(heard.count(kNotifyItemCount), 3);
    // What is taken is reported as a negative change.
    EXPECT_EQ(heard.calls.back().b, -5);
}
