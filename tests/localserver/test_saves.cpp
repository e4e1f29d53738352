/*
 * Checks the store that keeps one JSON file per account in a directory held by one server at a
 * time. The tests cover the lock, the file names made from account names, and how a load tells
 * loaded, missing and damaged saves apart.
 */
#include "Saves.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using localserver::SaveStore;

TEST(SaveStore, ASecondServerOnTheSameDirectoryIsRefused)
{
    TempDir dir;
    SaveStore first, second;
    ASSERT_TRUE(first.open(dir.path()));
    EXPECT_FALSE(second.open(dir.path()));
    EXPECT_NE(second.error().find("another server"), std::string::npos) << second.error();
    first.close();
    EXPECT_TRUE(second.open(dir.path())) << "the lock goes with the first server";
}

TEST(SaveStore, AccountNamesNeverBecomePaths)
{
    for (const char* name : {"../../etc/passwd", "a/b", "", "名字", "CON", ".hidden", "x\\y"})
    {
        std::string f = SaveStore::fileName(name);
        // 32 hexadecimal digits and the five characters of ".json" make 37, whatever the length of
        // the name.
        ASSERT_EQ(f.size(), 37u) << name;
        EXPECT_EQ(f.find_first_not_of("0123456789abcdef"), 32u) << name;
        EXPECT_EQ(f.substr(32), ".json") << name;
    }
    EXPECT_NE(SaveStore::fileName("a"), SaveStore::fileName("b"));
}

TEST(SaveStore, SavesReadBackAndADamagedSaveIsLeftAsItWas)
{
    TempDir dir;
    SaveStore store;
    ASSERT_TRUE(store.open(dir.path()));
    Json::Value v;
    v["account"] = "甲";
    v["values"]["103"] = 5000;
    ASSERT_TRUE(store.save("甲", v));
    Json::Value back;
    ASSERT_EQ(store.load("甲", back), SaveStore::kLoaded);
    EXPECT_EQ(back["values"]["103"].asInt(), 5000);
    EXPECT_EQ(store.load("乙", back), SaveStore::kMissing);

    struct Case
    {
        const char* what;
        std::string text;
    };
    // Each text fails at a later point: the first does not parse, the second parses but is an
    // array, the third is an object that names a different account.
    const Case damaged[] = {
        {"cut short", "{\"account\": \"甲\", \"val"},
        {"not an object", "[1, 2]"},
        {"another account's", "{\"account\": \"丙\"}"},
    };
    std::string path = dir.path() + "/" + SaveStore::fileName("甲");
    for (const Case& c : damaged)
    {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the load reads it.
        std::ofstream(path, std::ios::trunc) << c.text;
        EXPECT_EQ(store.load("甲", back), SaveStore::kDamaged) << c.what;
        EXPECT_EQ(*engine::FileSystem::readPath(path), c.text) << c.what;
    }
}
