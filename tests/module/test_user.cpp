/*
 * Feeds Mod_User the raw messages of the game server and checks the player's values, the requests
 * sent back and the notifications raised. The player lives in a singleton, so order matters:
 * writeTables() loads the tables, enterGame() feeds a record that creates the player, and
 * setValues() then adjusts single values by message. Outbox and Heard are created just before the
 * step under test, so that they hold what this step caused. The rules behind the values, such as
 * the packed daily marks, are also checked directly.
 */
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "Module/rules/PlayerRules.h"
#include "common/TempDir.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>
#include <json/json.h>

namespace
{
Mod_User& user()
{
    return Mod_User::getSingleton();
}

// Returns the module's own answer, 1 for a player record and 0 for message 12. The reference is
// not const, so callers need a named Wire and cannot pass a temporary.
int feed(Wire& w)
{
    return user().OnUserProcMessage(nullptr, w.data(), w.size());
}

// Level 2 needs 100, level 3 200, level 4 300 ...; VIP 0 and 1 allow 3 purchases a day and
// hold 30 bag places; VIP 1's gift is 1000 coins and 50 honour points.
void writeTables(const TempDir& dir, int bagPlaces = 30)
{
    std::string exp = "level,exp\n";
    // The table stops at level 30, which lets the tests ask for level 31 and add experience at the
    // top.
    for (int l = 2; l <= 30; ++l) exp += std::to_string(l) + "," + std::to_string((l - 1) * 100) + "\n";
    dir.write("exp.csv", exp);
    std::string bag = std::to_string(bagPlaces);
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8,moneynum,moralenum,info\n"
              "0,0,1,1,1,1,0,0," +
                  bag +
                  ",3,0,0,无\n"
                  "1,10,2,2,2,2,0,1," +
                  bag + ",3,1000,50,一级\n");
    dir.write("net.csv", "ip1,ip2,ip3,ip4,port\n127,0,0,1,9000\n");
    dir.write("huoxingname.csv", "name\n张飞\n赵云\n");
    dir.write("item.csv", "id,name,type,overlay,buy,buymask\n"
                          "320005,青龙面具,3,1,0,0\n403303,铜宝箱,2,99,0,0\n402303,铜钥匙,2,99,0,0\n");
    Mod_Item::getSingleton().Init();
    user().Init();
}

// The player record 1/5 with a role, written out from its offsets.
Wire record(int level, int flag, int vip, int gender)
{
    Wire w(5, 141);
    w.u64(5, 0x0000000700000123ull).str(13, "曹孟德").u64(37, 9001).u32(45, 77).u32(49, 400000000);
    w.u64(53, 0x0000000200000005ull).str(61, "洛阳");
    w.u8(85, uint8_t(level)).u8(86, uint8_t(flag)).u8(87, uint8_t(vip)).u8(88, uint8_t(gender));
    // Value 100 sits at byte 89 with 1000, and value 112 at byte 137 with 1012, ending the message
    // at 141 bytes. Tests take these amounts off again: coins are value 103, so adding 500 - 1003
    // leaves 500.
    for (int k = 0; k < 13; ++k) w.u32(89 + 4 * k, uint32_t(1000 + k)); // values 100..112
    return w;
}

void setValues(std::initializer_list<std::pair<int, int>> values)
{
    // Through the value message, as the server sets them; 103-106 add to 0.
    for (auto [id, v] : values)
    {
        Wire w(6, 10);
        // The cast keeps the bits of a negative amount, so -503 travels as four bytes and arrives
        // as -503.
        w.u8(5, uint8_t(id)).u32(6, uint32_t(v));
        feed(w);
    }
}

void enterGame()
{
    // Level 1, download flag set, VIP 0 and gender 1: the player has a role, and the record
    // triggers no request or missing-role notice.
    Wire r = record(1, 1, 0, 1);
    feed(r);
    // The record leaves these three at 1000 or more. Zero gives the tests a known start for
    // experience, marks and the regeneration time.
    setValues({{kValueExp, 0}, {kValueDailyMarks, 0}, {kValueRegenLeft, 0}});
}
} // namespace

TEST(UserRecord, FillsTheRecordFromItsOffsets)
{
    TempDir dir;
    writeTables(dir);
    Outbox out;
    // The four neighbouring bytes get four different numbers, so a field read from the wrong
    // offset shows up.
    Wire w = record(12, 1, 3, 2);
    EXPECT_EQ(feed(w), 1);
    const Mod_User::User& u = user().GetUser();
    // Both halves of the number are non-zero, so reading only 32 bits would fail here.
    EXPECT_EQ(u.playerId, 0x0000000700000123ll);
    EXPECT_EQ(u.roleName, "曹孟德");
    EXPECT_EQ(u.lastEntryId, 9001);
    EXPECT_EQ(user().GetOpenMark(), 400000000);
    EXPECT_EQ(user().GetRankHolderId(), 0x0000000200000005ll);
    EXPECT_EQ(user().GetRecordServerName(), "洛阳");
    EXPECT_EQ(user().level(), 12);
    EXPECT_EQ(user().vipLevel(), 3);
    EXPECT_EQ(user().gender(), 2);
    EXPECT_EQ(user().experience(), 1000);
    EXPECT_EQ(user().coins(), 1003);
    EXPECT_EQ(user().GetValue(kValueRecharged), 1012);
    // A number that is not a known value reads as 0.
    EXPECT_EQ(user().GetValue(50), 0);
    EXPECT_EQ(user().NextEntryId(), 9002);
    EXPECT_TRUE(out.sent.empty()); // the download flag is set: no download asked for
}

TEST(UserRecord, ARoleWithoutDownloadAsksForItAndNoRoleIsAnnounced)
{
    // Gender 0 means that there is no role. Then the missing role is announced and no download is
    // requested, whatever the flag says. With a role, flag 0 is what triggers the request.
    struct Case
    {
        int flag, gender;
        bool asks;
        int noRole;
    } cases[] = {{0, 1, true, 0}, {1, 1, false, 0}, {0, 0, false, 1}, {1, 0, false, 1}};
    TempDir dir;
    writeTables(dir);
    for (const Case& c : cases)
    {
        Outbox out;
        Heard heard;
        Wire w = record(1, c.flag, 0, c.gender);
        feed(w);
        // The second byte is the total length, 9, and the fifth is the message number, 4, followed
        // by four zero bytes.
        const std::vector<uint8_t> getData = {0, 9, 0, 2, 4, 0, 0, 0, 0};
        EXPECT_EQ(out.sent.size(), c.asks ? 1u : 0u) << c.flag << c.gender;
        // The size check above does not stop the test, so this guard keeps the next line from
        // indexing an empty list.
        if (c.asks && !out.sent.empty())
        {
            EXPECT_EQ(out.sent[0], getData);
        }
        EXPECT_EQ(heard.count(kNotifyNoRole), c.noRole);
    }
}

TEST(UserRecord, ShortMessagesChangeNothing)
{
    TempDir dir;
    writeTables(dir);
    enterGame();
    // These values differ from what the short messages carry. Had one been accepted, the level
    // would become 30 or 99, or the marks would shrink to 10000.
    setValues({{kValueLevel, 4}, {kValueDailyMarks, 1010011}});
    Heard heard;
    Wire shortRecord = record(30, 1, 9, 2);
    // Each message loses exactly its last byte: 140 of 141, 9 of 10, 13 of 14 and 5 of 6. This
    // tests the edge of the length checks.
    shortRecord.cut(140);
    Wire shortValue(6, 10);
    shortValue.u8(5, kValueLevel).u32(6, 99).cut(9);
    Wire shortInfo(40, 14);
    shortInfo.u64(5, 42).cut(13);
    Wire shortRefresh(12, 6);
    shortRefresh.u8(5, 4).cut(5);
    for (Wire* w : {&shortRecord, &shortValue, &shortInfo, &shortRefresh}) feed(*w);
    EXPECT_EQ(user().level(), 4);
    EXPECT_EQ(user().vipLevel(), 0);
    EXPECT_EQ(user().dailyMarks(), 1010011);
    EXPECT_EQ(user().GetRankHolderId(), 0x0000000200000005ll);
    EXPECT_TRUE(heard.calls.empty());
}

TEST(UserRecord, ServerInfoNameIsCutAtTwentyThreeBytes)
{
    TempDir dir;
    writeTables(dir);
    // The name starts at byte 13 and the message runs on to byte 43, so the limit on the name does
    // the cutting and not the end of the message.
    Wire w(40, 14 + 30);
    w.u64(5, 0x1122334455667788ull).str(13, "长安城东门外十里坡"); // 27 bytes, no terminator in reach
    EXPECT_EQ(feed(w), 1);
    EXPECT_EQ(uint64_t(user().GetRankHolderId()), 0x1122334455667788ull);
    // Each character takes three bytes. Seven fit into 23, while the eighth would end at byte 24
    // and is dropped whole.
    EXPECT_EQ(user().GetRecordServerName(), "长安城东门外十"); // 21 bytes: whole characters only
}

TEST(UserValues, ChangesByKind)
{
    TempDir dir;
    writeTables(dir);
    enterGame();
    // Coins and ingots are added to the record's amounts and come to 500 and 100. The recharge
    // total is set outright, and being lower than 1012 it brings no ingots.
    setValues({{kValueCoins, 500 - 1003}, {kValueIngots, 100 - 1004}, {kValueRecharged, 100}});
    struct Case
    {
        int id, v;
        int expectId, expectValue;
        int currencyNotes;
        std::vector<uint8_t> request;
    } cases[] = {
        {kValueCoins, -50, kValueCoins, 450, 1, {}},
        {kValueLevel, 5, kValueLevel, 5, 0, {}},
        {50, 1, 50, 0, 0, {}},
        {kValueGuideStep, 7, kValueGuideStep, 7, 0, {0, 9, 0, 2, 51, 7, 0, 0, 0}},
        {kValueRecharged, 160, kValueIngots, 160, 1, {}}, // 60 more recharged: 60 ingots
        {kValueRecharged, 120, kValueIngots, 160, 0, {}}, // a lower total gives nothing
    };
    // The cases share one player and build on each other: the 100 ingots grow to 160 with the
    // first recharge case and must still be 160 after the second.
    for (const Case& c : cases)
    {
        Outbox out;
        Heard heard;
        // The guide step is also reported to the server, as four bytes with the lowest first. The
        // other changes send nothing.
        user().ChgValue(c.id, c.v);
        EXPECT_EQ(user().GetValue(c.expectId), c.expectValue) << c.id << " " << c.v;
        EXPECT_EQ(heard.count(kNotifyCurrencyChanged), c.currencyNotes) << c.id;
        if (c.request.empty())
            EXPECT_TRUE(out.sent.empty()) << c.id;
        else
            EXPECT_EQ(out.sent, std::vector<std::vector<uint8_t>>{c.request});
    }
}

TEST(UserValues, DailyResetKeepsOnlyTheFirstGiftMarkAndPassesOn)
{
    TempDir dir;
    writeTables(dir);
    enterGame();
    setValues({{kValueDailyMarks, 1010011}});
    Wire reset(12, 6);
    reset.u8(5, 4);
    // In 1010011 the digits stand for one energy purchase, the first gift and both meals. The
    // reset leaves just the first gift, 10000.
    EXPECT_EQ(feed(reset), 0);
    EXPECT_EQ(user().dailyMarks(), 10000);
    Wire other(12, 6);
    // The same message with 5 instead of 4 in this byte is no daily reset, so the marks stay.
    other.u8(5, 5);
    setValues({{kValueDailyMarks, 1010011}});
    EXPECT_EQ(feed(other), 0);
    EXPECT_EQ(user().dailyMarks(), 1010011);
}

TEST(UserValues, DailyMarkDigits)
{
    // Read from the right: evening meal 1, noon meal 1, chests 01, first gift 1, VIP gift 1,
    // energy purchases 03, stamina purchases 12.
    rules::DailyMarks m(1203110111);
    EXPECT_TRUE(m.eveningMeal());
    EXPECT_TRUE(m.noonMeal());
    EXPECT_EQ(m.chestsOpened(), 1);
    EXPECT_TRUE(m.firstGiftTaken());
    EXPECT_TRUE(m.vipGiftTaken());
    EXPECT_EQ(m.energyBuys(), 3);
    EXPECT_EQ(m.staminaBuys(), 12);
    // Chests have two digits, so 150 is held at 99 and cannot spill into the first gift's digit.
    // The result reads 4, 03, 0, 1, 99, 0, 1 from the left.
    m.setChestsOpened(150).setNoonMeal(false).setBuys(kBuyStamina, 4).setVipGiftTaken(false);
    EXPECT_EQ(m.packed(), 403019901);
    EXPECT_EQ(m.afterDailyReset().packed(), 10000);
}

TEST(UserLevels, ExperienceRaisesLevelsAndAnnouncesOnce)
{
    struct Case
    {
        // Level 10 takes 900 and level 11 another 1000, so 1905 leaves 5. With 50 in hand, 49 more
        // stops at 99, while 50 more reaches level 2 with nothing over.
        int level, exp, add;
        int wantLevel, wantExp, levelUps;
    } cases[] = {
        {9, 0, 900 + 1000 + 5, 11, 5, 1}, // two levels from 9
        {1, 50, 49, 1, 99, 0},
        {1, 50, 50, 2, 0, 1},
        {30, 0, 100000, 30, 100000, 0}, // past the table's end
    };
    TempDir dir;
    writeTables(dir);
    enterGame();
    for (const Case& c : cases)
    {
        setValues({{kValueLevel, c.level}, {kValueExp, c.exp}});
        Heard heard;
        // The result tells whether a level was gained and not how many: rising from 9 to 11 still
        // returns 1 and notifies once.
        EXPECT_EQ(user().AddExp(c.add), c.levelUps);
        EXPECT_EQ(user().level(), c.wantLevel) << c.level << "+" << c.add;
        EXPECT_EQ(user().experience(), c.wantExp);
        EXPECT_EQ(heard.count(kNotifyLevelUp), c.levelUps);
    }
    EXPECT_EQ(user().GetExp(3), 200);
    // A level outside the table gives -1, which callers must not use as an amount.
    EXPECT_EQ(user().GetExp(31), -1);
    // Arguments are the old and the new level. Reaching 10 or 20 opens a slot, starting out on 10
    // does not count again, and 40 opens none.
    EXPECT_TRUE(rules::opensFormationSlot(9, 10));
    EXPECT_FALSE(rules::opensFormationSlot(10, 19));
    EXPECT_TRUE(rules::opensFormationSlot(10, 20));
    EXPECT_FALSE(rules::opensFormationSlot(30, 40));
}

TEST(UserRegen, TicksEveryTwentyMinutesWhilePlaying)
{
    struct Case
    {
        // The time left is in milliseconds and dt in seconds. A tick adds 5 to a value below 150,
        // so 149 becomes 154, while 150 gets nothing.
        int energy, stamina, left;
        float dt;
        int wantEnergy, wantStamina, wantLeft;
        bool ticks;
    } cases[] = {
        {149, 150, 0, 0.016f, 154, 150, 1200000, true},
        {10, 149, 0, 0.016f, 15, 154, 1200000, true},
        {10, 10, 1000, 0.5f, 10, 10, 500, false},
        {10, 10, 300, 0.5f, 10, 10, -200, false}, // the next frame ticks
    };
    TempDir dir;
    writeTables(dir);
    enterGame();
    for (const Case& c : cases)
    {
        setValues({{kValueEnergy, c.energy}, {kValueStamina, c.stamina}, {kValueRegenLeft, c.left}});
        Outbox out;
        // The time left is tested before dt is taken off. So 300 less 500 gives -200 without a
        // tick, and a tick restarts at the full 1200000.
        user().Run(c.dt);
        EXPECT_EQ(user().energy(), c.wantEnergy) << c.energy;
        EXPECT_EQ(user().stamina(), c.wantStamina);
        EXPECT_EQ(user().GetValue(kValueRegenLeft), c.wantLeft);
        std::vector<std::vector<uint8_t>> want;
        if (c.ticks) want.push_back({0, 6, 0, 2, 50, 0});
        EXPECT_EQ(out.sent, want);
    }
    // Without a player (after the connection closed) nothing runs.
    user().OnConnectionClosed();
    // With no time left a tick would be due, so the silence below comes from the missing player.
    setValues({{kValueRegenLeft, 0}});
    Outbox out;
    user().Run(1.0f);
    EXPECT_TRUE(out.sent.empty());
}

TEST(UserBuy, PriceRisesAfterTwoAndTheVipLimitHolds)
{
    TempDir dir;
    writeTables(dir);
    enterGame();
    // 160 ingots pay for exactly three purchases, 40 + 40 + 80.
    setValues({{kValueIngots, 160 - 1004}, {kValueEnergy, 140}});
    Outbox out;
    std::vector<int> paid;
    for (int i = 0; i < 4; ++i)
    {
        int before = user().ingots();
        int price = user().GetAddJLorTLYB(kBuyEnergy);
        int r = user().AddJLorTL(kBuyEnergy);
        // A refusal is noted as its negative code, so prices and refusals fit in one list. The
        // fourth try has no ingots either, yet the limit is what gets reported.
        paid.push_back(r == 0 ? before - user().ingots() : -r);
        EXPECT_EQ(price, i < 2 ? 40 : 80);
    }
    EXPECT_EQ(paid, (std::vector<int>{40, 40, 80, -kUserBuyLimitReached}));
    // Three purchases of 50 on top of 140.
    EXPECT_EQ(user().energy(), 290); // no cap of 150 on a purchase
    EXPECT_EQ(rules::DailyMarks(user().dailyMarks()).energyBuys(), 3);
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 6, 0, 2, 58, 0}));

    // Stamina counts separately; with no ingots left the answer is 31.
    user().m_nChoice = kBuyStamina;
    // Without an argument the call uses m_nChoice.
    EXPECT_EQ(user().AddJLorTL(), kUserNotEnoughIngots);
    // Stamina's first purchase costs 40 again, even after three energy purchases. The last byte of
    // its request is 1, where energy sends 0.
    setValues({{kValueIngots, 40}});
    EXPECT_EQ(user().AddJLorTL(), kDone);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 6, 0, 2, 58, 1}));
    EXPECT_EQ(user().AddJLorTL(7), kBadArgument);
}

TEST(UserGifts, VipGiftOncePerDayAndFirstRechargeGift)
{
    TempDir dir;
    writeTables(dir);
    enterGame();
    // Coins and honour are brought to 0, so that the sums below are the gift alone. A recharge
    // total of 0 keeps the first gift locked.
    setValues({{kValueVip, 1}, {kValueCoins, -1003}, {kValueHonour, -1005}, {kValueRecharged, 0}});
    Outbox out;
    // False here means that the gift can still be taken. IsFirstGift() works the other way round
    // and is true when its gift can be had.
    EXPECT_FALSE(user().IsVipGift());
    EXPECT_EQ(user().GetVipGift(), kDone);
    EXPECT_EQ(user().coins(), 1000);
    EXPECT_EQ(user().honour(), 50);
    EXPECT_EQ(user().GetVipGift(), kUserVipGiftTaken);
    EXPECT_EQ(out.sent, (std::vector<std::vector<uint8_t>>{{0, 6, 0, 2, 54, 1}}));

    EXPECT_FALSE(user().IsFirstGift());
    EXPECT_EQ(user().GetFirstGift(), kUserFirstGiftUnavailable);
    setValues({{kValueRecharged, 10}});
    ASSERT_TRUE(user().IsFirstGift());
    EXPECT_EQ(user().GetFirstGift(), kDone);
    EXPECT_TRUE(user().IsGetFirstGift());
    // The 1000 coins of the VIP gift plus 500000 from this one.
    EXPECT_EQ(user().coins(), 501000);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 6, 0, 2, 52, 0}));
    // A gift already taken gives the same code as one not yet earned.
    EXPECT_EQ(user().GetFirstGift(), kUserFirstGiftUnavailable);
}

TEST(UserGifts, FirstGiftNeedsTwoBagPlaces)
{
    TempDir dir;
    // A single bag place is too few, while the recharge condition is met, so the bag alone causes
    // the refusal.
    writeTables(dir, 1);
    enterGame();
    setValues({{kValueRecharged, 10}});
    int coins = user().coins();
    Outbox out;
    EXPECT_EQ(user().GetFirstGift(), kUserFirstGiftBagFull);
    // The refusal comes before any change: the mark stays unset, so the gift is not lost.
    EXPECT_FALSE(user().IsGetFirstGift());
    EXPECT_EQ(user().coins(), coins);
    EXPECT_TRUE(out.sent.empty());
}

TEST(UserNames, ValidNamesAndReadyMadeNames)
{
    TempDir dir;
    writeTables(dir);
    for (auto [text, ok] : std::initializer_list<std::pair<const char*, bool>>{{"关云长", true},
                                                                               {"a b", false},
                                                                               {"a,b", false},
                                                                               {"a\\b", false},
                                                                               {"a'b", false},
                                                                               {"a\"b", false}})
        EXPECT_EQ(user().isValidStr(text), ok) << text;
    // A null pointer counts as an invalid name and is not read.
    EXPECT_FALSE(user().isValidStr(nullptr));
    // The header line of the table is not counted as a name.
    ASSERT_EQ(user().GetNames().size(), 2u);
    EXPECT_EQ(user().GetNames()[1].name, "赵云");
}
