/*
 * Drives the real client modules against a local server and checks that a fresh login gives back
 * the state the client held. The modules are singletons, so a test turns their state into text,
 * waits until the server has handled what was sent, releases the modules, restarts the server and
 * logs in again. The two texts must then be equal. A seeded random run of player operations makes
 * the state worth comparing, once from a new account and once from a prepared one. The order of
 * snapshot, settle and release must be kept, as the release discards the client's side.
 */
#include "ServerKit.h"

#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Bliss.h"
#include "Module/Mod_Cavalry.h"
#include "Module/Mod_Cook.h"
#include "Module/Mod_Divine.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Login.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_Shop.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_Treasure.h"
#include "Module/Mod_War.h"
#include "Module/Mod_Wave.h"
#include "Module/rules/BagRules.h"
#include "quorin/net/Message.h"

#include <random>
#include <sys/socket.h>

namespace
{
// What the client holds of the account, as text, for comparing one login with the next.
std::string snapshot()
{
    // One line of text for each thing held, so a failed comparison shows which part differs. A bag
    // entry 7 of item 401001 with count 2 reads "bag 7 401001 2". The lists are written in the
    // order the modules keep them, so a changed order also counts as a difference.
    std::string s;
    Mod_User& user = Mod_User::getSingleton();
    s += "role " + user.GetRoleName() + "\n";
    for (int id : {0, 2, 3, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 112})
        s += "value " + std::to_string(id) + " " + std::to_string(user.GetValue(id)) + "\n";
    for (const auto& g : Mod_General::getSingleton().GetUserGenerals())
        s += "general " + std::to_string(g.id) + " " + std::to_string(g.level) + "\n";
    Mod_Formation& f = Mod_Formation::getSingleton();
    for (int i = 0; i < 4; ++i)
    {
        const auto& slot = f.GetSlot(i);
        s += "slot " + std::to_string(slot.generalId) + " " + std::to_string(slot.soulLevel) + " " +
             std::to_string(slot.soulExp) + " " + std::to_string(slot.tiers) + " " +
             std::to_string(slot.strengths) + " " + std::to_string(slot.refinings) + " " +
             std::to_string(slot.maskId) + "\n";
    }
    s += "formation " + std::to_string(f.GetCurFormationId()) + "\n";
    // The casts make the fields print as plain numbers whatever their integer type. The offered
    // tasks are not written, so the comparison does not cover them.
    const auto& t = Mod_Task::getSingleton().GetInfo();
    s += "task " + std::to_string(int(t.cycle)) + " " + std::to_string(int(t.curTask)) + " " +
         std::to_string(int(t.progress)) + " " + std::to_string(int(t.attempts)) + " " +
         std::to_string(int(t.refreshes)) + " " + std::to_string(int(t.score)) + " " +
         std::to_string(int(t.level)) + "\n";
    Mod_Bliss& b = Mod_Bliss::getSingleton();
    s += "bliss " + std::to_string(b.GetToday()) + " " + std::to_string(b.GetStreak()) + " " +
         std::to_string(b.GetBought()) + "\n";
    for (const auto& e : Mod_Item::getSingleton().GetBag())
        s += "bag " + std::to_string(e.id) + " " + std::to_string(e.itemid) + " " + std::to_string(e.count) +
             "\n";
    for (const auto& e : Mod_Item::getSingleton().GetMaskLst())
        s += "mask " + std::to_string(e.id) + " " + std::to_string(e.itemid) + " " + std::to_string(e.count) +
             " " + std::to_string(e.values[0]) + "\n";
    s += "last entry " + std::to_string(user.GetUser().lastEntryId) + "\n";
    s += "stage " + std::to_string(Mod_War::getSingleton().GetLastWarId()) + "\n";
    for (int t = 0; t < 5; ++t)
        s += "troops " + std::to_string(Mod_Arms::getSingleton().GetArmsNum(t)) + " " +
             std::to_string(Mod_Arms::getSingleton().GetMoraleLevel(t)) + "\n";
    Mod_Treasure& tr = Mod_Treasure::getSingleton();
    s += "treasure " + std::to_string(tr.GetPosition()) + " " + std::to_string(tr.GetPoints()) + " " +
         std::to_string(tr.GetMovesToday()) + " " + std::to_string(tr.GetBoughtToday()) + "\n";
    Mod_Divine& dv = Mod_Divine::getSingleton();
    s += "divine " + std::to_string(dv.GetTurns()) + " " + std::to_string(dv.GetChanges()) + " " +
         std::to_string(dv.GetTarget());
    for (int i = 0; i < 5; ++i) s += " " + std::to_string(dv.GetCards()[i]);
    s += "\nonline " + std::to_string(Mod_Online::getSingleton().GetClaimedBits()) + "\n";
    // The getter can roll new maps, as the random run notes, so a snapshot is not purely a read.
    // The tests take it before settling, while the client is still connected.
    const Mod_Cavalry::UserCavalry& c = Mod_Cavalry::getSingleton().GetUserCavalry();
    s += "blood " + std::to_string(int(c.level)) + " " + std::to_string(int(c.step)) + " " +
         std::to_string(int(c.points)) + " " + std::to_string(int(c.keyPos)) + " " +
         std::to_string(int(c.tries)) + " " + std::to_string(int(c.sweep));
    // A map pointer may be null; it is written as 0 so that the number of fields stays the same.
    for (const auto* map : c.maps) s += " " + std::to_string(map ? map->mapid : 0);
    s += "\n";
    Mod_Kfhd& k = Mod_Kfhd::getSingleton();
    s += "week " + std::to_string(k.GetTiersClaimed()) + " " + std::to_string(k.GetCards());
    // Eleven marks, one for each goal from 0 to 10: plus when claimed, minus when not.
    for (int goal = 0; goal <= 10; ++goal) s += k.Geted(goal) ? " +" : " -";
    s += "\n";
    Mod_Login& l = Mod_Login::getSingleton();
    s += "login " + std::to_string(l.GetTakenBits()) + " " + std::to_string(l.GetDaysReached()) + "\n";
    return s;
}
// What a run opened, so that a test knows it reached the packs and chests.
struct Opened
{
    // Counted after a use that returned kDone; a refused use adds nothing to the counters.
    int packs = 0;
    int chests = 0; // chests, keys and lottery boxes
    int fragments = 0;
};
// A long random run of the real operations a player can make, as the screens make them.
Opened randomRun(std::mt19937& rng, int steps)
{
    // The caller's seed fixes the sequence of random numbers. An added or removed draw shifts the
    // steps after it, which can change what a run reaches and so the counts a test expects.
    Opened opened;
    Mod_User& user = Mod_User::getSingleton();
    const int shopItems[] = {401001, 401002, 401005, 401006};
    const int stages[] = {10101, 10102, 10103, 10201, 10202};
    for (int i = 0; i < steps; ++i)
    {
        // The numbers 0 to 46 each have a case. Operations with two labels come up twice as often,
        // and one whose list is empty simply uses up its step. Most results are ignored on
        // purpose: a refused operation must also leave client and server in agreement.
        switch (rng() % 47)
        {
        case 44:
        {
            // Chests, their keys, a lottery box and VIP boxes, to be opened below.
            const int boxes[] = {402101, 403101, 402202, 403202, 403104, 401100, 401101};
            Mod_Item::getSingleton().BuyItem(boxes[rng() % 7], 1);
            break;
        }
        case 45:
        case 46:
        {
            const auto& bag = Mod_Item::getSingleton().GetBag();
            if (bag.empty()) break;
            const auto& e = bag[rng() % bag.size()];
            // The kind is taken before the use, because using the item may remove the entry that e
            // refers to. After the call e must not be read again.
            rules::UseClass kind = rules::useClass(e.itemid);
            if (Mod_Item::getSingleton().UseItem(e.id) != kDone) break;
            if (kind == rules::kUsePack) ++opened.packs;
            if (kind == rules::kUseChest || kind == rules::kUseKey || kind == rules::kUseLottery)
                ++opened.chests;
            if (kind == rules::kUseFragments) ++opened.fragments;
            break;
        }
        case 41:
        case 42:
        {
            Mod_Cavalry& blood = Mod_Cavalry::getSingleton();
            const Mod_Cavalry::UserCavalry& c = blood.GetUserCavalry(); // rolls the maps when there are none
            // The chosen map may be missing, so the pointer is tested before it is followed. The
            // fight is reported as won in three draws out of four.
            int index = int(rng() % 3);
            if (c.maps[index] && blood.IsFight(index) == 0)
                blood.EndFight(c.maps[index]->mapid, rng() % 4 != 0, 20);
            break;
        }
        case 43:
            Mod_Cavalry::getSingleton().Award();
            break;
        case 38:
        {
            const auto& owned = Mod_General::getSingleton().GetUserGenerals();
            if (!owned.empty()) Mod_General::getSingleton().UpUniqueEqu(owned[rng() % owned.size()].id);
            break;
        }
        case 39:
            Mod_Cook::getSingleton().GetCook(int(rng() % 2));
            break;
        case 40:
        {
            auto& masks = Mod_Item::getSingleton().GetMaskLst();
            // Mixing takes the item id, while feeding and wearing take the id of the single entry.
            if (!masks.empty()) Mod_Mask::getSingleton().MaskMix(masks[rng() % masks.size()].itemid);
            break;
        }
        case 34:
        case 35:
        {
            // Feed a mask with up to three others that are not worn.
            auto& masks = Mod_Item::getSingleton().GetMaskLst();
            if (masks.size() < 2) break;
            // The eater's id is copied so that it can be kept out of its own food. With masks 4, 7
            // and 9, eater 7 and two odd draws, the food is 4, 9, 0. Unfilled places stay 0, and a
            // call with no food at all is possible.
            int64_t eater = masks[rng() % masks.size()].id;
            int64_t food[3] = {};
            int n = 0;
            for (const auto& m : masks)
                if (m.id != eater && n < 3 && rng() % 2) food[n++] = m.id;
            int exp = 0, levels = 0;
            Mod_Mask::getSingleton().EatMask(eater, food[0], food[1], food[2], exp, levels);
            break;
        }
        case 36:
        {
            auto& masks = Mod_Item::getSingleton().GetMaskLst();
            if (!masks.empty()) Mod_Mask::getSingleton().Equip(masks[rng() % masks.size()].id, -1);
            break;
        }
        case 37:
            Mod_Mask::getSingleton().UnloadEquip(int(rng() % 4));
            break;
        case 31:
            Mod_Kfhd::getSingleton().TurnCard(0); // the only card open on the first day
            break;
        case 32:
            Mod_Kfhd::getSingleton().TurnCardAgain(0);
            break;
        case 33:
            // The same range of goals, 0 to 10, that the snapshot writes.
            Mod_Kfhd::getSingleton().Get(int(rng() % 11));
            break;
        case 25:
        {
            Mod_Task& task = Mod_Task::getSingleton();
            // The reset comes before the offers are read, so the choice is made from the list as
            // it stands afterwards. The reference is taken anew in each such step.
            task.resetTask(false);
            const auto& offers = task.GetInfo().offers;
            if (!offers.empty()) task.RecvTask(offers[rng() % offers.size()]);
            break;
        }
        case 26:
            Mod_Task::getSingleton().CompleteTask();
            break;
        case 27:
            Mod_Task::getSingleton().Ref();
            break;
        case 28:
            Mod_Task::getSingleton().GetAward();
            break;
        case 29:
            Mod_Task::getSingleton().UpLevel();
            break;
        case 30:
            Mod_Task::getSingleton().GiveupTask();
            break;
        case 20:
            Mod_Formation::getSingleton().LevelupFormation(int(rng() % 4));
            break;
        case 21:
            // The second argument is 0 to 2 or 10 to 12: a draw of 1 with the ten added gives 11.
            Mod_Formation::getSingleton().StrengthenEqu(int(rng() % 4),
                                                        int(rng() % 3) + (rng() % 2 ? 10 : 0));
            break;
        case 22:
            Mod_Formation::getSingleton().UpJieEqu(int(rng() % 4), int(rng() % 3));
            break;
        case 23:
            Mod_Formation::getSingleton().UpJieEquYB(int(rng() % 4), int(rng() % 3));
            break;
        case 24:
            Mod_Formation::getSingleton().RefiningEqu(int(rng() % 4), int(rng() % 3));
            break;
        case 14:
            Mod_Treasure::getSingleton().Move();
            break;
        case 15:
            Mod_Treasure::getSingleton().AddNum();
            break;
        case 16:
            Mod_Divine::getSingleton().TurnCards();
            break;
        case 17:
        {
            // Five independent draws, so a change may ask for no card, for all five or for some of
            // them.
            bool flags[5];
            for (bool& f : flags) f = rng() % 2;
            Mod_Divine::getSingleton().ChangeCards(flags);
            break;
        }
        case 18:
            Mod_Divine::getSingleton().GetAward();
            break;
        case 19:
            Mod_Online::getSingleton().GetOnlineGift();
            break;
        case 10:
        {
            // Five losses of 0 to 19 each, drawn without looking at how many troops are left, so a
            // report can name more than the player has.
            int losses[5];
            for (int& l : losses) l = int(rng() % 20);
            Mod_War::getSingleton().FightWar(stages[rng() % 5], int(rng() % 3), losses);
            break;
        }
        case 11:
        {
            // The losses are 0 to 9 here, the first argument is 0 to 49 and the third 0 to 4999.
            int losses[5];
            for (int& l : losses) l = int(rng() % 10);
            Mod_Wave::getSingleton().EndFight(int(rng() % 50), 60, int(rng() % 5000), losses);
            break;
        }
        case 12:
            Mod_Arms::getSingleton().UpMorale(int(rng() % 5));
            break;
        case 13:
            Mod_Formation::getSingleton().SetCFormation(int(rng() % 3) + 1);
            break;
        case 5:
            // The count is 1 to 30, so a purchase of zero is never tried; the shop case likewise
            // asks for 1 to 3.
            Mod_Arms::getSingleton().BuyArms(int(rng() % 5), int(rng() % 30) + 1);
            break;
        case 6:
            user.GetVipGift();
            break;
        case 7:
            user.GetFirstGift();
            break;
        case 8:
            Mod_Shop::getSingleton().buy(shopItems[rng() % 4], int(rng() % 3) + 1);
            break;
        case 9:
        {
            const auto& bag = Mod_Item::getSingleton().GetBag();
            // Sells one piece of the entry, so a stack is worn down over several steps and its
            // count gets compared as well.
            if (!bag.empty()) Mod_Item::getSingleton().SellItem(bag[rng() % bag.size()].id, 1);
            break;
        }
        case 0:
            user.ChgValue(kValueGuideStep, user.guideStep() + 1);
            break;
        case 1:
            Mod_Bliss::getSingleton().Bliss();
            break;
        case 2:
            Mod_Login::getSingleton().GetLoginAward(int(rng() % 7));
            break;
        case 3:
            user.AddJLorTL(int(rng() % 2));
            break;
        case 4:
            Mod_Formation::getSingleton().SetCFormation(int(rng() % 3) + 1);
            break;
        }
    }
    // The two reports that carry whole states end every stretch of play.
    Mod_Formation::getSingleton().SynFormation();
    Mod_Task::getSingleton().SendTaskInfo();
    return opened;
}

// Waits until the server has handled everything sent so far: the wave ranking is always answered.
bool settle(ServerKit& kit)
{
    // The count is taken before the request, so an answer is recognised by the rise. With two
    // rankings heard so far, it waits for the third. Returns false when none comes in time.
    int before = kit.heard.count(kNotifyWaveChanged);
    Mod_Wave::getSingleton().GetTopWave();
    return kit.runUntil(kNotifyWaveChanged, before + 1);
}
} // namespace

TEST(LocalServerRoundTrip, ANewRoleStartsWithAGeneralTroopsAndCoins)
{
    ServerKit kit;
    ASSERT_FALSE(kit.root.empty()) << kit.server.error();
    // With one argument the kit picks the role name and gender itself, and the checks below expect
    // its choice.
    ASSERT_TRUE(kit.enter("新玩家"));
    Mod_User& user = Mod_User::getSingleton();
    EXPECT_EQ(user.GetRoleName(), "张三");
    EXPECT_EQ(user.gender(), 1);
    EXPECT_GT(user.coins(), 0);
    EXPECT_FALSE(Mod_General::getSingleton().GetUserGenerals().empty());
    EXPECT_NE(Mod_Formation::getSingleton().GetSlot(0).generalId, 0);
    // The id must be below 2147483648, so it fits a signed 32-bit number.
    EXPECT_LT(user.GetUser().playerId, int64_t(1) << 31);
    EXPECT_EQ(kit.heard.count(kNotifyLoginResult), 0) << "a successful login sends no 1/3";
}

TEST(LocalServerRoundTrip, AFreshLoginDownloadsWhatTheClientHeldAfterARandomRun)
{
    ServerKit kit;
    ASSERT_TRUE(kit.enter("老玩家"));
    Mod_User& user = Mod_User::getSingleton();
    // A practice recharge first, so that VIP and the first-recharge gift are in reach.
    user.SendRefreshTokenFrom360();
    // Both values must have arrived before the run starts, since the gift cases depend on them and
    // the snapshot would otherwise race the answer.
    ASSERT_TRUE(kit.runUntil([&] { return user.vipLevel() > 0 && user.recharged() > 0; }));
    // A fixed seed repeats the same draws each time. The checks on the bag, packs and chests make
    // sure that these 300 steps reach them, so that the comparison is not passed by a run that did
    // little.
    std::mt19937 rng(20260101);
    Opened opened = randomRun(rng, 300);
    std::string held = snapshot();
    ASSERT_NE(held.find("bag "), std::string::npos) << "the run reached the bag";
    EXPECT_GT(opened.packs, 0) << "the run opened packs";
    EXPECT_GT(opened.chests, 0) << "the run opened chests";
    // Without this wait the server could be stopped while reports are still on their way, and the
    // next download would lack them.
    ASSERT_TRUE(settle(kit));

    // Drops what the modules hold, so the second snapshot can show just what the new login
    // brought.
    ModuleMgr::getSingleton().Release();
    ASSERT_TRUE(kit.restart()) << kit.server.error();
    ASSERT_TRUE(kit.enter("老玩家"));
    EXPECT_EQ(snapshot(), held);
}

TEST(LocalServerRoundTrip, TheMidgameAccountPlaysOnAndComesBackAsItWasLeft)
{
    // Starts from the prepared save, where masks are owned and worn from the first step, so the
    // mask operations have something to work on early in the run.
    ServerKit kit("tests/fixtures/midgame");
    ASSERT_TRUE(kit.enter("midgame"));
    EXPECT_EQ(Mod_User::getSingleton().GetRoleName(), "曹孟德");
    EXPECT_GE(Mod_Item::getSingleton().GetMaskLst().size(), 3u)
        << "every mask of the save is known to the client";
    EXPECT_NE(Mod_Formation::getSingleton().GetSlot(0).maskId, 0) << "masks equipped";
    std::mt19937 rng(7);
    randomRun(rng, 300);
    // Taken before the settle, as in the test above, so that anything the getters send is also
    // handled before the restart.
    std::string held = snapshot();
    ASSERT_TRUE(settle(kit));

    ModuleMgr::getSingleton().Release();
    ASSERT_TRUE(kit.restart()) << kit.server.error();
    ASSERT_TRUE(kit.enter("midgame"));
    EXPECT_EQ(snapshot(), held);
}
