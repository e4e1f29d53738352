/*
 * Shows a container node through a viewport and scrolls it by finger or by code. The scroll offset
 * is simply the container's position, and moveTo changes it and tells the delegate. A finger goes
 * through down, move and up or cancel; past the threshold it drags, and on release update takes
 * over with a glide and a spring back into bounds. update ticks only while an animation or glide
 * is running and stops itself afterwards.
 */
#include "engine/scrollview.h"

#include "engine/control.h"
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Gliding loses this share of its speed every 1/60 s and stops below kStopSpeed units per 1/60 s.
constexpr float kFriction = 0.92f;
constexpr float kStopSpeed = 0.5f;
// How fast the content springs back inside its bounds, and an animated offset moves (per second).
constexpr float kSpring = 12;
// Distance in units at which a spring or animation jumps to its goal, since moving by a share of
// the rest would never quite arrive.
constexpr float kSnap = 0.5f;

float length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

ScrollView* ScrollView::make(Size viewport, Node* container)
{
    auto* v = new ScrollView();
    if (!v->init())
    {
        v->release();
        return nullptr;
    }
    v->setViewport(viewport);
    // Replaces the empty layer that init put in as the container.
    if (container) v->setContainer(container);
    v->releaseLater();
    return v;
}

bool ScrollView::init()
{
    if (!Layer::init()) return false;
    m_priority = kControlPriority;
    // The view starts with a container because innerSize and minOffset use it without a null
    // check.
    setContainer(Layer::make());
    m_container->setContentSize(Size());
    return m_container != nullptr;
}

void ScrollView::setViewport(Size size)
{
    setContentSize(size);
    // A new viewport size moves the bounds, so the present offset may now lie outside them.
    moveTo(clamped(scrollOffset()));
}

void ScrollView::setContainer(Node* container)
{
    // Null is ignored, so an existing container is replaced but never removed.
    if (!container || container == m_container.get()) return;
    if (m_container) m_container->leaveParent();
    m_container = container;
    // With the anchor at the lower left corner the position equals the scroll offset, which the
    // bounds arithmetic assumes.
    container->setAnchor(0, 0);
    container->setPosition(0, 0);
    addChild(container);
}

void ScrollView::setInnerSize(Size size)
{
    m_container->setContentSize(size);
}

Size ScrollView::innerSize() const
{
    return m_container->contentSize();
}

Vec2 ScrollView::minOffset() const
{
    Size view = viewport(), inner = innerSize();
    float sx = m_container->scaleX(), sy = m_container->scaleY();
    // In a 300 high view, content 1000 high gives y = -700, which shows its top, while 0 shows its
    // bottom. Content 200 high gives +100, and maxOffset then returns the same value, pinning it
    // to the top.
    return {std::min(0.0f, view.width - inner.width * sx), view.height - inner.height * sy};
}

Vec2 ScrollView::maxOffset() const
{
    Vec2 lo = minOffset();
    // Short content stays at the top.
    return {0, std::max(0.0f, lo.y)};
}

Vec2 ScrollView::clamped(Vec2 offset) const
{
    Vec2 lo = minOffset(), hi = maxOffset();
    Vec2 out{std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
    // The axis that cannot scroll is held at its upper bound, whatever the caller passed.
    if (m_direction == Direction::Horizontal) out.y = hi.y;
    if (m_direction == Direction::Vertical) out.x = hi.x;
    return out;
}

// The offset is used as given, without clamping; callers that need it in bounds pass it through
// clamped first.
void ScrollView::setScrollOffset(Vec2 offset, bool animated)
{
    m_gliding = false;
    if (!animated)
    {
        m_animating = false;
        moveTo(offset);
        return;
    }
    m_target = offset;
    m_animating = true;
    if (isOnStage()) tickEveryFrame();
}

Vec2 ScrollView::scrollOffset() const
{
    return m_container ? m_container->position() : Vec2();
}

void ScrollView::moveTo(Vec2 offset)
{
    // Unchanged positions are dropped, so the delegate hears only of real movement.
    if (!m_container || m_container->position() == offset) return;
    m_container->setPosition(offset);
    offsetChanged();
}

void ScrollView::offsetChanged()
{
    if (m_delegate) m_delegate->scrolled(this);
}

void ScrollView::setTouchEnabled(bool on)
{
    if (m_touchEnabled == on) return;
    m_touchEnabled = on;
    // Off stage only the flag changes; enterStage registers with the router later.
    if (!isOnStage()) return;
    if (on)
        TouchRouter::instance().addTarget(this, m_priority, false);
    else
        TouchRouter::instance().removeTarget(this);
}

void ScrollView::setTouchPriority(int priority)
{
    m_priority = priority;
    if (m_touchEnabled && isOnStage()) TouchRouter::instance().setPriority(this, priority);
}

void ScrollView::enterStage()
{
    // Before the children, so a button on a cell is asked before its table.
    if (m_touchEnabled) TouchRouter::instance().addTarget(this, m_priority, false);
    Layer::enterStage();
}

void ScrollView::leaveStage()
{
    TouchRouter::instance().removeTarget(this);
    // A remembered finger would make fingerDown refuse every touch after the view comes back.
    m_finger = -1;
    m_dragging = false;
    Layer::leaveStage();
}

bool ScrollView::isInView(Vec2 world) const
{
    Vec2 p = toLocal(world);
    Size s = viewport();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool ScrollView::fingerDown(Touch& touch)
{
    // One finger at a time: a second one is refused while the first is held.
    if (m_finger >= 0 || !m_touchEnabled || !visibleOnStage() || !isInView(touch.location())) return false;
    m_finger = touch.id();
    m_dragging = false;
    m_moved = false;
    // Touching the view halts a running glide or animation where it is.
    m_gliding = false;
    m_animating = false;
    m_velocity = {};
    return true;
}

void ScrollView::fingerMove(Touch& touch)
{
    if (touch.id() != m_finger) return;
    if (!m_moved)
    {
        Vec2 a = toLocal(touch.startLocation()), b = toLocal(touch.location());
        Vec2 d = b - a;
        float along = m_direction == Direction::Horizontal ? std::abs(d.x)
                      : m_direction == Direction::Vertical ? std::abs(d.y)
                                                           : length(d);
        // Below the threshold the touch still counts as a tap. Only movement along the scroll
        // direction is measured, so sideways wobble in a vertical list does not start a drag.
        if (along < kDragThreshold) return;
        m_moved = true;
        m_dragging = true;
    }
    // Measured since the last event and in local units, so the content does not jump by the
    // threshold when dragging begins and follows the finger in a scaled view.
    Vec2 step = toLocal(touch.location()) - toLocal(touch.previousLocation());
    if (m_direction == Direction::Horizontal) step.y = 0;
    if (m_direction == Direction::Vertical) step.x = 0;
    Vec2 next = scrollOffset() + step;
    Vec2 inside = clamped(next);
    // Example with bounce: at offset 0 with upper bound 0, a step of 10 would give 10 and moves
    // the content by 5 instead.
    if (!m_bounce)
        next = inside;
    else
    {
        // Past the edge the content follows the finger at half speed.
        if (next.x != inside.x) next.x = scrollOffset().x + step.x * 0.5f;
        if (next.y != inside.y) next.y = scrollOffset().y + step.y * 0.5f;
    }
    // The last step serves as release speed; update reads it as units per 1/60 s.
    m_velocity = step;
    moveTo(next);
}

void ScrollView::fingerUp(Touch& touch)
{
    if (touch.id() != m_finger) return;
    Ptr<ScrollView> keep(this); // a tap may close the screen that holds the view
    m_finger = -1;
    bool dragged = m_dragging;
    m_dragging = false;
    if (dragged)
        startGliding();
    else if (!m_moved)
        tapped(touch);
}

void ScrollView::fingerCancel(Touch& touch)
{
    if (touch.id() != m_finger) return;
    m_finger = -1;
    if (m_dragging)
    {
        m_dragging = false;
        // No throw after a cancel: with zero speed, update goes straight to springing back into
        // bounds.
        m_velocity = {};
        startGliding();
    }
}

void ScrollView::startGliding()
{
    m_gliding = true;
    if (isOnStage()) tickEveryFrame();
}

void ScrollView::update(float dt)
{
    float frames = dt * 60;
    if (m_animating)
    {
        Vec2 pos = scrollOffset();
        Vec2 d = m_target - pos;
        if (length(d) <= kSnap)
        {
            // Cleared before moveTo, so an animation the delegate starts from its callback is not
            // switched off again.
            m_animating = false;
            moveTo(m_target);
        }
        else
            moveTo(pos + d * std::min(1.0f, dt * kSpring));
    }
    else if (m_gliding && !m_dragging)
    {
        Vec2 pos = scrollOffset();
        Vec2 inside = clamped(pos);
        // Glides while fast enough. Without bounce, content outside its bounds skips this and
        // springs back.
        if (length(m_velocity) > kStopSpeed && (pos == inside || m_bounce))
        {
            pos = pos + m_velocity * frames;
            // The power makes friction independent of frame rate: a tick of 1/30 s counts as two
            // frames and keeps 0.92 * 0.92 = 0.846 of the speed.
            m_velocity = m_velocity * std::pow(kFriction, frames);
            // Beyond the edge the glide brakes hard.
            if (!(clamped(pos) == pos)) m_velocity = m_velocity * 0.5f;
            moveTo(m_bounce ? pos : clamped(pos));
        }
        else
        {
            m_velocity = {};
            Vec2 d = inside - pos;
            // Each tick covers dt * 12 of the remaining way, a fifth at 60 ticks per second; the
            // cap of 1 prevents overshoot on long ticks.
            if (length(d) <= kSnap)
            {
                m_gliding = false;
                moveTo(inside);
            }
            else
                moveTo(pos + d * std::min(1.0f, dt * kSpring));
        }
    }
    if (!m_animating && !m_gliding) stopTicking();
}

void ScrollView::drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity,
                          Color3 parentColor)
{
    if (!isVisible()) return;
    if (!m_clip)
    {
        Layer::drawTree(r, parentWorld, parentOpacity, parentColor);
        return;
    }
    // Needed only for the clip rectangle; Layer::drawTree gets the parent's transform.
    Transform world = parentWorld * toParentTransform();
    Size s = viewport();
    Vec2 a = world.apply(Vec2(0, 0)), b = world.apply(Vec2(s.width, s.height));
    // A mirrored view swaps the two corners, so the smaller coordinates and absolute sizes are
    // taken.
    r.pushClip(Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
    Layer::drawTree(r, parentWorld, parentOpacity, parentColor);
    r.popClip();
}

std::string ScrollView::describe() const
{
    return "ScrollView";
}

} // namespace engine
