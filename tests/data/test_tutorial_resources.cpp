// The tutorial's road as data: the battles and sweeps it leads the player through, in order, each
// paying its smallest drop, with nothing fought on the side. Walking it with the modules' own rules
// for level-ups and prices shows whether every step finds what it takes for granted: the level its
// screens open at, the coins, soul items and materials it spends, the stamina of its battles, and
// enemies that a single general outnumbers. Each failure names the step and the file and row.
#include "Module/GameIds.h"
#include "Module/Mod_Arms.h"
#include "Module/Mod_Formation.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_War.h"
#include "Module/ModuleMgr.h"
#include "Module/rules/ArmyRules.h"
#include "Module/rules/BagRules.h"
#include "Module/rules/PlayerRules.h"
#include "app/QNCrypt.h"
#include "common/TempDir.h"
#include "engine/files.h"
#include "quorin/BaseCSV.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// What role creation gives a new player to fight with; drops and regeneration do the rest.
constexpr int kNewRoleStamina = 100;
// Recruiting offers room for this many troops a type per player level.
constexpr int kRecruitRoomPerLevel = 20;
// The main city starts the elite stage's step above this level, the rank-up's one above the next.
constexpr int kEliteStepLevel = 14;
constexpr int kRankUpStepLevel = 15;

struct Table : quorin::BaseCSV
{
    explicit Table(const char* name) { load(name); }
};

class TutorialRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("KV_ASSET_DIR");
        ASSERT_NE(dir, nullptr) << "KV_ASSET_DIR names the built assets";
        std::string pack = std::string(dir) + "/" + QNCrypt::kPackName;
        ASSERT_TRUE(std::filesystem::exists(pack)) << pack << " is not built (target assets)";
        auto& fs = engine::FileSystem::instance();
        fs.clearSearchPaths();
        fs.addSearchPath(dir);
        QNCrypt::getSingleton().open(pack);
        ASSERT_TRUE(QNCrypt::getSingleton().isOn()) << pack;
        QNCrypt::install();
        ModuleMgr::getSingleton().InitModule();
    }

    TempDir m_dir;
};

std::string warRow(int id)
{
    return "war.csv " + std::to_string(id);
}

const Mod_War::War* war(int id)
{
    static Mod_War::War w;
    return Mod_War::getSingleton().GetWar(id, w) ? &w : nullptr;
}

// The experience table in file order, as the player module walks it.
std::vector<rules::ExpStep> expSteps()
{
    Table exp("exp.csv");
    std::vector<rules::ExpStep> steps;
    for (int r = 1; r < exp.rows(); ++r)
        steps.push_back({exp.row(r).integer("level"), exp.row(r).integer("exp")});
    return steps;
}

std::vector<rules::CostRow> costRows()
{
    std::vector<rules::CostRow> rows;
    for (const Mod_Formation::Cost& c : Mod_Formation::getSingleton().GetCosts())
        rows.push_back({c.zblevel, c.zbcost, c.jhlevel, c.jhdemand, c.jhexp});
    return rows;
}

// The fewest troops a general leads at a level: the enemy of a tutorial battle stays below it.
int weakestCommand(int level)
{
    int fewest = INT_MAX;
    for (const Mod_General::General& g : Mod_General::getSingleton().GetGenerals())
        fewest = std::min(fewest, rules::troopCapacity(g.tongyu, g.tongyucz, level));
    return fewest;
}

// The player as the road leaves them: only what the drops gave.
struct Player
{
    rules::LevelState level{1, 0};
    int64_t coins = 0;
    int stamina = kNewRoleStamina;
    std::map<int, int> items;
    int strength[3] = {};  // strengthening of the first general's three pieces
    int soulLevel[4] = {}; // the four souls
};

enum class Act
{
    Fight,      // a stage battle: value = war id
    Sweep,      // value = war id, count sweeps
    Level,      // the step's screens need this level
    Strengthen, // value = piece, count single strengthenings
    Recruit,    // fill the recruit popup's room for one type
    Train,      // value = soul, one soul item used
};

struct Event
{
    int step;
    Act act;
    int value;
    int count = 1;
};

class Road
{
public:
    Road() : m_exp(expSteps()), m_costs(costRows()) {}

    void run(const Event& e)
    {
        std::string at = "step " + std::to_string(e.step) + ": ";
        switch (e.act)
        {
        case Act::Fight:
            fight(at, e.value, true);
            break;
        case Act::Sweep:
            for (int k = 0; k < e.count; ++k)
                fight(at + "sweep " + std::to_string(k + 1) + ": ", e.value, false);
            break;
        case Act::Level:
            EXPECT_GE(m_p.level.level, e.value)
                << at << "level " << m_p.level.level << " (exp.csv and the war.csv award1minnum before it)";
            break;
        case Act::Strengthen:
            strengthen(at, e.value, e.count);
            break;
        case Act::Recruit:
            recruit(at);
            break;
        case Act::Train:
            train(at, e.value);
            break;
        }
    }

private:
    void fight(const std::string& at, int id, bool battle)
    {
        const Mod_War::War* w = war(id);
        ASSERT_NE(w, nullptr) << at << "no " << warRow(id);
        // The stage popup's start button waits for the stage's level; a sweep only for stamina.
        if (battle)
        {
            EXPECT_LE(w->level, m_p.level.level) << at << warRow(id) << " level, above the player's";
            outnumbered(at, *w);
        }
        EXPECT_GT(w->tili, 0) << at << warRow(id) << " tili";
        EXPECT_GE(m_p.stamina, w->tili) << at << warRow(id) << ": stamina runs out (tili)";
        m_p.stamina -= w->tili;
        for (int k = 0; k < 4; ++k)
        {
            int item = w->awardId[k], n = w->awardMin[k];
            if (item == 0 || n <= 0) continue;
            if (item == kItemExp)
                m_p.level = rules::applyExp(m_p.level, n, m_exp);
            else if (item == kItemCoins)
                m_p.coins += n;
            else
                m_p.items[item] += n;
        }
    }

    // The first battles cannot be lost: the whole enemy is fewer than the weakest general leads
    // at the player's level, and no enemy unit is above the stage.
    void outnumbered(const std::string& at, const Mod_War::War& w)
    {
        std::string file = std::to_string(w.id) + ".xml";
        auto text = engine::FileSystem::instance().read(file);
        ASSERT_TRUE(text) << at << "maps/" << file;
        TiXmlDocument doc;
        doc.Parse(text->c_str());
        ASSERT_TRUE(!doc.Error() && doc.RootElement()) << at << "maps/" << file;
        int enemies = 0;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("element"); e;
             e = e->NextSiblingElement("element"))
        {
            int unit = 0, number = 0;
            e->QueryIntAttribute("dataid", &unit);
            e->QueryIntAttribute("number", &number);
            enemies += number;
            Mod_Arms::Arms a;
            ASSERT_EQ(Mod_Arms::getSingleton().GetArms(unit, a), 1)
                << at << "maps/" << file << ": unit " << unit;
            EXPECT_LE(a.level, w.level) << at << "npc.csv " << unit << " level, in maps/" << file;
        }
        EXPECT_LT(enemies, weakestCommand(m_p.level.level))
            << at << "maps/" << file << ": the enemy outnumbers a general (general.csv tongyu)";
    }

    void strengthen(const std::string& at, int piece, int times)
    {
        for (int k = 0; k < times; ++k)
        {
            int& s = m_p.strength[piece];
            int cost = rules::strengthenCost(s, m_costs);
            EXPECT_GT(cost, 0) << at << "cost.csv zblevel " << s + 1 << ": a strengthening for nothing";
            rules::StrengthenPlan plan = rules::planStrengthen(s, m_p.coins, m_p.level.level, false, m_costs);
            ASSERT_EQ(plan.levels, 1)
                << at << "piece " << piece << " strengthening " << k + 1 << " of " << times << " refused ("
                << plan.stoppedBy << ") with " << m_p.coins << " coins at level " << m_p.level.level
                << " (cost.csv zblevel " << s + 1 << ", the war.csv award2minnum before it)";
            m_p.coins -= plan.coins;
            s += plan.levels;
        }
    }

    void recruit(const std::string& at)
    {
        Mod_Arms::Morale m;
        ASSERT_EQ(Mod_Arms::getSingleton().GetMorale(0, m), 1) << at << "morale.csv level 0";
        int64_t price = rules::troopPrice(kRecruitRoomPerLevel * m_p.level.level, m.cost2);
        EXPECT_GT(m.cost2, 0) << at << "morale.csv level 0 cost2";
        EXPECT_GE(m_p.coins, price) << at << "coins for a full recruit (morale.csv level 0 cost2)";
        m_p.coins -= std::min<int64_t>(price, m_p.coins);
    }

    void train(const std::string& at, int soul)
    {
        int& level = m_p.soulLevel[soul];
        int item = Mod_Formation::kSoulItemBase + rules::soulTier(level + 1);
        EXPECT_LT(level, m_p.level.level) << at << "soul " << soul << " at the player's level";
        EXPECT_GE(m_p.items[item], 1)
            << at << "no item " << item << " dropped for soul " << soul << " (war.csv award3id)";
        --m_p.items[item];
        ++level;
    }

    Player m_p;
    std::vector<rules::ExpStep> m_exp;
    std::vector<rules::CostRow> m_costs;
};

// The road in order. The tutorial fights the next battle of the first three stages, trains the
// first soul after the first battle, strengthens piece 0 twice, then pieces 1 and 2 to six, and
// sweeps the second stage's last battle five times before the formation screen.
const Event kRoad[] = {
    {0, Act::Fight, 10101}, {1, Act::Train, 0},          {2, Act::Fight, 10102},
    {3, Act::Level, 2},     {3, Act::Strengthen, 0, 2},  {4, Act::Fight, 10103},
    {5, Act::Level, 3},     {5, Act::Recruit, 0},        {6, Act::Fight, 10201},
    {8, Act::Level, 5},     {10, Act::Fight, 10202},     {11, Act::Fight, 10203},
    {12, Act::Level, 6},    {12, Act::Strengthen, 1, 6}, {14, Act::Fight, 10301},
    {15, Act::Level, 6},    {15, Act::Strengthen, 2, 6}, {17, Act::Sweep, 10203, 5},
    {19, Act::Level, 10},   {19, Act::Train, 1},
};
} // namespace

TEST_F(TutorialRoad, EveryStepFindsWhatItSpends)
{
    Road road;
    for (const Event& e : kRoad)
    {
        road.run(e);
        if (HasFatalFailure()) return;
    }
}

TEST_F(TutorialRoad, TheMaskStepsHaveTheirMaskAndFragments)
{
    // The mask comes with the second stage's first battle; its fragment row is the one the rob
    // page lists first.
    ASSERT_NE(war(rules::kGuideMaskStage), nullptr) << "no " << warRow(rules::kGuideMaskStage);
    const Mod_Item::Item* mask = Mod_Item::getSingleton().GetItemPtr(rules::kGuideMask);
    ASSERT_NE(mask, nullptr) << "item.csv " << rules::kGuideMask;
    int makers = 0;
    for (const auto& [id, it] : Mod_Item::getSingleton().GetItems())
        if (rules::isMaskFragment(id) && it.param1 == rules::kGuideMask)
        {
            ++makers;
            EXPECT_GE(it.param2, 1) << "item.csv " << id << " param2";
        }
    EXPECT_EQ(makers, 1) << "item.csv: fragment rows that make " << rules::kGuideMask;
}

TEST_F(TutorialRoad, TheFirstEliteStageGivesTheFirstRankUp)
{
    const Mod_War::War* first = nullptr;
    for (const Mod_War::War& w : Mod_War::getSingleton().GetWars())
        if (w.id >= 1000000)
        {
            first = &w;
            break;
        }
    ASSERT_NE(first, nullptr) << "war.csv: no elite stage";
    std::string at = warRow(first->id);
    EXPECT_LE(first->level, kEliteStepLevel) << at << " level";

    std::map<int, int> drops;
    for (int k = 0; k < 4; ++k)
        if (first->awardId[k] != 0) drops[first->awardId[k]] += first->awardMin[k];

    // The rank-up of the first general's first piece from its first tier.
    Mod_Formation::Formation slot;
    ASSERT_EQ(Mod_Formation::getSingleton().GetFormation(0, slot), 1) << "formation.csv row 1";
    const Mod_Item::Item* piece = Mod_Item::getSingleton().GetItemPtr(slot.zbid[0]);
    const Mod_Item::Item* next = Mod_Item::getSingleton().GetItemPtr(slot.zbid[0] + 1);
    ASSERT_TRUE(piece && next) << "item.csv " << slot.zbid[0] << " and the tier after it";
    EXPECT_LE(next->level, kRankUpStepLevel) << "item.csv " << next->id << " level";
    struct Need
    {
        int id, count;
    } needs[] = {
        {Mod_Formation::kTierStoneBase, 1}, {piece->param1, piece->param2}, {piece->param3, piece->param4}};
    for (const Need& n : needs)
        if (n.id != 0 && n.count > 0)
        {
            EXPECT_GE(drops[n.id], n.count) << at << ": item " << n.id << " for item.csv " << piece->id;
        }
}

TEST_F(TutorialRoad, LaterSoulStepsCanEarnTheirSoulItem)
{
    // After the first robbery the player may fight freely: some stage open by the soul step's level
    // must drop the soul item for sure.
    const int item = Mod_Formation::kSoulItemBase + rules::soulTier(1);
    for (int level : {20, 30})
    {
        bool found = false;
        for (const Mod_War::War& w : Mod_War::getSingleton().GetWars())
            for (int k = 0; k < 4; ++k)
                found = found ||
                        (w.id < 1000000 && w.level <= level && w.awardId[k] == item && w.awardMin[k] >= 1);
        EXPECT_TRUE(found) << "war.csv: no stage up to level " << level << " drops item " << item;
    }
}

TEST_F(TutorialRoad, EliteStagesFillTwoNamedPages)
{
    // The elite screen shows eight stages a page in table order and names page p from row 9 + p.
    constexpr int kPerPage = 8;
    int elite = 0;
    for (const Mod_War::War& w : Mod_War::getSingleton().GetWars())
        if (w.id >= 1000000) ++elite;
    int pages = (elite + kPerPage - 1) / kPerPage;
    EXPECT_GE(pages, 2) << "war.csv: " << elite << " elite stages";
    EXPECT_EQ(int(Mod_War::getSingleton().GetWarNames().size()), 9 + pages)
        << "warname.csv: a name row for each page of " << elite << " elite stages";
}
