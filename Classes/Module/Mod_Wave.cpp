/*
 * Keeps the player's daily wave survival attempt, its last result and the ranking. The server
 * supplies the attempts and ranking rows, while the details of the last result live in local
 * settings. EndFight settles a run, reports it and stores the result; onUserWave later restores
 * that result or wipes it, depending on the attempts left. The result fields and the settings are
 * kept in step through clearResult, readResult and writeResult.
 */
#include "Module/Mod_Wave.h"
#include "Module/Refresh.h"

#include "Module/EventAwards.h"
#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Item.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "quorin/net/Message.h"

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4 the daily reset, 13 wave survival changed).

constexpr int kAttemptsPerDay = 1;

// Shared by readResult and writeResult. Renaming a key would cut the player off from a result
// already stored under the old one.
constexpr const char* kKeyHit = "wave_hit";
constexpr const char* kKeyTime = "wave_time";
constexpr const char* kKeyScore = "wave_score";
constexpr const char* kKeyItems = "wave_itemnum";
constexpr const char* kKeyMoney = "wave_moneynum";
} // namespace

Mod_Wave& Mod_Wave::getSingleton()
{
    static Mod_Wave wave;
    return wave;
}

int Mod_Wave::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserWave) return onUserWave(r);
    if (r.id() == kMsgTopWave) return onTopWave(r);
    return 0;
}

// Returns 0 for a short message or another kind, so other modules can still handle it. Only the
// wave-specific kind is consumed, and it merely notifies listeners.
int Mod_Wave::onRefresh(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgRefreshLen)) return 0;
    uint8_t kind = r.u8();
    if (kind == kRefreshDaily)
    {
        m_attempts = kAttemptsPerDay;
        clearResult();
        NetListenerMgr::getSingleton().onProc(kNotifyWaveReset, 0, 0);
        return 0; // the daily reset travels on to the other modules
    }
    if (kind == kRefreshWave)
    {
        NetListenerMgr::getSingleton().onProc(kNotifyWaveChanged, 0, 0);
        return 1;
    }
    return 0;
}

int Mod_Wave::onUserWave(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgUserWaveLen)) return 1;
    m_attempts = r.u8();
    m_eventFlag = r.u8() == 1;
    // An unused attempt means a new day: yesterday's stored result goes.
    if (m_attempts == kAttemptsPerDay)
        clearResult();
    else
        readResult();
    return 1;
}

// A known index replaces its row, and any other index is appended at the end while there is room.
// With 3 rows held, index 1 overwrites the second row and index 7 becomes the fourth. The marker
// is kept even if the row is dropped.
int Mod_Wave::onTopWave(quorin::MsgReader& r)
{
    if (!r.atLeast(kMsgTopWaveLen)) return 1;
    size_t index = r.u8();
    TopWave row;
    row.name = r.name();
    row.value1 = r.u8();
    row.value2 = r.i32();
    m_marker = r.u8();
    if (index < m_top.size())
        m_top[index] = std::move(row);
    else if (m_top.size() < size_t(kMaxTopRows))
        m_top.push_back(std::move(row));
    else
        KV_WARN("wave ranking full, row %zu dropped", index);
    return 1;
}

// Returns the rows held now, while the request asks for newer ones with the last marker received.
// Because the result is a reference, later messages change what the caller sees.
const std::vector<Mod_Wave::TopWave>& Mod_Wave::GetTopWave()
{
    Request(kReqWaveTop, kReqWaveTopLen).u8(m_marker).send();
    return m_top;
}

// A score that earns no stones always fits, without asking the bag.
bool Mod_Wave::AwardFits(int score)
{
    int stones = rules::waveStones(score);
    return stones == 0 || bagCanTake(rules::kWaveStone, stones);
}

// Returns false only if stones were earned and could not be added; a run without stones gives
// true. The coins do not affect the result.
bool Mod_Wave::EndFight(int kills, int seconds, int score, const int* losses)
{
    m_kills = kills;
    m_seconds = seconds;
    m_score = score;
    m_attempts = m_attempts > 0 ? m_attempts - 1 : 0;
    m_itemNum = rules::waveStones(score);
    m_moneyNum = rules::waveCopper(score);

    int sent[Mod_Arms::kTypes] = {};
    Mod_Arms& arms = Mod_Arms::getSingleton();
    for (int t = 0; t < Mod_Arms::kTypes; ++t)
    {
        int loss = losses && losses[t] > 0 ? losses[t] : 0;
        // The request carries the loss as given, with negatives turned to 0 but not cut to the
        // stock: 10 held and 15 lost leaves 0 here and reports 15.
        sent[t] = loss;
        int left = arms.GetArmsNum(t) - loss;
        arms.SetArmsNum(t, left < 1 ? 0 : left);
    }
    Mod_Formation::getSingleton().UpdateArmsNum();

    Mod_Item& items = Mod_Item::getSingleton();
    bool fitted = true;
    if (m_itemNum > 0) fitted = items.AddUserItem(rules::kWaveStone, m_itemNum, kStaminaEnergyCap) != 0;
    if (m_moneyNum > 0) items.AddUserItem(kItemCoins, m_moneyNum, kStaminaEnergyCap);

    Request q(kReqWaveEnd, kReqWaveEndLen);
    q.i32(score);
    for (int loss : sent) q.i32(loss);
    q.send();

    // Stored so that onUserWave can show this result again after a restart, when the server
    // reports the attempt as used.
    writeResult();
    return fitted;
}

// Writes the zeros to the settings as well; otherwise a later readResult would bring the old
// result back.
void Mod_Wave::clearResult()
{
    m_score = m_seconds = m_kills = m_itemNum = m_moneyNum = 0;
    writeResult();
}

void Mod_Wave::readResult()
{
    const engine::Settings& s = engine::Settings::instance();
    m_kills = s.getInt(kKeyHit);
    m_seconds = s.getInt(kKeyTime);
    m_score = s.getInt(kKeyScore);
    m_itemNum = s.getInt(kKeyItems);
    m_moneyNum = s.getInt(kKeyMoney);
}

void Mod_Wave::writeResult() const
{
    engine::Settings& s = engine::Settings::instance();
    s.setInt(kKeyHit, m_kills);
    s.setInt(kKeyTime, m_seconds);
    s.setInt(kKeyScore, m_score);
    s.setInt(kKeyItems, m_itemNum);
    s.setInt(kKeyMoney, m_moneyNum);
    s.flush();
}
