// The first week after a server opens (kai fu huo dong: server-opening events): eleven goals 0-10
// (no goal 7) among them recharge tiers, seven daily login cards and goals on the player's progress
// that the client tests itself; the server grants the rewards. Loads the reward sets that the
// second week (Mod_Kfhd2) shares.
#pragma once

#include "Module/Module.h"
#include "Module/rules/EventRules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/38, 23 bytes: 5 uint8 recharge tiers claimed; 6 int32 cards; 10 int32 cards turned again;
// 14-21 eight uint8 claimed flags of goals 2, 3, 4, 5, 6, 8, 9, 10; 22 uint8 event day.
constexpr uint8_t kMsgUserKfhd = 38;
constexpr int kMsgUserKfhdLen = 23;
// 1/39, 11 bytes: 5 uint8 goal; 6 uint8 result (0 granted, 1, 2); 7 int32 value.
constexpr uint8_t kMsgGetKfhd = 39;
constexpr int kMsgGetKfhdLen = 11;
// 2/55, 11 bytes: 5 uint8 goal; 6 uint8 operation; 7 int32 0 for a claim, else card x 10 + new value.
constexpr uint8_t kReqKfhd = 55;
constexpr int kReqKfhdLen = 11;

// What 2/55 asks.
enum KfhdOperation
{
    kKfhdClaim = 0,
    kKfhdTurnCard = 1,
    kKfhdTurnAgain = 2,
};

// The goals of the first week.
enum KfhdGoal
{
    kKfhdRecharge = 0,
    kKfhdCardsGoal = 1,
    kKfhdSoulLevel = 2,
    kKfhdRankHolder = 3,
    kKfhdElite = 4,
    kKfhdMasks = 5,
    kKfhdEquTier = 6,
    kKfhdMorale = 8,
    kKfhdWave = 9,
    kKfhdAll = 10,
    kKfhdGoals = 11,
};

// Results of both weeks' operations and claim answers (tips keys "Mod_Kfhd" / "Mod_Kfhd2" + code).
enum KfhdResult
{
    kKfhdTurnOver = 11,
    kKfhdCardTurned = 12,
    kKfhdCardLocked = 13, // the event day has not reached the card
    kKfhdTurnClaimed = 14,
    kKfhdAgainOver = 21,
    kKfhdAgainNotTurned = 22,
    kKfhdAgainDone = 23,
    kKfhdAgainNine = 24,
    kKfhdAgainNoIngots = 25,
    kKfhdAgainClaimed = 26,
    kKfhdWeekOver = 31, // also a claim answer 1
    kKfhdNotReachable = 32,
    kKfhdClaimRefused = 33, // a claim answer 2
};

class Mod_Kfhd : public Module
{
public:
    // The card the confirmation of a paid re-turn passes on; the screen sets it first.
    int m_nCard = 0;

    static constexpr int kAgainPrice = 20; // ingots
    static constexpr int kSoulGoalLevel = rules::kKfhdSoulGoal;
    static constexpr int kMaskGoal = rules::kKfhdMaskGoal;
    static constexpr int kEquTierGoal = rules::kKfhdEquTierGoal;
    static constexpr int kMoraleGoal = rules::kKfhdMoraleGoal;
    static constexpr int kTroopSkillGoal = rules::kKfhdTroopSkillGoal;
    static constexpr int kEliteGoalStage = rules::kKfhdEliteGoalStage;
    static constexpr int kMaxEventDay = 6;

    // One recharge tier of kfcz.csv.
    struct Kfcz
    {
        int id = 0;
        int cznum = 0; // total recharge needed
        int flnum = 0; // bonus ingots
    };

    // One reward set of kfhd.csv.
    struct Kfhd
    {
        int id = 0;
        std::string name;
        int award[8] = {};
        int num[8] = {};
    };

    static Mod_Kfhd& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int Get(int goal);
    int TurnCard(int card);
    int TurnCardAgain(int card);
    int TurnCardAgain() { return TurnCardAgain(m_nCard); }

    bool GetAble(int goal) const;
    bool Geted(int goal) const;
    bool IsOver(int goal) const;
    int GetKfhd(int id, Kfhd& out) const;
    int GetWeek() const;
    bool HasAward() const;
    void Run(float dt);
    void GetTime();

    // Adds every item of a reward set through the item module.
    void GrantSet(const Kfhd& set) const;
    // The claim answer's result as the screens see it: 0, or a refusal code (1 -> 31, 2 -> 33).
    static int ClaimAnswer(int result);

    int GetSecondsLeft() const { return m_secondsLeft; }
    int GetTiersClaimed() const { return m_tiersClaimed; }
    int GetCards() const { return m_cards; }
    int GetCardsAgain() const { return m_cardsAgain; }
    int GetEventDay() const { return m_eventDay; }
    int GetCard(int card) const;
    const std::vector<Kfcz>& GetTiers() const { return m_tiers; }
    const std::vector<Kfhd>& GetSets() const { return m_sets; }

private:
    Mod_Kfhd() = default;
    int onRefresh(quorin::MsgReader& r);
    int onUserKfhd(quorin::MsgReader& r);
    int onGetKfhd(quorin::MsgReader& r);
    static int flagIndex(int goal); // index into m_flags, -1 for goals 0, 1, 7 and others
    bool flag(int goal) const;
    bool cardsClaimed() const { return m_cards >= 10000000; }

    int m_secondsLeft = 0;
    bool m_started = false; // the countdown runs once 1/38 arrived
    int m_tiersClaimed = 0;
    int m_cards = 0;
    int m_cardsAgain = 0;
    int m_flags[8] = {}; // goals 2, 3, 4, 5, 6, 8, 9, 10
    int m_eventDay = 0;
    std::vector<Kfcz> m_tiers;
    std::vector<Kfhd> m_sets;
};
