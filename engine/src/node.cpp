/*
 * Keeps the scene tree: the order of children, transforms, stage state, and drawing from back to
 * front. A parent holds references to its children, while a child has a plain pointer back that
 * must be cleared when they part. enterStage() and leaveStage() spread down the tree and thaw or
 * freeze the node's timers and actions, which live in Ticker and in an ActionClock. Transforms and
 * child order are marked dirty on change and worked out when next needed.
 */
#include "engine/node.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
namespace
{
// One rising counter for all nodes; it settles the order of siblings with the same z.
uint64_t g_arrivals = 0;
} // namespace

Node::Node() = default;

Node::~Node()
{
    // Callbacks capture this node and actions are filed under it, so they must be gone before its
    // memory is.
    Ticker::instance().stopAllCallbacks(this);
    if (m_actionClock)
        m_actionClock->removeAllFrom(this);
    else
        Director::instance().actionClock().removeAllFrom(this);
    // A child that is also held elsewhere lives on and must not point to a dead parent.
    for (auto& c : m_children) c->m_parent = nullptr;
}

Node* Node::make()
{
    auto* n = makeReleasedLater<Node>();
    n->init();
    return n;
}

// --- Tree -------------------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_z : 0, child ? child->m_tag : kNoTag);
}

void Node::addChild(Node* child, int z)
{
    addChild(child, z, child ? child->m_tag : kNoTag);
}

void Node::addChild(Node* child, int z, int tag)
{
    if (!child)
    {
        KV_ASSERT(false, "addChild: no child");
        return;
    }
    if (child->m_parent)
    {
        KV_ASSERT(false, "addChild: the child has a parent already");
        return;
    }
    // Climbs from here to the root. A child found on that path would close a loop, and walks along
    // m_parent such as root() would not end.
    for (Node* p = this; p; p = p->m_parent)
        if (p == child)
        {
            KV_ASSERT(false, "addChild: a node cannot hang below itself");
            return;
        }
    child->m_tag = tag;
    insertChild(child, z);
    // Comes last, so code run by enterStage() finds the child already linked into the tree.
    if (m_running) child->enterStage();
}

void Node::insertChild(Node* child, int z)
{
    // Links without any checks and without entering the stage; addChild() does both around this
    // call.
    child->m_z = z;
    child->m_arrival = ++g_arrivals;
    child->m_parent = this;
    m_children.emplace_back(child);
    m_childrenDirty = true;
}

void Node::sortChildren()
{
    if (!m_childrenDirty) return;
    // Children added with z 0, 0 and -1 end up in the order third, first, second.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const Ptr<Node>& a, const Ptr<Node>& b)
                     { return a->m_z != b->m_z ? a->m_z < b->m_z : a->m_arrival < b->m_arrival; });
    m_childrenDirty = false;
}

void Node::removeChild(Node* child, bool cleanupChild)
{
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // The caller may be running inside the child (a handler removing its own node): keep it alive
    // until the release pool drains.
    child->retain();
    child->releaseLater();
    if (child->m_running) child->leaveStage();
    // Without cleanup the child keeps its timers and actions, frozen, and goes on with them once
    // it enters a stage again. The parent is still set here, so handlers can reach it.
    if (cleanupChild) child->endActivity();
    child->m_parent = nullptr;
    // leaveStage may have changed the list.
    it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
}

void Node::leaveParent(bool cleanupSelf)
{
    if (m_parent) m_parent->removeChild(this, cleanupSelf);
}

void Node::removeChildTagged(int tag, bool cleanupChild)
{
    if (Node* c = childTagged(tag)) removeChild(c, cleanupChild);
}

void Node::clearChildren(bool cleanupChildren)
{
    // A copy, because removeChild() erases from m_children while the loop runs.
    auto children = m_children;
    for (auto& c : children) removeChild(c.get(), cleanupChildren);
}

Node* Node::childTagged(int tag) const
{
    // With duplicate tags the first in list order wins, and sorting before a draw can change which
    // one that is.
    for (auto& c : m_children)
        if (c->m_tag == tag) return c.get();
    return nullptr;
}

Node* Node::root()
{
    Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

void Node::setZ(int z)
{
    if (m_parent)
        m_parent->setChildZ(this, z);
    else
        m_z = z;
}

void Node::setChildZ(Node* child, int z)
{
    if (!child || child->m_parent != this) return;
    if (child->m_z == z) return;
    child->m_z = z;
    // A new arrival number puts the child after the siblings that already have this z. Setting the
    // z it already has returns above and keeps its place.
    child->m_arrival = ++g_arrivals;
    m_childrenDirty = true;
}

// --- Geometry ---------------------------------------------------------------------------------------

void Node::markTransformDirty()
{
    // For changes of anchor and size, which also call geometryChanged(); position, scale and
    // rotation just set the flag.
    m_transformDirty = true;
    geometryChanged();
}

void Node::setPosition(Vec2 p)
{
    m_position = p;
    m_transformDirty = true;
}

void Node::setAnchor(Vec2 a)
{
    m_anchor = a;
    markTransformDirty();
}

void Node::setContentSize(Size s)
{
    m_size = s;
    markTransformDirty();
}

void Node::setScale(float s)
{
    setScaleX(s);
    setScaleY(s);
}

void Node::setScaleX(float s)
{
    m_scaleX = s;
    m_transformDirty = true;
}

void Node::setScaleY(float s)
{
    m_scaleY = s;
    m_transformDirty = true;
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    m_transformDirty = true;
}

Transform Node::toParentTransform() const
{
    // The flag covers this node's own matrix. toWorldTransform() climbs the parents each time, so
    // moving a parent needs no marking below it.
    if (!m_transformDirty) return m_toParent;
    // translate(position) * rotate(-rotation) * scale * translate(-anchor)
    float rad = -m_rotation * float(std::numbers::pi) / 180.0f;
    // The angle was negated, so with y up positive degrees turn clockwise: 90 sends (1, 0) to (0,
    // -1).
    float cs = std::cos(rad), sn = std::sin(rad);
    if (m_rotation == 0)
    {
        cs = 1;
        sn = 0;
    }
    Vec2 ap = anchorInPoints();
    Transform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    // Chosen so that the anchor point lands on m_position. Position (100, 50), anchor point (20,
    // 10) and scale 2 without rotation give tx = 100 - 40 = 60 and ty = 50 - 20 = 30.
    t.tx = m_position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = m_position.y - (t.b * ap.x + t.d * ap.y);
    m_toParent = t;
    m_transformDirty = false;
    return t;
}

Transform Node::toWorldTransform() const
{
    Transform t = toParentTransform();
    // The parent's matrix goes on the left because it applies after the child's.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->toParentTransform() * t;
    return t;
}

Rect Node::boundsInParent() const
{
    Transform t = toParentTransform();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({m_size.width, 0}), t.apply({m_size.width, m_size.height}),
                 t.apply({0, m_size.height})};
    // The upright box around all four corners: a 40 by 20 node turned by 90 degrees takes up 20 by
    // 40.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Node::containsWorldPoint(Vec2 world) const
{
    // Tested in the node's own space, so rotation and scale are allowed for. Points on the edges
    // count as inside.
    Vec2 p = toLocal(world);
    return p.x >= 0 && p.y >= 0 && p.x <= m_size.width && p.y <= m_size.height;
}

bool Node::visibleOnStage() const
{
    if (!m_running) return false;
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// --- Stage ------------------------------------------------------------------------------------------

void Node::enterStage()
{
    // Set first, so a child added inside enteredStage() enters through addChild(); the loop below
    // then skips it as running.
    m_running = true;
    resumeActivity();
    enteredStage();
    // A copy, since a child's entry may change the list. The parent check skips children that have
    // left meanwhile.
    auto children = m_children;
    for (auto& c : children)
        if (c->m_parent == this && !c->m_running) c->enterStage();
}

void Node::leaveStage()
{
    // Runs while the node still counts as running, so a child added here enters at once and is
    // taken off again by the loop below.
    leavingStage();
    auto children = m_children;
    for (auto& c : children)
        if (c->m_parent == this && c->m_running) c->leaveStage();
    pauseActivity();
    m_running = false;
}

void Node::endActivity()
{
    cancelActions();
    stopAllCallbacks();
    auto children = m_children;
    for (auto& c : children) c->endActivity();
}

// --- Timers -----------------------------------------------------------------------------------------

void Node::tickEveryFrame(int priority)
{
    // The last argument is true while the node is off stage; enterStage() later thaws what belongs
    // to the node.
    Ticker::instance().tickEveryFrame(
        this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::stopTicking()
{
    Ticker::instance().stopTicking(this);
}

void Node::startTimer(const std::string& key, TickFn fn, float interval, unsigned repeat, float delay)
{
    Ticker::instance().startTimer(this, key, std::move(fn), interval, repeat, delay, !m_running);
}

void Node::startTimerOnce(const std::string& key, TickFn fn, float delay)
{
    Ticker::instance().startTimerOnce(this, key, std::move(fn), delay, !m_running);
}

void Node::stopTimer(const std::string& key)
{
    Ticker::instance().stopTimer(this, key);
}

bool Node::hasTimer(const std::string& key) const
{
    return Ticker::instance().hasTimer(this, key);
}

void Node::stopAllCallbacks()
{
    Ticker::instance().stopAllCallbacks(this);
}

void Node::pauseActivity()
{
    Ticker::instance().freeze(this);
    actionClock()->freeze(this);
}

void Node::resumeActivity()
{
    Ticker::instance().thaw(this);
    actionClock()->thaw(this);
}

// --- Actions ----------------------------------------------------------------------------------------

ActionClock* Node::actionClock() const
{
    return m_actionClock ? m_actionClock.get() : &Director::instance().actionClock();
}

void Node::setActionClock(ActionClock* manager)
{
    ActionClock* old = actionClock();
    ActionClock* next = manager ? manager : &Director::instance().actionClock();
    // Compared after null has been resolved to the director's clock, so naming that clock outright
    // is no change either.
    if (old == next) return;
    // The node's actions move along. This comes before m_actionClock is overwritten, which may
    // drop the last reference to the old clock.
    old->moveTo(this, next);
    m_actionClock = manager;
    if (!m_running) next->freeze(this);
}

Action* Node::perform(Action* action)
{
    if (!action) return nullptr;
    actionClock()->add(action, this, !m_running);
    return action;
}

void Node::cancelAction(Action* action)
{
    if (action) actionClock()->remove(action);
}

void Node::cancelActionTagged(int tag)
{
    actionClock()->removeByTag(tag, this);
}

void Node::cancelActions()
{
    actionClock()->removeAllFrom(this);
}

Action* Node::actionTagged(int tag) const
{
    return actionClock()->byTag(tag, this);
}

size_t Node::actionCount() const
{
    return actionClock()->countFor(this);
}

// --- Drawing ----------------------------------------------------------------------------------------

void Node::drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity, Color3 parentColor)
{
    // Hides the whole subtree, since the children are drawn from here.
    if (!m_visible) return;
    // The first loop below stops at the first z of 0 or more, so it needs the negative ones in
    // front.
    sortChildren();
    Transform world = parentWorld * toParentTransform();
    uint8_t opacity = m_opacity;
    Color3 color = m_color;
    // Opacities multiply: 128 under a parent at 128 gives 128 * 128 / 255 = 64.
    if (parentOpacity != 255) opacity = uint8_t(unsigned(opacity) * parentOpacity / 255);
    if (!(parentColor == Color3{}))
        color = {uint8_t(unsigned(color.r) * parentColor.r / 255),
                 uint8_t(unsigned(color.g) * parentColor.g / 255),
                 uint8_t(unsigned(color.b) * parentColor.b / 255)};
    // Switching sharing off also cuts what came from further up: the children then start from 255
    // and the default colour.
    uint8_t childOpacity = m_shareOpacity ? opacity : 255;
    Color3 childColor = m_shareColor ? color : Color3{};
    size_t i = 0;
    // Children hold their own references, so a child list that changes while drawing (it should
    // not) cannot leave dangling pointers: iterate by index.
    for (; i < m_children.size() && m_children[i]->m_z < 0; ++i)
        m_children[i]->drawTree(r, world, childOpacity, childColor);
    // Drawn between the two loops, so a child with a negative z appears behind its parent.
    drawSelf(r, world, opacity, color);
    for (; i < m_children.size(); ++i) m_children[i]->drawTree(r, world, childOpacity, childColor);
}

std::string Node::describe() const
{
    return "Node";
}

} // namespace engine
