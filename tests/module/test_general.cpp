/*
 * Covers the player's generals: gaining them by message, their stats at a level, and raising their
 * unique equipment. A general that arrives is stored, placed in the first free formation slot and,
 * during play, queued for the popup. The stats tests depend on that placement, because GetProperty
 * finds the general through its slot. Raising equipment ties in the item module, which supplies
 * the materials, and ends in a message to the server.
 */
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/ModuleMgr.h"
#include "Module/Notify.h"
#include "common/TempDir.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
// The files must exist before the three Init calls. Generals 11 to 13 share base values and
// growth, so differences between them come from type and unique weapon alone.
void setUp(TempDir& dir)
{
    dir.write("general.csv",
              "id,name,icon,model,fgid,color,level,type,liliang,jianren,naili,tongyu,liliangcz,jianrencz,"
              "nailicz,tongyucz,wuqi,wqliliang,wqjianren,wqnaili,skill1,skill2,skill3,describe1,describe2\n"
              "11,关羽,gy,gy,0,3,1,1,100,80,90,50,2.5,1.5,1.25,0.5,211000,2.5,1.5,0.9,1,2,3,,\n"
              "12,典韦,dw,dw,0,2,1,0,100,80,90,50,2.5,1.5,1.25,0.5,211010,0,0,0,0,0,0,,\n"
              "13,黄忠,hz,hz,0,2,1,1,100,80,90,50,2.5,1.5,1.25,0.5,211020,0,0,0,0,0,0,,\n");
    // The row id in group.csv is the current equipment level: going from 1 to 2 costs 3 pieces of
    // 201001, and from 29 to 30 costs 5. Other levels have no row.
    dir.write("group.csv", "id,param1,param2,param3,param4\n1,201001,3,0,0\n29,201001,5,0,0\n");
    dir.write("item.csv", "id,name,icon,color,type,overlay\n201001,玄铁,xt,1,2,99\n");
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8\n0,0,0,0,0,0,0,0,20,20\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Mod_General::getSingleton().Init();
    Mod_User::getSingleton().ChgValue(kValueLevel, 10);
}

// 1/9: int32 general id at 5, uint8 unique-equipment level at 9.
int general(int id, int level)
{
    Wire w(9, 10);
    w.u32(5, uint32_t(id)).u8(9, uint8_t(level));
    return Mod_General::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}
} // namespace

TEST(General, NewGeneralsJoinTheFormationAndThePopupOnlyInGame)
{
    TempDir dir;
    setUp(dir);
    Mod_General& g = Mod_General::getSingleton();
    Heard heard;

    ModuleMgr::getSingleton().setNetState(kNetConnected); // still downloading
    EXPECT_EQ(general(11, 0), 1);
    // The formation is filled during the download as well; only the popup queue waits for the
    // in-game state.
    EXPECT_EQ(Mod_Formation::getSingleton().GetSlot(0).generalId, 11);
    EXPECT_TRUE(g.NewGenerals().empty());
    EXPECT_EQ(heard.count(kNotifyGeneralGained), 1);

    ModuleMgr::getSingleton().setNetState(kNetInGame);
    EXPECT_EQ(general(12, 0), 1);
    EXPECT_EQ(g.NewGenerals(), std::vector<int>{12});
    EXPECT_EQ(Mod_Formation::getSingleton().GetSlot(1).generalId, 12);

    // A general already owned only changes level.
    heard.calls.clear();
    EXPECT_EQ(general(11, 7), 1);
    Mod_General::UserGeneral owned;
    ASSERT_EQ(g.GetUserGeneral(11, owned), 1);
    EXPECT_EQ(owned.level, 7);
    ASSERT_EQ(heard.calls.size(), 1u);
    EXPECT_EQ(heard.calls[0].code, kNotifyGeneralUpgraded);
    EXPECT_EQ(heard.calls[0].a, 11);
    EXPECT_EQ(g.NewGenerals(), std::vector<int>{12});
    EXPECT_EQ(g.GetUserGenerals().size(), 2u);

    Wire cut(9, 10);
    // Without its level byte the message is ignored, so general 13 is not added.
    cut.u32(5, 13).cut(9);
    g.OnUserProcMessage(nullptr, cut.data(), cut.size());
    EXPECT_EQ(g.GetUserGenerals().size(), 2u);

    g.OpenUniqueEqu();
    // All owned generals end at level 1, including general 11, which stood at 7.
    for (const auto& u : g.GetUserGenerals()) EXPECT_EQ(u.level, 1);
    g.OnGetData(0);
    EXPECT_TRUE(g.GetUserGenerals().empty());
    EXPECT_EQ(g.NewGenerals(), std::vector<int>{12}); // the popup queue outlives a download
}

TEST(General, StatsAtALevelWithTheUniqueWeapon)
{
    TempDir dir;
    setUp(dir);
    Mod_General& g = Mod_General::getSingleton();
    int gains[3] = {-1, -1, -1};
    EXPECT_EQ(g.GetUniqueEquValue(11, gains), 0); // not owned yet
    // A general that is not owned leaves the output array untouched, unlike GetLevelProperty,
    // which fills it with zeros.
    EXPECT_EQ(gains[0], -1);

    general(11, 10);
    ASSERT_EQ(g.GetUniqueEquValue(11, gains), 1);
    // Each gain is the weapon's growth times its level 10: 2.5, 1.5 and 0.9 become 25, 15 and 9.
    EXPECT_EQ(gains[0], 25);
    EXPECT_EQ(gains[1], 15);
    EXPECT_EQ(gains[2], 9);

    // Level 3: 100 + 7.5, 80 + 4.5, 90 + 3.75, 50 + 1.5, cut toward zero, plus the weapon.
    int four[4];
    ASSERT_EQ(g.GetLevelProperty(11, 3, four), 1);
    // The weapon counts with its own level 10 here, whatever general level is asked for.
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{107 + 25, 84 + 15, 93 + 9, 51}));
    EXPECT_EQ(g.GetLevelProperty(99, 3, four), 0);
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{0, 0, 0, 0}));

    // The shield general (type 0) counts 25 more than the same stats on a halberd general.
    EXPECT_EQ(g.GetLevelFightcap(12, 3) - g.GetLevelFightcap(13, 3), 25);
    // General 13 is not owned and has no weapon gains, so its fighting power is the plain sum 107
    // + 84 + 93 + 51 = 335; general 12 reaches 360.
    EXPECT_EQ(g.GetLevelFightcap(13, 3), 107 + 84 + 93 + 51);
    EXPECT_EQ(g.GetLevelFightcap(99, 3), 0);

    // Into the slot's stat array at the player's level 10: 125, 95, 102 (+12, 15 and 9), command 55.
    ASSERT_EQ(Mod_Formation::getSingleton().GetSlot(0).generalId, 11);
    // Starting from ones shows that the values are added to the array, not stored over it. The
    // fourth stat, command, goes to index 7, and indexes 3 to 6 are left alone.
    int stats[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(g.GetProperty(0, stats), 1);
    EXPECT_EQ(std::vector<int>(stats, stats + 8),
              (std::vector<int>{126 + 25, 96 + 15, 103 + 9, 1, 1, 1, 1, 56}));
    EXPECT_EQ(g.GetProperty(1, stats), 0); // empty slot
    EXPECT_EQ(g.GetProperty(4, stats), 0);
    EXPECT_EQ(g.GetProperty(-1, stats), 0);
}

TEST(General, RaisingUniqueEquipment)
{
    TempDir dir;
    setUp(dir);
    Mod_General& g = Mod_General::getSingleton();
    Mod_Item& items = Mod_Item::getSingleton();
    general(11, 29);
    general(12, 0);
    general(13, 30);
    Outbox out;
    struct Case
    {
        int id, result;
    } refusals[] = {{99, -1}, {12, 11}, {13, 12}, {11, 13}};
    for (const Case& c : refusals) EXPECT_EQ(g.UpUniqueEqu(c.id), c.result) << c.id;
    EXPECT_TRUE(out.sent.empty());

    ASSERT_EQ(items.AddUserItem(201001, 6, kStaminaEnergyCap), 1);
    int item = 0, count = 0;
    ASSERT_EQ(g.GetUpUniqueEquItem(11, item, count), 1);
    EXPECT_EQ(item, 201001);
    EXPECT_EQ(count, 5);
    Heard heard;
    EXPECT_EQ(g.UpUniqueEqu(11), 0);
    EXPECT_EQ(items.GetItemNum(201001), 1);
    ASSERT_EQ(out.sent.size(), 1u);
    // After 2/18 come the general id in four little-endian bytes and the new level 30.
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 10, 0, 2, 18, 11, 0, 0, 0, 30}));
    EXPECT_EQ(heard.count(kNotifyGeneralUpgraded), 1);
    // One item is left over, but the top level is reported, so that check comes before the
    // materials.
    EXPECT_EQ(g.UpUniqueEqu(11), 12);

    // A level without a cost row.
    general(12, 5);
    EXPECT_EQ(g.UpUniqueEqu(12), -1);
    EXPECT_EQ(g.GetUpUniqueEquItem(12, item, count), 0);
}
