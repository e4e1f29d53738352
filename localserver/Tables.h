// The few configuration tables whose numbers the server needs to make the client's changes to
// its own copy: items (bag places and prices), VIP rows (bag size, daily gift) and morale rows
// (troop and morale prices), formation costs and equipment, stages (stamina and drops), generals and the
// experience steps. Read through the game's file system, as the client reads them.
#pragma once

#include "Module/rules/ArmyRules.h"
#include "Module/rules/BagRules.h"
#include "Module/rules/PlayerRules.h"

#include <array>

#include <map>
#include <vector>

namespace localserver
{

struct Tables
{
    struct Item
    {
        int type = 0; // 1 no bag item, 3 mask list
        int overlay = 1;
        int color = 0;
        int sell = 0;
        int buy = 0;
        int mask = 0;      // on a pack: non-zero for a VIP box
        int buymask = 0;   // bits of the one-time purchases
        int param[5] = {}; // param1-5; an equipment tier's materials: item, count, item, count
    };
    struct Vip
    {
        int param[8] = {};
        int money = 0;
        int honour = 0;
    };
    struct War
    {
        int tili = 0; // stamina a win or a sweep costs
        int awardId[4] = {};
    };
    struct Award
    {
        int id = 0; // a row's own id
        int bit = 0;
        int minutes = 0;
        int itemId = 0;
        int count = 0;
    };
    struct Morale
    {
        int cost1 = 0; // honour to reach this level
        int cost2 = 0; // coins per troop at this level
    };

    // Loads every table it finds; a missing one stays empty.
    void load();
    const Item* item(int id) const;
    const Vip* vip(int level) const;
    const Morale* morale(int level) const;
    const War* war(int id) const;

    std::map<int, Item> items;
    std::map<int, Vip> vips;
    std::map<int, Morale> morales;
    std::map<int, War> wars;
    std::vector<int> generals;      // general ids in file order
    std::map<int, Award> treasure;  // by ring cell
    std::vector<Award> onlineGifts; // in file order
    std::vector<rules::CostRow> costs;
    std::vector<rules::MaskRow> masks;
    std::map<int, std::pair<int, int>> uniqueCosts; // by unique-weapon level: item, count
    std::map<int, int> taskHonour;                  // by task id
    struct TaskAward
    {
        int score[8] = {};
        int item[8] = {};
        int count[8] = {};
    };
    std::map<int, TaskAward> taskAwards;           // by task level
    std::vector<int> rechargeTiers, rechargeBonus; // the week event's tiers, in file order
    struct RewardSet
    {
        int item[8] = {};
        int count[8] = {};
    };
    std::map<int, RewardSet> rewardSets;       // the week events' rewards, by set id
    std::vector<std::array<int, 3>> equipment; // by formation slot: the first item id of each piece
    std::vector<rules::ExpStep> exp;           // in file order
    std::vector<rules::ChestRow> chests[3];    // the three chest tables, in file order
    struct VipBox
    {
        int award[8] = {};
        int num[8] = {};
    };
    std::map<int, VipBox> vipBoxes; // by pack item; the first row of a pack wins
};

} // namespace localserver
