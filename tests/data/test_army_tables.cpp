// The shipped army tables, loaded through their modules: whole chapters, one link row per map
// point, formations, costs and morale for every reachable level, troop skills 1-10 and ten battle
// skills per mask whose effects exist. Each failure names the file and the row.
#include "Module/GameIds.h"
#include "Module/Mod_Arena.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Skill.h"
#include "Module/Mod_War.h"
#include "engine/files.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Points the file system at the source tree's tables alone, dropping folders that an earlier test
// set. It returns void because ASSERT_NE leaves the function with a plain return.
void useShippedTables()
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    auto& fs = engine::FileSystem::instance();
    fs.clearSearchPaths();
    fs.addSearchPath(std::string(src) + "/assets/tables");
}
} // namespace

TEST(ArmyTables, CampaignChaptersAndMaps)
{
    useShippedTables();
    Mod_War& war = Mod_War::getSingleton();
    war.Init();
    const auto& wars = war.GetWars();
    // Normal stages: nine chapters of 15 in id order, then the elite stages.
    size_t row = 0;
    // The row counter advances with the innermost loop and is not reset, so the file order itself
    // is checked, not just the presence of the ids.
    for (int ch = 1; ch <= 9; ++ch)
        for (int st = 1; st <= 5; ++st)
            for (int b = 1; b <= 3; ++b, ++row)
            {
                // Stops before reading past the end when the table has fewer than the 9 * 5 * 3 =
                // 135 normal rows.
                ASSERT_LT(row, wars.size());
                const Mod_War::War& w = wars[row];
                // Chapter, stage and battle packed in decimal: chapter 2, stage 3, battle 1 gives
                // 20301.
                int id = ch * 10000 + st * 100 + b;
                EXPECT_EQ(w.id, id) << "war.csv row " << row + 1;
                EXPECT_EQ(w.awardId[0], 500003) << "war.csv row " << row + 1 << ": award 1 is experience";
                EXPECT_EQ(w.awardId[1], 500004) << "war.csv row " << row + 1 << ": award 2 is coins";
                // The third award has to be an ordinary item, below the range in which experience
                // and coins lie.
                EXPECT_TRUE(w.awardId[2] > 0 && w.awardId[2] < 500000) << "war.csv row " << row + 1;
                EXPECT_GT(w.tili, 0) << "war.csv row " << row + 1;
                for (int k = 0; k < 4; ++k)
                    EXPECT_LE(w.awardMin[k], w.awardMax[k])
                        << "war.csv row " << row + 1 << " award " << k + 1;
            }
    // Goes on from where the loops stopped, index 135. A normal stage placed after the ninth
    // chapter would fail here, since its id is below 1000000.
    for (; row < wars.size(); ++row) EXPECT_GE(wars[row].id, 1000000) << "war.csv row " << row + 1;
    Mod_War::War elite;
    EXPECT_EQ(war.GetWar(1000208, elite), 1);

    const auto& links = war.GetWarLinks();
    // Has to hold before the loop below, which derives the chapter from the row's position.
    ASSERT_EQ(links.size(), 9u * 20u) << "link.csv: 20 rows a chapter";
    for (size_t i = 0; i < links.size(); ++i)
    {
        const Mod_War::WarLink& l = links[i];
        // An x of -1 marks a place without a map point. The row still has to be there, or the rows
        // after it would slide into the wrong chapter.
        if (l.x == -1) continue;
        Mod_War::War w;
        EXPECT_EQ(war.GetWar(l.war, w), 1) << "link.csv row " << i + 1 << ": war " << l.war;
        // The chapter comes from both sides: index 45 gives 45 / 20 + 1 = 3, and war 30101 gives
        // 30101 / 10000 = 3.
        EXPECT_EQ(l.war / 10000, int(i / 20) + 1) << "link.csv row " << i + 1 << ": outside its chapter";
    }
    EXPECT_GE(war.GetWarNames().size(), 11u) << "warname.csv: nine chapters, then the elite pages";
}

// Ties three sources together: each stage id in war.csv names a map file, and each unit placed on
// that map must be known to Mod_Arms. The maps are searched as plain text, not parsed as XML, so
// the attributes must be written exactly as the search strings have them, with double quotes.
TEST(ArmyTables, EveryStageHasAMapOfKnownUnits)
{
    useShippedTables();
    Mod_War& war = Mod_War::getSingleton();
    war.Init();
    Mod_Arms& arms = Mod_Arms::getSingleton();
    arms.Init();
    std::string maps = std::string(std::getenv("KV_SOURCE_DIR")) + "/assets/maps/";
    for (const Mod_War::War& w : war.GetWars())
    {
        std::string name = std::to_string(w.id) + ".xml";
        std::ifstream in(maps + name);
        ASSERT_TRUE(in) << "maps: no " << name;
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        EXPECT_NE(xml.find("<back model=\""), std::string::npos) << name;
        int squads = 0;
        const std::string key = "dataid=\"";
        // The step counts the hit just handled and then searches from one character past it, so
        // the same place is not found twice.
        for (size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1), ++squads)
        {
            // The number starts right after the opening quote, and atoi stops at the closing one.
            int unit = std::atoi(xml.c_str() + at + key.size());
            Mod_Arms::Arms a;
            EXPECT_EQ(arms.GetArms(unit, a), 1) << name << ": unit " << unit << " is not in npc.csv";
        }
        // A map without squads would pass the loop above untouched, so the count is checked too.
        EXPECT_GT(squads, 0) << name;
    }
}

TEST(ArmyTables, FormationCostsAndMorale)
{
    useShippedTables();
    Mod_Formation& f = Mod_Formation::getSingleton();
    f.Init();
    Mod_Formation::Formation slot;
    for (int s = 0; s < 4; ++s) EXPECT_EQ(f.GetFormation(s, slot), 1) << "formation.csv row " << s + 1;

    const auto& grids = f.GetFormation2List();
    ASSERT_EQ(grids.size(), 6u) << "formation2.csv";
    int lastLevel = 0;
    for (size_t i = 0; i < grids.size(); ++i)
    {
        std::multiset<int> posts;
        // The last digit of a code is the post and 0 means none: 23 counts as post 3, 20 is left
        // out.
        for (int code : grids[i].pos)
            if (code % 10) posts.insert(code % 10);
        // A multiset keeps repeats, so a grid with posts 1, 2, 3, 3, 4 fails; a plain set would
        // hide the second 3.
        EXPECT_EQ(posts, (std::multiset<int>{1, 2, 3, 4})) << "formation2.csv row " << i + 1;
        // Strictly rising, and starting from 0, so the first grid also needs a level of at least
        // 1.
        EXPECT_GT(grids[i].id, lastLevel) << "formation2.csv row " << i + 1 << ": unlock levels rise";
        lastLevel = grids[i].id;
    }

    // One row of cost.csv serves two level columns, so each column is collected and checked for
    // gaps separately.
    std::set<int> strengthen, soul;
    for (const auto& c : f.GetCosts())
    {
        strengthen.insert(c.zblevel);
        soul.insert(c.jhlevel);
        EXPECT_GT(c.zbcost, 0) << "cost.csv level " << c.zblevel;
    }
    for (int l = 1; l <= 100; ++l)
    {
        EXPECT_TRUE(strengthen.count(l)) << "cost.csv: no strengthening row for level " << l;
        EXPECT_TRUE(soul.count(l)) << "cost.csv: no soul row for level " << l;
    }
    Mod_Formation::Grow g;
    for (int id : {1, 2, 3, 4, 5, 100, 101, 105, 110, 1000})
        EXPECT_EQ(f.GetGrow(id, g), 1) << "grow.csv: no row " << id;

    Mod_Arms& arms = Mod_Arms::getSingleton();
    arms.Init();
    Mod_Arms::Morale m;
    // Morale starts at 0, which makes 101 rows.
    for (int l = 0; l <= 100; ++l) EXPECT_EQ(arms.GetMorale(l, m), 1) << "morale.csv: no level " << l;
    // The loop left level 100 in m, so level 1 is fetched again before its cost is read.
    ASSERT_EQ(arms.GetMorale(1, m), 1);
    EXPECT_LE(m.cost1, 100) << "morale.csv level 1";
    Mod_Arms::Arms unit;
    // The troop types are units 0 to 4 of the same table that the map units are looked up in.
    for (int t = 0; t < 5; ++t) EXPECT_EQ(arms.GetArms(t, unit), 1) << "npc.csv: no troop type " << t;
}

TEST(ArmyTables, SkillsMasksAndEffects)
{
    useShippedTables();
    Mod_Skill& skill = Mod_Skill::getSingleton();
    skill.Init();
    Mod_Mask& mask = Mod_Mask::getSingleton();
    mask.Init();

    // Troop skills: levels 1 to 10 of both books of every type, and nothing else in their range.
    Mod_Skill::Skill s;
    for (int t = 0; t < 5; ++t)
        for (int book = 0; book < 2; ++book)
            for (int l = 1; l <= 10; ++l)
                EXPECT_EQ(skill.GetSkill(Mod_Skill::TroopSkillId(t, book, l), s), 1)
                    << "skill.csv: no troop skill " << Mod_Skill::TroopSkillId(t, book, l);
    for (const auto& row : skill.skills())
    {
        // Ids from 20000 to 24999 belong to troop skills, with the level in the last two digits.
        // The check reads "if it is a troop skill, its level is 1 to 10": 20011 would fail, while
        // 25000 is outside the range and passes.
        bool troopSkill = row.id >= 20000 && row.id < 25000;
        EXPECT_TRUE(!troopSkill || (row.id % 100 >= 1 && row.id % 100 <= 10)) << "skill.csv " << row.id;
    }

    // Battle skills come in groups of ten, one per mask level, and name effects that exist.
    std::set<int> usetypes, modes, gbtypes, placements;
    std::map<int, int> groups;
    const auto& effects = skill.effects();
    for (const auto& row : skill.skills2())
    {
        // Dropping the last digit gives the group: 100110 to 100119 all count towards 10011. A
        // missing or surplus level shows as a count other than 10.
        ++groups[row.id / 10];
        // A usetype other than 1, 2 or 3 is folded into 0, so odd values count as the 0 kind
        // instead of failing the comparison below.
        usetypes.insert(row.usetype == 1 || row.usetype == 2 || row.usetype == 3 ? row.usetype : 0);
        modes.insert(row.mode);
        gbtypes.insert(row.gbtype);
        EXPECT_TRUE(effects.count(row.att_eff)) << "skill2.csv " << row.id << ": att_eff " << row.att_eff;
        // The hit effect may be left empty, unlike att_eff, but a name that is given must resolve.
        EXPECT_TRUE(row.hit_eff.empty() || effects.count(row.hit_eff))
            << "skill2.csv " << row.id << ": hit_eff " << row.hit_eff;
        EXPECT_TRUE(row.mode != 8 || row.range >= 1) << "skill2.csv " << row.id << ": a summon needs a range";
    }
    for (const auto& [group, n] : groups) EXPECT_EQ(n, 10) << "skill2.csv: skills " << group * 10 << "-";
    EXPECT_EQ(usetypes, (std::set<int>{0, 1, 2, 3}));
    // Equality works both ways: a mode outside 1 to 8 fails, and so does a table in which one of
    // the eight has no skill left.
    EXPECT_EQ(modes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(gbtypes, (std::set<int>{0, 1, 2}));
    for (const auto& [name, e] : effects)
    {
        placements.insert(e.type1);
        // The second placement counts only when a second animation is named; otherwise the value
        // of type2 is ignored.
        if (!e.aname2.empty()) placements.insert(e.type2);
    }
    EXPECT_EQ(placements, (std::set<int>{0, 1, 2, 3, 4, 5}));

    // The tutorial's first mask fires at once for at most 30 points.
    Mod_Skill::Skill2 first;
    ASSERT_EQ(skill.GetSkill2(100110, first), 1);
    EXPECT_NE(first.usetype, 1);
    EXPECT_LE(first.needmana, 30);

    for (int c = 0; c <= 4; ++c)
        for (int l = 0; l < 10; ++l)
            EXPECT_NE(mask.GetMaskData(l, c), nullptr) << "mask.csv: colour " << c << " level " << l + 1;
}

// Each code with which a module can refuse, as listed here, must have a text under the key made of
// the module name and the code. The csv files are opened straight from the source tree, so the
// search path plays no part.
TEST(ArmyTables, EveryRefusalHasATip)
{
    struct Module
    {
        const char* name;
        std::vector<int> codes;
    } modules[] = {
        {"Mod_Formation",
         {kBadArgument, kFormationNothingDone, kFormationSoulAtPlayerLevel, kFormationNoSoulItem,
          kFormationEquAtTop, kFormationNoCoins, kFormationEquAtPlayerLevel, kFormationTierAtTop,
          kFormationNoMaterials, kFormationTierLevelTooLow, kFormationNoIngots, kFormationRefineAtTop,
          kFormationNoRefineStone, kFormationSlotHasMask, kFormationSameMaskWorn}},
        {"Mod_Arms",
         {kBadArgument, kArmsNoCoins, kArmsOverTroopCap, kArmsMoraleAtTop, kArmsNoHonour,
          kArmsMoraleAtPlayerLevel, kArmsSkillAtTop, kArmsNoSkillBook}},
        {"Mod_War", {kBadArgument, kWarNoEnergy, kWarNotCooling, kWarNoClearsLeft, kWarNoIngots}},
        {"Mod_Mask",
         {kBadArgument, kMaskNotOwned, kMaskFoodNotOwned, kMaskFoodWorn, kMaskAtTop, kMaskAllSlotsFull,
          kFormationNothingDone, kFormationSlotHasMask, kFormationSameMaskWorn}},
        {"Mod_Arena",
         {kBadArgument, kArenaRefreshNoIngots, kArenaChallengesFull, kArenaBuyNoIngots, kArenaBuyLimit,
          kArenaNoCooldown, kArenaClearNoIngots, kArenaCooling, kArenaNoChallenge, kArenaBattleRefused,
          kArenaNoAward}},
    };
    std::string tips = std::string(std::getenv("KV_SOURCE_DIR")) + "/assets/tables/tips/";
    for (const Module& m : modules)
    {
        std::ifstream in(tips + m.name + ".csv");
        ASSERT_TRUE(in) << "tips/" << m.name << ".csv";
        std::map<std::string, std::string> texts;
        for (std::string line; std::getline(in, line);)
        {
            size_t comma = line.find(',');
            // When the line has no second comma, next is npos and the length below becomes huge;
            // substr then cuts it at the end of the line. For "key,text,more" the value is "text".
            size_t next = line.find(',', comma + 1);
            if (comma != std::string::npos)
                texts[line.substr(0, comma)] = line.substr(comma + 1, next - comma - 1);
        }
        for (int code : m.codes)
        {
            std::string key = m.name + std::to_string(code);
            // Indexing a missing key yields an empty string, so an absent line and a blank text
            // fail alike.
            EXPECT_FALSE(texts[key].empty()) << "tips/" << m.name << ".csv: " << key;
        }
        // Success is code 0 and must stay without a text in these modules.
        EXPECT_TRUE(texts[std::string(m.name) + "0"].empty())
            << "tips/" << m.name << ".csv: no text for success";
    }
}
