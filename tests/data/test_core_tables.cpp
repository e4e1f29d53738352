// The shipped tables of the player, login, online, shop and story modules, loaded through the
// modules themselves: the rules the code takes for granted, and every reference resolving.
#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Login.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_Plot.h"
#include "Module/Mod_Shop.h"
#include "Module/Mod_Tips.h"
#include "Module/Mod_User.h"
#include "engine/files.h"
#include "quorin/CsvText.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
std::string tablesDir()
{
    // Without the variable the path falls back to the current folder, so the tests can also be run
    // from the source root.
    const char* src = std::getenv("KV_SOURCE_DIR");
    return std::string(src ? src : ".") + "/assets/tables";
}

// Loads the shipped tables through the modules, in their registration order.
void loadShipped()
{
    auto& fs = engine::FileSystem::instance();
    // Folders left by an earlier test would otherwise still be searched.
    fs.clearSearchPaths();
    fs.addSearchPath(tablesDir());
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Mod_Plot::getSingleton().Init();
    Mod_Shop::getSingleton().Init();
    Mod_Online::getSingleton().Init();
}

// The tips files are joined into tips.csv when the assets are built; here they are read one by one.
std::map<std::string, std::string> shippedTips()
{
    std::map<std::string, std::string> tips;
    for (const auto& entry : std::filesystem::directory_iterator(tablesDir() + "/tips"))
    {
        auto bytes = engine::FileSystem::readPath(entry.path().string());
        // A file that cannot be read is skipped here; its codes then show up as missing tips in
        // the test that asks for them.
        if (!bytes) continue;
        quorin::CsvText text;
        std::map<std::string, int> header;
        text.parse(*bytes, header);
        // Row 0 holds the column names, so the data starts at 1.
        for (int r = 1; r < text.rows(); ++r)
        {
            quorin::CsvRow row(text, header, r);
            // emplace keeps the first text when a key occurs twice.
            tips.emplace(row.text("key"), row.text("value"));
        }
    }
    return tips;
}
} // namespace

TEST(CoreTables, VipRowsFollowTheirRules)
{
    loadShipped();
    Mod_User& user = Mod_User::getSingleton();
    // Starts below zero so that VIP 0 may have the value 0 and still pass the strict rise.
    int lastValue = -1;
    for (int v = 0; v <= 12; ++v)
    {
        const Mod_User::Vip* row = user.GetVip(v);
        // Stops the test here, because the row is dereferenced below.
        ASSERT_NE(row, nullptr) << "vip.csv: no row for VIP " << v;
        // The index counts from 0 while the columns count from 1, so 6 is param7. The rule runs
        // from 20 at VIP 0 to 80 at VIP 12.
        EXPECT_EQ(user.GetVipRoot(v, 6), 20 + 5 * v) << "vip.csv row " << v + 1 << ": param7";
        EXPECT_LE(user.GetVipRoot(v, 7), 20) << "vip.csv row " << v + 1 << ": param8";
        EXPECT_GE(user.GetVipRoot(v, 7), 1) << "vip.csv row " << v + 1 << ": param8";
        EXPECT_GT(int(row->value.get()), lastValue) << "vip.csv row " << v + 1 << ": value";
        lastValue = int(row->value.get());
        EXPECT_FALSE(row->info.empty()) << "vip.csv row " << v + 1;
    }
    // VIP 12 is the top: one step further must give null, not the last row again.
    EXPECT_EQ(user.GetVip(13), nullptr);
}

TEST(CoreTables, LevelsReachOneHundredOnASmoothCurve)
{
    loadShipped();
    Mod_User& user = Mod_User::getSingleton();
    int last = 0;
    for (int level = 2; level <= 100; ++level)
    {
        int exp = user.GetExp(level);
        // Each level must need more than the one before. Starting from 0, this also demands a
        // positive value at level 2.
        ASSERT_GT(exp, last) << "exp.csv: level " << level;
        last = exp;
    }
    // Past the top level the answer is -1, so level 100 is the last one with a value.
    EXPECT_EQ(user.GetExp(101), -1);
    for (const Mod_User::_Name& n : user.GetNames())
    {
        EXPECT_GE(n.name.size(), 4u) << "huoxingname.csv: " << n.name;
        // size() counts bytes, not characters: seven three-byte UTF-8 characters make 21 and fit,
        // eight make 24 and do not.
        EXPECT_LE(n.name.size(), 23u) << "huoxingname.csv: " << n.name;
        EXPECT_EQ(n.name.find_first_of(" ,\\'\""), std::string::npos) << "huoxingname.csv: " << n.name;
    }
    // An empty list would pass the loop above without a single check.
    EXPECT_FALSE(user.GetNames().empty());
}

TEST(CoreTables, ActivitiesComeInTheHubsOrder)
{
    loadShipped();
    const char* screens[] = {"JingJiUI", "XwxcUI",   "TaiZuNiXiUI",      "CgcfUI",
                             "ZhanBuUI", "XunBaoUI", "XueZhanLuoYangUI", "VorzUI"};
    const auto& plays = Mod_Shop::getSingleton().GetPlays();
    // Also keeps the index below within the eight entries of screens.
    ASSERT_EQ(plays.size(), 8u) << "play.csv";
    for (size_t i = 0; i < plays.size(); ++i)
    {
        EXPECT_EQ(plays[i].ui, screens[i]) << "play.csv row " << i + 1;
        EXPECT_FALSE(plays[i].name.empty()) << "play.csv row " << i + 1;
    }
    EXPECT_EQ(plays[0].lv, 17) << "play.csv row 1: the arena opens at level 17";
}

TEST(CoreTables, GoodsAndGiftsNameKnownItems)
{
    loadShipped();
    Mod_Item& items = Mod_Item::getSingleton();
    Mod_Shop& shop = Mod_Shop::getSingleton();
    EXPECT_FALSE(shop.GetProps().empty()) << "shop.csv";
    std::set<int> bits;
    for (const Mod_Shop::Prop& p : shop.GetOnceProps())
    {
        int bit = items.GetItemPtr(p.itemId)->buymask;
        // Clearing the lowest set bit must leave nothing: 4 & 3 is 0 and passes, 6 & 5 is 4 and
        // fails.
        EXPECT_EQ(bit & (bit - 1), 0) << "item " << p.itemId << ": one bit per pack";
        // insert reports false for a value already in the set, so two packs with the same bit are
        // caught; a shared bit could not tell which of them was bought.
        EXPECT_TRUE(bits.insert(bit).second) << "item " << p.itemId << ": bit " << bit << " shared";
    }
    // Every shop row made it into a list: none names an unknown item.
    auto bytes = engine::FileSystem::readPath(tablesDir() + "/shop.csv");
    ASSERT_TRUE(bytes);
    quorin::CsvText text;
    std::map<std::string, int> header;
    text.parse(*bytes, header);
    // The header row is taken off, then each remaining row must be found in one of the two lists.
    EXPECT_EQ(size_t(text.rows() - 1), shop.GetProps().size() + shop.GetOnceProps().size());
    for (int r = 1; r < text.rows(); ++r)
    {
        quorin::CsvRow row(text, header, r);
        EXPECT_NE(items.GetItemPtr(row.integer("id")), nullptr) << "shop.csv row " << r << ": item";
    }

    const auto& chain = Mod_Online::getSingleton().GetChain();
    ASSERT_FALSE(chain.empty()) << "online.csv";
    EXPECT_EQ(chain.front().minutes, 0) << "online.csv row 1: the first gift comes without a wait";
    int seen = 0;
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const Mod_Online::Online& o = chain[i];
        EXPECT_EQ(o.id, int(i) + 1) << "online.csv row " << i + 1;
        // The bit must be a single one and still free. With 1 and 2 taken, seen is 3: 4 passes, 2
        // fails. The test for more than 0 is needed because 0 would pass the other two.
        EXPECT_TRUE(o.bit > 0 && (o.bit & (o.bit - 1)) == 0 && !(seen & o.bit)) << "online.csv row " << i + 1;
        seen |= o.bit;
        EXPECT_NE(items.GetItemPtr(o.itemId), nullptr) << "online.csv row " << i + 1 << ": item " << o.itemId;
        EXPECT_NE(o.itemId, kItemStamina) << "online.csv row " << i + 1;
        EXPECT_NE(o.itemId, kItemEnergy) << "online.csv row " << i + 1;
        EXPECT_GT(o.count, 0) << "online.csv row " << i + 1;
    }
}

TEST(CoreTables, TutorialAndStageDialogues)
{
    loadShipped();
    Mod_Plot& plot = Mod_Plot::getSingleton();
    for (int id = 10; id <= 620; id += 10)
    {
        // The ids 310 to 350 are left out of the numbering check; 300 and 360 are still required.
        if (id > 300 && id < 360) continue;
        EXPECT_NE(plot.findPlot(id), nullptr) << "plot.csv: tutorial dialogue " << id;
    }
    // These keys follow the battle-times-ten scheme used below, with 1 added: 101031 is battle
    // 10103. They must have no dialogue.
    for (int key : {101031, 102021, 103011}) EXPECT_EQ(plot.findPlot(key), nullptr) << "plot.csv: " << key;
    // Every chapter's stages open with a dialogue on the map.
    for (int chapter = 1; chapter <= 9; ++chapter)
        for (int stage = 1; stage <= 5; ++stage)
        {
            // The first battle of a stage stands for the stage: chapter 2, stage 3 gives 20301,
            // and its opening dialogue has the key 203010.
            int battle = chapter * 10000 + stage * 100 + 1;
            EXPECT_NE(plot.findPlot(battle * 10), nullptr) << "plot.csv: stage " << battle;
        }
}

TEST(CoreTables, EveryRefusalHasATip)
{
    // Needs no loaded modules, as the tips are read by path; the result merges the texts of the
    // whole folder into one map.
    auto tips = shippedTips();
    struct Module
    {
        const char* name;
        std::vector<int> codes;
    } modules[] = {
        {"Mod_User",
         {kUserVipGiftTaken, kUserFirstGiftUnavailable, kUserFirstGiftBagFull, kUserNotEnoughIngots,
          kUserBuyLimitReached, kBadArgument}},
        {"Mod_Login", {kLoginDayNotReached, kLoginAlreadyTaken, kBadArgument}},
        {"Mod_Online", {kOnlineNotYet, kOnlineAllClaimed, kOnlineBagFull}},
        {"Mod_Shop", {kShopSwitchedOff, kShopVipTooLow, kShopNotEnoughIngots, kShopBagFull, kBadArgument}},
    };
    for (const Module& m : modules)
        for (int code : m.codes)
        {
            std::string key = m.name + std::to_string(code);
            // A missing key reads as an empty text here, so a forgotten row is reported just like
            // a blank one.
            EXPECT_FALSE(tips[key].empty()) << "tips/" << m.name << ".csv: " << key;
        }
}
