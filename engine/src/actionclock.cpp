/*
 * Drives actions over time, grouped by the node they act on. Each target has a slot in m_slots
 * holding its entries and a paused flag, while m_order keeps the targets in the order they were
 * first added, and the two must list the same targets. update() scales the time and advance()
 * steps the entries. While advance() runs, removal only marks an entry dead, because a step may
 * call back into the clock; the dead ones are swept when the outermost advance() ends.
 */
#include "engine/action.h"
#include "engine/node.h"
#include "engine/ticker.h"

#include <algorithm>

namespace engine
{

ActionClock* ActionClock::make()
{
    return makeReleasedLater<ActionClock>();
}

ActionClock::~ActionClock()
{
    // Comes first because the lambda given to the ticker in runOnTicker() captures this.
    Ticker::instance().stopAllCallbacks(this);
    removeAll();
}

void ActionClock::add(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    auto& slot = m_slots[target];
    // paused is taken only for a target new to the clock: adding a second action with paused true
    // to a running target leaves both running.
    if (slot.entries.empty() && std::find(m_order.begin(), m_order.end(), target) == m_order.end())
    {
        m_order.push_back(target);
        slot.paused = paused;
    }
    auto e = std::make_shared<Entry>();
    e->action = action;
    e->target = target;
    slot.entries.push_back(e);
    action->start(target);
}

void ActionClock::remove(Action* action)
{
    if (!action) return;
    for (auto& [target, slot] : m_slots)
        for (auto& e : slot.entries)
            if (!e->dead && e->action == action)
            {
                e->dead = true;
                // Keeps the action alive through stop() even if that call leads to its entry being
                // dropped.
                Ptr<Action> keep = e->action;
                keep->stop();
                // The dead entry stays in the slot until the next sweep with no action, so readers
                // must test dead before touching e->action.
                if (m_depth == 0) e->action.reset();
                return;
            }
}

void ActionClock::removeByTag(int tag, Node* target)
{
    auto it = m_slots.find(target);
    if (it == m_slots.end()) return;
    for (auto& e : it->second.entries)
        if (!e->dead && e->action->tag() == tag)
        {
            remove(e->action.get());
            return;
        }
}

void ActionClock::removeAllFrom(Node* target)
{
    auto it = m_slots.find(target);
    if (it == m_slots.end()) return;
    // A copy, because stop() may add or remove entries for this target while the loop runs.
    auto entries = it->second.entries;
    for (auto& e : entries)
        if (!e->dead)
        {
            e->dead = true;
            Ptr<Action> keep = e->action;
            keep->stop();
        }
    if (m_depth == 0)
    {
        m_slots.erase(target);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), target), m_order.end());
    }
}

void ActionClock::removeAll()
{
    auto order = m_order;
    for (const Node* t : order) removeAllFrom(const_cast<Node*>(t));
}

Action* ActionClock::byTag(int tag, const Node* target) const
{
    auto it = m_slots.find(target);
    if (it == m_slots.end()) return nullptr;
    for (auto& e : it->second.entries)
        if (!e->dead && e->action->tag() == tag) return e->action.get();
    return nullptr;
}

size_t ActionClock::countFor(const Node* target) const
{
    auto it = m_slots.find(target);
    if (it == m_slots.end()) return 0;
    return size_t(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                [](const auto& e) { return !e->dead; }));
}

void ActionClock::moveTo(Node* target, ActionClock* other)
{
    if (!other || other == this) return;
    auto it = m_slots.find(target);
    if (it == m_slots.end()) return;
    bool paused = it->second.paused;
    for (auto& e : it->second.entries)
    {
        if (e->dead) continue;
        auto& slot = other->m_slots[target];
        if (slot.entries.empty() &&
            std::find(other->m_order.begin(), other->m_order.end(), target) == other->m_order.end())
        {
            other->m_order.push_back(target);
            // The target keeps its paused state on arrival only if the other clock did not know it
            // yet.
            slot.paused = paused;
        }
        auto moved = std::make_shared<Entry>();
        moved->action = e->action;
        moved->target = target;
        slot.entries.push_back(moved);
        e->dead = true; // not stopped: it goes on in the other clock
    }
    if (m_depth == 0)
    {
        m_slots.erase(target);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), target), m_order.end());
    }
}

void ActionClock::freeze(Node* target)
{
    auto it = m_slots.find(target);
    if (it != m_slots.end()) it->second.paused = true;
}

void ActionClock::thaw(Node* target)
{
    auto it = m_slots.find(target);
    if (it != m_slots.end()) it->second.paused = false;
}

void ActionClock::update(float dt)
{
    // At a time scale of 0.5 a frame of 0.02 s steps actions by 0.01 s; direct advance() callers
    // bypass the scale.
    advance(dt * m_timeScale);
}

void ActionClock::advance(float dt)
{
    // Keeps the clock alive if a step drops the last outside reference to it.
    Ptr<ActionClock> self(this);
    ++m_depth;
    // Targets first added during this pass are absent from the copy and wait for the next one; an
    // action added to a running target further down the order is still stepped in this pass.
    auto order = m_order;
    for (const Node* target : order)
    {
        auto it = m_slots.find(target);
        if (it == m_slots.end() || it->second.paused) continue;
        auto entries = it->second.entries;
        for (auto& e : entries)
        {
            if (e->dead) continue;
            Ptr<Action> a = e->action;
            a->step(dt);
            if (e->dead) continue; // stopped from inside its own step
            if (a->isDone())
            {
                e->dead = true;
                a->stop();
            }
        }
    }
    --m_depth;
    if (m_depth == 0)
    {
        for (auto it = m_slots.begin(); it != m_slots.end();)
        {
            auto& v = it->second.entries;
            v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->dead; }), v.end());
            if (v.empty())
            {
                m_order.erase(std::remove(m_order.begin(), m_order.end(), it->first), m_order.end());
                it = m_slots.erase(it);
            }
            else
                ++it;
        }
    }
}

void ActionClock::runOnTicker(int priority)
{
    Ticker::instance().tickEveryFrame(this, priority, [this](float dt) { update(dt); });
}

void ActionClock::leaveTicker()
{
    Ticker::instance().stopTicking(this);
}

} // namespace engine
