// Shared set-up of the event module tests: a small player (level, ingots, bag size from the VIP
// table), the items the events grant, and a host that records the battles a module starts.
#pragma once

#include "Module/GameIds.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "Module/ModuleHost.h"
#include "common/TempDir.h"

#include <string>
#include <vector>

// vip.csv with one VIP level 0 whose bag holds `bagSize` entries and whose free task refreshes are
// `freeRefreshes`; item.csv with the bag items the events grant (stacks of 99).
inline void writePlayerTables(const TempDir& dir, int bagSize = 20, int freeRefreshes = 2)
{
    dir.write("vip.csv",
              "vip,value,param1,param2,param3,param4,param5,param6,param7,param8,moneynum,moralenum,info\n"
              "0,0," +
                  std::to_string(freeRefreshes) + ",5,1,1,1,1," + std::to_string(bagSize) + ",10,0,0,普通\n");
    dir.write("item.csv",
              "id,name,icon,color,type,mask,overlay,level,buy,sell,param1,param2,param3,param4,param5,"
              "buymask,describe,describe2\n"
              "205201,绿晶石,205201,1,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "205302,蓝晶石,205302,2,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "207301,精炼石,207301,2,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "402101,铜钥匙,402101,1,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "402202,银钥匙,402202,2,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "402303,金钥匙,402303,3,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "403101,铜宝箱,403101,1,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "403202,银宝箱,403202,2,2,0,99,1,0,10,0,0,0,0,0,0,,\n"
              "403303,金宝箱,403303,3,2,0,99,1,0,10,0,0,0,0,0,0,,\n");
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
}

// Fills the bag with single entries of a one-per-entry item until `free` places are left.
inline void fillBag(int free)
{
    Mod_Item& items = Mod_Item::getSingleton();
    while (items.GetFreeBag() > free) items.AddUserItem(205201, 99, kStaminaEnergyCap);
}

inline void setIngots(int n)
{
    Mod_User& user = Mod_User::getSingleton();
    user.ChgValue(kValueIngots, n - user.GetValue(kValueIngots)); // currencies add
}

struct HostLog : ModuleHost
{
    struct Battle
    {
        int64_t id;
        std::string file;
        bool pve;
        int mode;
        int params[4];
    };
    HostLog() { ModuleHost::install(this); }
    ~HostLog() override { ModuleHost::install(nullptr); }
    void startBattle(int64_t id, const std::string& file, bool pve, int mode, const int* params) override
    {
        Battle b{id, file, pve, mode, {}};
        for (int i = 0; params && i < 4; ++i) b.params[i] = params[i];
        battles.push_back(b);
    }
    void refreshKfhdScreen(int panel) override { kfhdPanels.push_back(panel); }
    std::vector<Battle> battles;
    std::vector<int> kfhdPanels;
};

// Bytes of a request as written out by hand: the header (sequence 0, length, category 2, id) and
// the payload.
inline std::vector<uint8_t> request(uint8_t id, const std::vector<uint8_t>& payload)
{
    size_t n = payload.size() + 5;
    std::vector<uint8_t> m(n, 0);
    m[1] = uint8_t(n), m[2] = uint8_t(n >> 8), m[3] = 2, m[4] = id;
    for (size_t i = 0; i < payload.size(); ++i) m[5 + i] = payload[i];
    return m;
}
