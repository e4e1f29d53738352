// Divination: a daily five-card game. Turn five cards (values 1-5), change chosen cards again (ten
// changes a day free, then ingots), and take the award of the hand: a base award by its pattern and
// a bonus when it matches the day's lucky target. The day's awards are a history kept in settings.
#pragma once

#include "Module/Module.h"

#include <cstdint>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/21, 13 bytes: 5-9 five uint8 cards; 10 uint8 turns left; 11 uint8 changes used; 12 uint8 lucky target.
constexpr uint8_t kMsgUserDivine = 21;
constexpr int kMsgUserDivineLen = 13;
// 2/28, 15 bytes: 5 uint8 kind (0 turn, 1 change, 2 award); 6-10 five uint8 cards (0 for an award);
// 11 uint8 turns left; 12 uint8 changes used; 13 uint16 lucky target, or the award code.
constexpr uint8_t kReqDivine = 28;
constexpr int kReqDivineLen = 15;

// Refusal codes of Mod_Divine's operations (tips key "Mod_Divine" + code).
enum DivineResult
{
    kDivineNoTurn = 11,
    kDivineNotEnoughIngots = 21,
    kDivineNoHand = 31,
    kDivineBagFull = 32,
};

class Mod_Divine : public Module
{
public:
    // The cards the confirmation of a paid change passes on; the screen sets them first.
    bool m_bChange[5] = {};

    // An award resolved into its three items: coins, green crystal, blue crystal.
    struct Divine
    {
        int items[3] = {};
        int counts[3] = {};
    };

    // One award code taken today.
    struct DivineInfo
    {
        int code = 0;
    };

    static Mod_Divine& getSingleton();

    int OnUserProcMessage(void* peer, void* msg, int len) override;

    int TurnCards();
    int ChangeCards(const bool* flags);
    int ChangeCards() { return ChangeCards(m_bChange); }
    int GetChgCardsPrice() const;
    int GetFreeChgCards() const;
    int GetCurAward() const;
    int GetAward();
    int ResolveAward(int code, bool bonus, Divine& out) const;
    void ResolveAward(int k, Divine& out) const;

    // Reads the history back from the settings; empties it and its settings.
    void Open();
    void Reset();

    const int* GetCards() const { return m_cards; }
    int GetTurns() const { return m_turns; }
    int GetChanges() const { return m_changes; }
    int GetTarget() const { return m_target; }
    const std::vector<DivineInfo>& GetHistory() const { return m_history; }

private:
    Mod_Divine();
    int onRefresh(quorin::MsgReader& r);
    int onUserDivine(quorin::MsgReader& r);
    void send(int kind, int value);

    int m_cards[5] = {};
    int m_turns = 0;
    int m_changes = 0;
    int m_target = 0;
    std::vector<DivineInfo> m_history;
};
