/*
 * Checks the card game: how a hand is rated against the lucky target, what taking an award pays
 * and logs, what changing cards costs, and what a new day resets. deal puts the module in a known
 * state through message 1/21, after which the tests call it directly. A taken award clears the
 * hand, so a new deal is needed before the next one. The award history is also kept in the engine
 * settings, from which the module reads it when it is built.
 */
#include "EventKit.h"
#include "Module/Mod_Divine.h"
#include "Module/Notify.h"
#include "WireKit.h"
#include "engine/settings.h"

#include <gtest/gtest.h>

namespace
{
// 1/21: 5-9 the cards; 10 turns left; 11 changes used; 12 lucky target.
void deal(std::vector<int> cards, int turns, int changes, int target)
{
    Wire w(21, 13);
    // Reads five entries without checking the length, so callers must pass a full hand.
    for (int i = 0; i < 5; ++i) w.u8(5 + i, uint8_t(cards[size_t(i)]));
    w.u8(10, uint8_t(turns)).u8(11, uint8_t(changes)).u8(12, uint8_t(target));
    EXPECT_EQ(Mod_Divine::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}
} // namespace

TEST(Divine, HandsAndTargets)
{
    struct Case
    {
        std::vector<int> cards;
        // The tens digit picks one of five four-and-one hands and the ones digit one of five
        // three-and-two hands. Target 13 is therefore met both by four 2s with a 4 and by three 2s
        // with two 5s.
        int target;
        // The hundreds give the pattern and the rest a met target: 10 for four and one, 1 for
        // three and two. Four 2s and a 4 score 210 under target 13 but 200 under 23. The order of
        // the cards does not matter.
        int code;
    } cases[] = {
        // the patterns, no target met
        {{5, 5, 5, 5, 5}, 11, 100},
        {{1, 2, 3, 4, 5}, 11, 300},
        {{1, 1, 1, 2, 3}, 11, 500},
        {{1, 1, 2, 2, 3}, 11, 600},
        {{1, 1, 2, 3, 4}, 11, 700},
        {{4, 2, 4, 2, 2}, 13, 400},
        {{2, 2, 2, 2, 4}, 23, 200},
        // the four-and-one target of each tens digit
        {{2, 2, 2, 2, 4}, 13, 210},
        {{3, 3, 3, 3, 2}, 24, 210},
        {{1, 1, 1, 1, 3}, 32, 210},
        {{4, 4, 4, 4, 5}, 41, 210},
        {{5, 5, 5, 5, 1}, 51, 210},
        // the three-and-two target of each ones digit
        {{3, 3, 3, 4, 4}, 21, 401},
        {{1, 1, 1, 2, 2}, 42, 401},
        {{2, 5, 2, 5, 2}, 13, 401},
        {{5, 5, 5, 4, 4}, 14, 401},
        {{4, 4, 4, 1, 1}, 15, 401},
        {{1, 1, 1, 2, 2}, 41, 400},
        // all different never matches a target; unturned or impossible cards give nothing
        {{1, 2, 3, 4, 5}, 55, 300},
        {{0, 2, 2, 2, 4}, 13, 0},
        {{9, 2, 2, 2, 4}, 13, 0},
    };
    for (const Case& c : cases)
    {
        deal(c.cards, 5, 0, c.target);
        EXPECT_EQ(Mod_Divine::getSingleton().GetCurAward(), c.code)
            << c.cards[0] << c.cards[1] << c.cards[2] << c.cards[3] << c.cards[4] << " target " << c.target;
    }
}

TEST(Divine, TakingTheAwardPaysBothPartsAndLogsIt)
{
    TempDir dir;
    writePlayerTables(dir);
    Outbox out;
    Heard heard;
    Mod_Divine& d = Mod_Divine::getSingleton();
    deal({2, 2, 2, 2, 4}, 7, 3, 13); // 210: 30000 + 40000 coins, 3 + 3 green, 1 + 1 blue
    int coins = Mod_User::getSingleton().GetValue(kValueCoins);
    ASSERT_EQ(d.GetAward(), 0);
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, 70000);
    // Both parts of 210 pay into the same two items: 3 + 3 = 6 of one and 1 + 1 = 2 of the other.
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(205201), 6);
    EXPECT_EQ(Mod_Item::getSingleton().GetItemNum(205302), 2);
    ASSERT_EQ(out.sent.size(), 1u);
    // kind 2, the cards 0, 7 turns, 3 changes, code 210 as uint16
    EXPECT_EQ(out.sent[0], request(28, {2, 0, 0, 0, 0, 0, 7, 3, 210, 0}));
    EXPECT_EQ(engine::Settings::instance().getInt("divine1"), 210);
    EXPECT_EQ(d.GetCurAward(), 0);
    EXPECT_EQ(d.GetAward(), kDivineNoHand);
    // One notification in all: neither the deal above nor the refused second claim adds to it.
    EXPECT_EQ(heard.count(kNotifyDivineChanged), 1);
}

TEST(Divine, AFullBagRefusesTheAwardAndKeepsTheHand)
{
    TempDir dir;
    writePlayerTables(dir, 3);
    fillBag(1); // two crystal kinds need two places
    Outbox out;
    deal({2, 2, 2, 2, 4}, 7, 3, 13);
    EXPECT_EQ(Mod_Divine::getSingleton().GetAward(), kDivineBagFull);
    EXPECT_TRUE(out.sent.empty());
    // The refusal leaves the hand as it was, so the award can be taken once there is room.
    EXPECT_EQ(Mod_Divine::getSingleton().GetCurAward(), 210);
    deal({1, 1, 1, 2, 3}, 7, 3, 11); // three alike: coins only, no place needed
    fillBag(0);
    EXPECT_EQ(Mod_Divine::getSingleton().GetAward(), 0);
}

TEST(Divine, ChangesAreFreeForTenThenCostFiveIngots)
{
    TempDir dir;
    writePlayerTables(dir);
    Outbox out;
    Mod_Divine& d = Mod_Divine::getSingleton();
    // A true flag marks a card to be replaced, here the first and the last.
    bool flags[5] = {true, false, false, false, true};
    // Nine changes are already used, so just one free change is left.
    deal({1, 2, 3, 4, 5}, 5, 9, 11);
    setIngots(6);
    ASSERT_EQ(d.ChangeCards(flags), 0); // the tenth change
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), 6);
    EXPECT_EQ(d.GetFreeChgCards(), 0);
    EXPECT_EQ(d.GetCards()[1], 2);      // unflagged cards stay
    ASSERT_EQ(d.ChangeCards(flags), 0); // the eleventh costs 5
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), 1);
    EXPECT_EQ(d.ChangeCards(flags), kDivineNotEnoughIngots);
    // The refused change is neither counted nor sent: the number stays at 11 and the outbox at two
    // requests.
    EXPECT_EQ(d.GetChanges(), 11);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[1][5], 1);   // kind 1
    EXPECT_EQ(out.sent[1][12], 11); // changes used
}

TEST(Divine, TheHistoryOutlivesARestartAndTheDayClearsIt)
{
    TempDir dir;
    engine::Settings& s = engine::Settings::instance();
    s.setInt("divine1", 300);
    s.setInt("divine2", 401);
    s.setInt("divine4", 100);                   // after a gap: not part of the list
    Mod_Divine& d = Mod_Divine::getSingleton(); // built now: reads the settings
    ASSERT_EQ(d.GetHistory().size(), 2u);
    // The list follows the number in the key, so divine2 becomes index 1.
    EXPECT_EQ(d.GetHistory()[1].code, 401);

    Wire reset(12, 6);
    reset.u8(5, 4);
    EXPECT_EQ(d.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0); // passes on
    EXPECT_TRUE(d.GetHistory().empty());
    // The stored copy has to go as well, or the old awards would return with the next start.
    EXPECT_EQ(s.getInt("divine1"), 0);
    EXPECT_EQ(d.GetTurns(), 10);
    int t = d.GetTarget();
    // The new target is random, so only its form is checked: two digits, each from 1 to 5.
    EXPECT_TRUE(t / 10 >= 1 && t / 10 <= 5 && t % 10 >= 1 && t % 10 <= 5) << t;
}

TEST(Divine, AShortMessageChangesNothing)
{
    deal({1, 2, 3, 4, 5}, 4, 2, 11);
    Wire w(21, 13);
    // Cutting to 12 bytes takes away the target at offset 12. The message is still claimed with 1,
    // but the 9 turns it carries must not replace the 4 already set.
    w.u8(10, 9).cut(12);
    EXPECT_EQ(Mod_Divine::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
    EXPECT_EQ(Mod_Divine::getSingleton().GetTurns(), 4);
    EXPECT_EQ(Mod_Divine::getSingleton().GetCurAward(), 300);
}
