// The daily task board: up to five offered tasks, one taken at a time, progress reported by the
// other modules through CompleteTask(kind, n), score and honour for each completed task, four cycles
// of target tasks a day and score awards claimed one at a time.
#pragma once

#include "Module/Guarded.h"
#include "Module/Module.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorin
{
class MsgReader;
}

// Message layouts (offsets from the first header byte).
// 1/23 and 2/30, 56 bytes: 5 uint8 cycle; 6 int32 current task; 10 int32 progress; 14 uint8 attempts
// left; 15 uint8 refreshes used; 16 uint8 score; 17 uint8 task level; 18 uint8 target flags (bits 0-3);
// 19 uint8 award bits; 20 four int32 target ids; 36 five int32 offer ids (0 for none).
constexpr uint8_t kMsgUserTask = 23;
constexpr uint8_t kReqTaskInfo = 30;
constexpr int kTaskInfoLen = 56;
// 2/31, 10 bytes: 5 uint8 operation; 6 int32 value.
constexpr uint8_t kReqUserTask = 31;
constexpr int kReqUserTaskLen = 10;

// Refusal codes of Mod_Task's operations (tips key "Mod_Task" + code).
enum TaskResult
{
    kTaskNoAttemptLeft = -2, // CompleteTask(kind, n)
    kTaskAwardRefused = 11,  // GetAward: the bag cannot take the award
    kTaskNotEnoughIngots = 21,
};

// What the other modules report through CompleteTask(kind, n); a task of type kind + 1 advances.
enum TaskProgressKind
{
    kTaskArenaFight = 0,
    kTaskEquipStrengthen = 1,
    kTaskMaskRob = 2,
    kTaskStageBattle = 3,
    kTaskEliteBattle = 4,
    kTaskRecruit = 5, // n: troops recruited
    kTaskDivine = 6,
    kTaskSoulRaise = 7,
    kTaskMoraleRaise = 8,
    kTaskIngotsSpent = 9, // n: ingots spent
};

class Mod_Task : public Module
{
public:
    static constexpr int kAwards = 8;
    static constexpr int kMaxTargets = 4;
    static constexpr int kMaxOffers = 5;
    static constexpr int kAttemptsPerDay = 10;
    static constexpr int kLastCycle = 4;
    static constexpr int kRefreshPrice = 10; // ingots, once the free refreshes are used

    // One row of task.csv; id / 100000 is the task's group.
    struct TaskInfo
    {
        int id = 0;
        int max = 0;
        int morale = 0; // honour points on completion
        int score = 0;
        int type = 0; // 1-10: the progress kind + 1 that advances it
        std::string icon;
        std::string title;
        std::string info;
    };

    // One row of taskaward.csv: the awards of one task level.
    struct TaskAwardInfo
    {
        int level = 0;
        int score[kAwards] = {};
        int awardtype[kAwards] = {}; // item ids
        int awardnum[kAwards] = {};
        std::string itemshow[kAwards];
    };

    // The player's day on the board.
    struct DynamicTaskInfo
    {
        Guarded cycle;     // 1-4, 5 once the fourth is done, 0 before the first reset
        Guarded curTask;   // 0 for none
        Guarded progress;  // of the current task
        Guarded attempts;  // left today
        Guarded refreshes; // used today
        Guarded score;
        Guarded level; // the task level
        bool targetDone[kMaxTargets] = {};
        uint8_t awardBits = 0; // bit j: award j earned and not yet claimed
        std::vector<int> targets;
        std::vector<int> offers;

        static int GetMaxFreeNum();
    };

    static Mod_Task& getSingleton();

    void Init() override;
    void OnLoadEnd(const char* file) override;
    int OnUserProcMessage(void* peer, void* msg, int len) override;

    // --- operations ---
    int RecvTask(int id);
    int GiveupTask();
    int CompleteTask(int kind, int n);
    int CompleteTask();
    int Ref();
    int UpLevel();
    int GetAward();
    void resetTask(bool force);
    void SendTaskInfo();
    void SendUserTask(int op, int value);

    // --- queries ---
    bool CanCompleteTask() const;
    bool CanCompleteMainTask() const;
    bool IsOver() const;
    int GetTaskOtherScore() const;
    int CanLevelUp() const;
    const TaskAwardInfo* GetAwardLst() const;
    const TaskInfo* GetTask(int id) const;
    const DynamicTaskInfo& GetInfo() const { return m_info; }
    const std::vector<TaskInfo>& GetTasks() const { return m_tasks; }
    const std::vector<TaskAwardInfo>& GetAwardRows() const { return m_awards; }

    // The row position through index (may be null) and the row's id; -1 for an empty table.
    int GetRandTaskId(int* index) const;

private:
    Mod_Task() = default;

    int onRefresh(quorin::MsgReader& r);
    int onUserTask(quorin::MsgReader& r);
    void resetCanRecv();
    void resetTarget();
    void drawDistinctGroups(std::vector<int>& into, size_t wanted);
    int highestReachedAward(int score) const;
    static bool allMoraleAtLevel();
    void notifyChanged();

    DynamicTaskInfo m_info;
    std::vector<TaskInfo> m_tasks;
    std::vector<TaskAwardInfo> m_awards;
};
