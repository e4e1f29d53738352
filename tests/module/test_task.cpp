/*
 * Takes the daily task board through its day: accepting, progress, completion, awards, refreshes
 * and the reset. Each test writes small task and award tables, initialises the module and, in most
 * cases, feeds a day message that replaces the whole state. It then calls one operation and
 * compares the resulting state with the requests caught in the Outbox. A change is sent either as
 * a short request with an operation and a value, or as the full 56-byte state.
 */
#include "EventKit.h"
#include "Module/Mod_Task.h"
#include "Module/Notify.h"
#include "WireKit.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// Five groups; ids are group x 100000 + 100 + colour.
constexpr const char* kTasks = "id,max,morale,score,type,icon,title,info\n"
                               "100101,1,30,25,1,t1,竞技切磋,挑战1次\n"
                               "200101,2,40,5,2,t2,精工锻造,强化2次\n"
                               "300101,3,50,5,3,t3,夺宝奇兵,争夺3次\n"
                               "400101,3,60,5,4,t4,南征北战,挑战3次\n"
                               "600101,20,70,5,6,t6,招兵买马,招募20名\n"
                               "900101,10,80,5,9,t9,鼓舞士气,提升10次\n";

// Writes two award rows with eight steps each: task level 0 has thresholds 10 to 80 and gives one
// item per step, level 20 has 20 to 160 and gives two.
void writeAwards(const TempDir& dir, int item)
{
    std::string text = "level";
    for (int j = 1; j <= 8; ++j)
        text += ",score" + std::to_string(j) + ",awardtype" + std::to_string(j) + ",awardnum" +
                std::to_string(j) + ",itemshow" + std::to_string(j);
    text += "\n0";
    for (int j = 1; j <= 8; ++j) text += "," + std::to_string(10 * j) + "," + std::to_string(item) + ",1,x";
    text += "\n20";
    for (int j = 1; j <= 8; ++j) text += "," + std::to_string(20 * j) + "," + std::to_string(item) + ",2,x";
    dir.write("taskaward.csv", text + "\n");
}

// Tables must be on disk before Init reads them. The default award, 500004, is credited as coins
// and needs no bag place.
Mod_Task& board(const TempDir& dir, int bagSize = 20, int awardItem = 500004)
{
    writePlayerTables(dir, bagSize);
    dir.write("task.csv", kTasks);
    writeAwards(dir, awardItem);
    Mod_Task::getSingleton().Init();
    return Mod_Task::getSingleton();
}

// One day's state with usable defaults; a test changes only the fields it is about.
struct Day
{
    int cycle = 1, cur = 0, progress = 0, attempts = 10, refreshes = 0, score = 0, level = 0, flags = 0,
        bits = 0;
    std::vector<int> targets = {200101};
    std::vector<int> offers = {300101, 400101};
};

// 1/23: 5 cycle; 6 current; 10 progress; 14 attempts; 15 refreshes; 16 score; 17 level; 18 target
// flags; 19 award bits; 20 four target ids; 36 five offer ids.
Wire dayMessage(const Day& d)
{
    Wire w(23, 56);
    w.u8(5, uint8_t(d.cycle))
        .u32(6, uint32_t(d.cur))
        .u32(10, uint32_t(d.progress))
        .u8(14, uint8_t(d.attempts));
    w.u8(15, uint8_t(d.refreshes)).u8(16, uint8_t(d.score)).u8(17, uint8_t(d.level)).u8(18, uint8_t(d.flags));
    w.u8(19, uint8_t(d.bits));
    // Slots past the given ids are left at zero, which the module skips when it reads the message.
    for (size_t i = 0; i < d.targets.size(); ++i) w.u32(20 + 4 * int(i), uint32_t(d.targets[i]));
    for (size_t i = 0; i < d.offers.size(); ++i) w.u32(36 + 4 * int(i), uint32_t(d.offers[i]));
    return w;
}

void setDay(const Day& d)
{
    Wire w = dayMessage(d);
    ASSERT_EQ(Mod_Task::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size()), 1);
}

std::vector<uint8_t> le32(int v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The operation byte is followed by the value, low byte first: 100101 becomes 5, 135, 1, 0.
std::vector<uint8_t> userTask(int op, int value)
{
    std::vector<uint8_t> p = {uint8_t(op)};
    for (uint8_t b : le32(value)) p.push_back(b);
    return request(31, p);
}
} // namespace

TEST(Task, TheDayMessageAndTheStateRequestShareOneLayout)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    Day d;
    d.cycle = 2, d.cur = 400101, d.progress = 1, d.attempts = 7, d.refreshes = 1, d.score = 33, d.level = 20;
    d.flags = 0b01, d.bits = 0b11, d.targets = {100101, 200101}, d.offers = {300101, 400101, 600101};
    Wire in = dayMessage(d);
    setDay(d);
    EXPECT_EQ(task.GetInfo().targets.size(), 2u); // zero ids skipped
    EXPECT_EQ(task.GetInfo().offers.size(), 3u);
    EXPECT_TRUE(task.GetInfo().targetDone[0]);

    Outbox out;
    task.SendTaskInfo();
    std::vector<uint8_t> expected = in.bytes;
    // The state request differs from the message only in bytes 3 and 4, the kind and id.
    expected[3] = 2, expected[4] = 30;
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], expected);

    Wire cut = dayMessage(Day());
    cut.cut(55);
    EXPECT_EQ(task.OnUserProcMessage(nullptr, cut.data(), cut.size()), 1);
    // The message is one byte too short, so the cycle stays 2 and does not become the default 1.
    EXPECT_EQ(int(task.GetInfo().cycle), 2);
}

TEST(Task, CompletingATaskEarnsEveryAwardItsScoreReaches)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    Day d;
    d.cur = 100101, d.progress = 1; // worth 25 score against thresholds 10, 20, 30, ...
    setDay(d);
    // Taken before the call, because the player module may hold a value from elsewhere; only the
    // difference is compared.
    int honour = Mod_User::getSingleton().GetValue(kValueHonour);
    Outbox out;
    Heard heard;
    ASSERT_EQ(task.CompleteTask(), 0);
    // 25 reaches the thresholds 10 and 20 but not 30, so the two lowest bits are set.
    EXPECT_EQ(task.GetInfo().awardBits, 0b11);
    EXPECT_EQ(int(task.GetInfo().score), 25);
    EXPECT_EQ(int(task.GetInfo().attempts), 9);
    EXPECT_EQ(int(task.GetInfo().curTask), 0);
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueHonour) - honour, 30);
    // The completion sends two short requests, the second naming the task, and then the whole
    // state.
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[0], userTask(3, 0));
    EXPECT_EQ(out.sent[1], userTask(1, 100101));
    EXPECT_EQ(out.sent[2].size(), 56u);
    EXPECT_EQ(heard.count(kNotifyTasksChanged), 1);

    // Claimed one at a time, in order; nothing left sends nothing.
    out.sent.clear();
    int coins = Mod_User::getSingleton().GetValue(kValueCoins);
    EXPECT_EQ(task.GetAward(), 0);
    EXPECT_EQ(task.GetAward(), 0);
    EXPECT_EQ(task.GetAward(), 0);
    // Two awards of one coin each; the third call returns 0 as well but finds nothing to give.
    EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueCoins) - coins, 2);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0], userTask(2, 10)); // level 0 x 1000 + threshold
    EXPECT_EQ(out.sent[1], userTask(2, 20));
    EXPECT_EQ(task.GetInfo().awardBits, 0);
}

TEST(Task, AnAwardTheBagRefusesStaysEarned)
{
    TempDir dir;
    Mod_Task& task = board(dir, 0, 207301); // no bag place at all
    Day d;
    d.score = 15, d.bits = 0b1;
    setDay(d);
    Outbox out;
    // The award is given before its bit is cleared or anything is sent, so a refusal loses nothing
    // and the claim can be repeated.
    EXPECT_EQ(task.GetAward(), kTaskAwardRefused);
    EXPECT_EQ(task.GetInfo().awardBits, 0b1);
    EXPECT_TRUE(out.sent.empty());
}

TEST(Task, TheLastTargetOfACycleOpensTheNext)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    Day d;
    // The first target is already done and the current task is the second, so completing it
    // finishes cycle 2.
    d.cycle = 2, d.targets = {100101, 200101}, d.flags = 0b01, d.cur = 200101, d.progress = 2;
    setDay(d);
    ASSERT_EQ(task.CompleteTask(), 0);
    EXPECT_EQ(int(task.GetInfo().cycle), 3);
    // 5 comes from the task's own row and 20 from finishing the cycle.
    EXPECT_EQ(int(task.GetInfo().score), 20 + 5);
    ASSERT_EQ(task.GetInfo().targets.size(), 3u);
    std::set<int> groups;
    // Dividing by 100000 leaves the group, so three different values mean no group was drawn
    // twice.
    for (int id : task.GetInfo().targets) groups.insert(id / 100000);
    EXPECT_EQ(groups.size(), 3u);
    for (bool f : task.GetInfo().targetDone) EXPECT_FALSE(f);
}

TEST(Task, ProgressReports)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    struct Case
    {
        int cur, progress, attempts, kind, n;
        int result, progressAfter;
        size_t sentLength; // 0: nothing sent
    } cases[] = {
        {600101, 0, 10, 5, 30, 0, 20, 56}, // clamped to max: the whole state goes
        {600101, 0, 10, 5, 5, 0, 5, 10},   // below max: the progress alone
        {600101, 3, 10, 4, 5, 0, 3, 0},    // another kind: no change
        {0, 0, 10, 5, 5, -1, 0, 0},        // no task
        {600101, 0, 0, 5, 5, kTaskNoAttemptLeft, 0, 0},
        {600101, 0, 10, 5, -5, -1, 0, 0}, // a negative amount
    };
    // Each case starts from a fresh day, as progress from the one before would shift the numbers.
    // Only a report that matches the current task's kind counts, and the sum stops at the row's
    // max: 0 + 30 becomes 20.
    for (const Case& c : cases)
    {
        Day d;
        d.cur = c.cur, d.progress = c.progress, d.attempts = c.attempts;
        setDay(d);
        Outbox out;
        EXPECT_EQ(task.CompleteTask(c.kind, c.n), c.result) << c.kind << "," << c.n;
        EXPECT_EQ(int(task.GetInfo().progress), c.progressAfter) << c.kind << "," << c.n;
        EXPECT_EQ(out.sent.empty() ? 0u : out.sent[0].size(), c.sentLength) << c.kind << "," << c.n;
    }
}

TEST(Task, RefreshesAreFreeUpToTheVipAllowanceThenCostTenIngots)
{
    TempDir dir;
    Mod_Task& task = board(dir); // two free refreshes
    struct Case
    {
        int cur, used, ingots;
        int result, usedAfter, ingotsAfter;
    } cases[] = {
        {0, 0, 0, 0, 1, 0},
        {0, 2, 10, 0, 2, 0},
        {0, 2, 9, kTaskNotEnoughIngots, 2, 9},
        {100101, 0, 10, -1, 0, 10},
    };
    // With two refreshes used, the next costs 10 ingots and leaves the count at 2. 9 ingots are
    // not enough, and a task in hand rules out a refresh whatever the player can pay.
    for (const Case& c : cases)
    {
        Day d;
        d.cur = c.cur, d.refreshes = c.used;
        setDay(d);
        setIngots(c.ingots);
        Outbox out;
        EXPECT_EQ(task.Ref(), c.result);
        EXPECT_EQ(int(task.GetInfo().refreshes), c.usedAfter);
        EXPECT_EQ(Mod_User::getSingleton().GetValue(kValueIngots), c.ingotsAfter);
        if (c.result == 0)
        {
            ASSERT_EQ(out.sent.size(), 1u);
            // The request carries the ingots left after the price is taken.
            EXPECT_EQ(out.sent[0], userTask(0, c.ingotsAfter));
            EXPECT_FALSE(task.GetInfo().offers.empty());
        }
        else
            EXPECT_TRUE(out.sent.empty());
    }
}

TEST(Task, AMoraleTaskIsCreditedWhenMoraleCannotRise)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    setDay(Day());
    Mod_User::getSingleton().ChgValue(kValueLevel, 0); // every morale (0) is at the player level
    EXPECT_EQ(task.RecvTask(900101), 0);
    // With no morale left to raise the task could not be finished, so accepting it fills the
    // progress to the row's max of 10.
    EXPECT_EQ(int(task.GetInfo().progress), 10);
    EXPECT_TRUE(task.CanCompleteTask());

    // A new day message drops the task accepted above before the second try.
    setDay(Day());
    Mod_User::getSingleton().ChgValue(kValueLevel, 5);
    EXPECT_EQ(task.RecvTask(900101), 0);
    EXPECT_EQ(int(task.GetInfo().progress), 0);
    EXPECT_EQ(task.RecvTask(123), -1); // no such row
}

TEST(Task, DrawsStopWhenTheTableHasFewerGroups)
{
    TempDir dir;
    writePlayerTables(dir);
    // Three rows but only two groups: a draw that insisted on more offers from different groups
    // would never end.
    dir.write("task.csv", "id,max,morale,score,type\n100101,1,1,1,1\n100102,1,1,1,1\n200101,1,1,1,2\n");
    writeAwards(dir, 500004);
    Mod_Task& task = Mod_Task::getSingleton();
    task.Init();
    Outbox out;
    task.resetTask(true);
    EXPECT_EQ(task.GetInfo().offers.size(), 2u);
    // One target is what the first cycle asks for, even though two groups are available.
    EXPECT_EQ(task.GetInfo().targets.size(), 1u);
    EXPECT_EQ(out.sent.size(), 1u);
}

TEST(Task, TheDailyResetStartsTheDayAndTravelsOn)
{
    TempDir dir;
    Mod_Task& task = board(dir);
    Day d;
    d.cycle = 4, d.attempts = 2, d.score = 90, d.level = 20, d.cur = 100101;
    setDay(d);
    Wire reset(12, 6);
    reset.u8(5, 4);
    // The module resets itself and still returns 0, so that modules after it see the reset too.
    EXPECT_EQ(task.OnUserProcMessage(nullptr, reset.data(), reset.size()), 0);
    EXPECT_EQ(int(task.GetInfo().cycle), 1);
    EXPECT_EQ(int(task.GetInfo().attempts), 10);
    EXPECT_EQ(int(task.GetInfo().score), 0);
    EXPECT_EQ(int(task.GetInfo().curTask), 0);
    EXPECT_EQ(int(task.GetInfo().level), 20); // the task level stays
    // The board is back at cycle 1, which has a single target.
    EXPECT_EQ(task.GetInfo().targets.size(), 1u);
}
