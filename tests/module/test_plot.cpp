#include "Module/Mod_Plot.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"
#include "common/TempDir.h"
#include "engine/settings.h"
#include "module/WireKit.h"

#include <gtest/gtest.h>

namespace
{
Mod_Plot& plot()
{
    return Mod_Plot::getSingleton();
}

// Scene 5 and the dialogues of stage 10101 (before its battle), 10102 (before and after) and 10201.
void writeTables(const TempDir& dir)
{
    dir.write("plot.csv", "id,direct,icon,content,name\n"
                          "5,0,hero_liubei,桃园结义，共图大事。,刘备\n"
                          "5,1,,愿随兄长。,\n"
                          "101010,0,hero_zhangjiao,苍天已死！,张角\n"
                          "101011,0,hero_zhangjiao,黄天当立！,张角\n"
                          "101021,1,hero_guanyu,贼兵来了。,关羽\n"
                          "101022,0,hero_guanyu,大胜！,关羽\n"
                          "102011,0,hero_dongzhuo,谁敢挡我？,董卓\n");
    plot().Init();
}

// The last normal stage cleared, as the campaign's progress message brings it.
void furthest(int stage)
{
    Wire w(18, 10);
    w.u32(5, uint32_t(stage));
    Mod_War::getSingleton().OnUserProcMessage(nullptr, w.data(), w.size());
}

struct Settings
{
    explicit Settings(const TempDir& dir) { engine::Settings::instance().open(dir.file("settings")); }
    ~Settings() { engine::Settings::instance().clear(); }
};
} // namespace

TEST(Plot, FixedScenesComeEveryTime)
{
    TempDir dir;
    Settings settings(dir);
    writeTables(dir);
    for (int i = 0; i < 2; ++i)
    {
        const Mod_Plot::Lines* lines = plot().getPlot(5, 1);
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->size(), 2u);
        EXPECT_EQ((*lines)[0].name, "刘备");
        EXPECT_EQ((*lines)[1].side, 1);
        EXPECT_EQ((*lines)[1].icon, "");
    }
    EXPECT_EQ(plot().getPlot(6, 0), nullptr);
}

TEST(Plot, StageDialoguesComeOnceInIncreasingOrder)
{
    TempDir dir;
    Settings settings(dir);
    writeTables(dir);
    furthest(10101); // a player who has cleared 10101 saw its opening dialogue
    struct Case
    {
        int id, sub;
        bool shown;
    } cases[] = {
        {10101, 0, false},                    // key 101010 is not above 10 x 10101
        {10102, 1, true},  {10102, 1, false}, // only once
        {10103, 1, false},                    // no such dialogue: the index stays
        {10102, 2, true},  {10201, 1, true},  {10102, 2, false}, {10101, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plot().getPlot(c.id, c.sub) != nullptr, c.shown) << c.id << "/" << c.sub;
    EXPECT_EQ(plot().shownIndex(), 102011);

    // The index is kept per player under the low half of the player id.
    EXPECT_EQ(engine::Settings::instance().getInt("plot_0"), 102011);
}
