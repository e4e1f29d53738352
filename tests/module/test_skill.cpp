/*
 * Loads the three skill tables from a temporary directory and looks rows up by id or by effect
 * name. Each lookup copies its row into the caller's object and returns 1, or returns 0 when there
 * is no such row.
 */
#include "Module/Mod_Skill.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

TEST(Skill, TablesLoadAndLookUp)
{
    TempDir dir;
    // The second row repeats id 23104 to show which of the two is kept.
    dir.write("skill.csv",
              "id,name,icon,num1,num2,discrible\n23104,骑兵冲锋,cf,12,3,冲锋\n23104,重复,x,0,0,\n");
    dir.write("skill2.csv", "id,name,usetype,gbtype,level,mode,power1,power2,time,range,cd,needmana,att_ani,"
                            "att_eff,hit_eff,effect,description,icon,num\n"
                            "1001,火攻,1,1,1,1,300,0,500,120,8000,30,0,huo,huo_hit,fire,烈焰焚敌,abc,三百\n");
    dir.write("skilleffect.csv", "name,aname1,aname2,type1,type2,zorder1,zorder2,delay1,delay2,param10\n"
                                 "huo,fire1,,1,0,1000,0,0,0,5\nhuo,second,,2,0,0,0,0,0,0\n");
    Mod_Skill& s = Mod_Skill::getSingleton();
    s.Init();

    Mod_Skill::Skill skill;
    // Arguments 3, 1 and 4 make up the id 23104.
    ASSERT_EQ(s.GetSkill(Mod_Skill::TroopSkillId(3, 1, 4), skill), 1);
    EXPECT_EQ(skill.name, "骑兵冲锋"); // the first row with the id
    // A last argument of 0 means no skill, so the id is 0.
    EXPECT_EQ(Mod_Skill::TroopSkillId(3, 1, 0), 0);

    Mod_Skill::Skill2 s2;
    ASSERT_EQ(s.GetSkill2(1001, s2), 1);
    // The table holds only abc; loading adds the prefix and the extension.
    EXPECT_EQ(s2.iconFile, "skill2_abc.png");
    EXPECT_EQ(s2.needmana, 30);
    EXPECT_EQ(s2.num, "三百");

    Mod_Skill::SkillEffect e;
    ASSERT_EQ(s.getEffect("huo", e), 1);
    EXPECT_EQ(e.aname1, "fire1");
    EXPECT_EQ(e.param10, 5);

    // Missing entries answer 0 and leave the output untouched.
    skill.name = "保留";
    EXPECT_EQ(s.GetSkill(99, skill), 0);
    EXPECT_EQ(skill.name, "保留");
    EXPECT_EQ(s.GetSkill2(99, s2), 0);
    EXPECT_EQ(s.getEffect("none", e), 0);
    EXPECT_EQ(s.getEffect(nullptr, e), 0);
}
