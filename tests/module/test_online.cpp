/*
 * Walks the chain of timed online gifts: claiming, the countdown to the next gift, a full bag and
 * the daily reset. The tests write small tables, initialise the modules from them, and then feed
 * server messages straight to the gift module or through the manager's dispatch. The claimed bits
 * decide which gift is current, and Run, given seconds, brings its countdown in milliseconds down
 * to 0. The modules are singletons, so each test loads its own tables before it sets a state.
 */
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
Mod_Online& online()
{
    return Mod_Online::getSingleton();
}

int feed(Wire& w)
{
    return online().OnUserProcMessage(nullptr, w.data(), w.size());
}

// Message 37 is 13 bytes long: the claimed bits at 5 and the seconds left at 9, four bytes each.
void state(uint32_t claimed, uint32_t seconds)
{
    Wire w(37, 13);
    w.u32(5, claimed).u32(9, seconds);
    EXPECT_EQ(feed(w), 1);
}

// Three gifts of 5, 10 and 20 minutes: coins, a book that stacks in the bag, ingots.
void writeTables(const TempDir& dir, int bagPlaces, bool init = true)
{
    dir.write("online.csv",
              "id,mask,time,itemid,itemnum\n1,1,5,500004,1000\n2,2,10,404101,2\n3,4,20,500005,5\n");
    dir.write("item.csv", "id,name,type,overlay,buy,buymask\n500004,铜钱,2,1,0,0\n404101,兵书残页,2,99,0,0\n"
                          "500005,元宝,2,1,0,0\n");
    // The bag size goes into param7; the zeros before it fill vip, value and param1 to param6.
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8,moneynum,moralenum,info\n"
              "0,0,0,0,0,0,0,0," +
                  std::to_string(bagPlaces) + ",0,0,0,无\n");
    // Without init only the tables are written, for a test that starts the modules through
    // InitModule.
    if (!init) return;
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    online().Init();
}
} // namespace

TEST(OnlineGift, TheChainRunsGiftByGift)
{
    TempDir dir;
    writeTables(dir, 10);
    // Nothing claimed and no seconds left: gift 1 can be taken at once.
    state(0, 0);
    Outbox out;
    EXPECT_EQ(online().GetOnlineID(), 1);
    EXPECT_EQ(online().GetCurNum(), 1);
    EXPECT_EQ(online().GetLeftNum(), 2);
    EXPECT_EQ(online().GetAwardString(), "铜钱 1000");
    EXPECT_EQ(online().GetOnlineGift(), kDone);
    EXPECT_EQ(Mod_User::getSingleton().coins(), 1000);
    // Claiming gift 1 starts the wait for gift 2, 10 minutes or 600000 ms.
    EXPECT_EQ(online().GetCountdownMs(), 600000);
    EXPECT_EQ(online().GetOnlineGift(), kOnlineNotYet);

    online().Run(599.0f);
    EXPECT_EQ(online().GetCountdownMs(), 1000);
    online().Run(0.9985f); // 1.5 ms left: the whole part stays
    EXPECT_EQ(online().GetCountdownMs(), 1);
    EXPECT_EQ(online().GetOnlineGift(), kOnlineNotYet);
    online().Run(0.5f);
    EXPECT_EQ(online().GetCountdownMs(), 0); // not below 0
    EXPECT_EQ(online().GetOnlineGift(), kDone);
    EXPECT_EQ(online().GetCountdownMs(), 1200000);
    // Bits 1 and 2 are claimed and the wait is 0, which makes gift 3 due without running its 20
    // minutes.
    state(3, 0);
    EXPECT_EQ(online().GetOnlineGift(), kDone);
    EXPECT_EQ(online().GetCountdownMs(), 0); // no gift 4: unchanged
    EXPECT_EQ(online().GetOnlineGift(), kOnlineAllClaimed);
    EXPECT_EQ(online().GetOnlineID(), 0);
    EXPECT_EQ(online().GetCurNum(), 0);
    EXPECT_EQ(online().GetAwardString(), "");
    // Each request carries the claimed bits from before its claim.
    EXPECT_EQ(out.sent,
              (std::vector<std::vector<uint8_t>>{
                  {0, 9, 0, 2, 53, 0, 0, 0, 0}, {0, 9, 0, 2, 53, 1, 0, 0, 0}, {0, 9, 0, 2, 53, 3, 0, 0, 0}}));
}

TEST(OnlineGift, AFullBagKeepsTheGiftUnclaimed)
{
    TempDir dir;
    writeTables(dir, 0);
    // Gift 2, the book, is due now, so with no bag places only the bag can refuse it.
    state(1, 0);
    Outbox out;
    EXPECT_EQ(online().GetOnlineGift(), kOnlineBagFull);
    EXPECT_EQ(online().GetClaimedBits(), 1);
    EXPECT_EQ(online().GetOnlineID(), 2);
    EXPECT_TRUE(out.sent.empty());
}

TEST(OnlineGift, DailyResetStartsAgainAndPassesOn)
{
    TempDir dir;
    writeTables(dir, 10);
    // All three gifts are claimed (1 + 2 + 4), and the countdown still follows the message.
    state(7, 30);
    EXPECT_EQ(online().GetCountdownMs(), 30000);
    Heard heard;
    Wire reset(12, 6);
    reset.u8(5, 4);
    // 0 lets the message go on to other modules, while a state message is consumed with 1.
    EXPECT_EQ(feed(reset), 0);
    EXPECT_EQ(online().GetClaimedBits(), 0);
    // Gift 1 waits its full 5 minutes after a reset, 300000 ms.
    EXPECT_EQ(online().GetCountdownMs(), 300000);
    EXPECT_EQ(online().GetCurNum(), 1);
    EXPECT_EQ(heard.count(kNotifyOnlineReset), 1);

    Wire shortState(37, 13);
    // One byte short of 13: the message is consumed but changes nothing.
    shortState.u32(5, 7).cut(12);
    EXPECT_EQ(feed(shortState), 1);
    EXPECT_EQ(online().GetClaimedBits(), 0);
}

TEST(OnlineGift, TheDailyResetReachesBothThePlayerAndTheGiftsThroughTheChain)
{
    TempDir dir;
    writeTables(dir, 10, false);
    ModuleMgr::getSingleton().InitModule(); // every module, in the dispatch order
    ModuleMgr::getSingleton().setNetState(kNetInGame);
    Wire marks(6, 10);
    marks.u8(5, kValueDailyMarks).u32(6, 1010011);
    ModuleMgr::getSingleton().OnUserProcMessage(nullptr, marks.data(), marks.size());
    state(3, 0);
    Heard heard;
    Wire reset(12, 6);
    reset.u8(5, 4);
    EXPECT_EQ(ModuleMgr::getSingleton().OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    // The reset clears some decimal digits of 1010011 and keeps others: only the 10000 remains.
    EXPECT_EQ(Mod_User::getSingleton().dailyMarks(), 10000);
    EXPECT_EQ(online().GetClaimedBits(), 0);
    EXPECT_EQ(heard.count(kNotifyOnlineReset), 1);
}
