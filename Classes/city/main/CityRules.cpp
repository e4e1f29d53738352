#include "city/main/CityRules.h"

namespace city
{

Gates gatesForLevel(int level, bool firstGiftTaken)
{
    Gates g;
    if (level <= 4)
    {
        g.online = g.formation = g.elite = g.hub = g.masks = g.tasks = false;
        g.firstRechargeX = 720;
        g.bottomRowShifted = true;
    }
    else if (level <= 9)
    {
        g.formation = g.elite = g.hub = g.tasks = false;
        g.firstRechargeX = 650;
        g.bottomRowShifted = true;
    }
    else if (level <= 13)
    {
        g.elite = g.hub = g.tasks = false;
        g.firstRechargeX = 650;
    }
    else if (level <= 16)
    {
        g.hub = g.tasks = false;
        g.firstRechargeX = 650;
    }
    else if (level <= 30)
    {
        g.tasks = false;
        g.firstRechargeX = 580;
    }
    else
        g.firstRechargeX = 510;

    if (!g.online) g.onlineX = -1;
    if (!g.hub) g.hubX = -1;
    if (!g.tasks) g.tasksX = -1;
    // The server-week button stands left of the first-recharge place, or in it once that gift
    // is taken.
    g.serverWeekX = firstGiftTaken ? g.firstRechargeX : g.firstRechargeX - 70;
    return g;
}

namespace
{
struct GuideGate
{
    int step;
    int level;      // the level that starts it
    bool inclusive; // "at least" rather than "above"
};
constexpr GuideGate kGuideGates[] = {
    {25, 13, false}, {27, 14, false}, {28, 16, false}, {29, 16, false}, {30, 17, false},
    {31, 18, false}, {32, 20, true},  {33, 20, false}, {34, 21, false}, {35, 22, false},
    {36, 24, false}, {37, 25, false}, {38, 26, false}, {39, 27, false}, {40, 30, true},
    {41, 30, false}, {42, 32, false}, {43, 34, false}, {44, 34, false},
};
} // namespace

int unlockedGuideStep(int step, int subStep, int level)
{
    if (subStep != 0) return -1;
    for (const GuideGate& g : kGuideGates)
        if (g.step == step && (g.inclusive ? level >= g.level : level > g.level)) return step;
    return -1;
}

int nextCampaignWar(int lastWar)
{
    int p = lastWar == 0 ? 10100 : lastWar;
    if (p % 10 == 3) p += 97;       // past the third battle: the next stage
    if (p % 1000 >= 600) p += 9500; // past the fifth stage: the next chapter
    return p + 1;
}

} // namespace city
