// vrm::GuideMgr: the tutorial manager. Holds the tutorial's position (step and sub-step; the step is
// player value 111, kept by the server) and its button lock: while the lock holds a live, shown,
// enabled button, only that button reacts to a press.
#pragma once

#include "engine/base.h"
#include "ui/PressGate.h"
#include "ui/UIButton2.h"

namespace vrm
{

class GuideMgr
{
public:
    static GuideMgr& getSingleton();

    // Resumes after login from player value 111 and the last cleared stage.
    void init();
    // Moves the tutorial to (step, subStep); a new step is saved as player value 111.
    void refresh(int step, int subStep);
    bool isEquVal(int step, int subStep) const { return this->step == step && this->subStep == subStep; }
    // Stores the step as player value 111, which also sends it to the server.
    void setGuide(int step);

    // --- the lock ---
    // The button given the lock, while it lives (whether or not it can be pressed now).
    UIButton2* lockedButton() const { return m_lock.button(); }
    void setLockedButton(UIButton2* button) { m_lock.set(button); }
    void clearLock() { m_lock.clear(); }
    // The gate the buttons ask; the game scene layer installs it.
    PressGate& pressGate() { return m_lock; }

    int step = 0;
    int subStep = 0;
    int guideSetting = 0; // the "guide" setting, copied in by the boot

private:
    GuideMgr() = default;
    ButtonLock m_lock;
};

} // namespace vrm
