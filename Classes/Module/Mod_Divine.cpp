/*
 * Runs the card game on local state and reports each move to the server. An operation first tests
 * its refusals, then changes the cards and counters, and sends a request built from them. A server
 * message overwrites that state, and the daily refresh starts a new day with fresh turns and a
 * newly drawn target. Awards taken are kept twice, in m_history and under numbered settings keys
 * that run from 1 to the first zero.
 */
#include "Module/Mod_Divine.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "quorin/net/Message.h"

#include <string>

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4: the daily reset).

enum DivineKind
{
    kSendTurn = 0,
    kSendChange = 1,
    kSendAward = 2,
};

constexpr int kMaxHistory = 10000; // a settings file cannot make the history read for ever

std::string key(int n)
{
    return "divine" + std::to_string(n);
}

int drawCard()
{
    return QRandom::getSingleton().Random(5) + 1;
}
} // namespace

Mod_Divine& Mod_Divine::getSingleton()
{
    static Mod_Divine divine;
    return divine;
}

Mod_Divine::Mod_Divine()
{
    Open();
}

int Mod_Divine::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserDivine) return onUserDivine(r);
    return 0;
}

// Returns 0 even after a reset, so the length test must come before u8() to keep a short message
// from being read.
int Mod_Divine::onRefresh(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgRefreshLen) || r.u8() != kRefreshDaily) return 0;
    m_turns = rules::kDivineTurnsPerDay;
    m_changes = 0;
    // Drawn in its own statement because C++ does not fix the order in which arguments are
    // evaluated; this keeps the tens draw first.
    int tens = QRandom::getSingleton().Random(5);
    m_target = rules::divineLuckyTarget(tens, QRandom::getSingleton().Random(5));
    Reset();
    NetListenerMgr::getSingleton().onProc(kNotifyDivineChanged, 0, 0);
    return 0; // the daily reset travels on to the other modules
}

int Mod_Divine::onUserDivine(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserDivineLen)) return 1;
    for (int& c : m_cards)
    {
        c = r.u8();
        if (c > 5) c = 0; // no such card: not turned
    }
    m_turns = r.u8();
    m_changes = r.u8();
    m_target = r.u8();
    // A full count of turns means none was used today, so any history still in the settings
    // belongs to an earlier day.
    if (m_turns == rules::kDivineTurnsPerDay) Reset();
    return 1;
}

void Mod_Divine::send(int kind, int value)
{
    Request q(kReqDivine, kReqDivineLen);
    q.u8(uint8_t(kind));
    for (int c : m_cards) q.u8(kind == kSendAward ? 0 : uint8_t(c));
    q.u8(uint8_t(m_turns)).u8(uint8_t(m_changes)).u16(uint16_t(value)).send();
}

int Mod_Divine::TurnCards()
{
    if (m_turns <= 0) return kDivineNoTurn;
    for (int& c : m_cards) c = drawCard();
    --m_turns;
    send(kSendTurn, m_target);
    Mod_Task::getSingleton().CompleteTask(kTaskDivine, 1);
    return kDone;
}

int Mod_Divine::GetChgCardsPrice() const
{
    return m_changes < rules::kDivineFreeChanges ? 0 : rules::kDivineChangePrice;
}

int Mod_Divine::GetFreeChgCards() const
{
    int n = rules::kDivineFreeChanges - m_changes;
    return n < 0 ? 0 : n;
}

// The price is read before m_changes rises: with ten free changes, the tenth (m_changes 9) costs
// nothing and the eleventh (m_changes 10) is paid.
int Mod_Divine::ChangeCards(const bool* flags)
{
    if (!flags) return kBadArgument;
    int price = GetChgCardsPrice();
    Mod_User& user = Mod_User::getSingleton();
    if (user.GetValue(kValueIngots) < price) return kDivineNotEnoughIngots;
    for (int i = 0; i < rules::kDivineCards; ++i)
        if (flags[i]) m_cards[i] = drawCard();
    ++m_changes;
    if (price > 0) user.ChgValue(kValueIngots, -price);
    send(kSendChange, m_target);
    NetListenerMgr::getSingleton().onProc(kNotifyDivineChanged, 1, 0);
    return kDone;
}

int Mod_Divine::GetCurAward() const
{
    return rules::divineHandCode(m_cards, m_target);
}

// The result is a zero-based base pattern or the bonus part: code 300 gives 2 as a base and 3 as a
// bonus.
int Mod_Divine::ResolveAward(int code, bool bonus, Divine& out) const
{
    for (int i = 0; i < 3; ++i) out.items[i] = rules::kDivineItems[i];
    rules::divineAwardPart(code, bonus, out.counts);
    return bonus ? code / 100 : code / 100 - 1;
}

// Maps a table row to a code: 1-9 become base codes 100-900, 10 and 11 the bonus codes 10 and 1.
// With another k, out stays as it was.
void Mod_Divine::ResolveAward(int k, Divine& out) const
{
    if (k >= 1 && k <= 9)
        ResolveAward(k * 100, false, out);
    else if (k == 10)
        ResolveAward(10, true, out);
    else if (k == 11)
        ResolveAward(1, true, out);
}

int Mod_Divine::GetAward()
{
    int code = GetCurAward();
    if (code == 0) return kDivineNoHand;
    Divine base, bonus;
    ResolveAward(code, false, base);
    ResolveAward(code, true, bonus);
    int places = 0;
    // Item 0, the coins, takes no bag place. Base and bonus are added before the comparison, so a
    // crystal found in both needs one place.
    for (int i = 1; i < 3; ++i) places += base.counts[i] + bonus.counts[i] > 0;
    Mod_Item& items = Mod_Item::getSingleton();
    if (items.GetFreeBag() < places) return kDivineBagFull;

    for (int i = 0; i < 3; ++i)
    {
        int count = base.counts[i] + bonus.counts[i];
        if (count > 0) items.AddUserItem(base.items[i], count, kStaminaEnergyCap);
    }
    m_history.push_back({code});
    engine::Settings& s = engine::Settings::instance();
    // The size after push_back is the key number, so the first award goes under "divine1" and the
    // keys stay without gaps, as Open and Reset need.
    s.setInt(key(int(m_history.size())), code);
    s.flush();

    for (int& c : m_cards) c = 0;
    send(kSendAward, code);
    NetListenerMgr::getSingleton().onProc(kNotifyDivineChanged, 0, 0);
    return kDone;
}

void Mod_Divine::Open()
{
    const engine::Settings& s = engine::Settings::instance();
    m_history.clear();
    for (int i = 1; i <= kMaxHistory; ++i)
    {
        int code = s.getInt(key(i));
        if (code == 0) break;
        m_history.push_back({code});
    }
}

void Mod_Divine::Reset()
{
    engine::Settings& s = engine::Settings::instance();
    m_history.clear();
    bool changed = false;
    // Zeroes the keys up to the first one already zero, and flushes only if something was written.
    for (int i = 1; i <= kMaxHistory && s.getInt(key(i)) != 0; ++i)
    {
        s.setInt(key(i), 0);
        changed = true;
    }
    if (changed) s.flush();
}
