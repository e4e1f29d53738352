// What a button asks before its handler runs. The tutorial above the toolkit lets one button
// through while it points at it; it registers its gate here, so the toolkit needs no upward
// include. ButtonLock is the lock rule ready for the tutorial to hold.
#pragma once

#include "engine/base.h"

class UIButton2;

class PressGate
{
public:
    virtual ~PressGate() = default;
    // Whether the press on the button may run its handler. A gate that lets a press through
    // lifts its lock.
    virtual bool letPress(UIButton2* button) = 0;

    // The gate every button asks; null lets every press through.
    static void install(PressGate* gate);
    static PressGate* installed();
};

// The tutorial's lock: while it holds a live button, only that one reacts to a press, and
// pressing it lifts the lock. A lock on a button that is destroyed, hidden, disabled or off the
// stage locks nothing.
class ButtonLock : public PressGate
{
public:
    void set(UIButton2* button);
    void clear() { m_button.reset(); }
    // The button the lock was given, while it lives (whether or not it locks now).
    UIButton2* button() const { return m_button.get(); }
    // The button that restricts presses now: null when the lock is empty or its button cannot be
    // pressed anyway.
    UIButton2* holder() const;

    bool letPress(UIButton2* button) override;

private:
    engine::Weak<UIButton2> m_button;
};
