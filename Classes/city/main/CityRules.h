// The main city's decisions that depend only on numbers: which buttons the player's level shows
// and where the top row stands, which tutorial step the level unlocks, and which campaign battle
// comes next. Plain functions, so they are tested without a screen.
#pragma once

namespace city
{

// The buttons whose presence or place depends on the level.
struct Gates
{
    bool online = true;    // online reward
    bool formation = true; // formation
    bool elite = true;     // elite instances
    bool hub = true;       // activity hub
    bool masks = true;     // masks
    bool tasks = true;     // task board
    // x of the top-row buttons that move (the row stands at y = h - 70); -1 when not placed.
    int onlineX = 720;
    int hubX = 650;
    int tasksX = 510;
    int firstRechargeX = 440;
    int serverWeekX = 370;
    // Below level 10 the generals and the bag take the places of the missing formation button.
    bool bottomRowShifted = false;
};

// Hints (looping effects on buttons) start at this level.
constexpr int kHintLevel = 10;

// The gates at level `level`. firstGiftTaken: the first-recharge gift was claimed, which hides
// its button and lets the server-week button take its place.
Gates gatesForLevel(int level, bool firstGiftTaken);

// The later tutorial steps start at sub-step 10 once the level passes a threshold. The step to
// move to (step, 10) from position (step, subStep) at this level, or -1.
int unlockedGuideStep(int step, int subStep, int level);

// The next campaign battle after the last cleared one (0: none cleared yet).
int nextCampaignWar(int lastWar);

} // namespace city
