// The shipped tables of the item, general and chat modules, loaded through the modules: the rules
// the code takes for granted, and every item that another table names resolving.
#include "Module/GameIds.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Skill.h"
#include "Module/Mod_User.h"
#include "Module/rules/BagRules.h"
#include "engine/files.h"
#include "quorin/CsvText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace
{
std::string tablesDir()
{
    const char* src = std::getenv("KV_SOURCE_DIR");
    return std::string(src ? src : ".") + "/assets/tables";
}

// Prepares the modules that the tests below question. Tests call it first, so each can also run
// alone.
void loadShipped()
{
    // The search path must be in place before the first getSingleton call below, since Mod_Chat
    // reads its file while it is being built.
    auto& fs = engine::FileSystem::instance();
    fs.clearSearchPaths();
    fs.addSearchPath(tablesDir());
    Mod_Chat::getSingleton(); // reads its words when first built
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Mod_General::getSingleton().Init();
    Mod_Formation::getSingleton().Init();
    Mod_Skill::getSingleton().Init();
}

// Cells of a shipped table by row, for tables whose module keeps no public copy.
struct Table
{
    explicit Table(const std::string& name) : name(name)
    {
        bytes = engine::FileSystem::readPath(tablesDir() + "/" + name);
        // When the file cannot be read, bytes stays empty and nothing is parsed. Tests that need
        // the table check bytes or the row count before they use it.
        if (bytes) text.parse(*bytes, header);
    }
    // Counts the header row too, so data rows run from 1 to rows() - 1.
    int rows() const { return text.rows(); }
    quorin::CsvRow row(int r) const { return quorin::CsvRow(text, header, r); }
    std::string name;
    std::optional<std::string> bytes;
    quorin::CsvText text;
    std::map<std::string, int> header;
};

// Null for an id that the catalogue lacks, which is how the tests below ask whether an item
// exists.
const Mod_Item::Item* item(int id)
{
    return Mod_Item::getSingleton().GetItemPtr(id);
}
} // namespace

TEST(ItemTables, CatalogueRules)
{
    loadShipped();
    const auto& items = Mod_Item::getSingleton().GetItems();
    ASSERT_FALSE(items.empty()) << "item.csv";
    for (const auto& [id, it] : items)
    {
        // 255 is the largest count that fits in one byte.
        EXPECT_LE(it.overlay, 255) << "item.csv item " << id << ": overlay";
        EXPECT_FALSE(it.name.empty()) << "item.csv item " << id << ": name";
        // The leading digits are the class: 320011 is a mask and 330011 a fragment.
        bool maskSide = id / 10000 == 32 || id / 10000 == 33;
        // Comparing the two conditions checks both directions: a mask or fragment of another type
        // fails, and so does a type 3 item outside these classes.
        EXPECT_EQ(it.type == 3, maskSide) << "item.csv item " << id << ": type 3 is for masks and fragments";
        // Looks at the ten-thousands digit alone, so an id such as 230001 is caught here as well;
        // just the 33 class may have a 3 in that place.
        if (id / 10000 % 10 == 3)
        {
            EXPECT_EQ(id / 10000, 33) << "item.csv item " << id << ": held as a fragment";
        }
        // For a fragment, param1 is the mask that it makes and param2 the number of pieces; zero
        // pieces would make the mask free.
        if (rules::isMaskFragment(id))
        {
            EXPECT_TRUE(rules::isMaskItem(it.param1)) << "item.csv item " << id << ": the mask it makes";
            EXPECT_NE(item(it.param1), nullptr) << "item.csv item " << id << ": mask " << it.param1;
            EXPECT_GE(it.param2, 1) << "item.csv item " << id << ": pieces needed";
        }
        if (rules::useClass(id) == rules::kUseFragments)
        {
            EXPECT_GE(it.param2, 1) << "item.csv item " << id << ": pieces per combination";
        }
        // A chest and its key point at each other through chestPartner, so one without the other
        // could not be used.
        if (rules::useClass(id) == rules::kUseChest || rules::useClass(id) == rules::kUseKey)
        {
            EXPECT_NE(item(rules::chestPartner(id)), nullptr) << "item.csv item " << id << ": its partner";
        }
    }
    // Ids the code names.
    const int named[] = {kItemStamina, kItemEnergy, kItemExp, kItemCoins, kItemIngots,
                         kItemHonour,  207301,      205201,   205302,     320005,
                         320011,       402303,      403303,   403101,     403202};
    // These ids are written as constants in code, so removing their rows from item.csv would break
    // that code without any other table showing it.
    for (int id : named) EXPECT_NE(item(id), nullptr) << "item.csv: item " << id;
    for (int t = 0; t < 5; ++t)
    {
        EXPECT_NE(item(206101 + t), nullptr) << "item.csv: soul item " << 206101 + t;
    }
    for (int piece = 0; piece < 3; ++piece)
        for (int tier = 0; tier < 9; ++tier)
        {
            // Three runs of nine ids, 1000 apart: piece 0 has 202001 to 202009, and piece 2 ends
            // at 204009.
            EXPECT_NE(item(202001 + 1000 * piece + tier), nullptr)
                << "item.csv: tier stone " << piece << "/" << tier;
        }
    for (int k = 0; k < 10; ++k)
    {
        // Must stop the test on a missing book, as the next line dereferences it.
        ASSERT_NE(item(404101 + k), nullptr) << "item.csv: book " << 404101 + k;
        EXPECT_GE(item(404101 + k)->param2, 1) << "item.csv: book " << 404101 + k;
    }
}

// Follows each equipment line named in formation.csv through item.csv. A line is ten ids in a row
// counted from its base, so a missing id breaks the step from one tier to the next.
TEST(ItemTables, EquipmentLinesHaveTenTiers)
{
    loadShipped();
    Mod_Formation& f = Mod_Formation::getSingleton();
    int lines = 0;
    for (int slot = 0; slot < Mod_Formation::kSlots; ++slot)
    {
        Mod_Formation::Formation row;
        // A slot without a row is skipped, which is why the number of lines seen is checked at the
        // end.
        if (!f.GetFormation(slot, row)) continue;
        for (int base : row.zbid)
        {
            ++lines;
            // Starts anew for each line, since levels rise within a line and not from one line to
            // the next.
            int lastLevel = 0;
            for (int tier = 0; tier < 10; ++tier)
            {
                const Mod_Item::Item* it = item(base + tier);
                ASSERT_NE(it, nullptr) << "item.csv: equipment " << base + tier;
                // Two tiers may share a level, but a higher tier must not ask for a lower one.
                EXPECT_GE(it->level, lastLevel) << "item.csv item " << base + tier << ": level";
                EXPECT_LE(it->level, 100) << "item.csv item " << base + tier << ": level";
                EXPECT_GT(it->param5, 0) << "item.csv item " << base + tier << ": base value";
                lastLevel = it->level;
                for (int m : {it->param1, it->param3})
                    if (m != 0)
                    {
                        EXPECT_NE(item(m), nullptr) << "item.csv item " << base + tier << ": material " << m;
                    }
            }
        }
    }
    EXPECT_GT(lines, 0) << "formation.csv";
    // The first elite stage gives the stone and the material of the first tier-up.
    const Mod_Item::Item* first = item(211000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->param1, 205001);
    EXPECT_LE(first->param2, 1);
    // 211001 is the tier that follows 211000 in the same line.
    EXPECT_LE(item(211001)->level, 15);
}

TEST(ItemTables, MasksNameTenSkillLevels)
{
    loadShipped();
    Mod_Skill& skills = Mod_Skill::getSingleton();
    std::set<int> modes, usetypes;
    for (const auto& [id, it] : Mod_Item::getSingleton().GetItems())
    {
        if (!rules::isMaskItem(id)) continue;
        // param1 packs two values: 1203 would be attribute kind 3 with the value 12. Kinds run
        // from 1 to 7.
        EXPECT_TRUE(it.param1 % 100 >= 1 && it.param1 % 100 <= 7)
            << "item.csv mask " << id << ": attribute kind";
        EXPECT_GT(it.param1 / 100, 0) << "item.csv mask " << id << ": attribute value";
        for (int level = 0; level < 10; ++level)
        {
            Mod_Skill::Skill2 s;
            // param3 is the skill of the first level and the other nine follow it directly. The
            // assertion keeps a failed lookup from adding the values of the previous skill to the
            // sets.
            ASSERT_EQ(skills.GetSkill2(it.param3 + level, s), 1)
                << "item.csv mask " << id << ": skill " << it.param3 + level;
            modes.insert(s.mode);
            usetypes.insert(s.usetype);
        }
        // A mask and its fragment differ by 10000: 320011 goes with 330011.
        EXPECT_NE(item(id + 10000), nullptr) << "item.csv mask " << id << ": its fragment";
    }
    // The masks together must use at least eight modes and four use types, so that no reshuffling
    // of skills quietly leaves a kind without a mask.
    EXPECT_GE(modes.size(), 8u);
    EXPECT_GE(usetypes.size(), 4u);
    // The tutorial's mask fires at once and costs little.
    Mod_Skill::Skill2 first;
    ASSERT_EQ(skills.GetSkill2(item(320011)->param3, first), 1);
    EXPECT_EQ(first.usetype, 0);
    EXPECT_LE(first.needmana, 30);
    // The link must also hold backwards: the fragment names the mask that it makes.
    EXPECT_EQ(item(330011)->param1, 320011);
}

TEST(ItemTables, BoxesAndVipPacksResolve)
{
    loadShipped();
    Mod_Item& items = Mod_Item::getSingleton();
    Table box("box.csv");
    // More than one row, because the first is the header.
    ASSERT_GT(box.rows(), 1) << box.name;
    std::set<int> tables;
    for (int r = 1; r < box.rows(); ++r)
    {
        auto c = box.row(r);
        tables.insert(c.integer("id"));
        int id = c.integer("itemid");
        EXPECT_NE(item(id), nullptr) << "box.csv row " << r << ": item " << id;
        // A drawn item comes as one unit: a currency would pay a single coin.
        EXPECT_FALSE(rules::isCurrencyItem(id)) << "box.csv row " << r;
        EXPECT_LE(c.integer("minlevel"), c.integer("maxlevel")) << "box.csv row " << r;
    }
    EXPECT_EQ(tables, (std::set<int>{1, 2, 3})) << "box.csv";
    // Every level can draw from every chest table.
    for (int t = 1; t <= 3; ++t)
        for (int level = 1; level <= 100; ++level)
        {
            int weight = 0;
            for (int r = 1; r < box.rows(); ++r)
            {
                auto c = box.row(r);
                // Both ends of the level range count. Were table 1 split into levels 1-30 and
                // 32-100, level 31 would get a weight of 0 and fail below.
                if (c.integer("id") == t && c.integer("minlevel") <= level && level <= c.integer("maxlevel"))
                    weight += c.integer("pro1");
            }
            EXPECT_GT(weight, 0) << "box.csv: table " << t << " at level " << level;
        }
    int lottery = 0;
    for (const auto& [id, it] : items.GetItems())
        if (rules::useClass(id) == rules::kUseLottery)
        {
            ++lottery;
            int weight = 0;
            for (const auto& [cid, content] : items.GetItems())
                if (content.param4 == id) weight += content.param5;
            EXPECT_GT(weight, 0) << "item.csv: lottery box " << id << " holds nothing";
        }
    // Without a lottery box in the catalogue the loop above would have checked nothing.
    EXPECT_GT(lottery, 0);

    std::set<int> bits;
    for (const auto& [id, it] : items.GetItems())
    {
        // Packs whose mask is 0 are passed over; the others need a row in vipbox.csv.
        if (rules::useClass(id) != rules::kUsePack || it.mask == 0) continue;
        const Mod_Item::VipBox* v = items.GetVipItem(id);
        ASSERT_NE(v, nullptr) << "vipbox.csv: pack " << id;
        // The awards end at the first 0 or after eight, so entries behind a gap are not looked at.
        for (int k = 0; k < 8 && v->award[k] != 0; ++k)
        {
            EXPECT_NE(item(v->award[k]), nullptr) << "vipbox.csv pack " << id << ": award " << v->award[k];
            EXPECT_GT(v->num[k], 0) << "vipbox.csv pack " << id;
        }
        EXPECT_EQ(it.buymask & (it.buymask - 1), 0) << "item.csv pack " << id << ": one bit";
        // A buymask of 0 means no bit. Several packs may have it, so it is kept out of the check
        // for shared bits.
        if (it.buymask)
        {
            EXPECT_TRUE(bits.insert(it.buymask).second) << "item.csv pack " << id << ": bit shared";
        }
    }
}

TEST(ItemTables, GeneralsCoverEveryTroopTypeAndGrade)
{
    loadShipped();
    Mod_General& g = Mod_General::getSingleton();
    const auto& list = g.GetGenerals();
    EXPECT_GE(list.size(), 15u) << "general.csv";
    std::set<int> types, grades;
    std::set<int> ids;
    for (const auto& gen : list)
    {
        std::string at = "general.csv general " + std::to_string(gen.id);
        EXPECT_GT(gen.id, 9) << at;
        // insert returns false when the id is already there, which catches two generals with one
        // id.
        EXPECT_TRUE(ids.insert(gen.id).second) << at << ": id twice";
        EXPECT_EQ(gen.icon, gen.model) << at;
        // Each of the four growth values is held to the same ceiling of 7.
        for (float grow : {gen.liliangcz, gen.jianrencz, gen.nailicz, gen.tongyucz})
        {
            EXPECT_LE(grow, 7.0f) << at;
        }
        EXPECT_TRUE(gen.type >= 0 && gen.type <= 4) << at;
        EXPECT_TRUE(gen.color >= 0 && gen.color <= 3) << at;
        types.insert(gen.type);
        grades.insert(gen.color);
        EXPECT_NE(item(gen.wuqi), nullptr) << at << ": weapon " << gen.wuqi;
        // Just a place for the lookup to write to; what counts is the returned 1.
        Mod_Skill::Skill s;
        for (int skill : {gen.skill1, gen.skill2, gen.skill3})
        {
            EXPECT_EQ(Mod_Skill::getSingleton().GetSkill(skill, s), 1) << at << ": skill " << skill;
        }
    }
    // The values were held to 0-4 and 0-3 above, so five different types and four different grades
    // mean that none is missing.
    EXPECT_EQ(types.size(), 5u) << "general.csv: troop types";
    EXPECT_EQ(grades.size(), 4u) << "general.csv: grades";
    // Stops one below kMaxUniqueLevel, so no cost is asked of the top level itself.
    for (int level = 1; level < Mod_General::kMaxUniqueLevel; ++level)
    {
        Mod_General::Group cost;
        ASSERT_EQ(g.GetGroup(level, cost), 1) << "group.csv: level " << level;
        EXPECT_NE(item(cost.param1), nullptr) << "group.csv level " << level;
        EXPECT_GT(cost.param2, 0) << "group.csv level " << level;
    }
}

// Collects the item columns of several tables in one list. When a table gains a column that holds
// item ids, adding its name here is enough to have it checked.
TEST(ItemTables, ItemsNamedByOtherTablesExist)
{
    loadShipped();
    struct Ref
    {
        const char* table;
        std::vector<std::string> columns;
    } refs[] = {
        {"war.csv", {"award1id", "award2id", "award3id", "award4id"}},
        {"kfhd.csv", {"award1", "award2", "award3", "award4", "award5", "award6", "award7", "award8"}},
        {"online.csv", {"itemid"}},
        {"treasure.csv", {"awardid"}},
        {"taskaward.csv",
         {"awardtype1", "awardtype2", "awardtype3", "awardtype4", "awardtype5", "awardtype6", "awardtype7",
          "awardtype8"}},
        {"shop.csv", {"id"}},
    };
    for (const Ref& ref : refs)
    {
        Table t(ref.table);
        if (!t.bytes) continue; // a table not shipped yet is its own test's concern
        for (int r = 1; r < t.rows(); ++r)
            for (const std::string& col : ref.columns)
            {
                int id = t.row(r).integer(col.c_str());
                // A 0 means that the place is unused, as with a stage that gives fewer than four
                // awards.
                if (id != 0)
                {
                    EXPECT_NE(item(id), nullptr)
                        << ref.table << " row " << r << " " << col << ": item " << id;
                }
            }
    }
}

TEST(ItemTables, WordFilterAndTips)
{
    loadShipped();
    EXPECT_FALSE(Mod_Chat::getSingleton().GetWords().empty()) << "mgc.csv";
    // Pairs a module with the codes that need a text. Code 0 is in each list, so these modules
    // must have a text for success as well.
    struct Codes
    {
        const char* module;
        std::vector<int> codes;
    } modules[] = {
        {"Mod_Item", {0, -1, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 31, 32}},
        {"Mod_General", {0, -1, 11, 12, 13}},
        {"Mod_Friend", {0, -1, 11, 12}},
        {"Mod_Mail", {0, -1, 11, 12}},
        {"Mod_Cook", {0, 11, 12}},
        {"Mod_Bliss", {0, 11, 12}},
    };
    for (const Codes& m : modules)
    {
        Table tips(std::string("tips/") + m.module + ".csv");
        ASSERT_TRUE(tips.bytes) << tips.name;
        std::map<std::string, std::string> texts;
        // Assignment lets a later row replace an earlier one with the same key, so the last text
        // is the one checked.
        for (int r = 1; r < tips.rows(); ++r) texts[tips.row(r).text("key")] = tips.row(r).text("value");
        for (int code : m.codes)
        {
            // A negative code keeps its sign in the key: -1 of Mod_Item is looked up as
            // "Mod_Item-1".
            std::string key = m.module + std::to_string(code);
            EXPECT_FALSE(texts[key].empty()) << tips.name << ": " << key;
        }
    }
}
