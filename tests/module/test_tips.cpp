/*
 * Looks texts up by class name joined to a code, as in Mod_Mail with -1. Of two rows with the same
 * key the first wins, and an unknown code gives an empty string.
 */
#include "Module/Mod_Tips.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

TEST(Tips, LooksUpClassNameAndCode)
{
    TempDir dir;
    dir.write("tips.csv",
              "key,value,p1\nMod_Friend12,好友已满,\nMod_Mail-1,邮件不存在,\nMod_Friend12,后来的,\n");
    Mod_Tips& tips = Mod_Tips::getSingleton();
    tips.Init();
    EXPECT_EQ(tips.GetValue("Mod_Friend", 12), "好友已满");
    EXPECT_EQ(tips.GetValue("Mod_Mail", -1), "邮件不存在");
    EXPECT_EQ(tips.GetValue("Mod_Friend", 13), "");
    EXPECT_EQ(tips.get("key", 1), nullptr); // the cells are gone once the hook returned
}
