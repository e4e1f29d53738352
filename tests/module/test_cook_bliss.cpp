/*
 * Checks the daily meals and the bought blessings, first each module alone and then within the
 * chain of ModuleMgr. Message 1/12 carries a refresh kind that several modules react to: a module
 * returns 0 to let it travel on and another value to stop it. Messages 1/22 and 1/24 set the meal
 * state and the blessing counters directly, so each test can start from known numbers.
 */
#include "Module/Mod_Bliss.h"
#include "Module/Mod_Cook.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "app/QRandom.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
Mod_User& user()
{
    return Mod_User::getSingleton();
}

// Returns the module's own result, so that callers can check whether the refresh would go on to
// the next module.
int refresh(Module& m, int kind)
{
    Wire w(12, 6);
    w.u8(5, uint8_t(kind));
    return m.OnUserProcMessage(nullptr, w.data(), w.size());
}

void setValue(int id, int v)
{
    // Currencies add through ChgValue; set them by the difference.
    bool adds = id >= kValueCoins && id <= kValueSpareCurrency;
    // To turn 100 ingots into 1, for example, it adds -99; for other values the new number is
    // passed as it is.
    user().ChgValue(id, adds ? v - user().GetValue(id) : v);
}
} // namespace

TEST(Cook, MealWindowsFollowTheRefreshKinds)
{
    Mod_Cook& cook = Mod_Cook::getSingleton();
    Heard heard;
    struct Case
    {
        int kind, state;
    } cases[] = {{5, 10}, {6, 20}, {7, 21}, {8, 22}, {4, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(refresh(cook, c.kind), 0) << c.kind; // passed on to later modules
        EXPECT_EQ(cook.GetState(), c.state) << c.kind;
    }
    EXPECT_EQ(heard.count(kNotifyMealsChanged), 5);
    refresh(cook, 9);
    // Kind 9 does not concern the meals, so the count stays at five.
    EXPECT_EQ(heard.count(kNotifyMealsChanged), 5);

    Wire w(22, 6);
    w.u8(5, 21);
    EXPECT_EQ(cook.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    // The result has three values, not two: in state 21 only meal 1, which reports 1, can be
    // eaten, while 2 and 0 are different forms of not open.
    EXPECT_EQ(cook.IsOpen(0), 2);
    EXPECT_EQ(cook.IsOpen(1), 1);
    EXPECT_EQ(cook.IsOpen(2), 0);
}

TEST(Cook, EatingOncePerOpenMeal)
{
    Mod_Cook& cook = Mod_Cook::getSingleton();
    Wire w(22, 6);
    w.u8(5, 21);
    cook.OnUserProcMessage(nullptr, w.data(), w.size());
    setValue(kValueStamina, 149);
    setValue(kValueDailyMarks, 1000000);
    Outbox out;
    EXPECT_EQ(cook.GetCook(0), 11);
    // An index outside the meals is refused like a closed meal, and IsGet below reports such an
    // index as already eaten.
    EXPECT_EQ(cook.GetCook(5), 11);
    EXPECT_EQ(cook.GetCook(1), 0);
    EXPECT_EQ(user().GetValue(kValueStamina), 199); // no cap of 150 for meals
    // Meal 1 is marked in the ones digit, which is what makes the second attempt below return 12.
    EXPECT_EQ(user().GetValue(kValueDailyMarks), 1000001);
    EXPECT_TRUE(cook.IsGet(1));
    EXPECT_FALSE(cook.IsGet(0));
    EXPECT_TRUE(cook.IsGet(7));
    ASSERT_EQ(out.sent.size(), 1u);
    // The last two bytes are the new stamina, 199, low byte first.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 8, 0, 2, 29, 1, 199, 0}));
    EXPECT_EQ(cook.GetCook(1), 12);

    // The noon meal sets the tens digit and keeps the others.
    Wire noon(22, 6);
    noon.u8(5, 10);
    cook.OnUserProcMessage(nullptr, noon.data(), noon.size());
    setValue(kValueDailyMarks, 1000001);
    EXPECT_EQ(cook.GetCook(0), 0);
    EXPECT_EQ(user().GetValue(kValueDailyMarks), 1000011);
}

TEST(Bliss, AwardAndPrice)
{
    Mod_Bliss& bliss = Mod_Bliss::getSingleton();
    struct Case
    {
        // The price is 2 ingots times one more than the number bought: 0 gives 2, 3 gives 8 and 9
        // gives 20. For the award, the last row is the 12500 of the first times 2.8 times 0.45, or
        // 15750.
        int level, today, streak, bought, award, price;
    } cases[] = {
        {25, 0, 0, 0, 12500, 2}, {16, 4, 2, 3, 47250, 8}, {1, 9, 0, 9, 15750, 20}, // A 2.8, B 0.45
    };
    for (const Case& c : cases)
    {
        setValue(kValueLevel, c.level);
        Wire w(24, 8);
        w.u8(5, uint8_t(c.today)).u8(6, uint8_t(c.streak)).u8(7, uint8_t(c.bought));
        EXPECT_EQ(bliss.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
        EXPECT_EQ(bliss.GetBlissAward(), c.award) << c.level << "/" << c.today;
        EXPECT_EQ(bliss.GetBlissPrice(), c.price) << c.bought;
    }
}

TEST(Bliss, BuyingBlessingsAndTheStreak)
{
    TempDir dir;
    // The daily allowance matches param4: 0 at VIP 0 and 5 at VIP 1.
    dir.write("vip.csv", "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n"
                         "0,0,0,0,0,0,0,0,20,20\n1,10,0,0,0,5,0,0,25,20\n");
    user().Init();
    Mod_Bliss& bliss = Mod_Bliss::getSingleton();
    setValue(kValueLevel, 25);
    setValue(kValueIngots, 100);
    Outbox out;
    EXPECT_EQ(bliss.Bliss(), 11); // VIP 0 allows none
    setValue(kValueVip, 1);
    setValue(kValueIngots, 1);
    // VIP 1 allows blessings, so the refusal now comes from the price: 2 ingots against the 1 in
    // hand.
    EXPECT_EQ(bliss.Bliss(), 12);
    EXPECT_TRUE(out.sent.empty());

    // A streak of three running: three doubled blessings, then a fresh roll.
    Wire w(24, 8);
    w.u8(5, 0).u8(6, 3).u8(7, 0);
    bliss.OnUserProcMessage(nullptr, w.data(), w.size());
    setValue(kValueIngots, 100);
    setValue(kValueCoins, 0);
    int coins = 0;
    for (int i = 0; i < 3; ++i)
    {
        // Read before the call, because Bliss moves on the counters from which the award is worked
        // out.
        coins += bliss.GetBlissAward();
        EXPECT_EQ(bliss.Bliss(), 0);
    }
    // Each doubled award is 25000, twice the 12500 that level 25 earns without a streak.
    EXPECT_EQ(coins, 3 * 25000);
    EXPECT_EQ(user().GetValue(kValueCoins), coins);
    EXPECT_EQ(user().GetValue(kValueIngots), 100 - 2 - 4 - 6);
    EXPECT_EQ(bliss.GetStreak(), 0);
    // 2/32: today, bought, then the streak.
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 8, 0, 2, 32, 3, 3, 0}));

    QRandom::Seed(7);
    EXPECT_EQ(bliss.Bliss(), 0);
    // The fresh roll either starts a streak of three or leaves none, and both results are
    // accepted.
    EXPECT_TRUE(bliss.GetStreak() == 0 || bliss.GetStreak() == 3);
    EXPECT_EQ(bliss.Bliss(), 0);
    // Three doubled blessings and two more make five. Enough ingots remain, so this refusal can
    // only come from the daily limit.
    EXPECT_EQ(bliss.Bliss(), 11); // five a day at VIP 1

    Heard heard;
    EXPECT_EQ(refresh(bliss, 4), 0);
    EXPECT_EQ(bliss.GetToday(), 0);
    EXPECT_EQ(bliss.GetBought(), 0);
    EXPECT_EQ(heard.count(kNotifyBlissReset), 1);
}

TEST(Cook, RefreshesTravelTheWholeChainInOrder)
{
    TempDir dir;
    ModuleMgr& mgr = ModuleMgr::getSingleton();
    mgr.InitModule();
    mgr.setNetState(kNetInGame);
    Wire counters(24, 8);
    counters.u8(5, 4).u8(6, 2).u8(7, 4);
    mgr.OnUserProcMessage(nullptr, counters.data(), counters.size());
    // Starts to listen after the counters are set, so it counts only what the refreshes cause.
    Heard heard;

    // The daily reset reaches both meal and blessing; the blessing keeps its streak.
    Wire reset(12, 6);
    reset.u8(5, 4);
    EXPECT_EQ(mgr.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    EXPECT_EQ(heard.count(kNotifyMealsChanged), 1);
    EXPECT_EQ(heard.count(kNotifyBlissReset), 1);
    EXPECT_EQ(Mod_Bliss::getSingleton().GetToday(), 0);
    EXPECT_EQ(Mod_Bliss::getSingleton().GetStreak(), 2);

    // Kind 0 stops at the bag; 9 at the friends, before chat and mail see it.
    struct Case
    {
        int kind, code;
    } stops[] = {{0, kNotifyBagChanged},
                 {1, kNotifyBagAndMasksChanged},
                 {9, kNotifyFriendsChanged},
                 {10, kNotifyPlayerNotFound},
                 {12, kNotifyMailChanged}};
    for (const Case& c : stops)
    {
        // Emptied for each kind, so that exactly one call must remain: a second one would mean
        // that a later module had also handled the refresh.
        heard.calls.clear();
        Wire w(12, 6);
        w.u8(5, uint8_t(c.kind));
        EXPECT_NE(mgr.OnUserProcMessage(nullptr, w.data(), w.size()), 0) << c.kind;
        ASSERT_EQ(heard.calls.size(), 1u) << c.kind;
        EXPECT_EQ(heard.calls[0].code, c.code) << c.kind;
    }
}
