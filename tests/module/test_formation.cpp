/*
 * Exercises the four-slot formation through its public calls, using small CSV catalogues in a
 * temporary directory and server messages built field by field. A test loads the catalogues, feeds
 * a formation message to set the slots, then sets the player values the call depends on, such as
 * level, coins or tutorial step. Results are checked in three places: the getters, the bytes
 * caught by Outbox and the notifications caught by Heard. The modules are singletons, so a test
 * has to put every value it relies on in place before the call it checks.
 */
#include "ArmyKit.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Notify.h"
#include "WireKit.h"
#include "app/QRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace
{
// All CSV files are written before Init runs, so the module finds the complete catalogue when it
// loads.
void loadFormation(TempDir& dir)
{
    army::loadCatalogue(dir);
    // A property cell packs a value and a stat number as value * 100 + stat: 501 is 5 of stat 1,
    // and 804 is 8 of stat 4.
    dir.write("formation.csv", "id,name,property1,property2,property3,property4,bl1,bl2,bl3,bl4,zbid1,zbid2,"
                               "zbid3,zbattack,zbdefence,"
                               "zblife,describe\n"
                               "1,青龙,501,804,104,307,1,1,1,1,211000,212000,213000,1,1,1,\n"
                               "2,白虎,502,805,0,0,1,1,1,1,211010,212010,213010,1,1,1,\n"
                               "3,朱雀,503,806,0,0,1,1,1,1,211020,212020,213020,1,1,1,\n"
                               "4,玄武,501,807,0,0,1,1,1,1,211030,212030,213030,1,1,1,\n");
    dir.write("formation2.csv", "id,name,pos1,pos2,pos3,pos4,pos5,pos6,pos7,pos8,pos9\n"
                                "1,长蛇,0,0,0,5041,5052,12043,0,5074,0\n"
                                "10,鹤翼,8042,0,8043,0,10051,0,0,8064,0\n");
    // strengthening costs 100 a level; soul levels need 10 each, an item gives 10
    std::string cost = "zblevel,zbcost,jhlevel,jhdemand,jhexp\n";
    for (int l = 1; l <= 100; ++l) cost += std::to_string(l) + ",100," + std::to_string(l) + ",10,10\n";
    dir.write("cost.csv", cost);
    // Rows 1 and 2 serve soul tiers 1 and 2: growth 1 and 2 per level, with attack deductions 2
    // and 4 in value1. Rows 100 and 101 serve refining levels 0 and 1, whose multipliers 1 and 2
    // stand in grow3.
    dir.write("grow.csv", "id,grow1,grow2,grow3,grow4,value1\n"
                          "1,1,1,1,1,2\n2,2,2,2,2,4\n"
                          "100,0,0,1,0,0\n101,60,20,2,0,0\n102,50,50,3,0,0\n"
                          "1000,0,2000,0,0,0\n1011,10,1460,0,0,0\n");
    Mod_Formation::getSingleton().Init();
}

// The formation message with the given generals; every other field 0 but the formation id.
Wire formationMessage(std::array<int, 4> generals, int formationId)
{
    // The full message is 117 bytes; one byte less and the module ignores it.
    Wire w(10, 117);
    for (int i = 0; i < 4; ++i) w.u32(5 + 4 * i, uint32_t(generals[size_t(i)]));
    w.u32(113, uint32_t(formationId));
    return w;
}
} // namespace

TEST(Formation, MessageIsStoredAndSentBackWhole)
{
    TempDir dir;
    loadFormation(dir);
    Mod_Formation& f = Mod_Formation::getSingleton();

    Wire w(10, 117);
    for (int i = 0; i < 4; ++i) w.u32(5 + 4 * i, uint32_t(10 + i));
    w.u8(21, 19).u8(22, 40);                        // soul levels of slots 0, 1
    // The experience is little-endian over two bytes: 7 + 1 * 256 = 263.
    w.u8(25, 7).u8(26, 1);                          // slot 0's soul experience 263
    // Each number packs three pieces of equipment in groups of three decimal digits, piece 0
    // highest: 3002001 reads as 3, 2, 1 and 5000000 as 5, 0, 0.
    w.u32(33, 3002001).u32(49, 5000000).u32(65, 1); // slot 0's tiers, strengthening, refining
    // The first mask has different halves, 2 low and 1 high, so a sender that dropped the upper 32
    // bits would fail the byte comparison below.
    w.u64(81, 0x100000002ull).u64(89, 77);          // masks of slots 0 and 1
    w.u32(113, 10);
    Heard heard;
    ASSERT_EQ(f.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    EXPECT_EQ(heard.count(kNotifyFormationChanged), 1);

    const Mod_Formation::Slot& s0 = f.GetSlot(0);
    EXPECT_EQ(s0.generalId, 10);
    EXPECT_EQ(s0.soulLevel, 19);
    EXPECT_EQ(s0.soulExp, 263);
    EXPECT_EQ(f.GetCurEquJie(0, 0), 3);
    EXPECT_EQ(f.GetCurEquJie(0, 1), 2);
    EXPECT_EQ(f.GetCurEquJie(0, 2), 1);
    EXPECT_EQ(f.GetCurEquStrength(0, 0), 5);
    EXPECT_EQ(f.GetCurEquRefining(0, 2), 1);
    // Slots run from 0 to 3, so slot 4 gives -1 rather than a tier.
    EXPECT_EQ(f.GetCurEquJie(4, 0), -1);
    EXPECT_EQ(f.GetCurFormationId(), 10);

    Outbox out;
    f.SynFormation();
    ASSERT_EQ(out.sent.size(), 1u);
    // The reply is 57 bytes: a 5-byte header holding the length and 2/5, four general ids from 5,
    // four 8-byte masks from 21 and the formation id at 53. Levels, tiers and strengthening are
    // not sent back.
    std::vector<uint8_t> want(57, 0);
    want[1] = 57;
    want[3] = 2;
    want[4] = 5;
    for (int i = 0; i < 4; ++i) want[size_t(5 + 4 * i)] = uint8_t(10 + i);
    want[21] = 2;
    want[25] = 1; // the high half of slot 0's mask
    want[29] = 77;
    want[53] = 10;
    EXPECT_EQ(out.sent[0], want);

    // A short message changes nothing.
    Wire shortMsg = formationMessage({20, 21, 22, 23}, 1);
    shortMsg.cut(116);
    f.OnUserProcMessage(nullptr, shortMsg.data(), shortMsg.size());
    EXPECT_EQ(f.GetSlot(0).generalId, 10);
}

TEST(Formation, TroopsAreSharedAndSlotsOpenWithLevel)
{
    TempDir dir;
    loadFormation(dir);
    army::setValue(kValueLevel, 25);
    Mod_Formation& f = Mod_Formation::getSingleton();
    // The temporary message lives until the end of the full expression, so its bytes stay valid
    // for the whole call. The zero ids empty all four slots first.
    f.OnUserProcMessage(nullptr, formationMessage({0, 0, 0, 0}, 1).data(), 117);

    EXPECT_EQ(f.General2Formation(10), 1);
    EXPECT_EQ(f.General2Formation(11), 1);
    EXPECT_EQ(f.General2Formation(10), 1); // already placed
    EXPECT_EQ(f.General2Formation(12), 1);
    EXPECT_EQ(f.General2Formation(13), 0); // slot 3 opens at level 30
    EXPECT_EQ(f.GetSlot(3).generalId, 0);

    // 7 spearmen for two spear generals of command 5: 4 and 3, the lower slot first.
    Wire arms(11, 55);
    // The count for spearmen is the third 4-byte field, at offset 13.
    arms.u32(5 + 4 * 2, 7);
    Mod_Arms::getSingleton().OnUserProcMessage(nullptr, arms.data(), arms.size());
    EXPECT_EQ(f.GetSlot(0).troops, 4);
    EXPECT_EQ(f.GetSlot(1).troops, 3);
    EXPECT_EQ(f.GetSlot(2).troops, 0); // cavalry holds none

    // Troops are dealt out again after the swap instead of travelling with the generals: spear
    // general 11 in slot 1 goes from 3 to 4, because it now stands in the lowest spear slot.
    EXPECT_EQ(f.SwapFormation(0, 2), 1);
    EXPECT_EQ(f.GetSlot(0).generalId, 12);
    EXPECT_EQ(f.GetSlot(0).troops, 0);
    EXPECT_EQ(f.GetSlot(1).troops, 4);
    EXPECT_EQ(f.GetSlot(2).troops, 3);
    EXPECT_EQ(f.SwapFormation(0, 4), 0);
    EXPECT_EQ(f.UpdateFormation(3, 99), 0); // not in the catalogue

    // The position codes come from formation 1, the current one, and the call returns the index of
    // the matching cell. Slot index 2 is written as the last digit 3 in the code.
    Mod_Formation::Formation2 place;
    EXPECT_EQ(f.GetFormationPlace(2, place), 5); // cell code 12043: the general of slot 3
    EXPECT_EQ(place.pos[5] / 1000, 12);
    EXPECT_EQ(place.pos[5] / 10 % 10, 4);
    EXPECT_EQ(f.GetFormationPlace(99, 0, place), -1);
    // The index counts catalogue rows from 0, so 1 selects id 10. Index 2 is past the two rows and
    // leaves the choice as it was.
    f.SetCFormationForIndex(1);
    EXPECT_EQ(f.GetCurFormationId(), 10);
    f.SetCFormationForIndex(2);
    EXPECT_EQ(f.GetCurFormationId(), 10);
}

TEST(Formation, StrengtheningSpendsOnlyTheLevelsGained)
{
    // In pieceArg the last digit is the piece and a leading 1 asks for as many levels as possible:
    // 10 is piece 0 to the limit, 0 is piece 0 by one level, and 3 names no piece. With 300 coins
    // at 100 a level the limit is three levels.
    struct Case
    {
        int coins, playerLevel, pieceArg, result, level, spent;
    } cases[] = {
        {300, 5, 10, 0, 3, 300},   // coins for three levels, as far as possible
        {10000, 2, 10, 0, 2, 200}, // the player level stops it at two
        {10000, 5, 0, 0, 1, 100},  // a single level
        {99, 5, 0, kFormationNoCoins, 0, 0},
        {1000, 0, 0, kFormationEquAtPlayerLevel, 0, 0},
        {1000, 5, 3, kBadArgument, 0, 0},
    };
    TempDir dir;
    loadFormation(dir);
    Mod_Formation& f = Mod_Formation::getSingleton();
    for (const Case& c : cases)
    {
        // Feeding the message again puts the strengthening back to 0, so a case does not start
        // from the levels gained in the one before.
        f.OnUserProcMessage(nullptr, formationMessage({10, 0, 0, 0}, 1).data(), 117);
        army::setValue(kValueLevel, c.playerLevel);
        army::setValue(kValueCoins, c.coins);
        Outbox out;
        EXPECT_EQ(f.StrengthenEqu(0, c.pieceArg), c.result) << "coins " << c.coins;
        EXPECT_EQ(f.GetCurEquStrength(0, 0), c.level) << "coins " << c.coins;
        EXPECT_EQ(Mod_User::getSingleton().coins(), c.coins - c.spent) << "coins " << c.coins;
        if (c.result == 0)
        {
            ASSERT_EQ(out.sent.size(), 1u);
            // After the 2/15 header come the slot, the piece argument as it was passed, and the
            // level reached, not the number of levels gained.
            std::vector<uint8_t> want = {0, 8, 0, 2, 15, 0, uint8_t(c.pieceArg), uint8_t(c.level)};
            EXPECT_EQ(out.sent[0], want);
        }
        else
            EXPECT_TRUE(out.sent.empty());
    }
}

TEST(Formation, SoulItemFollowsTheNextLevelsTier)
{
    TempDir dir;
    loadFormation(dir);
    Mod_Formation& f = Mod_Formation::getSingleton();
    Wire w = formationMessage({10, 0, 0, 0}, 1);
    // Soul level 19 puts the next level, 20, at the top of tier 1, so one step later the item
    // changes to that of tier 2.
    w.u8(21, 19);
    f.OnUserProcMessage(nullptr, w.data(), w.size());
    army::setValue(kValueLevel, 30);

    EXPECT_EQ(f.GetCurFormationItem(0), 206101);
    EXPECT_EQ(f.LevelupFormation(0), kFormationNoSoulItem);
    Mod_Item::getSingleton().AddUserItem(206101, 1, kStaminaEnergyCap);
    Outbox out;
    EXPECT_EQ(f.LevelupFormation(0), 0);
    EXPECT_EQ(f.GetSlot(0).soulLevel, 20);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(206101), 0);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 7, 0, 2, 14, 0, 20}));
    EXPECT_EQ(f.GetCurFormationItem(0), 206102); // level 21 belongs to tier 2

    // The soul's own properties use tier 1 at level 20 and tier 2 at level 21.
    int codes[4];
    // Value and growth are combined before packing: property 501 gives (5 + 20) * 100 + 1 = 2501
    // at level 20, and (5 + 42) * 100 + 1 = 4701 at level 21.
    ASSERT_EQ(f.GetFormationValue(0, codes, 20), 1);
    EXPECT_EQ(codes[0], (5 + 20 * 1) * 100 + 1);
    ASSERT_EQ(f.GetFormationValue(0, codes, 21), 1);
    EXPECT_EQ(codes[0], (5 + 21 * 2) * 100 + 1);
    EXPECT_EQ(codes[1], (8 + 21 * 2 - 4) * 100 + 4); // attack loses the tier's deduction
    EXPECT_EQ(codes[2], (1 + 21 * 2 - 4) * 100 + 4);

    army::setValue(kValueLevel, 20);
    // The needed item is in the bag, so the refusal can only come from the soul having reached the
    // player's level of 20.
    Mod_Item::getSingleton().AddUserItem(206102, 1, kStaminaEnergyCap);
    EXPECT_EQ(f.LevelupFormation(0), kFormationSoulAtPlayerLevel);
    EXPECT_EQ(f.LevelupFormation(-1), kBadArgument);
}

TEST(Formation, StatsAddEquipmentAndSoul)
{
    TempDir dir;
    loadFormation(dir);
    Mod_Formation& f = Mod_Formation::getSingleton();
    Wire w = formationMessage({10, 0, 0, 0}, 1);
    w.u32(49, 4000002); // weapon strengthened 4, boots 2
    f.OnUserProcMessage(nullptr, w.data(), w.size());

    army::setValue(kValueGuideStep, 14);
    EXPECT_EQ(f.GetEquValue(0, 0), 10 + 4);
    EXPECT_EQ(f.GetEquValue(0, 1), 8);
    EXPECT_EQ(f.GetEquValue(0, 2), 0); // boots count from tutorial step 15
    army::setValue(kValueGuideStep, 15);
    EXPECT_EQ(f.GetEquValue(0, 2), 40 + 3);          // 2 x 1.0 x 1.5
    EXPECT_EQ(f.GetEquValue(0, 0, 0, 4, 1), 10 + 8); // refining 1 doubles the multiplier

    int stats[8] = {};
    ASSERT_EQ(f.GetProperty(0, stats), 1);
    // soul level 0, tier 1: codes 501, 804 - 2 = 6 attack, 104 - 2 = -1 (nothing), 307
    EXPECT_EQ(stats[0], 5);
    EXPECT_EQ(stats[3], 14 + 6);
    EXPECT_EQ(stats[4], 8);
    EXPECT_EQ(stats[5], 43);
    EXPECT_EQ(stats[6], 3);
    int untouched[8] = {};
    EXPECT_EQ(f.GetProperty(1, untouched), 0); // an empty slot
    EXPECT_EQ(untouched[3], 0);
}

TEST(Formation, TierUpAndRefining)
{
    TempDir dir;
    loadFormation(dir);
    Mod_Formation& f = Mod_Formation::getSingleton();
    f.OnUserProcMessage(nullptr, formationMessage({10, 0, 0, 0}, 1).data(), 117);
    Mod_Item& items = Mod_Item::getSingleton();
    army::setValue(kValueLevel, 5);

    int ids[3], counts[3];
    ASSERT_EQ(f.GetCurEquJieItem(0, 0, ids, counts), 1);
    EXPECT_EQ(ids[0], 202001);
    EXPECT_EQ(ids[1], 205001);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(ids[2], 0);
    // Materials are checked before the player level, so at level 5 this call reports the missing
    // items and the one after the grants reports the level.
    EXPECT_EQ(f.UpJieEqu(0, 0), kFormationNoMaterials);
    items.AddUserItem(202001, 1, kStaminaEnergyCap);
    items.AddUserItem(205001, 2, kStaminaEnergyCap);
    EXPECT_EQ(f.UpJieEqu(0, 0), kFormationTierLevelTooLow); // the steel sword needs level 10
    // A refusal for level leaves the materials in the bag.
    EXPECT_EQ(items.GetItemNum(205001), 2);
    army::setValue(kValueLevel, 10);
    Outbox out;
    EXPECT_EQ(f.UpJieEqu(0, 0), 0);
    EXPECT_EQ(f.GetCurEquJie(0, 0), 1);
    EXPECT_EQ(items.GetItemNum(205001), 0);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 8, 0, 2, 16, 0, 0, 1}));

    // Paid in ingots: only the tier stone is needed.
    items.AddUserItem(202001, 1, kStaminaEnergyCap);
    // The price is 50 ingots and is checked before the tier stone, so 49 gives the ingot error and
    // 50 gets as far as the missing stone, with nothing charged.
    army::setValue(kValueIngots, 49);
    EXPECT_EQ(f.UpJieEquYB(0, 1), kFormationNoIngots);
    army::setValue(kValueIngots, 50);
    EXPECT_EQ(f.UpJieEquYB(0, 1), kFormationNoMaterials); // 203001 is not held
    EXPECT_EQ(Mod_User::getSingleton().ingots(), 50);

    // Refining: both draws go to the server; a failure at level 0 stays at 0.
    EXPECT_EQ(f.RefiningEqu(0, 0), kFormationNoRefineStone);
    items.AddUserItem(207301, 2, kStaminaEnergyCap);
    bool tried = false;
    for (long seed = 1; seed < 200 && !tried; ++seed)
    {
        QRandom::getSingleton();
        // The seed is used twice. The first pass shows which two numbers will be drawn, a before
        // b, and seeding again makes RefiningEqu draw the same pair, so the expected bytes are
        // known.
        QRandom::Seed(seed);
        int a = int(lrand48() % 10000), b = int(lrand48() % 10000);
        if (a < 6000) continue; // look for a failing attempt
        QRandom::Seed(seed);
        Heard heard;
        // The tier-up message is still in the outbox and would break the size check below.
        out.sent.clear();
        EXPECT_EQ(f.RefiningEqu(0, 2), 0);
        EXPECT_EQ(f.GetCurEquRefining(0, 2), 0);
        // Both draws travel as two little-endian bytes, enough for values below 10000: 7000 is
        // 0x1B58 and goes out as 0x58, 0x1B. The last byte is the level after the attempt.
        std::vector<uint8_t> want = {
            0, 12, 0, 2, 17, 0, 2, uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8), 0};
        ASSERT_EQ(out.sent.size(), 1u);
        EXPECT_EQ(out.sent[0], want);
        EXPECT_EQ(heard.calls.back().a, 2);
        // A failed attempt still uses up one of the two stones.
        EXPECT_EQ(items.GetItemNum(207301), 1);
        tried = true;
    }
    // Without this check the test would pass even if no seed gave a failing draw.
    EXPECT_TRUE(tried);
}
