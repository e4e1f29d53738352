/*
 * Checks Mod_Arms: recruiting troops, raising morale and troop skills, and the stats that troops
 * lend to a formation slot. loadArms writes the tables, armsMessage sets what the player holds,
 * and each action then spends coins, honour or a book and sends a request that an Outbox catches.
 * The stats test also feeds Mod_Formation, since the general in a slot decides which troop type
 * counts.
 */
#include "ArmyKit.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

namespace
{
void loadArms(TempDir& dir)
{
    army::loadCatalogue(dir);
    dir.write("npc.csv", "id,name,icon,model,type,level,attack,defence,life,crit\n"
                         "0,盾兵,d,d,0,1,8,14,60,2\n1,戟兵,j,j,1,1,12,9,50,4\n2,枪兵,q,q,2,1,13,8,48,5\n"
                         "3,骑兵,c,c,3,1,14,8,55,8\n4,弓兵,g,g,4,1,11,5,40,6\n");
    // morale L costs 10 x L honour to reach; recruiting costs 2 + L coins a troop; spear gains
    // L attack and L crit
    std::string morale = "level,cost1,cost2,property1,property2,property3,property4,property5,property6,"
                         "property7,property8,property9,property10\n";
    // A property packs amount x 100 + stat code: level 2 gives 204 and 207, which is 2 of code 4
    // and 2 of code 7. They stand in the third pair of property columns, the one for troop type 2,
    // the spear.
    for (int l = 0; l <= 100; ++l)
        morale += std::to_string(l) + "," + std::to_string(10 * l) + "," + std::to_string(2 + l) +
                  ",0,0,0,0," + std::to_string(l * 100 + 4) + "," + std::to_string(l * 100 + 7) +
                  ",0,0,0,0\n";
    dir.write("morale.csv", morale);
    Mod_Arms::getSingleton().Init();
}

// Troops, morale and skill levels as the server sends them.
Wire armsMessage(int spear, int spearMorale, int cavalrySkill2)
{
    // Five 32-bit troop counts start at 5, five morale levels at 25, and the second skills take
    // one byte per type from 50. Spear is type 2 and cavalry type 3, hence the offsets.
    Wire w(11, 55);
    w.u32(5 + 4 * 2, uint32_t(spear));
    w.u32(25 + 4 * 2, uint32_t(spearMorale));
    w.u8(50 + 3, uint8_t(cavalrySkill2));
    return w;
}
} // namespace

TEST(Arms, RecruitingIsCappedByLevelAndNeverPaysThePlayer)
{
    TempDir dir;
    loadArms(dir);
    Mod_Arms& arms = Mod_Arms::getSingleton();
    // Level 12 caps a troop type at 1200, so holding 1150 leaves room for 50. At morale 0 a troop
    // costs 2 coins.
    army::setValue(kValueLevel, 12);
    arms.OnUserProcMessage(nullptr, armsMessage(1150, 0, 0).data(), 55);
    EXPECT_EQ(arms.GetArmsNum(kTroopSpear), 1150);

    // The huge count breaks the cap too, yet kArmsNoCoins is expected: the price is checked before
    // the cap. 51 troops cost only 102 of 1000 coins, so there the cap decides. The accepted
    // purchase has to stay last, as the rows above it count on 1150 held.
    struct Case
    {
        int n, coins, result, heldAfter, coinsAfter;
    } cases[] = {
        {51, 1000, kArmsOverTroopCap, 1150, 1000},
        {10, 19, kArmsNoCoins, 1150, 19},
        {0, 1000, kBadArgument, 1150, 1000},
        {-5, 1000, kBadArgument, 1150, 1000},         // a negative count would pay the player
        {1073741824, 1000, kArmsNoCoins, 1150, 1000}, // its price overflows 32 bits
        {50, 100, 0, 1200, 0},                        // exactly up to 100 x level
    };
    for (const Case& c : cases)
    {
        army::setValue(kValueCoins, c.coins);
        Outbox out;
        EXPECT_EQ(arms.BuyArms(kTroopSpear, c.n), c.result) << "n " << c.n;
        EXPECT_EQ(arms.GetArmsNum(kTroopSpear), c.heldAfter) << "n " << c.n;
        EXPECT_EQ(Mod_User::getSingleton().coins(), c.coinsAfter) << "n " << c.n;
        if (c.result == 0)
        {
            ASSERT_EQ(out.sent.size(), 1u);
            std::vector<uint8_t> want = {0, 14, 0, 2, 6, 2, 50, 0, 0, 0, 0xB0, 0x04, 0, 0}; // 1200 held
            EXPECT_EQ(out.sent[0], want);
        }
        else
            EXPECT_TRUE(out.sent.empty());
    }
    // Only the accepted purchase posted a notice.
    const auto& notices = Mod_Chat::getSingleton().GetNotify();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "成功招募50个枪兵");
    EXPECT_EQ(notices[0].duration, 2000);
    EXPECT_EQ(notices[0].y, 200);
    EXPECT_EQ(int(notices[0].r), 202);
    EXPECT_EQ(int(notices[0].g), 255);
    EXPECT_EQ(int(notices[0].b), 155);
    // Troop types run from 0 to 4, so 5 is the first one out of range.
    EXPECT_EQ(arms.BuyArms(5, 1), kBadArgument);
    EXPECT_EQ(arms.GetBuyArmsPrice(kTroopSpear, 3), 6);
}

TEST(Arms, MoraleAndTroopSkills)
{
    TempDir dir;
    loadArms(dir);
    Mod_Arms& arms = Mod_Arms::getSingleton();
    // Player level 3 with spear morale 2 leaves room for exactly one rise.
    army::setValue(kValueLevel, 3);
    Heard heard;
    arms.OnUserProcMessage(nullptr, armsMessage(0, 2, 3).data(), 55);
    EXPECT_EQ(heard.count(kNotifyTroopsChanged), 1);

    EXPECT_EQ(arms.GetUpMoraleExp(kTroopSpear), 30); // the row of the next level
    army::setValue(kValueHonour, 29);
    EXPECT_EQ(arms.UpMorale(kTroopSpear), kArmsNoHonour);
    // The two calls answer in opposite ways: IsUpMorale gives 1 when a rise is possible and spends
    // nothing, while UpMorale gives 0 on success.
    EXPECT_EQ(arms.IsUpMorale(kTroopSpear), 0);
    army::setValue(kValueHonour, 30);
    EXPECT_EQ(arms.IsUpMorale(kTroopSpear), 1);
    Outbox out;
    EXPECT_EQ(arms.UpMorale(kTroopSpear), 0);
    EXPECT_EQ(Mod_User::getSingleton().honour(), 0);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 7, 0, 2, 20, 2, 3}));
    // Honour is plentiful now, so only the player level can refuse the rise from 3 to 4.
    army::setValue(kValueHonour, 1000);
    EXPECT_EQ(arms.UpMorale(kTroopSpear), kArmsMoraleAtPlayerLevel); // morale equals the player level
    EXPECT_EQ(arms.UpMorale(-1), kBadArgument);

    // One book line for both skills of every type: cavalry skill 2 and shield skill 1 at level 3.
    EXPECT_EQ(arms.GetUpArmsSkillItem(kTroopCavalry, 1), 404104);
    // Skills are counted from 0, so 1 is the second skill. The bag holds no 404104 yet; the single
    // one added next is used up by the successful call.
    EXPECT_EQ(arms.UpArmsSkill(kTroopCavalry, 1), kArmsNoSkillBook);
    Mod_Item::getSingleton().AddUserItem(404104, 1, kStaminaEnergyCap);
    EXPECT_EQ(arms.IsUpArmsSkill(kTroopCavalry, 1), 1);
    out.sent.clear();
    EXPECT_EQ(arms.UpArmsSkill(kTroopCavalry, 1), 0);
    EXPECT_EQ(arms.GetSkillLevel(kTroopCavalry, 1), 4);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(404104), 0);
    // The request ends with the new level 4, not the 3 it started from.
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 9, 0, 2, 21, 3, 1, 0, 4}));
    EXPECT_EQ(arms.UpArmsSkill(kTroopCavalry, 2), kBadArgument);
    EXPECT_EQ(arms.GetUpArmsSkillItem(kTroopShield, 0), 404101);
}

TEST(Arms, TroopPartOfTheStats)
{
    TempDir dir;
    loadArms(dir);
    Mod_Arms& arms = Mod_Arms::getSingleton();
    Wire f(10, 117);
    f.u32(5, 10); // a spear general in slot 0
    // The slot must be filled before GetProperty is asked: general 10 has type 2 in general.csv,
    // and that leads to row 2 of npc.csv and to the spear's morale.
    Mod_Formation::getSingleton().OnUserProcMessage(nullptr, f.data(), f.size());
    arms.OnUserProcMessage(nullptr, armsMessage(0, 2, 0).data(), 55);

    int stats[8] = {};
    ASSERT_EQ(arms.GetProperty(0, stats), 1);
    // Stat code 4 lands at index 3 and code 7 at index 6. Defence and life have no morale part
    // here, so they stay at the row's 8 and 48.
    EXPECT_EQ(stats[3], 13 + 2); // the spear row's attack and morale 2's attack code
    EXPECT_EQ(stats[4], 8);
    EXPECT_EQ(stats[5], 48);
    EXPECT_EQ(stats[6], 5 + 2);
    // Filled with 9 so that the zeros below prove the call clears the array even when it returns
    // 0.
    int out4[4] = {9, 9, 9, 9};
    EXPECT_EQ(arms.GetBaseProperty(1, out4), 0); // an empty slot
    EXPECT_EQ(out4[0], 0);
    EXPECT_EQ(out4[3], 0);
}
