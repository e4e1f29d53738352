// The base of everything the player presses: a layer with the states enabled, selected and
// highlighted, which takes single fingers from the touch dispatcher while it is on the stage and
// tells its handlers about control events. A control registers when it enters the stage, before
// its children do, so among equal priorities its children are asked first.
#pragma once

#include "engine/layer.h"
#include "engine/touch.h"

#include <functional>
#include <vector>

namespace engine
{

// Forms and buttons take this priority unless told otherwise; dialogs take smaller numbers.
constexpr int kControlPriority = 1;

enum class ControlState
{
    Normal,
    Highlighted,
    Disabled,
    Selected,
};

// Bits: a handler names the events it wants.
enum ControlEvent : unsigned
{
    kFingerDown = 1u << 0,
    kMovedInside = 1u << 1,
    kMovedOutside = 1u << 2,
    kMovedIn = 1u << 3,
    kMovedOut = 1u << 4,
    kLiftedInside = 1u << 5,
    kLiftedOutside = 1u << 6,
    kFingerCancelled = 1u << 7,
    kValueChanged = 1u << 8,
    kAllEvents = 0x1FFu,
};

class Control;
using ControlHandler = std::function<void(Control* sender, ControlEvent event)>;

class Control : public Layer, public TouchTarget
{
public:
    static Control* make();
    // Enabled, at kControlPriority, swallowing; touches stay off until setTouchEnabled(true).
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // Disabled, else highlighted, else selected, else normal.
    ControlState state() const;

    // Whether the control asks for fingers while it is on the stage.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int touchPriority() const { return m_priority; }
    void setSwallowsTouches(bool swallows);
    bool swallowsTouches() const { return m_swallows; }

    // Handlers run in the order they were added; a handler may remove its control, or itself.
    int addHandler(unsigned events, ControlHandler handler);
    void removeHandler(int id);
    void removeHandlers(unsigned events);
    void sendEvents(unsigned events);

    // Whether the finger lies in the content rectangle.
    bool holdsFinger(const Touch& touch) const;
    // Shown on the stage: visible with all its ancestors on the running scene.
    bool isShown() const { return visibleOnStage(); }

    // The dispatcher's hooks; a bare control takes no finger.
    bool fingerDown(Touch&) override { return false; }

    void enterStage() override;
    void leaveStage() override;
    std::string describe() const override;

protected:
    // Any of the three states changed.
    virtual void stateChanged() {}
    void registerTouch();
    void unregisterTouch();

private:
    struct Handler
    {
        int id;
        unsigned events;
        ControlHandler fn;
    };
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_touchEnabled = false;
    bool m_swallows = true;
    int m_priority = kControlPriority;
    std::vector<std::shared_ptr<Handler>> m_handlers;
    int m_nextHandler = 1;
};

} // namespace engine
