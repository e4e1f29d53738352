#include "shell/GuideMgr.h"

#include "Module/GameIds.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"

namespace vrm
{

namespace
{

// A step whose dialogue or battle was cut short resumes at the next one.
struct Resume
{
    int from, to;
};
constexpr Resume kResumes[] = {{16, 17}, {18, 19}, {13, 14}};

// Steps whose stage the player has cleared already (on another device, or before the step was
// saved) move on; the first rule that applies wins.
struct CatchUp
{
    int step, clearedStage, next;
};
constexpr CatchUp kCatchUps[] = {
    {0, 10101, 1},   {2, 10102, 3},   {4, 10103, 5},   {6, 10201, 7},
    {10, 10202, 11}, {11, 10203, 12}, {14, 10301, 15},
};

} // namespace

GuideMgr& GuideMgr::getSingleton()
{
    static GuideMgr instance;
    return instance;
}

void GuideMgr::setGuide(int value)
{
    Mod_User::getSingleton().ChgValue(kValueGuideStep, value);
}

void GuideMgr::init()
{
    step = Mod_User::getSingleton().GetValue(kValueGuideStep);
    subStep = 0;
    for (const Resume& r : kResumes)
        if (step == r.from)
        {
            step = r.to;
            setGuide(step);
            break;
        }
    int cleared = Mod_War::getSingleton().GetLastWarId();
    for (const CatchUp& c : kCatchUps)
        if (step == c.step && cleared == c.clearedStage)
        {
            step = c.next;
            setGuide(step);
            return;
        }
}

void GuideMgr::refresh(int newStep, int newSubStep)
{
    if (newStep != step)
    {
        step = newStep;
        setGuide(step);
    }
    subStep = newSubStep;
}

} // namespace vrm
