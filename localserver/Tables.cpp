/*
 * Fills the server's tables from CSV files and answers lookups by key. load() takes the files one
 * after another: eachRow() reads and parses a file and hands its data rows to a lambda, which
 * copies integers out into a member container. Maps hold the rows found by a key, vectors those
 * kept in file order. The lookup methods return pointers into the maps, so load() has to come
 * first; until then they answer null.
 */
#include "Tables.h"

#include "engine/files.h"
#include "quorin/CsvText.h"

#include <functional>
#include <string>

namespace localserver
{

namespace
{
// The parsed text and its header map live only for this call, so a callback must copy out what it
// wants to keep. A file that can't be read produces no callbacks and no error.
void eachRow(const char* file, const std::function<void(const quorin::CsvRow&)>& row)
{
    std::optional<std::string> bytes = engine::FileSystem::instance().read(file);
    if (!bytes) return;
    quorin::CsvText text;
    std::map<std::string, int> header;
    text.parse(*bytes, header);
    // Row 0 holds the column names, so data starts at 1; a file with only a header gives no
    // callbacks.
    for (int r = 1; r < text.rows(); ++r) row(quorin::CsvRow(text, header, r));
}

// Looks up without inserting, unlike operator[], so a const table can be searched and an unknown
// key gives null. The pointer refers to the map's own element, which later insertions don't move.
template <class T> const T* find(const std::map<int, T>& m, int key)
{
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}
} // namespace

// Expects a fresh object: the vectors are appended to, so a second run would double their rows.
void Tables::load()
{
    eachRow("item.csv",
            [this](const quorin::CsvRow& r)
            {
                // operator[] creates the entry or returns the existing one, so when an id is
                // repeated the later row overwrites the earlier.
                Item& i = items[r.integer("id")];
                i.type = r.integer("type");
                i.overlay = r.integer("overlay");
                i.color = r.integer("color");
                i.sell = r.integer("sell");
                i.buy = r.integer("buy");
                i.mask = r.integer("mask");
                i.buymask = r.integer("buymask");
                // Column names count from 1 and the array from 0: k = 0 reads "param1", k = 4
                // reads "param5".
                for (int k = 0; k < 5; ++k) i.param[k] = r.integer(("param" + std::to_string(k + 1)).c_str());
            });
    eachRow("box.csv",
            [this](const quorin::CsvRow& r)
            {
                // Here id names one of the three chest tables, not a single row, so many rows may
                // share it.
                int table = r.integer("id");
                // Keeps the index below within chests[0] to chests[2]; a row with id 0 or 4 is
                // dropped.
                if (table < 1 || table > 3) return;
                rules::ChestRow c;
                c.itemid = r.integer("itemid");
                c.pro1 = r.integer("pro1");
                c.pro2 = r.integer("pro2");
                c.pro3 = r.integer("pro3");
                c.num1 = r.integer("num1");
                c.num2 = r.integer("num2");
                c.num3 = r.integer("num3");
                c.minlevel = r.integer("minlevel");
                c.maxlevel = r.integer("maxlevel");
                chests[table - 1].push_back(c);
            });
    eachRow("vipbox.csv",
            [this](const quorin::CsvRow& r)
            {
                VipBox b;
                for (int k = 0; k < 8; ++k)
                {
                    std::string n = std::to_string(k + 1);
                    b.award[k] = r.integer(("award" + n).c_str());
                    b.num[k] = r.integer(("num" + n).c_str());
                }
                // emplace leaves an existing entry alone, so a repeated itemid doesn't replace the
                // pack already stored.
                vipBoxes.emplace(r.integer("itemid"), b);
            });
    eachRow("vip.csv",
            [this](const quorin::CsvRow& r)
            {
                Vip& v = vips[r.integer("vip")];
                for (int k = 0; k < 8; ++k) v.param[k] = r.integer(("param" + std::to_string(k + 1)).c_str());
                v.money = r.integer("moneynum");
                v.honour = r.integer("moralenum");
            });
    eachRow("war.csv",
            [this](const quorin::CsvRow& r)
            {
                War& w = wars[r.integer("id")];
                w.tili = r.integer("tili");
                // The number sits inside the column name: k = 0 reads "award1id".
                for (int k = 0; k < 4; ++k)
                    w.awardId[k] = r.integer(("award" + std::to_string(k + 1) + "id").c_str());
            });
    eachRow("treasure.csv",
            [this](const quorin::CsvRow& r)
            {
                // The id is both the map key and a field, so an Award handed on alone still tells
                // its row. bit and minutes stay 0 here.
                Award& a = treasure[r.integer("id")];
                a.id = r.integer("id");
                a.itemId = r.integer("awardid");
                a.count = r.integer("awardnum");
            });
    eachRow("online.csv",
            [this](const quorin::CsvRow& r)
            {
                // Filled by position, so the order must match Award's members: mask goes to bit
                // and time to minutes.
                onlineGifts.push_back({r.integer("id"), r.integer("mask"), r.integer("time"),
                                       r.integer("itemid"), r.integer("itemnum")});
            });
    eachRow("task.csv",
            [this](const quorin::CsvRow& r) { taskHonour[r.integer("id")] = r.integer("morale"); });
    eachRow("taskaward.csv",
            [this](const quorin::CsvRow& r)
            {
                TaskAward& a = taskAwards[r.integer("level")];
                // One j links a score with its item and count: score3, awardtype3 and awardnum3
                // all land at index 2.
                for (int j = 0; j < 8; ++j)
                {
                    std::string n = std::to_string(j + 1);
                    a.score[j] = r.integer(("score" + n).c_str());
                    a.item[j] = r.integer(("awardtype" + n).c_str());
                    a.count[j] = r.integer(("awardnum" + n).c_str());
                }
            });
    eachRow("kfcz.csv",
            [this](const quorin::CsvRow& r)
            {
                // Both vectors grow by one per row, so the same index gives a tier and its bonus.
                rechargeTiers.push_back(r.integer("cznum"));
                rechargeBonus.push_back(r.integer("flnum"));
            });
    eachRow("kfhd.csv",
            [this](const quorin::CsvRow& r)
            {
                RewardSet& set = rewardSets[r.integer("id")];
                for (int j = 0; j < 8; ++j)
                {
                    std::string n = std::to_string(j + 1);
                    set.item[j] = r.integer(("award" + n).c_str());
                    set.count[j] = r.integer(("num" + n).c_str());
                }
            });
    // The first row of a level wins, as in the client.
    eachRow(
        "group.csv", [this](const quorin::CsvRow& r)
        { uniqueCosts.emplace(r.integer("id"), std::make_pair(r.integer("param1"), r.integer("param2"))); });
    eachRow("mask.csv",
            [this](const quorin::CsvRow& r) {
                // Values go in by position; their order has to follow rules::MaskRow.
                masks.push_back(
                    {r.integer("color"), r.integer("level"), r.integer("levelexp"), r.integer("eatexp")});
            });
    eachRow("cost.csv",
            [this](const quorin::CsvRow& r)
            {
                costs.push_back({r.integer("zblevel"), r.integer("zbcost"), r.integer("jhlevel"),
                                 r.integer("jhdemand"), r.integer("jhexp")});
            });
    eachRow("formation.csv",
            [this](const quorin::CsvRow& r) {
                // No id is read: the row's place in the file is its index, the first data row
                // being 0, so reordering the file moves equipment to other slots.
                equipment.push_back({r.integer("zbid1"), r.integer("zbid2"), r.integer("zbid3")});
            });
    eachRow("general.csv", [this](const quorin::CsvRow& r) { generals.push_back(r.integer("id")); });
    eachRow("exp.csv",
            [this](const quorin::CsvRow& r) {
                exp.push_back({r.integer("level"), r.integer("exp")});
            });
    eachRow("morale.csv",
            [this](const quorin::CsvRow& r)
            {
                // Keyed by level, so rows may come in any order and levels may have gaps; morale()
                // answers null for a gap.
                Morale& m = morales[r.integer("level")];
                m.cost1 = r.integer("cost1");
                m.cost2 = r.integer("cost2");
            });
}

// Null for an id without a row, so callers must check before reading a field.
const Tables::Item* Tables::item(int id) const
{
    return find(items, id);
}

const Tables::Vip* Tables::vip(int level) const
{
    return find(vips, level);
}

const Tables::War* Tables::war(int id) const
{
    return find(wars, id);
}

const Tables::Morale* Tables::morale(int level) const
{
    return find(morales, level);
}

} // namespace localserver
