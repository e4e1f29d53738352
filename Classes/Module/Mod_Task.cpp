/*
 * Runs the task board on m_info, which a server message replaces whole and the operations change
 * locally. Changes go out either as a full snapshot (SendTaskInfo) or as one operation with one
 * value (SendUserTask). A task is taken with RecvTask, advanced by CompleteTask(kind, n) and
 * closed by CompleteTask(), which adds score, ticks off a target and may start the next cycle.
 * Score that crosses a threshold sets an award bit, and GetAward clears these bits one at a time.
 */
#include "Module/Mod_Task.h"
#include "Module/Refresh.h"

#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "Module/Request.h"
#include "Module/rules/EventRules.h"
#include "app/QRandom.h"
#include "engine/log.h"
#include "quorin/net/Message.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <set>

namespace
{
// 1/12, 6 bytes: 5 uint8 refresh kind (4: the daily reset).

enum UserTaskOp
{
    kOpRefresh = 0,   // value: ingots held afterwards
    kOpCompleted = 1, // value: the task id
    kOpAward = 2,     // value: award row level x 1000 + threshold
    kOpProgress = 3,  // value: the current progress
};

int thresholdOf(const Mod_Task::TaskAwardInfo& row, int j)
{
    // An award column without an item is no award: its threshold is never reached.
    return row.awardtype[j] != 0 ? row.score[j] : INT_MAX;
}
} // namespace

Mod_Task& Mod_Task::getSingleton()
{
    static Mod_Task task;
    return task;
}

int Mod_Task::DynamicTaskInfo::GetMaxFreeNum()
{
    return Mod_User::getSingleton().GetVipRoot(0);
}

void Mod_Task::Init()
{
    // OnLoadEnd appends, so without clearing a second Init would double the rows.
    m_tasks.clear();
    m_awards.clear();
    load("task.csv");
    load("taskaward.csv");
}

void Mod_Task::OnLoadEnd(const char* file)
{
    if (std::strcmp(file, "task.csv") == 0)
    {
        for (int r = 1; r < rows(); ++r)
        {
            quorin::CsvRow c = row(r);
            TaskInfo t{c.integer("id"),   c.integer("max"), c.integer("morale"), c.integer("score"),
                       c.integer("type"), c.text("icon"),   c.text("title"),     c.text("info")};
            // Id 0 means no task in curTask and an empty slot in the messages, so a row with such
            // an id could not be told from none.
            if (t.id <= 0)
            {
                KV_WARN("task.csv row %d: no id", r);
                continue;
            }
            m_tasks.push_back(std::move(t));
        }
        return;
    }
    for (int r = 1; r < rows(); ++r)
    {
        quorin::CsvRow c = row(r);
        TaskAwardInfo a;
        a.level = c.integer("level");
        for (int j = 0; j < kAwards; ++j)
        {
            char col[16];
            // The columns count from 1 and the arrays from 0: j = 0 reads score1, awardtype1,
            // awardnum1 and itemshow1.
            std::snprintf(col, sizeof col, "score%d", j + 1);
            a.score[j] = c.integer(col);
            std::snprintf(col, sizeof col, "awardtype%d", j + 1);
            a.awardtype[j] = c.integer(col);
            std::snprintf(col, sizeof col, "awardnum%d", j + 1);
            a.awardnum[j] = c.integer(col);
            std::snprintf(col, sizeof col, "itemshow%d", j + 1);
            a.itemshow[j] = c.text(col);
        }
        m_awards.push_back(std::move(a));
    }
}

int Mod_Task::OnUserProcMessage(void*, void* msg, int len)
{
    quorin::MsgReader r(msg, len);
    if (r.category() != quorin::kServerMessage) return 0;
    if (r.id() == kMsgRefresh) return onRefresh(r);
    if (r.id() == kMsgUserTask) return onUserTask(r);
    return 0;
}

int Mod_Task::onRefresh(quorin::MsgReader& r)
{
    if (r.atLeast(kMsgRefreshLen) && r.u8() == kRefreshDaily) resetTask(true);
    return 0; // the daily reset travels on to the other modules
}

int Mod_Task::onUserTask(quorin::MsgReader& r)
{
    if (!r.atLeast(kTaskInfoLen)) return 1;
    // Read into a fresh object, so lists and flags of the previous state cannot linger. The reads
    // must keep the byte order of the layout, as each one moves the reader on.
    DynamicTaskInfo d;
    d.cycle = r.u8();
    d.curTask = r.i32();
    d.progress = r.i32();
    d.attempts = r.u8();
    d.refreshes = r.u8();
    d.score = r.u8();
    d.level = r.u8();
    uint8_t flags = r.u8();
    for (int i = 0; i < kMaxTargets; ++i) d.targetDone[i] = (flags >> i) & 1;
    d.awardBits = r.u8();
    // All slots are read, even those holding 0, or the offers would start at the wrong byte. Zeros
    // are padding and are not stored.
    for (int i = 0; i < kMaxTargets; ++i)
        if (int id = r.i32()) d.targets.push_back(id);
    for (int i = 0; i < kMaxOffers; ++i)
        if (int id = r.i32()) d.offers.push_back(id);
    m_info = std::move(d);
    notifyChanged();
    return 1;
}

// The mirror of onUserTask: same fields, same order. Short lists are padded with zeros, so the
// length stays fixed: 5 header bytes, 15 of fields, 16 of targets and 20 of offers make 56.
void Mod_Task::SendTaskInfo()
{
    uint8_t flags = 0;
    for (int i = 0; i < kMaxTargets; ++i)
        if (m_info.targetDone[i]) flags |= uint8_t(1 << i);
    Request q(kReqTaskInfo, kTaskInfoLen);
    q.u8(uint8_t(m_info.cycle))
        .i32(int32_t(m_info.curTask))
        .i32(int32_t(m_info.progress))
        .u8(uint8_t(m_info.attempts))
        .u8(uint8_t(m_info.refreshes))
        .u8(uint8_t(m_info.score))
        .u8(uint8_t(m_info.level))
        .u8(flags)
        .u8(m_info.awardBits);
    for (size_t i = 0; i < size_t(kMaxTargets); ++i) q.i32(i < m_info.targets.size() ? m_info.targets[i] : 0);
    for (size_t i = 0; i < size_t(kMaxOffers); ++i) q.i32(i < m_info.offers.size() ? m_info.offers[i] : 0);
    q.send();
}

void Mod_Task::SendUserTask(int op, int value)
{
    Request(kReqUserTask, kReqUserTaskLen).u8(uint8_t(op)).i32(value).send();
}

void Mod_Task::notifyChanged()
{
    NetListenerMgr::getSingleton().onProc(kNotifyTasksChanged, 0, 0);
}

// --- drawing ---

int Mod_Task::GetRandTaskId(int* index) const
{
    if (m_tasks.empty()) return -1;
    int i = QRandom::getSingleton().Random(int(m_tasks.size()));
    // An index outside the table falls back to row 0, so the access below stays in range.
    if (i < 0 || size_t(i) >= m_tasks.size()) i = 0;
    if (index) *index = i;
    return m_tasks[size_t(i)].id;
}

// Draws rows until the list holds the wanted number, throwing away a row whose group is already
// taken: after 300012, task 300047 is of the same group 3 and is drawn again. Callers empty the
// list first. With an empty table wanted becomes 0, so the -1 of GetRandTaskId is never stored.
void Mod_Task::drawDistinctGroups(std::vector<int>& into, size_t wanted)
{
    // A table with fewer groups than wanted gives fewer tasks rather than drawing for ever.
    std::set<int> groups;
    for (const TaskInfo& t : m_tasks) groups.insert(rules::taskGroup(t.id));
    if (wanted > groups.size()) wanted = groups.size();

    std::set<int> taken;
    for (int id : into) taken.insert(rules::taskGroup(id));
    while (into.size() < wanted)
    {
        int id = GetRandTaskId(nullptr);
        if (taken.insert(rules::taskGroup(id)).second) into.push_back(id);
    }
}

void Mod_Task::resetCanRecv()
{
    m_info.offers.clear();
    drawDistinctGroups(m_info.offers, size_t(kMaxOffers));
}

// The cycle number is also the number of targets: cycle 3 draws three. It is read here, so a
// caller that changes the cycle must do so before the call.
void Mod_Task::resetTarget()
{
    for (bool& f : m_info.targetDone) f = false;
    m_info.targets.clear();
    int cycle = int(m_info.cycle);
    // The message and the flags hold four targets; the fifth cycle only closes the day.
    size_t wanted = size_t(cycle < 0 ? 0 : cycle > kMaxTargets ? kMaxTargets : cycle);
    drawDistinctGroups(m_info.targets, wanted);
}

// Without force this works only while cycle is 0, before the first reset. The daily message forces
// it. The task level is kept.
void Mod_Task::resetTask(bool force)
{
    if (int(m_info.cycle) != 0 && !force) return;
    m_info.cycle = 1;
    m_info.refreshes = 0;
    m_info.curTask = 0;
    m_info.progress = 0;
    m_info.attempts = kAttemptsPerDay;
    m_info.score = 0;
    m_info.awardBits = 0;
    for (bool& f : m_info.targetDone) f = false;
    m_info.targets.clear();
    m_info.offers.clear();
    // Without tasks there is nothing to draw, and the cleared day is not sent.
    if (m_tasks.empty()) return;
    resetTarget();
    resetCanRecv();
    SendTaskInfo();
}

// --- operations ---

bool Mod_Task::allMoraleAtLevel()
{
    int level = Mod_User::getSingleton().GetValue(kValueLevel);
    for (int t = 0; t < Mod_Arms::kTypes; ++t)
        if (Mod_Arms::getSingleton().GetMoraleLevel(t) < level) return false;
    return true;
}

int Mod_Task::RecvTask(int id)
{
    const TaskInfo* task = GetTask(id);
    if (!task) return kBadArgument; // a task without a row could never be completed
    // Taking the current task again keeps its progress; another task starts from 0.
    if (int(m_info.curTask) != id) m_info.progress = 0;
    m_info.curTask = id;
    // Morale that cannot rise any more would leave a morale task stuck: it is credited at once.
    if (task->type == kTaskMoraleRaise + 1 && allMoraleAtLevel()) CompleteTask(kTaskMoraleRaise, 0);
    notifyChanged();
    return kDone;
}

int Mod_Task::GiveupTask()
{
    if (int(m_info.curTask) == 0) return kBadArgument;
    m_info.curTask = 0;
    m_info.progress = 0;
    notifyChanged();
    return kDone;
}

// Advances the current task when its type is kind + 1. A report of another kind returns kDone and
// changes nothing, so modules can report without knowing which task is taken. Reaching the maximum
// does not close the task; that takes CompleteTask().
int Mod_Task::CompleteTask(int kind, int n)
{
    if (int(m_info.curTask) == 0) return kBadArgument;
    if (int(m_info.attempts) <= 0) return kTaskNoAttemptLeft;
    const TaskInfo* task = GetTask(int(m_info.curTask));
    if (!task || n < 0) return kBadArgument;

    if (task->type == kTaskMoraleRaise + 1 && allMoraleAtLevel()) n += 10;
    if (task->type != kind + 1) return kDone;

    // Summed in 64 bits so a large n cannot overflow. With max 5 and progress 3, n = 1 stores and
    // sends 4, while n = 4 gives 7, is cut to 5 and sends the whole state.
    int64_t progress = int64_t(m_info.progress) + n;
    if (progress < task->max)
    {
        m_info.progress = progress;
        SendUserTask(kOpProgress, int(progress));
    }
    else
    {
        m_info.progress = task->max;
        SendTaskInfo();
    }
    notifyChanged();
    return kDone;
}

// Closes the current task if its progress is full; otherwise it only sends the progress again. The
// order matters: the target is ticked before the cycle is checked, and the award reached is noted
// before any score is added.
int Mod_Task::CompleteTask()
{
    const TaskInfo* task = GetTask(int(m_info.curTask));
    if (!task) return kBadArgument;
    if (int(m_info.progress) < task->max)
    {
        SendUserTask(kOpProgress, int(m_info.progress));
        notifyChanged();
        return kDone;
    }
    if (int(m_info.attempts) <= 0) return kTaskNoAttemptLeft;

    int group = rules::taskGroup(task->id);
    // The group decides, not the id, so a different task of the same group also fulfils the
    // target. The break lets one task tick off one target at most.
    for (size_t i = 0; i < m_info.targets.size() && i < size_t(kMaxTargets); ++i)
        if (rules::taskGroup(m_info.targets[i]) == group && !m_info.targetDone[i])
        {
            m_info.targetDone[i] = true;
            break;
        }

    const TaskAwardInfo* row = GetAwardLst();
    int thresholds[kAwards];
    for (int j = 0; j < kAwards; ++j) thresholds[j] = row ? thresholdOf(*row, j) : INT_MAX;
    int before = rules::taskHighestAward(thresholds, int(m_info.score));

    // task points into m_tasks, not into m_info, so its id, score and morale can still be read
    // after this.
    m_info.curTask = 0;
    m_info.progress = 0;
    m_info.attempts -= 1;

    if (CanCompleteMainTask())
    {
        // The bonus belongs to the cycle just finished, so it is added before cycle goes up;
        // resetTarget then draws for the new one. Finishing cycle 2 pays its bonus and draws three
        // targets.
        m_info.score += rules::taskCycleBonus(int(m_info.cycle));
        m_info.cycle += 1;
        resetTarget();
        resetCanRecv();
    }
    m_info.score += task->score;

    int after = rules::taskHighestAward(thresholds, int(m_info.score));
    // Sets bits just for awards reached by this task: before 1 and after 3 set bits 2 and 3. Those
    // up to before are left alone, so a claimed award does not come back.
    for (int j = before + 1; j <= after; ++j) m_info.awardBits |= uint8_t(1 << j);

    Mod_User::getSingleton().ChgValue(kValueHonour, task->morale);

    SendUserTask(kOpProgress, 0);
    SendUserTask(kOpCompleted, task->id);
    resetCanRecv();
    // Sent last, so the snapshot carries the new offers along with the score, cycle and award
    // bits.
    SendTaskInfo();
    notifyChanged();
    return kDone;
}

// Redraws the offers, which is refused while a task is taken. Free refreshes are used up first:
// with 2 free ones, the third costs kRefreshPrice ingots and leaves the counter at 2.
int Mod_Task::Ref()
{
    if (int(m_info.curTask) != 0) return kBadArgument;
    Mod_User& user = Mod_User::getSingleton();
    if (int(m_info.refreshes) < DynamicTaskInfo::GetMaxFreeNum())
        m_info.refreshes += 1;
    else
    {
        if (user.GetValue(kValueIngots) < kRefreshPrice) return kTaskNotEnoughIngots;
        user.ChgValue(kValueIngots, -kRefreshPrice);
    }
    resetCanRecv();
    SendUserTask(kOpRefresh, user.GetValue(kValueIngots));
    notifyChanged();
    return kDone;
}

// Gives the first row in table order above the task level and within the player's level, or -1.
// With rows 20, 30 and 40, task level 20 and player level 45, it gives 30, so levels are climbed
// one row at a time.
int Mod_Task::CanLevelUp() const
{
    int level = Mod_User::getSingleton().GetValue(kValueLevel);
    for (const TaskAwardInfo& a : m_awards)
        if (a.level > int(m_info.level) && a.level <= level) return a.level;
    return -1;
}

int Mod_Task::UpLevel()
{
    int level = CanLevelUp();
    if (level > 0)
    {
        m_info.level = level;
        m_info.score = 0;
        m_info.progress = 0;
        // The bits refer to the old level's row, so awards not claimed before levelling up are
        // gone. Cycle and attempts are kept.
        m_info.awardBits = 0;
        m_info.curTask = 0;
        resetCanRecv();
        resetTarget();
    }
    notifyChanged();
    return kDone;
}

// Claims one award per call, the lowest j whose bit is set and whose threshold the score has
// reached. kDone also comes back when there was nothing to claim.
int Mod_Task::GetAward()
{
    const TaskAwardInfo* row = GetAwardLst();
    for (int j = 0; row && j < kAwards; ++j)
    {
        if (int(m_info.score) < thresholdOf(*row, j) || !(m_info.awardBits & (1 << j))) continue;
        // An empty award is claimed with nothing added, rather than kept unclaimable for ever.
        int count = row->awardnum[j];
        if (count > 0 && !Mod_Item::getSingleton().AddUserItem(row->awardtype[j], count, kStaminaEnergyCap))
            return kTaskAwardRefused; // the bit stays for a later claim
        m_info.awardBits &= uint8_t(~(1 << j));
        // Level 30 with threshold 40 is sent as 30040.
        SendUserTask(kOpAward, row->level * 1000 + row->score[j]);
        break;
    }
    notifyChanged();
    return kDone;
}

// --- queries ---

bool Mod_Task::CanCompleteTask() const
{
    const TaskInfo* task = GetTask(int(m_info.curTask));
    return task && int(m_info.progress) >= task->max;
}

// The cycle is finished when as many targets are done as its number. There are four flags, so
// cycle 5 never matches and the count stops there.
bool Mod_Task::CanCompleteMainTask() const
{
    int met = 0;
    for (bool f : m_info.targetDone) met += f;
    return met == int(m_info.cycle);
}

bool Mod_Task::IsOver() const
{
    return int(m_info.cycle) > kLastCycle || int(m_info.attempts) <= 0;
}

int Mod_Task::GetTaskOtherScore() const
{
    return rules::taskCycleBonus(int(m_info.cycle));
}

// Takes the last row in table order whose level does not exceed the task level, which relies on
// rows sorted by rising level. With rows 20, 30 and 40, level 35 gives row 30; level 10, below
// them all, gives the first row. Null means an empty table.
const Mod_Task::TaskAwardInfo* Mod_Task::GetAwardLst() const
{
    if (m_awards.empty()) return nullptr;
    const TaskAwardInfo* found = nullptr;
    for (const TaskAwardInfo& a : m_awards)
        if (a.level <= int(m_info.level)) found = &a;
    return found ? found : &m_awards.front();
}

const Mod_Task::TaskInfo* Mod_Task::GetTask(int id) const
{
    if (id == 0) return nullptr;
    for (const TaskInfo& t : m_tasks)
        if (t.id == id) return &t;
    return nullptr;
}
