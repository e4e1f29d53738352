/*
 * Gives a layer an enabled, selected and highlighted flag, a place in the touch router and a list
 * of event handlers. A change to one of the flags calls stateChanged, where a subclass can update
 * its look from state(). The control is registered with the router only while it is on the stage
 * with touch enabled, so the setters act on the router only then and otherwise just store their
 * value for enterStage. Subclasses report what a finger did through sendEvents, which calls the
 * handlers whose mask holds the event.
 */
#include "engine/control.h"

#include <algorithm>

namespace engine
{

Control* Control::make()
{
    auto* c = new Control();
    if (!c->init())
    {
        c->release();
        return nullptr;
    }
    c->releaseLater();
    return c;
}

bool Control::init()
{
    if (!Layer::init()) return false;
    m_enabled = true;
    m_priority = kControlPriority;
    m_swallows = true;
    return true;
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    stateChanged();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    stateChanged();
}

ControlState Control::state() const
{
    // The first match wins: a disabled control reports Disabled even while highlighted or
    // selected.
    if (!m_enabled) return ControlState::Disabled;
    if (m_highlighted) return ControlState::Highlighted;
    if (m_selected) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::registerTouch()
{
    TouchRouter::instance().addTarget(this, m_priority, m_swallows);
}

void Control::unregisterTouch()
{
    TouchRouter::instance().removeTarget(this);
}

void Control::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isOnStage()) return;
    if (enabled)
        registerTouch();
    else
        unregisterTouch();
}

void Control::setTouchPriority(int priority)
{
    m_priority = priority;
    if (m_touchEnabled && isOnStage()) TouchRouter::instance().setPriority(this, priority);
}

void Control::setSwallowsTouches(bool swallows)
{
    m_swallows = swallows;
    if (m_touchEnabled && isOnStage()) registerTouch();
}

void Control::enterStage()
{
    // Registering before the children enter puts them ahead of this control among equals.
    if (m_touchEnabled) registerTouch();
    Layer::enterStage();
}

void Control::leaveStage()
{
    if (m_touchEnabled) unregisterTouch();
    Layer::leaveStage();
}

int Control::addHandler(unsigned events, ControlHandler handler)
{
    int id = m_nextHandler++;
    m_handlers.push_back(std::make_shared<Handler>(Handler{id, events, std::move(handler)}));
    return id;
}

void Control::removeHandler(int id)
{
    // Zeroed before erasing, because sendEvents may be walking a copy of the list; the copy shares
    // these objects and so skips the removed handler.
    for (auto& h : m_handlers)
        if (h->id == id) h->events = 0;
    std::erase_if(m_handlers, [](const auto& h) { return h->events == 0; });
}

void Control::removeHandlers(unsigned events)
{
    // A handler for several events loses just these bits and stays while one is left.
    for (auto& h : m_handlers) h->events &= ~events;
    std::erase_if(m_handlers, [](const auto& h) { return h->events == 0; });
}

void Control::sendEvents(unsigned events)
{
    // A handler may close the screen that holds this control: keep it alive to the end.
    Ptr<Control> keep(this);
    for (unsigned bit = 1; bit <= kAllEvents; bit <<= 1)
    {
        if (!(events & bit)) continue;
        // Copied anew for each bit, so a handler added during one bit is first called for a later
        // one. The shared pointers keep a running function alive if it removes itself.
        std::vector<std::shared_ptr<Handler>> handlers = m_handlers;
        for (auto& h : handlers)
            if (h->events & bit) h->fn(this, ControlEvent(bit));
    }
}

bool Control::holdsFinger(const Touch& touch) const
{
    Vec2 p = toLocal(touch.location());
    Size s = contentSize();
    // The edges count as inside: for a size of 100 by 40, (100, 40) is held and (100.5, 40) is
    // not.
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

std::string Control::describe() const
{
    return "Control";
}

} // namespace engine
