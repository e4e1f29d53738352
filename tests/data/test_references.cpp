// The shipped data as the game reads it: the built resource pack, loaded by every module in its
// registration order. Every battle that can be fought has a map of known units, every refusal a
// module returns has a tip, every id one table gives another resolves, and the rules the code takes
// for granted hold where the other data tests leave them. Each failure names the file and the row.
#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Boss.h"
#include "Module/Mod_Cavalry.h"
#include "Module/Mod_Divine.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Plot.h"
#include "Module/Mod_Task.h"
#include "Module/Mod_Tips.h"
#include "Module/Mod_Treasure.h"
#include "Module/Mod_War.h"
#include "Module/Mod_Wave.h"
#include "Module/ModuleMgr.h"
#include "Module/rules/EventRules.h"
#include "app/QNCrypt.h"
#include "common/TempDir.h"
#include "engine/files.h"
#include "quorin/BaseCSV.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// A table read straight from the pack, for what no module keeps in public.
struct Table : quorin::BaseCSV
{
    // Inside the body the parameter hides the member, so load() gets the C string while the member
    // keeps its own copy for failure texts. The tests read data from row 1 on and first assert
    // rows() > 1, since a table without data rows would otherwise pass with its loop never run.
    explicit Table(const char* name) : name(name) { load(name); }
    // The number is the index given to row(), so it counts row 0 as well.
    std::string at(int r) const { return name + " row " + std::to_string(r); }
    std::string name;
};

class Shipped : public ::testing::Test
{
protected:
    // Runs before each test. A failed ASSERT here is fatal, and GoogleTest then skips the test
    // body, so the bodies use the module singletons without asking again whether the pack was
    // loaded.
    void SetUp() override
    {
        const char* dir = std::getenv("KV_ASSET_DIR");
        ASSERT_NE(dir, nullptr) << "KV_ASSET_DIR names the built assets";
        std::string pack = std::string(dir) + "/" + QNCrypt::kPackName;
        ASSERT_TRUE(std::filesystem::exists(pack)) << pack << " is not built (target assets)";
        auto& fs = engine::FileSystem::instance();
        // The file system is a singleton that outlives the fixture, so paths added for an earlier
        // test are dropped first and lookups start from the asset folder alone.
        fs.clearSearchPaths();
        fs.addSearchPath(dir); // settings still go to the fresh writable folder
        // The order matters: the pack has to be open and installed before InitModule(), because
        // the modules load their tables there.
        QNCrypt::getSingleton().open(pack);
        ASSERT_TRUE(QNCrypt::getSingleton().isOn()) << pack;
        QNCrypt::install();
        ModuleMgr::getSingleton().InitModule();
    }

    // Built with the fixture, thus before SetUp(), and destroyed with it after the test. Each test
    // has a folder of its own.
    TempDir m_dir;
};

// GetArms() answers 1 for a known id and fills its second argument. Only the answer counts here,
// so the filled copy is dropped.
bool isUnit(int id)
{
    Mod_Arms::Arms a;
    return Mod_Arms::getSingleton().GetArms(id, a) == 1;
}

// A null result is what the callers test for: it stands for an id without a row in item.csv.
const Mod_Item::Item* item(int id)
{
    return Mod_Item::getSingleton().GetItemPtr(id);
}

// One battle that can be fought and where its id comes from.
struct Battle
{
    int id;
    // Goes into the failure texts only, to lead from a bad map back to the table row that asked
    // for it.
    std::string from;
};

// Collects ids from the stages, the blood-battle maps and the two fixed battles. Repeated ids are
// kept on purpose, so that the caller can report them.
std::vector<Battle> fightableBattles()
{
    std::vector<Battle> battles;
    for (const Mod_War::War& w : Mod_War::getSingleton().GetWars())
        battles.push_back({w.id, "war.csv id " + std::to_string(w.id)});
    // A difficulty without maps adds nothing here and raises no error. The map test checks for
    // that separately after its main loop.
    for (int hard = 1; hard <= 3; ++hard)
        for (const Mod_Cavalry::Cavalry& c : Mod_Cavalry::getSingleton().GetMaps(hard))
            battles.push_back({c.mapid, "cavalry.csv mapid " + std::to_string(c.mapid)});
    battles.push_back({kBossBattleId, "the world boss"});
    battles.push_back({kWaveBattleId, "the wave survival"});
    return battles;
}

// The flag is only ever cleared, never set, so one flag passed through several calls tells at the
// end whether all of them succeeded. The caller must start it as true. A missing attribute yields
// 0, which is no usable value until the flag has been checked.
int intAttribute(const TiXmlElement* e, const char* name, bool& ok)
{
    int v = 0;
    if (e->QueryIntAttribute(name, &v) != TIXML_SUCCESS) ok = false;
    return v;
}
} // namespace

// A missing or broken map ends the test at once, while a wrong value inside a map is noted and the
// walk goes on. The boss check compares two conditions, so it binds both ways: each element of the
// boss map must be unit 10000, and no other map checked here may hold that unit.
TEST_F(Shipped, EveryBattleHasAMapOfKnownUnitsOnTheGround)
{
    std::set<int> ids;
    for (const Battle& b : fightableBattles())
    {
        // The map's file name is made from the id alone, so two battles with one id would share a
        // map. insert() reports a repeat through second.
        EXPECT_TRUE(ids.insert(b.id).second) << b.from << ": the battle id is used twice";
        std::string file = std::to_string(b.id) + ".xml";
        auto text = engine::FileSystem::instance().read(file);
        ASSERT_TRUE(text) << "maps/" << file << " is missing, wanted by " << b.from;
        TiXmlDocument doc;
        doc.Parse(text->c_str());
        const TiXmlElement* back = doc.RootElement();
        // The parts are tested from left to right: back is null for an empty document and must be
        // ruled out before ValueStr() is called on it.
        ASSERT_TRUE(!doc.Error() && back && back->ValueStr() == "back") << "maps/" << file << ": no <back>";
        const char* model = back->Attribute("model");
        EXPECT_TRUE(model && *model) << "maps/" << file << ": back model";
        if (b.id == kWaveBattleId) continue; // the wave generator places its own units
        // Stays 0 if the attribute is missing. The allowed range of x is then empty, so each
        // element fails along with the size itself.
        int size = 0;
        EXPECT_EQ(back->QueryIntAttribute("size", &size), TIXML_SUCCESS) << "maps/" << file << ": back size";
        EXPECT_GE(size, 1) << "maps/" << file;
        int squads = 0;
        for (const TiXmlElement* e = back->FirstChildElement("element"); e;
             e = e->NextSiblingElement("element"))
        {
            std::string at = "maps/" + file + " element " + std::to_string(++squads);
            bool ok = true;
            // All four values are read before ok is tested, so a missing attribute is reported as
            // such and not as unit 0 or position 0.
            int unit = intAttribute(e, "dataid", ok), x = intAttribute(e, "x", ok);
            int y = intAttribute(e, "y", ok), number = intAttribute(e, "number", ok);
            ASSERT_TRUE(ok) << at << ": dataid, x, y and number are all needed";
            EXPECT_TRUE(isUnit(unit)) << at << ": unit " << unit << " is not in npc.csv";
            // The width is 800 per unit of size: a map of size 2 takes x from 0 to 1599, and 1600
            // is already outside.
            EXPECT_TRUE(x >= 0 && x < size * 800) << at << ": x " << x << " is off the map";
            // y counts from the top; units stand in the ground band, 0-300 from the bottom.
            EXPECT_TRUE(y >= 300 && y <= 600) << at << ": y " << y << " is off the ground";
            EXPECT_GE(number, 1) << at;
            // The boss's own rules (its five-second blow) belong to its battle only.
            EXPECT_EQ(unit == 10000, b.id == kBossBattleId) << at << ": unit " << unit;
        }
        // Without elements the loop above never runs and none of its checks could fail, so the
        // count is tested by itself.
        EXPECT_GT(squads, 0) << "maps/" << file << ": no enemies";
    }
    for (int hard = 1; hard <= 3; ++hard)
        EXPECT_FALSE(Mod_Cavalry::getSingleton().GetMaps(hard).empty())
            << "cavalry.csv: no map of difficulty " << hard << " to offer";
}

// The ids come from the raw table and the values from the module, so a row that the module did not
// take in shows up as a failure too.
TEST_F(Shipped, EveryUnitCanFight)
{
    // The wave generator's units: five troop types, the captain of every fourth wave, the
    // general of every eighth.
    for (int id = 3001; id <= 3007; ++id) EXPECT_TRUE(isUnit(id)) << "npc.csv: wave unit " << id;
    Table npc("npc.csv");
    ASSERT_GT(npc.rows(), 1) << npc.name;
    for (int r = 1; r < npc.rows(); ++r)
    {
        Mod_Arms::Arms a;
        // Fatal because the checks below read the fields that this call fills.
        ASSERT_EQ(Mod_Arms::getSingleton().GetArms(npc.row(r).integer("id"), a), 1) << npc.at(r);
        EXPECT_FALSE(a.name.empty() || a.model.empty()) << npc.at(r) << ": name and model";
        EXPECT_TRUE(a.type >= 0 && a.type <= 4) << npc.at(r) << ": troop type";
        // The crit chance against a unit divides by its level.
        EXPECT_GE(a.level, 1) << npc.at(r) << ": level";
        EXPECT_GE(a.life, 1) << npc.at(r) << ": life";
        EXPECT_GT(a.speed, 0) << npc.at(r) << ": speed";
        EXPECT_GT(a.fightl, 0) << npc.at(r) << ": attack range";
    }
    // A general's type is looked up as a unit id, in the same table as the enemies.
    for (const Mod_General::General& g : Mod_General::getSingleton().GetGenerals())
        EXPECT_TRUE(isUnit(g.type)) << "general.csv general " << g.id << ": no npc.csv row for troop type "
                                    << g.type;
}

TEST_F(Shipped, EveryRefusalHasATip)
{
    struct Codes
    {
        // Handed to GetValue() together with the code, and used as the file name in the failure
        // text.
        const char* module;
        std::vector<int> shown;  // refusals the screens show
        std::vector<int> silent; // results that must show nothing
    } modules[] = {
        {"Mod_Cavalry",
         {kBadArgument, kCavalryTopReached, kCavalryNoTry, kCavalryAwardDue, kCavalryKeyBagFull,
          kCavalryAwardBagFull, kCavalryNoAward},
         {kDone}},
        {"Mod_Boss", {kBossClosed, kBossCoolDown, kBossNotEnoughIngots, kBossNoCoolDown}, {kDone}},
        // A move answers the die's face.
        {"Mod_Treasure",
         {kBadArgument, kTreasureNoPoint, kTreasureBagFull, kTreasurePointsFull, kTreasureBuyLimit,
          kTreasureNotEnoughIngots},
         {kDone, 1, 2, 3, 4, 5, 6}},
        {"Mod_Task", {kBadArgument, kTaskNoAttemptLeft, kTaskAwardRefused, kTaskNotEnoughIngots}, {kDone}},
        {"Mod_Kfhd",
         {kBadArgument, kKfhdTurnOver, kKfhdCardTurned, kKfhdCardLocked, kKfhdTurnClaimed, kKfhdAgainOver,
          kKfhdAgainNotTurned, kKfhdAgainDone, kKfhdAgainNine, kKfhdAgainNoIngots, kKfhdAgainClaimed,
          Mod_Kfhd::ClaimAnswer(1), kKfhdNotReachable, Mod_Kfhd::ClaimAnswer(2)},
         {kDone}},
        {"Mod_Kfhd2", {kKfhdWeekOver, kKfhdNotReachable, kKfhdClaimRefused}, {kDone}},
        {"Mod_Divine",
         {kBadArgument, kDivineNoTurn, kDivineNotEnoughIngots, kDivineNoHand, kDivineBagFull},
         {kDone}},
        {"Mod_Wave", {-1}, {kDone}}, // IsFight() without an attempt left
    };
    // An empty string means that there is no text. The shown codes must give one, and the silent
    // codes must not, so a new result code of a module belongs in one of the two lists above.
    Mod_Tips& tips = Mod_Tips::getSingleton();
    for (const Codes& m : modules)
    {
        for (int code : m.shown)
            EXPECT_FALSE(tips.GetValue(m.module, code).empty())
                << "tips/" << m.module << ".csv: no text for " << code;
        for (int code : m.silent)
            EXPECT_TRUE(tips.GetValue(m.module, code).empty())
                << "tips/" << m.module << ".csv: " << code << " shows text";
    }
}

TEST_F(Shipped, EveryTipBelongsToAModuleOnce)
{
    std::set<std::string> names;
    for (Module* m : ModuleMgr::getSingleton().modules())
    {
        int status = 0;
        // __cxa_demangle() returns a buffer from malloc, so the pointer frees it with std::free
        // instead of delete. On failure it returns null, which is why the status is asserted
        // before a string is made from it.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(*m).name(), nullptr, nullptr, &status), std::free);
        ASSERT_EQ(status, 0);
        names.insert(name.get());
    }
    Table tips("tips.csv");
    ASSERT_GT(tips.rows(), 1) << tips.name;
    std::set<std::string> keys;
    for (int r = 1; r < tips.rows(); ++r)
    {
        std::string key = tips.row(r).text("key");
        // The key is cut at the first digit or minus sign: Mod_Wave-1 gives the name Mod_Wave and
        // the code -1.
        size_t digits = key.find_first_of("-0123456789");
        // Fatal because substr() throws when it is given npos as its start.
        ASSERT_NE(digits, std::string::npos) << tips.at(r) << ": " << key << " has no code";
        EXPECT_TRUE(names.count(key.substr(0, digits))) << tips.at(r) << ": " << key << " names no module";
        // Turning the code into a number and back must give the same text. A leading zero fails,
        // as 07 comes back as 7, and so do stray characters after the number.
        EXPECT_EQ(key.substr(digits), std::to_string(std::atoi(key.c_str() + digits)))
            << tips.at(r) << ": " << key;
        EXPECT_TRUE(keys.insert(key).second) << tips.at(r) << ": " << key << " twice";
        EXPECT_FALSE(tips.row(r).text("value").empty()) << tips.at(r) << ": " << key << " without text";
    }
}

TEST_F(Shipped, ItemsTheEventsGrantExist)
{
    // The key lookup is asked with 11, 21 and 31, one number for each kind.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_NE(item(rules::cavalryKeyItem(kind * 10 + 1)), nullptr)
            << "item.csv: blood-battle key " << rules::cavalryKeyItem(kind * 10 + 1);
    for (int id : rules::kCavalryAwardItems)
        EXPECT_NE(item(id), nullptr) << "item.csv: blood-battle award " << id;
    for (int id : rules::kDivineItems) EXPECT_NE(item(id), nullptr) << "item.csv: divination award " << id;

    // Stamina and energy granted through the cap of 150 would be held there.
    struct Rewards
    {
        const char* table;
        // The columns that hold item ids, read by name from the raw table.
        std::vector<std::string> columns;
    } rewards[] = {
        {"treasure.csv", {"awardid"}},
        {"war.csv", {"award1id", "award2id", "award3id", "award4id"}},
        {"kfhd.csv", {"award1", "award2", "award3", "award4", "award5", "award6", "award7", "award8"}},
        {"vipbox.csv", {"award1", "award2", "award3", "award4", "award5", "award6", "award7", "award8"}},
        {"taskaward.csv",
         {"awardtype1", "awardtype2", "awardtype3", "awardtype4", "awardtype5", "awardtype6", "awardtype7",
          "awardtype8"}},
    };
    for (const Rewards& t : rewards)
    {
        Table table(t.table);
        ASSERT_GT(table.rows(), 1) << t.table;
        for (int r = 1; r < table.rows(); ++r)
            for (const std::string& col : t.columns)
            {
                int id = table.row(r).integer(col.c_str());
                // The amount plays no part: either item in one of these columns fails, however
                // little of it is granted.
                EXPECT_TRUE(id != kItemStamina && id != kItemEnergy)
                    << table.at(r) << " " << col << ": item " << id;
            }
    }
}

TEST_F(Shipped, EventTablesHaveTheirShape)
{
    const auto& cells = Mod_Treasure::getSingleton().GetCells();
    ASSERT_EQ(cells.size(), size_t(rules::kTreasureCells)) << "treasure.csv";
    for (size_t i = 0; i < cells.size(); ++i)
    {
        // Ids count from 1 and the vector from 0, so the cell at index 0 must have id 1. A gap, a
        // repeat or a swapped row breaks the match.
        EXPECT_EQ(cells[i].id, int(i) + 1) << "treasure.csv row " << i + 1;
        EXPECT_GT(cells[i].awardnum, 0) << "treasure.csv row " << i + 1;
    }

    std::set<int> groups;
    for (const Mod_Task::TaskInfo& t : Mod_Task::getSingleton().GetTasks())
    {
        std::string at = "task.csv task " + std::to_string(t.id);
        // The set keeps each group once, so its size after the loop is the number of different
        // groups, which has to reach kMaxOffers.
        groups.insert(rules::taskGroup(t.id));
        // The last digit of the id must be 1 to 4: 23 passes, 20 and 25 do not.
        EXPECT_TRUE(t.id % 10 >= 1 && t.id % 10 <= 4) << at;
        EXPECT_TRUE(t.score >= 1 && t.score <= 15) << at << ": score";
        EXPECT_TRUE(t.type >= 1 && t.type <= 10) << at << ": type";
        EXPECT_GE(t.max, 1) << at << ": max";
    }
    EXPECT_GE(groups.size(), size_t(Mod_Task::kMaxOffers)) << "task.csv: groups";
    // Starts at the second award, since each score is compared with the one before it. Awards of
    // type 0 are skipped.
    for (const Mod_Task::TaskAwardInfo& a : Mod_Task::getSingleton().GetAwardRows())
        for (int k = 1; k < Mod_Task::kAwards; ++k)
            if (a.awardtype[k] != 0)
            {
                // Strictly rising: scores of 5, 10, 10 fail at the third award.
                EXPECT_GT(a.score[k], a.score[k - 1])
                    << "taskaward.csv level " << a.level << ": score" << k + 1;
            }

    // Reward sets 1-14, as many awards as their panel has places, filled from the first.
    const int places[] = {3, 3, 4, 4, 4, 4, 4, 8, 6, 5, 5, 4, 5, 8};
    const auto& sets = Mod_Kfhd::getSingleton().GetSets();
    // Fatal because the loop indexes places with the position of a set, and a further set would
    // read past the end of the array.
    ASSERT_EQ(sets.size(), std::size(places)) << "kfhd.csv";
    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ(sets[i].id, int(i) + 1) << "kfhd.csv row " << i + 1;
        for (int k = 0; k < 8; ++k)
        {
            // Both sides are conditions, so used and unused places are checked in one go. With 3
            // places, awards 0 to 2 must be set and 3 to 7 must be 0. The amounts below follow the
            // same pattern.
            EXPECT_EQ(sets[i].award[k] != 0, k < places[i]) << "kfhd.csv row " << i + 1 << ": award" << k + 1;
            EXPECT_EQ(sets[i].num[k] > 0, k < places[i]) << "kfhd.csv row " << i + 1 << ": num" << k + 1;
        }
    }
}

TEST_F(Shipped, ChapterAndElitePageNames)
{
    const auto& names = Mod_War::getSingleton().GetWarNames();
    std::set<int> pages;
    // Ids from 1000000 up are elite stages, and the page is in their hundreds: 1000203 / 100 is
    // 10002, and its remainder by 100 is page 2.
    for (const Mod_War::War& w : Mod_War::getSingleton().GetWars())
        if (w.id >= 1000000) pages.insert(w.id / 100 % 100);
    // Fatal because the lines below read the last element of the set, which an empty set does not
    // have.
    ASSERT_FALSE(pages.empty()) << "war.csv: no elite stages";
    // Rows 0-8 name the chapters, row 8 + p the elite page p.
    ASSERT_EQ(names.size(), size_t(9 + *pages.rbegin())) << "warname.csv";
    // The set is sorted, so its last element is the highest page. Every page from 1 up to it must
    // have a stage, or a name row would stand for an empty page.
    for (int p = 1; p <= *pages.rbegin(); ++p)
        EXPECT_TRUE(pages.count(p)) << "war.csv: no elite stage on page " << p;
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(names[i].id, int(i) + 1) << "warname.csv row " << i + 1;
        EXPECT_FALSE(names[i].name.empty()) << "warname.csv row " << i + 1;
    }
}

TEST_F(Shipped, StoryLinesBelongToStagesAndMoments)
{
    Table plot("plot.csv");
    ASSERT_GT(plot.rows(), 1) << plot.name;
    // Only receives what GetWar() fills in. The test looks at the return value alone.
    Mod_War::War w;
    for (int r = 1; r < plot.rows(); ++r)
    {
        quorin::CsvRow row = plot.row(r);
        // A stage dialogue's id is the stage id times ten plus the moment: 101012 is stage 10101
        // at moment 2.
        int key = row.integer("id");
        EXPECT_FALSE(row.text("content").empty()) << plot.at(r) << ": a line without words";
        int side = row.integer("direct");
        EXPECT_TRUE(side == 0 || side == 1) << plot.at(r) << ": direct";
        // A portrait is a speaker, who has a name.
        EXPECT_EQ(row.text("icon").empty(), row.text("name").empty()) << plot.at(r);
        // Ids up to this limit are not tied to a stage, so they get the text checks above and skip
        // the split into stage and moment.
        if (key <= Mod_Plot::kFixedPlotMax) continue;
        // Stage dialogues: 0 on the map, 1 before the battle, 2 after a win.
        EXPECT_EQ(Mod_War::getSingleton().GetWar(key / 10, w), 1) << plot.at(r) << ": no stage " << key / 10;
        EXPECT_LE(key % 10, 2) << plot.at(r) << ": moment " << key % 10;
        if (key % 10 == 0)
        {
            // Applies to moment 0 only. Elite stages, from 1000000 up, may still have dialogues at
            // moments 1 and 2.
            EXPECT_LT(key / 10, 1000000) << plot.at(r) << ": the map only opens dialogues of normal stages";
        }
    }
}
