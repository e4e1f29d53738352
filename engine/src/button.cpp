/*
 * Shows a touch button whose look follows the control state, and turns one finger's path into
 * control events. Each state may hold a background node; layout shows the one for the current
 * state and hides the rest, and runs again when the state, size or a background changes. A press
 * goes from fingerDown through fingerMove calls to fingerUp or fingerCancel, with m_tracking true
 * in between. With the zoom on, the resting scale is saved at the press and put back before a move
 * or lift is judged.
 */
#include "engine/button.h"

#include "engine/nineslice.h"

namespace engine
{
namespace
{
constexpr float kZoom = 1.1f;

size_t slot(ControlState s)
{
    return size_t(s);
}
} // namespace

Button* Button::make(Node* background)
{
    auto* b = new Button();
    if (!b->init())
    {
        b->release();
        return nullptr;
    }
    if (background)
    {
        b->setBackground(ControlState::Normal, background);
        b->setButtonSize(background->contentSize());
    }
    b->releaseLater();
    return b;
}

bool Button::init()
{
    if (!Control::init()) return false;
    setContentSize(Size());
    setAnchor(0.5f, 0.5f);
    setTouchEnabled(true);
    return true;
}

void Button::setBackground(ControlState state, Node* background)
{
    Ptr<Node>& held = m_backgrounds[slot(state)];
    if (held.get() == background) return;
    if (held)
    {
        // layout sets m_shown again below; until then it must not point to a node that may be
        // freed.
        if (m_shown == held.get()) m_shown = nullptr;
        held->leaveParent();
    }
    held = background;
    if (background)
    {
        if (background->parent()) background->leaveParent();
        addChild(background, -1);
    }
    layout();
}

Node* Button::background(ControlState state) const
{
    return m_backgrounds[slot(state)].get();
}

void Button::setButtonSize(Size size)
{
    m_preferred = size;
    setContentSize(size);
    layout();
}

void Button::stateChanged()
{
    layout();
}

void Button::layout()
{
    Node* want = m_backgrounds[slot(state())].get();
    // A state without its own background falls back to Normal's; if that is empty too, want is
    // null and nothing shows.
    if (!want) want = m_backgrounds[slot(ControlState::Normal)].get();
    Size s = contentSize();
    for (auto& b : m_backgrounds)
    {
        if (!b) continue;
        b->setVisible(b.get() == want);
        b->setAnchor(0.5f, 0.5f);
        b->setPosition(s.width / 2, s.height / 2);
        // Only nine-slices stretch to the button; other nodes keep their own size around the
        // centre, (100, 40) for a 200 by 80 button.
        if (dynamic_cast<NineSlice*>(b.get()) && s.width > 0 && s.height > 0) b->setContentSize(s);
    }
    m_shown = want;
}

bool Button::fingerDown(Touch& touch)
{
    if (m_tracking || !holdsFinger(touch) || !isEnabled() || !isShown()) return false;
    m_tracking = true;
    m_inside = true;
    m_restScaleX = scaleX();
    m_restScaleY = scaleY();
    setHighlighted(true);
    if (m_zoom)
    {
        setScaleX(m_restScaleX * kZoom);
        setScaleY(m_restScaleY * kZoom);
    }
    sendEvents(kFingerDown);
    return true;
}

void Button::fingerMove(Touch& touch)
{
    if (!m_tracking) return;
    if (!isEnabled() || !isShown())
    {
        fingerCancel(touch);
        return;
    }
    // Judge inside against the resting size, so the zoom does not widen the button.
    if (m_zoom)
    {
        setScaleX(m_restScaleX);
        setScaleY(m_restScaleY);
    }
    // For a width of 100 at resting scale 1, a finger 53 from the centre is outside; at 1.1 the
    // edge would lie at 55 and take it in.
    bool inside = holdsFinger(touch);
    bool was = m_inside;
    m_inside = inside;
    setHighlighted(inside);
    if (m_zoom && inside)
    {
        setScaleX(m_restScaleX * kZoom);
        setScaleY(m_restScaleY * kZoom);
    }
    if (inside && !was)
        sendEvents(kMovedIn);
    else if (!inside && was)
        sendEvents(kMovedOut);
    else
        sendEvents(inside ? kMovedInside : kMovedOutside);
}

void Button::fingerUp(Touch& touch)
{
    if (!m_tracking) return;
    m_tracking = false;
    if (m_zoom)
    {
        setScaleX(m_restScaleX);
        setScaleY(m_restScaleY);
    }
    // A button disabled during the press reports the lift as outside, even with the finger still
    // on it.
    bool inside = holdsFinger(touch) && isEnabled();
    m_inside = false;
    setHighlighted(false);
    // Sent last: a handler may drop the button's last reference, so no member may be touched after
    // this.
    sendEvents(inside ? kLiftedInside : kLiftedOutside);
}

void Button::fingerCancel(Touch&)
{
    if (!m_tracking) return;
    m_tracking = false;
    m_inside = false;
    if (m_zoom)
    {
        setScaleX(m_restScaleX);
        setScaleY(m_restScaleY);
    }
    setHighlighted(false);
    sendEvents(kFingerCancelled);
}

std::string Button::describe() const
{
    std::string d = "Button";
    if (m_shown) d += " [" + m_shown->describe() + "]";
    return d;
}

} // namespace engine
