// Fixture tables and player set-up shared by the army module tests: a small item catalogue
// (soul items, one equipment line per piece of slot 0, stones, books, masks and a fragment), four
// generals, VIP privileges and the player's values.
#pragma once

#include "Module/GameIds.h"
#include "Module/Mod_General.h"
#include "Module/Mod_Item.h"
#include "Module/Mod_User.h"
#include "common/TempDir.h"

#include <string>

namespace army
{

inline const char* kItems =
    "id,name,icon,color,type,mask,overlay,level,buy,sell,param1,param2,param3,param4,param5,buymask,describe,"
    "describe2\n"
    "206101,青龙魂,h1,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "206102,白虎魂,h2,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "207301,精炼石,jl,2,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "202001,一阶攻击石,s1,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "202002,二阶攻击石,s2,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "205001,精铁,jt,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    // slot 0's three lines: tier 0 and 1 of each; tier 1 of the weapon needs level 10
    "211000,铁剑,z0,1,2,0,1,1,50,0,205001,2,0,0,10,0,,\n"
    "211001,钢剑,z1,1,2,0,1,10,80,0,205001,3,0,0,20,0,,\n"
    "212000,皮甲,z2,1,2,0,1,1,50,0,205001,2,0,0,8,0,,\n"
    "212001,铁甲,z3,1,2,0,1,1,80,0,205001,3,0,0,16,0,,\n"
    "213000,布靴,z4,1,2,0,1,1,50,0,205001,2,0,0,40,0,,\n"
    "213001,战靴,z5,1,2,0,1,1,80,0,205001,3,0,0,60,0,,\n"
    "404101,兵书一,b1,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    "404104,兵书四,b4,1,2,0,99,1,0,0,0,0,0,0,0,0,,\n"
    // masks: attack +5 (+2 a level), skills 100110 + level; a second kind with defence
    "320011,火攻面具,m1,1,3,0,1,1,0,0,504,2,100110,0,0,0,,\n"
    "320012,铁壁面具,m2,2,3,0,1,1,0,0,305,1,100120,0,0,0,,\n"
    "330011,火攻面具碎片,f1,1,3,0,99,1,0,0,320011,10,0,0,0,0,,\n"
    "330012,铁壁面具碎片,f2,2,3,0,99,1,0,0,320012,5,0,0,0,0,,\n";

inline const char* kGenerals = "id,name,icon,model,fgid,color,level,type,liliang,jianren,naili,tongyu,"
                               "liliangcz,jianrencz,nailicz,tongyucz,"
                               "wuqi,wqliliang,wqjianren,wqnaili,skill1,skill2,skill3,describe1,describe2\n"
                               "10,关羽,g10,g10,0,3,1,2,30,20,20,5,1,1,1,0,0,0,0,0,0,0,0,,\n"
                               "11,张飞,g11,g11,0,3,1,2,30,20,20,5,1,1,1,0,0,0,0,0,0,0,0,,\n"
                               "12,赵云,g12,g12,0,3,1,3,30,20,20,4,1,1,1,0.5,0,0,0,0,0,0,0,,\n"
                               "13,黄忠,g13,g13,0,3,1,4,30,20,20,4,1,1,1,0.5,0,0,0,0,0,0,0,,\n";

// VIP 0: two elite clears, two arena purchases, a bag of 50.
inline const char* kVip =
    "vip,value,param1,param2,param3,param4,param5,param6,param7,param8,moneynum,moralenum,info\n"
    "0,0,0,2,2,0,0,0,50,20,0,0,\n";

// Writes the catalogue tables into the test's folder and loads them.
inline void loadCatalogue(TempDir& dir)
{
    dir.write("item.csv", kItems);
    dir.write("general.csv", kGenerals);
    dir.write("vip.csv", kVip);
    Mod_User::getSingleton().Init();
    Mod_Item::getSingleton().Init();
    Mod_General::getSingleton().Init();
}

// Sets a player value; the currencies, which ChgValue adds to, are brought to v as well.
inline void setValue(int id, int v)
{
    Mod_User& u = Mod_User::getSingleton();
    if (id >= kValueCoins && id <= kValueSpareCurrency)
        u.ChgValue(id, v - u.GetValue(id));
    else
        u.ChgValue(id, v);
}

} // namespace army
