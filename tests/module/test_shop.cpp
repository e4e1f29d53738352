/*
 * Checks how the shop sorts its goods, when it refuses a purchase and what a purchase changes. The
 * stock is built by joining the shop table with the item table, and buy works on the ingots and
 * one-time bits held by the player module. Those values are set by messages fed to that module,
 * after writeTables has initialised player, items and shop in turn.
 */
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Shop.h"
#include "Module/Mod_User.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{
Mod_Shop& shop()
{
    return Mod_Shop::getSingleton();
}

// Message 6 sets one player value: its id in byte 5, the new amount in the four bytes from 6.
void setValue(int id, int v)
{
    Wire w(6, 10);
    w.u8(5, uint8_t(id)).u32(6, uint32_t(v));
    Mod_User::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

// An ordinary good (10 ingots), three one-time packs with purchase bits 1, 2 and 4, a good for VIP 2
// and a shop row whose item the catalogue lacks.
void writeTables(const TempDir& dir, int bagPlaces = 20)
{
    dir.write("item.csv", "id,name,icon,color,type,mask,overlay,level,buy,sell,buymask\n"
                          "202001,强化石,s,1,2,0,99,1,10,1,0\n"
                          "401101,新手礼包,p,2,2,0,1,1,50,0,1\n"
                          "401102,进阶礼包,p,2,2,0,1,1,50,0,2\n"
                          "401103,豪华礼包,p,3,2,0,1,1,50,0,4\n"
                          "202002,精炼石,s,2,2,0,99,1,20,1,0\n");
    dir.write("shop.csv", "id,vip\n202001,0\n401101,0\n401102,0\n401103,0\n202002,2\n999999,0\n");
    dir.write("play.csv", "id,ui,name,lv,time,explain,award\n1,JingJiUI,竞技场,17,全天,挑战他人,荣誉\n");
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8,moneynum,moralenum,info\n"
              "0,0,0,0,0,0,0,0," +
                  std::to_string(bagPlaces) + ",0,0,0,无\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    shop().Init();
}
} // namespace

TEST(Shop, GoodsAreSplitByPurchaseBitAndUnknownItemsAreLeftOut)
{
    TempDir dir;
    writeTables(dir);
    // Of six shop rows, two have purchase bit 0 and three have a bit of their own; 999999 is
    // dropped.
    ASSERT_EQ(shop().GetProps().size(), 2u);
    EXPECT_EQ(shop().GetProps()[1].itemId, 202002);
    EXPECT_EQ(shop().GetOnceProps().size(), 3u);
    ASSERT_EQ(shop().GetPlays().size(), 1u);
    EXPECT_EQ(shop().GetPlays()[0].ui, "JingJiUI");
    EXPECT_EQ(shop().GetPlays()[0].lv, 17);
}

TEST(Shop, RefusalsComeBeforeTheBag)
{
    TempDir dir;
    writeTables(dir);
    setValue(kValueIngots, 1000);
    // 5 is bits 1 and 4, so 401101 and 401103 are off while 401102, with bit 2, stays on sale.
    shop().onMask(5);
    struct Case
    {
        int item, count, result;
    } cases[] = {
        {999999, 1, kBadArgument}, // listed, but no such item
        {500004, 1, kBadArgument}, // an item the shop does not sell
        {401101, 1, kShopSwitchedOff},
        {401103, 1, kShopSwitchedOff},
        {202002, 1, kShopVipTooLow},
        {202001, 0, kBadArgument},
        {202001, -3, kBadArgument}, // would pay the player
        {401102, 2, kBadArgument},  // a one-time good, twice in one purchase
        {202001, 101, kShopNotEnoughIngots},
        {202001, INT_MAX / 5, kShopNotEnoughIngots}, // the price overflows
    };
    Outbox out;
    // 101 stones cost 1010, just above the 1000 held. INT_MAX / 5 stones cost 4294967290, which
    // would wrap to -6 in 32 bits and look affordable, so the price has to be worked out in a
    // wider type or limited first.
    for (const Case& c : cases)
    {
        EXPECT_EQ(shop().buy(c.item, c.count), c.result) << c.item << " x" << c.count;
        EXPECT_EQ(Mod_User::getSingleton().ingots(), 1000);
    }
    EXPECT_TRUE(out.sent.empty());
}

TEST(Shop, BuyingAOneTimeGoodSwitchesItOff)
{
    TempDir dir;
    writeTables(dir);
    setValue(kValueIngots, 1000);
    setValue(kValueOneTimeBuys, 5);
    EXPECT_EQ(shop().buy(401102, 1), kDone);
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 950);
    // The purchase adds the good's own bit to those already set: 5 | 2 = 7.
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueOneTimeBuys), 7);
    EXPECT_EQ(shop().buy(401102, 1), kShopSwitchedOff);
    EXPECT_EQ(shop().buy(202001, 3), kDone);
    // Three stones at 10 each take 30 from 950.
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 920);
    setValue(kValueOneTimeBuys, 0); // the server clears the bits: the goods are on again
    EXPECT_EQ(shop().buy(401101, 1), kDone);
}

TEST(Shop, AFullBagRefuses)
{
    TempDir dir;
    writeTables(dir, 0);
    // Ingots are plentiful, so the bag is the only reason left to refuse, and nothing is charged.
    setValue(kValueIngots, 1000);
    EXPECT_EQ(shop().buy(202001, 1), kShopBagFull);
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 1000);
}
