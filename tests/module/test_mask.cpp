#include "ArmyKit.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Skill.h"
#include "Module/ModuleHost.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
void loadMasks(TempDir& dir)
{
    army::loadCatalogue(dir);
    // colour 1: 100 experience a level, eaten at level 0 for 40
    std::string mask = "color,level,levelexp,eatexp\n";
    for (int c = 1; c <= 2; ++c)
        for (int l = 1; l <= 10; ++l) mask += std::to_string(c) + "," + std::to_string(l) + ",100,40\n";
    dir.write("mask.csv", mask);
    dir.write("skill2.csv",
              "id,name,usetype,gbtype,level,mode,power1,power2,time,range,cd,needmana,att_ani,att_eff\n"
              "100110,火攻,0,1,1,1,100,0,300,150,2000,30,0,huo\n"
              "100111,火攻二,0,1,2,1,130,0,300,150,2000,30,2,huo\n"
              "100120,铁壁,1,0,1,5,0,1500,2000,150,5000,20,0,huo\n");
    Mod_Skill::getSingleton().Init();
    Mod_Mask::getSingleton().Init();
}

// Places generals in the first `generals` slots and the given masks.
void lineUp(int generals, std::array<int64_t, 4> masks = {})
{
    Wire w(10, 117);
    for (int i = 0; i < generals; ++i) w.u32(5 + 4 * i, uint32_t(10 + i));
    for (int i = 0; i < 4; ++i) w.u64(81 + 8 * i, uint64_t(masks[size_t(i)]));
    w.u32(113, 1);
    Mod_Formation::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

// Entry ids of the masks of an item id, in mask-list order.
std::vector<int64_t> masksOf(int itemId)
{
    std::vector<int64_t> ids;
    for (const auto& e : Mod_Mask::getSingleton().masks())
        if (e.itemid == itemId) ids.push_back(e.id);
    return ids;
}

struct SkillHost : ModuleHost
{
    void setPendingSkill(int id, int x, int y) override { pending = id; }
    void showSkillCutIn(int animation) override { cutIns.push_back(animation); }
    void useBattleSkill(int id, int x, int y) override { used.push_back(id); }
    int pending = 0;
    std::vector<int> cutIns, used;
};
} // namespace

TEST(Mask, EquipAndUnload)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item::getSingleton().AddUserItem(320011, 2, kStaminaEnergyCap);
    Mod_Item::getSingleton().AddUserItem(320012, 1, kStaminaEnergyCap);
    ASSERT_EQ(mask.masks().size(), 3u);
    std::vector<int64_t> fire = masksOf(320011);
    int64_t wall = masksOf(320012)[0];
    lineUp(2);

    struct Case
    {
        int64_t id;
        int slot;
        int result;
    } cases[] = {
        {fire[0], 4, kBadArgument},
        {999, 0, kBadArgument},
        {fire[0], 2, kMaskSlotWithoutGeneral}, // two generals: slots 0 and 1 only
        {fire[0], -1, 0},                      // the first free slot, 0
        {fire[1], 0, kFormationSlotHasMask},
        {fire[1], 1, kFormationSameMaskWorn}, // one mask of a kind at a time
        {wall, -1, 0},                        // slot 1
        {fire[1], -1, kMaskAllSlotsFull},
    };
    for (const Case& c : cases) EXPECT_EQ(mask.Equip(c.id, c.slot), c.result) << "slot " << c.slot;
    EXPECT_EQ(Mod_Formation::getSingleton().GetSlot(0).maskId, fire[0]);
    EXPECT_EQ(mask.GetHunWeiIndexByMaskID(wall), 1);

    int kind = 0, value = 0;
    EXPECT_EQ(mask.GetHunWeiAtt(0, kind, value), 0);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(mask.GetHunWeiSkillId(0), 100110);
    EXPECT_EQ(mask.GetHunWeiSkillId(2), -2);
    EXPECT_EQ(mask.GetHunWeiSkillId(5), -1);

    EXPECT_EQ(mask.UnloadEquip(-1), 0); // the first slot holding one
    EXPECT_EQ(Mod_Formation::getSingleton().GetSlot(0).maskId, 0);
    EXPECT_EQ(mask.UnloadEquip(0), kMaskNoneWorn);
    EXPECT_EQ(mask.UnloadEquip(1), 0);
    EXPECT_EQ(mask.UnloadEquip(-1), kMaskNoneWorn);
    EXPECT_EQ(mask.UnloadEquip(4), kBadArgument);
}

TEST(Mask, StaleEntriesAndTheFragmentList)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item& items = Mod_Item::getSingleton();
    items.AddUserItem(320011, 1, kStaminaEnergyCap);
    items.AddUserItem(320012, 1, kStaminaEnergyCap);
    int64_t fire = masksOf(320011)[0], wall = masksOf(320012)[0];
    lineUp(2);
    ASSERT_EQ(mask.Equip(fire, 0), 0);

    // The worn mask leaves the mask list (eaten or sold elsewhere): nothing else is put on.
    items.DeleteUserItemForCID(fire, 1);
    EXPECT_EQ(mask.Equip(wall, 1), kFormationNothingDone);
    EXPECT_EQ(Mod_Formation::getSingleton().GetSlot(1).maskId, 0);
    EXPECT_EQ(mask.UnloadEquip(0), kBadArgument);
    int kind = 0, value = 0;
    EXPECT_EQ(mask.GetHunWeiAtt(0, kind, value), -1);

    // Fragments shown: a kind not held whose mask is owned first, then by pieces still missing.
    items.AddUserItem(330011, 3, kStaminaEnergyCap);
    const auto& shown = mask.GetFragLst();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, 330012);
    EXPECT_EQ(shown[1].id, 330011);
    Mod_Item::UserItem frag;
    EXPECT_EQ(mask.GetMaskFrag(330011, frag), 0);
    EXPECT_EQ(frag.count, 3);
    EXPECT_EQ(mask.GetMaskFrag(330012, frag), -1);
}

TEST(Mask, FeedingInGroupsOfThree)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item::getSingleton().AddUserItem(320011, 7, kStaminaEnergyCap);
    std::vector<int64_t> ids = masksOf(320011);
    ASSERT_EQ(ids.size(), 7u);
    lineUp(1, {ids[6], 0, 0, 0});
    int64_t eater = ids[0];

    int exp = 0, levels = 0;
    struct Case
    {
        int64_t a, b, c;
        int result;
    } refused[] = {
        {0, ids[1], 0, kBadArgument},           {ids[1], 12345, 0, kMaskFoodNotOwned},
        {ids[1], ids[1], 0, kMaskFoodNotOwned}, // the same mask twice
        {eater, 0, 0, kMaskFoodNotOwned},       // itself
        {ids[6], 0, 0, kMaskFoodWorn},
    };
    for (const Case& c : refused) EXPECT_EQ(mask.EatMask(eater, c.a, c.b, c.c, exp, levels), c.result);
    EXPECT_EQ(mask.EatMask(777, ids[1], 0, 0, exp, levels), kMaskNotOwned);
    EXPECT_EQ(mask.GetCanEatLst(eater).size(), 5u); // neither itself nor the worn one

    // Five masks of 40 each: 200 experience, two levels; two requests, one notice.
    Outbox out;
    EXPECT_EQ(mask.EatMaskEx(eater, {ids[1], ids[2], ids[3], ids[4], ids[5]}), 0);
    ASSERT_EQ(out.sent.size(), 2u);
    std::vector<uint8_t> second(38, 0);
    second[1] = 38;
    second[3] = 2;
    second[4] = 19;
    for (int k = 0; k < 8; ++k)
    {
        second[size_t(5 + k)] = uint8_t(uint64_t(eater) >> (8 * k));
        second[size_t(13 + k)] = uint8_t(uint64_t(ids[4]) >> (8 * k));
        second[size_t(21 + k)] = uint8_t(uint64_t(ids[5]) >> (8 * k));
    }
    second[37] = 2;
    EXPECT_EQ(out.sent[1], second);
    EXPECT_EQ(out.sent[0][37], 1); // 120 after the first three
    ASSERT_EQ(Mod_Chat::getSingleton().GetNotify().size(), 1u);
    EXPECT_EQ(Mod_Chat::getSingleton().GetNotify()[0].text, "您的面具[火攻面具],增加了200经验,升级到了3");
    const Mod_Item::UserItem* e = mask.GetMaskById(eater);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(mask.masks().size(), 2u);
    EXPECT_EQ(e->maskRow, mask.GetMaskData(2, 1)); // the row for its level, in a member of its own
    int kind = 0, value = 0;
    mask.GetMaskAtt(eater, kind, value);
    EXPECT_EQ(value, 5 + 2 * 2);
}

TEST(Mask, FeedingStopsAtTheTopLevel)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item::getSingleton().AddUserItem(320011, 30, kStaminaEnergyCap);
    std::vector<int64_t> ids = masksOf(320011);
    int64_t eater = ids[0];
    std::vector<int64_t> food(ids.begin() + 1, ids.end()); // 29 x 40 = 1160 experience
    EXPECT_EQ(mask.EatMaskEx(eater, food), kMaskAtTop);    // the last groups find it at the top
    int kind = 0, value = 0;
    mask.GetMaskAtt(eater, kind, value);
    EXPECT_EQ(value, 5 + 9 * 2);
    int exp = 0, levels = 0;
    EXPECT_EQ(mask.EatMask(eater, masksOf(320011)[1], 0, 0, exp, levels), kMaskAtTop);
}

TEST(Mask, MixingAndRobbing)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item& items = Mod_Item::getSingleton();
    items.AddUserItem(330011, 9, kStaminaEnergyCap);
    EXPECT_EQ(mask.MaskMix(330011), kBadArgument);
    ASSERT_EQ(mask.GetFragLst().size(), 1u);
    items.AddUserItem(330011, 2, kStaminaEnergyCap);
    Outbox out;
    EXPECT_EQ(mask.MaskMix(330011), 0);
    EXPECT_EQ(items.GetItemNum(330011), 1);
    EXPECT_EQ(masksOf(320011).size(), 1u);
    EXPECT_EQ(out.sent.back(), (std::vector<uint8_t>{0, 9, 0, 2, 22, 0x1B, 0x09, 0x05, 0}));

    EXPECT_EQ(mask.FuncMaskRob(320011), kBadArgument); // not a fragment
    army::setValue(kValueGuideStep, 30);
    EXPECT_EQ(mask.FuncMaskRob(330011), 0);
    EXPECT_FALSE(mask.IsGuideRob());
    Wire rob(13, 54);
    rob.u64(5, 0x100000007ull).str(13, "曹操").u8(37, 40);
    for (int i = 0; i < 4; ++i) rob.u32(38 + 4 * i, uint32_t(10 + i));
    EXPECT_EQ(mask.OnUserProcMessage(nullptr, rob.data(), rob.size()), 1);
    ASSERT_EQ(mask.robList().size(), 1u);
    EXPECT_EQ(mask.robList()[0].id, 0x100000007LL);
    EXPECT_EQ(mask.robList()[0].name, "曹操");
    EXPECT_EQ(mask.robList()[0].level, 40);
    EXPECT_EQ(mask.robList()[0].generals[3], 13);

    // In the tutorial the target is shown at level 1 with one general; a lost connection ends it.
    army::setValue(kValueGuideStep, 10);
    mask.FuncMaskRob(330011);
    EXPECT_TRUE(mask.robList().empty());
    mask.OnUserProcMessage(nullptr, rob.data(), rob.size());
    EXPECT_EQ(mask.robList()[0].level, 1);
    EXPECT_EQ(mask.robList()[0].generals[1], 0);
    mask.OnConnectionClosed();
    EXPECT_FALSE(mask.IsGuideRob());

    Wire done(12, 6);
    done.u8(5, 2);
    Heard heard;
    EXPECT_EQ(mask.OnUserProcMessage(nullptr, done.data(), done.size()), 1);
    EXPECT_EQ(heard.count(kNotifyMasksChanged), 1);
    done.u8(5, 0);
    EXPECT_EQ(mask.OnUserProcMessage(nullptr, done.data(), done.size()), 0);
}

TEST(Mask, SkillPointsAndCooldowns)
{
    TempDir dir;
    loadMasks(dir);
    Mod_Mask& mask = Mod_Mask::getSingleton();
    Mod_Item::getSingleton().AddUserItem(320011, 1, kStaminaEnergyCap);
    Mod_Item::getSingleton().AddUserItem(320012, 1, kStaminaEnergyCap);
    lineUp(3, {masksOf(320011)[0], masksOf(320012)[0], 0, 0});
    SkillHost host;
    ModuleHost::install(&host);

    mask.ResetSkill();
    EXPECT_EQ(mask.GetSp(), 30);
    // 30 points for a skill of 30: it may not be started by the button test, yet starting accepts it.
    EXPECT_FALSE(mask.CanStartSkill(0));
    EXPECT_FALSE(mask.CanStartSkill(2)); // no mask
    EXPECT_EQ(mask.StartSkill(2), kMaskSkillNotReady);
    EXPECT_EQ(mask.StartSkill(0), 0);
    EXPECT_EQ(mask.GetSp(), 0);
    EXPECT_EQ(host.pending, 100110);
    EXPECT_EQ(host.used, std::vector<int>{100110}); // no cut-in: used at once
    EXPECT_EQ(mask.StartSkill(0), kMaskSkillNotReady);

    // The targeted skill waits for its drop point and costs nothing until then.
    mask.AddSp(25);
    EXPECT_EQ(mask.StartSkill(1), 0);
    EXPECT_EQ(mask.pendingSkillId, 100120);
    EXPECT_EQ(mask.pendingSkillSlot, 1);
    EXPECT_EQ(mask.GetSp(), 25);
    mask.StartCD(1, 0);
    EXPECT_EQ(mask.GetSp(), 5);
    EXPECT_EQ(mask.StartSkill(1), kMaskSkillNotReady);

    // Points come 2 at a time about once a second; cool-downs end after their cd.
    for (int i = 0; i < 21; ++i) mask.onIdel(0.1f);
    EXPECT_EQ(mask.GetSp(), 7);
    EXPECT_TRUE(mask.CanStartSkill(0) == false); // 7 points, cost 30
    mask.AddSp(1000);
    EXPECT_EQ(mask.GetSp(), 150);
    mask.AddSp(-1000);
    EXPECT_EQ(mask.GetSp(), 0);
    mask.AddSp(100);
    EXPECT_TRUE(mask.CanStartSkill(0));  // 2000 ms have passed
    EXPECT_FALSE(mask.CanStartSkill(1)); // 5000 have not

    // Refills: 10000 just after the start, idle again after ten seconds.
    EXPECT_TRUE(mask.CanBuBing(0));
    mask.StartBuBingCD(0);
    EXPECT_EQ(mask.GetBuBingCD(0), 10000);
    EXPECT_FALSE(mask.CanBuBing(0));
    for (int i = 0; i < 11; ++i) mask.onIdel(1.0f);
    EXPECT_TRUE(mask.CanBuBing(0));
    EXPECT_EQ(mask.GetBuBingCD(0), 0);
    EXPECT_EQ(mask.GetBuBingCD(7), 0);

    mask.ResetSkill();
    EXPECT_EQ(mask.GetSp(), 30);
    ModuleHost::install(nullptr);
}
