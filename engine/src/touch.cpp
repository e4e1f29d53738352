/*
 * Passes finger and key events to registered targets. TouchRouter keeps one Touch per finger id
 * from down until up or cancel and sends each change through dispatch: first to the single targets
 * in priority order, then to the multi-touch targets unless a single one swallowed it. A single
 * target hears about later phases only if it claimed the finger on down. KeyRouter offers a key to
 * its targets until one handles it. Both walk a copy of their list while removal empties the
 * shared entries, so a target that goes during a dispatch is skipped.
 */
#include "engine/touch.h"

#include <algorithm>

namespace engine
{
namespace
{
// Targets that outlive the dispatchers at exit must not call into them.
bool g_touchGone = false;
bool g_keysGone = false;
} // namespace

TouchTarget::~TouchTarget()
{
    // The router holds plain pointers, so a target has to take itself out before it goes.
    if (!g_touchGone) TouchRouter::instance().removeTarget(this);
}

MultiTouchTarget::~MultiTouchTarget()
{
    if (!g_touchGone) TouchRouter::instance().removeMultiTarget(this);
}

TouchRouter& TouchRouter::instance()
{
    // A destructor's body runs before its members are destroyed, so the flag is already set when
    // the router goes.
    static struct Holder
    {
        TouchRouter d;
        ~Holder() { g_touchGone = true; }
    } holder;
    return holder.d;
}

// With a and then b registered at priority 0 and c at -1, the order is c, b, a.
void TouchRouter::sortSingles()
{
    // Ascending priority; among equals the later registration first.
    std::stable_sort(m_singles.begin(), m_singles.end(),
                     [](const auto& a, const auto& b) {
                         return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
                     });
}

void TouchRouter::sortMultis()
{
    std::stable_sort(m_multis.begin(), m_multis.end(),
                     [](const auto& a, const auto& b) {
                         return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
                     });
}

void TouchRouter::addTarget(TouchTarget* target, int priority, bool swallows)
{
    if (!target) return;
    // Registering again only updates the entry, so the target keeps its claims and its place among
    // equals.
    for (auto& s : m_singles)
        if (s->target == target)
        {
            s->priority = priority;
            s->swallows = swallows;
            sortSingles();
            return;
        }
    m_singles.push_back(std::make_shared<Single>(Single{target, priority, swallows, ++m_order, {}}));
    sortSingles();
}

void TouchRouter::addMultiTarget(MultiTouchTarget* target, int priority)
{
    if (!target) return;
    // As with single targets, a repeated call changes the priority and not the registration order.
    for (auto& m : m_multis)
        if (m->target == target)
        {
            m->priority = priority;
            sortMultis();
            return;
        }
    m_multis.push_back(std::make_shared<Multi>(Multi{target, priority, ++m_order}));
    sortMultis();
}

void TouchRouter::removeTarget(TouchTarget* target)
{
    // Emptying the shared entry is what a running dispatch notices; sweep only shortens the
    // router's own list.
    for (auto& s : m_singles)
        if (s->target == target) s->target = nullptr;
    sweep();
}

void TouchRouter::removeMultiTarget(MultiTouchTarget* target)
{
    for (auto& m : m_multis)
        if (m->target == target) m->target = nullptr;
    sweep();
}

void TouchRouter::sweep()
{
    // A running dispatch walks a copy of the lists; it skips the emptied entries itself.
    std::erase_if(m_singles, [](const auto& s) { return !s->target; });
    std::erase_if(m_multis, [](const auto& m) { return !m->target; });
}

// A dispatch already under way keeps its order; the new one applies from the next event.
void TouchRouter::setPriority(TouchTarget* target, int priority)
{
    for (auto& s : m_singles)
        if (s->target == target) s->priority = priority;
    sortSingles();
}

bool TouchRouter::isRegistered(const TouchTarget* target) const
{
    return std::any_of(m_singles.begin(), m_singles.end(),
                       [&](const auto& s) { return s->target == target; });
}

bool TouchRouter::isRegistered(const MultiTouchTarget* target) const
{
    return std::any_of(m_multis.begin(), m_multis.end(), [&](const auto& m) { return m->target == target; });
}

int TouchRouter::priorityOf(const TouchTarget* target) const
{
    for (auto& s : m_singles)
        if (s->target == target) return s->priority;
    // Also the answer for an unknown target, so ask isRegistered to tell that from a real priority
    // of 0.
    return 0;
}

void TouchRouter::setEnabled(bool enabled)
{
    // Targets holding a finger get their cancel instead of waiting for an up. A finger that stays
    // down is then unknown, and its moves are ignored even after enabling again.
    if (!enabled) cancelAll();
    m_enabled = enabled;
}

void TouchRouter::down(int id, float x, float y)
{
    if (!m_enabled) return;
    auto it = m_touches.find(id);
    if (it != m_touches.end())
    {
        // A second down for a known id counts as a move, so no target claims the same finger
        // twice.
        move(id, x, y);
        return;
    }
    auto touch = std::make_unique<Touch>();
    touch->m_id = id;
    touch->m_start = touch->m_before = touch->m_now = {x, y};
    // Moving the pointer into the table leaves the Touch where it is on the heap, so this
    // reference still holds.
    Touch& t = *touch;
    m_touches[id] = std::move(touch);
    dispatch(t, Phase::Down);
}

void TouchRouter::move(int id, float x, float y)
{
    if (!m_enabled) return;
    auto it = m_touches.find(id);
    // Moves without a down, such as a mouse moving with no button pressed, end here.
    if (it == m_touches.end()) return;
    Touch& t = *it->second;
    t.m_before = t.m_now;
    t.m_now = {x, y};
    dispatch(t, Phase::Move);
}

void TouchRouter::up(int id, float x, float y)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    // The finger leaves the table first, so a handler that asks sees it gone; it lives until the end.
    std::unique_ptr<Touch> touch = std::move(it->second);
    m_touches.erase(it);
    touch->m_before = touch->m_now;
    touch->m_now = {x, y};
    dispatch(*touch, Phase::Up);
}

void TouchRouter::cancel(int id)
{
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    std::unique_ptr<Touch> touch = std::move(it->second);
    m_touches.erase(it);
    // A cancel has no position of its own, so both points become the last known one and the touch
    // shows no movement.
    touch->m_before = touch->m_now;
    dispatch(*touch, Phase::Cancel);
}

void TouchRouter::cancelAll()
{
    while (!m_touches.empty()) cancel(m_touches.begin()->first);
}

void TouchRouter::dispatch(Touch& touch, Phase phase)
{
    const int id = touch.id();
    bool swallowed = false;

    // Copies: callbacks may register, unregister or reorder targets while we walk.
    std::vector<std::shared_ptr<Single>> singles = m_singles;
    for (auto& s : singles)
    {
        if (!s->target) continue;
        if (phase == Phase::Down)
        {
            // Returning true claims the finger. A claim without swallowing lets the targets behind
            // it claim the same finger too.
            if (s->target->fingerDown(touch))
            {
                // The target may have gone inside its own callback; then it holds nothing.
                if (s->target) s->claims.push_back(id);
                if (s->swallows)
                {
                    swallowed = true;
                    break;
                }
            }
            continue;
        }
        auto claim = std::find(s->claims.begin(), s->claims.end(), id);
        // Targets that declined the down hear nothing more of this finger.
        if (claim == s->claims.end()) continue;
        // Up and cancel end the claim, and it goes before the callback so that nothing is left
        // behind if the target removes itself there.
        if (phase != Phase::Move) s->claims.erase(claim);
        // Read beforehand, because the callback may register the target again with another
        // setting.
        bool swallows = s->swallows;
        switch (phase)
        {
        case Phase::Move:
            s->target->fingerMove(touch);
            break;
        case Phase::Up:
            s->target->fingerUp(touch);
            break;
        case Phase::Cancel:
            s->target->fingerCancel(touch);
            break;
        case Phase::Down:
            break;
        }
        if (swallows)
        {
            swallowed = true;
            break;
        }
    }

    // Multi-touch targets hold no claims: they get any phase that no single target swallowed. A
    // swallowing claimant hides the whole gesture from them while it stays registered.
    if (!swallowed)
    {
        // One finger per call, even when several are down.
        TouchList list{&touch};
        std::vector<std::shared_ptr<Multi>> multis = m_multis;
        for (auto& m : multis)
        {
            if (!m->target) continue;
            switch (phase)
            {
            case Phase::Down:
                m->target->fingersDown(list);
                break;
            case Phase::Move:
                m->target->fingersMove(list);
                break;
            case Phase::Up:
                m->target->fingersUp(list);
                break;
            case Phase::Cancel:
                m->target->fingersCancel(list);
                break;
            }
        }
    }
}

KeyTarget::~KeyTarget()
{
    // Follows the same scheme as the touch targets, with a flag of its own for the key router.
    if (!g_keysGone) KeyRouter::instance().removeTarget(this);
}

KeyRouter& KeyRouter::instance()
{
    static struct Holder
    {
        KeyRouter d;
        ~Holder() { g_keysGone = true; }
    } holder;
    return holder.d;
}

void KeyRouter::addTarget(KeyTarget* target)
{
    // A repeated registration is ignored and does not move the target to the front.
    if (!target || isRegistered(target)) return;
    // The pointer sits in a shared box, so clearing it in removeTarget also shows in the copy that
    // dispatch walks.
    m_targets.push_back(std::make_shared<KeyTarget*>(target));
}

void KeyRouter::removeTarget(KeyTarget* target)
{
    for (auto& t : m_targets)
        if (*t == target) *t = nullptr;
    std::erase_if(m_targets, [](const auto& t) { return !*t; });
}

bool KeyRouter::isRegistered(const KeyTarget* target) const
{
    return std::any_of(m_targets.begin(), m_targets.end(), [&](const auto& t) { return *t == target; });
}

void KeyRouter::back()
{
    dispatch(true);
}

void KeyRouter::menu()
{
    dispatch(false);
}

void KeyRouter::dispatch(bool back)
{
    std::vector<std::shared_ptr<KeyTarget*>> targets = m_targets;
    // Runs from the newest registration to the oldest, so a dialog opened last gets the back key
    // before the screen beneath it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    {
        // Read at each step, since an earlier handler may have removed this target.
        KeyTarget* t = **it;
        if (t && (back ? t->backKey() : t->menuKey())) return;
    }
}

} // namespace engine
