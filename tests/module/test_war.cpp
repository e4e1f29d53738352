/*
 * Drives the war module's singleton through sweeps, battle settlement, elite cool-downs and
 * battles against players, using three small stage rows written to a temporary folder. Server
 * messages are built with Wire and handed straight to OnUserProcMessage, while Outbox collects
 * what the module sends, so both directions are checked down to single offsets. Stamina, coins,
 * troops and items are read from the neighbouring modules' singletons. Every test loads the tables
 * and sets the player values it needs first, and its later steps build on the state the earlier
 * ones left.
 */
#include "ArmyKit.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_War.h"
#include "Module/ModuleHost.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
void loadWar(TempDir& dir)
{
    army::loadCatalogue(dir);
    // The row for 10101 gives 100 to 300 of its second award, the coins, so a test can only bound
    // them; 10201 has 300 as both limits and can be checked exactly. The 1000101 row costs no
    // stamina.
    dir.write("war.csv",
              "id,name,icon,mapid,level,tili,award1id,award2id,award3id,award4id,award1maxnum,"
              "award2maxnum,award3maxnum,award4maxnum,award1minnum,award2minnum,award3minnum,"
              "award4minnum,arms1,arms2,arms3,arms4,x,y,describe\n"
              "10101,涿郡前哨,c,1,1,6,500003,500004,206101,0,50,300,1,0,50,100,1,0,,,,,0,0,\n"
              "10201,广宗前哨,c,1,1,6,500003,500004,0,0,50,300,0,0,50,300,0,0,,,,,0,0,\n"
              "1000101,黄巾余党,e,11,10,0,500003,500004,202001,0,80,500,1,0,80,500,1,0,,,,,0,0,\n");
    dir.write("warname.csv", "id,name\n1,黄巾之乱\n10,精英·群雄\n");
    dir.write("link.csv", "war,x,y\n10101,100,200\n0,-1,0\n");
    Mod_War::getSingleton().Init();
}

// Requests with the given id among those sent.
std::vector<std::vector<uint8_t>> withId(const Outbox& out, uint8_t id)
{
    std::vector<std::vector<uint8_t>> r;
    // Byte 4 holds the message id, after a length with its high byte first; the size test keeps
    // shorter messages from being read past their end.
    for (const auto& m : out.sent)
        if (m.size() > 4 && m[4] == id) r.push_back(m);
    return r;
}

struct BattleHost : ModuleHost
{
    void startBattle(int64_t id, const std::string& mapFile, bool pve, int mode, const int* params) override
    {
        started.push_back({id, mode});
        lastMap = mapFile;
        lastPve = pve;
    }
    void refreshEliteStages() override { ++eliteRefreshes; }
    std::vector<std::pair<int64_t, int>> started;
    std::string lastMap;
    bool lastPve = true;
    int eliteRefreshes = 0;
};
} // namespace

TEST(War, SweepsStopWhenStaminaRunsOut)
{
    TempDir dir;
    loadWar(dir);
    Mod_War& war = Mod_War::getSingleton();
    army::setValue(kValueStamina, 45); // seven sweeps of 6
    Outbox out;
    // Ten are asked for, but 45 / 6 pays for seven and leaves 3, so the eighth does not run.
    war.sweep(10101, 10);

    auto fights = withId(out, 7);
    ASSERT_EQ(fights.size(), 7u);
    for (const auto& m : fights)
    {
        // The 46 bytes are a 5-byte head, the stage id, the outcome at 9, five 4-byte losses from
        // 10 and four 4-byte award counts from 30, which puts the third award at 38.
        ASSERT_EQ(m.size(), 46u);
        EXPECT_EQ(m[9], 2);  // swept
        EXPECT_EQ(m[38], 1); // the soul item's count
    }
    EXPECT_EQ(Mod_User::getSingleton().stamina(), 3);
    ASSERT_EQ(war.GetSweepAwards().size(), 7u);
    EXPECT_EQ(war.GetSweepAwards()[0].ids[2], 206101);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(206101), 7);
    EXPECT_EQ(war.GetLastWarId(), 0); // a sweep clears nothing
    int coins = Mod_User::getSingleton().coins();
    EXPECT_GE(coins, 7 * 100);
    EXPECT_LE(coins, 7 * 300);
    war.sweep(99, 1); // no such stage
    EXPECT_EQ(war.GetSweepAwards().size(), 7u);
}

TEST(War, SettlementByOutcome)
{
    TempDir dir;
    loadWar(dir);
    Mod_War& war = Mod_War::getSingleton();
    Mod_Arms& arms = Mod_Arms::getSingleton();
    Wire a(11, 55);
    a.u32(5, 100).u32(9, 3);
    arms.OnUserProcMessage(nullptr, a.data(), a.size());
    army::setValue(kValueStamina, 20);
    army::setValue(kValueGuideStep, 6);

    const int losses[5] = {30, 5, 0, 0, 0};
    Outbox out;
    war.FightWar(10101, kWarLost, losses);
    EXPECT_EQ(Mod_User::getSingleton().stamina(), 20); // a loss costs no stamina
    EXPECT_EQ(arms.GetArmsNum(0), 70);
    EXPECT_EQ(arms.GetArmsNum(1), 0); // never below 0
    EXPECT_EQ(Mod_User::getSingleton().coins(), 0);
    ASSERT_EQ(out.sent.size(), 1u);
    // The report carries the losses as passed in: type 1 shows 5 although only 3 were held.
    // Numbers after the head have the low byte first, so 0x75, 0x27 is 0x2775 = 10101.
    std::vector<uint8_t> lost(46, 0);
    lost[1] = 46;
    lost[3] = 2;
    lost[4] = 7;
    lost[5] = 0x75; // 10101
    lost[6] = 0x27;
    lost[9] = 1;
    lost[10] = 30;
    lost[14] = 5;
    EXPECT_EQ(out.sent[0], lost);

    war.FightWar(10201, kWarWon, losses);
    EXPECT_EQ(war.GetLastWarId(), 10201);
    EXPECT_EQ(Mod_User::getSingleton().stamina(), 14);
    EXPECT_EQ(Mod_User::getSingleton().coins(), 300);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(320011), 1); // the tutorial's first mask
    war.FightWar(10101, kWarWon, losses);
    // A win on a lower stage id does not move the last cleared stage back.
    EXPECT_EQ(war.GetLastWarId(), 10201);
    war.FightWar(1000101, kWarWon, losses); // not a normal stage form: treated as given
    out.sent.clear();
    war.FightWar(99, kWarWon, losses);
    EXPECT_TRUE(out.sent.empty());
}

TEST(War, EliteStagesAndTheirCooldown)
{
    TempDir dir;
    loadWar(dir);
    Mod_War& war = Mod_War::getSingleton();
    BattleHost host;
    ModuleHost::install(&host);

    war.sweep(std::vector<int>{1000101});
    ASSERT_EQ(war.GetEliteWars().size(), 1u);
    EXPECT_EQ(war.GetEliteWars()[0].stars, 1);
    EXPECT_NE(war.GetEliteWars()[0].today, 0);
    EXPECT_EQ(war.IsPassEliteWar(1000101), 1);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(202001), 1);

    struct Case
    {
        int id, ingots, result, ingotsAfter;
    } cases[] = {
        {1000102, 100, kBadArgument, 100},
        {1000101, 19, kWarNoIngots, 19},
        {1000101, 20, 0, 0}, // exactly 20 ingots
        {1000101, 100, kWarNotCooling, 100},
    };
    // The cases share one elite row and must run in this order: the first two fail and leave the
    // ingots alone, the third pays 20 and ends the cool-down, and the fourth is refused for that
    // reason despite 100 ingots.
    for (const Case& c : cases)
    {
        army::setValue(kValueIngots, c.ingots);
        Outbox out;
        EXPECT_EQ(war.ClearEliteCD(c.id), c.result) << "ingots " << c.ingots;
        EXPECT_EQ(Mod_User::getSingleton().ingots(), c.ingotsAfter);
        if (c.result == 0)
        {
            EXPECT_EQ(withId(out, 25)[0], (std::vector<uint8_t>{0, 10, 0, 2, 25, 0xA5, 0x42, 0x0F, 0, 1}));
        }
    }
    EXPECT_EQ(host.eliteRefreshes, 1);

    // The server's rows, then the second clear of the day, then a third beyond the VIP allowance.
    Wire row(19, 12);
    row.u32(5, 1000102).u8(9, 3).u8(10, 1);
    war.OnUserProcMessage(nullptr, row.data(), row.size());
    war.OnUserProcMessage(nullptr, row.data(), row.size());
    EXPECT_EQ(war.GetEliteWars().size(), 3u); // no duplicate check
    army::setValue(kValueIngots, 100);
    war.m_nChoice = 1000102;
    EXPECT_EQ(war.ClearEliteCD(), 0);
    EXPECT_EQ(war.ClearEliteCD(1000102), kWarNotCooling); // the first row of an id decides
    // The new sweep starts the cool-down again; without it the next call would answer
    // kWarNotCooling and not show the limit on clears.
    war.sweep(std::vector<int>{1000101});
    EXPECT_EQ(war.ClearEliteCD(1000101), kWarNoClearsLeft);

    // The daily reset ends every cool-down and lets the message travel on.
    Wire reset(12, 6);
    reset.u8(5, 4);
    Heard heard;
    EXPECT_EQ(war.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    EXPECT_EQ(heard.count(kNotifyEliteReset), 1);
    EXPECT_EQ(war.GetEliteClears(), 0);
    for (const auto& e : war.GetEliteWars()) EXPECT_EQ(e.today, 0);
    war.OnGetData(0);
    EXPECT_TRUE(war.GetEliteWars().empty());
    // The host is a local object, so it has to be taken out before it goes out of scope.
    ModuleHost::install(nullptr);
}

TEST(War, BattlesAgainstPlayers)
{
    TempDir dir;
    loadWar(dir);
    Mod_War& war = Mod_War::getSingleton();
    BattleHost host;
    ModuleHost::install(&host);
    army::setValue(kValueEnergy, 12);
    army::setValue(kValueGuideStep, 30);

    Outbox out;
    // The battle costs 5 energy. The opponent id has 1 in its low half and 2 in its high half, so
    // bytes 5 and 9 show that both are sent.
    EXPECT_EQ(war.BeginWar(0x200000001LL, kBattleArena, 0, 0), 0);
    EXPECT_EQ(Mod_User::getSingleton().energy(), 7);
    ASSERT_EQ(out.sent.size(), 1u);
    std::vector<uint8_t> begin(22, 0);
    begin[1] = 22;
    begin[3] = 2;
    begin[4] = 8;
    begin[5] = 1;
    begin[9] = 2;
    begin[13] = 1;
    EXPECT_EQ(out.sent[0], begin);
    // While one is pending another is not asked for, and nothing is spent.
    EXPECT_EQ(war.BeginWar(5, kBattleArena, 0, 0), 0);
    EXPECT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(Mod_User::getSingleton().energy(), 7);

    // The server's answer: battle 900, the opponent's line-up, and the scene opens.
    Wire w(14, 159);
    // The line-up is laid out field by field for four slots: ids at 47, one-byte levels at 63,
    // 4-byte columns every 16 bytes from 67 to 131, then one-byte columns at 147, 151 and 155,
    // which ends the message at 159. Only the first slot is filled here.
    w.u64(5, 900).u8(13, 1).u64(14, 0x200000001ull).u8(46, 10);
    w.u32(47, 11).u8(63, 30).u32(67, 120).u32(83, 80).u32(99, 45).u32(115, 7).u32(131, 300);
    w.u8(147, 12).u8(151, 3).u8(155, 4);
    Heard heard;
    EXPECT_EQ(war.OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    EXPECT_EQ(heard.count(kNotifyBattleMayBegin), 1);
    const Mod_War::ServerBattle& b = war.GetServerBattle();
    EXPECT_EQ(b.battleId, 900);
    EXPECT_EQ(b.formationId, 10);
    EXPECT_EQ(b.slots[0].generalId, 11);
    EXPECT_EQ(b.slots[0].level, 30);
    EXPECT_EQ(b.slots[0].soldiers, 300);
    EXPECT_EQ(b.slots[0].skill2, 4);
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0], (std::pair<int64_t, int>{900, kBattleArena}));
    EXPECT_FALSE(host.lastPve);
    EXPECT_EQ(war.GetPendingBattles()[0].id, 900);

    // A lost arena battle still pays; the next battle may be asked for.
    out.sent.clear();
    EXPECT_EQ(war.EndWar(900, false), 0);
    EXPECT_EQ(Mod_User::getSingleton().coins(), 300);
    EXPECT_EQ(Mod_User::getSingleton().honour(), 100);
    EXPECT_EQ(out.sent[0], (std::vector<uint8_t>{0, 14, 0, 2, 9, 0x84, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(war.GetPendingBattles().empty());

    // A connection lost while a battle is pending: the next request goes out again.
    army::setValue(kValueEnergy, 20);
    EXPECT_EQ(war.BeginWar(7, kBattleArena, 0, 0), 0);
    war.OnConnectionClosed();
    out.sent.clear();
    EXPECT_EQ(war.BeginWar(7, kBattleArena, 0, 0), 0);
    EXPECT_EQ(withId(out, 8).size(), 1u);
    // The second request is dropped first, as a pending battle makes BeginWar return 0 without
    // asking; 4 energy is then one short of the price of 5.
    war.OnConnectionClosed();
    army::setValue(kValueEnergy, 4);
    EXPECT_EQ(war.BeginWar(7, kBattleArena, 0, 0), kWarNoEnergy);

    // An answer of an unknown kind, or a short one, starts nothing.
    w.u8(13, 7);
    war.OnUserProcMessage(nullptr, w.data(), w.size());
    EXPECT_EQ(host.started.size(), 1u);
    // The kind is put back to a known one, so only the missing last byte of the 159 can be the
    // reason for refusal.
    w.u8(13, 1).cut(158);
    war.OnUserProcMessage(nullptr, w.data(), w.size());
    EXPECT_EQ(host.started.size(), 1u);
    ModuleHost::install(nullptr);
}

TEST(War, TutorialRobberyFightsOneWeakGeneral)
{
    TempDir dir;
    loadWar(dir);
    Mod_War& war = Mod_War::getSingleton();
    army::setValue(kValueEnergy, 12);
    army::setValue(kValueGuideStep, 10);
    // This sets the flag that marks the tutorial's robbery, so it has to come before the battle's
    // answer, and handling that answer clears it.
    Mod_Mask::getSingleton().FuncMaskRob(330011); // the tutorial's robbery
    ASSERT_TRUE(Mod_Mask::getSingleton().IsGuideRob());
    war.BeginWar(42, kBattleMaskRob, 330011, 0);

    Wire w(14, 159);
    w.u64(5, 901).u8(13, 0).u64(14, 42);
    // The answer names two generals and gives the first level 60, 999 attack and 900 soldiers. Of
    // these only the general id 12 survives; the numbers are replaced by weak ones and the second
    // slot is emptied.
    w.u32(47, 12).u32(51, 13).u8(63, 60).u32(67, 999).u32(131, 900);
    war.OnUserProcMessage(nullptr, w.data(), w.size());
    const Mod_War::ServerBattle& b = war.GetServerBattle();
    EXPECT_EQ(b.slots[0].generalId, 12);
    EXPECT_EQ(b.slots[0].level, 1);
    EXPECT_EQ(b.slots[0].attack, 30);
    EXPECT_EQ(b.slots[0].defence, 10);
    EXPECT_EQ(b.slots[0].life, 50);
    EXPECT_EQ(b.slots[0].soldiers, 5);
    EXPECT_EQ(b.slots[1].generalId, 0);
    EXPECT_FALSE(Mod_Mask::getSingleton().IsGuideRob());
}
