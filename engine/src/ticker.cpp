/*
 * Runs per-frame callbacks and keyed timers from one tick call per frame. Stopping an entry only
 * marks it dead, so callbacks may stop themselves or others; tick skips dead entries and removes
 * them at its end. Within a frame the per-frame callbacks come before the timers, both on scaled
 * time. Targets are compared as addresses and not dereferenced, and freezing one holds back both
 * its kinds of callback.
 */
#include "engine/ticker.h"

#include <algorithm>

namespace engine
{
namespace
{
// A long frame runs a short timer a few times, not hundreds.
constexpr int kMaxCallsPerFrame = 8;
} // namespace

Ticker& Ticker::instance()
{
    static Ticker s;
    return s;
}

void Ticker::tickEveryFrame(const void* target, int priority, TickFn fn, bool paused)
{
    // A target has one per-frame callback at most, so a new one replaces the old.
    stopTicking(target);
    m_updates.push_back(std::make_shared<Update>(Update{target, priority, m_order++, std::move(fn)}));
    // Sorting waits for the next tick, so many registrations cost one sort.
    m_updatesDirty = true;
    if (paused) freeze(target);
}

void Ticker::stopTicking(const void* target)
{
    for (auto& u : m_updates)
        if (u->target == target && !u->dead)
        {
            u->dead = true;
            // Frees whatever the callback captured. tick runs its own copy, so a callback can stop
            // itself while running.
            u->fn = nullptr;
        }
}

bool Ticker::isTicking(const void* target) const
{
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [&](const auto& u) { return u->target == target && !u->dead; });
}

void Ticker::startTimer(const void* target, const std::string& key, TickFn fn, float interval,
                        unsigned repeat, float delay, bool paused)
{
    // Reusing a key restarts the timer from zero.
    stopTimer(target, key);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0 ? interval : 0;
    // Counts the calls after the first: 0 means one call, 2 means three.
    t->repeatsLeft = repeat;
    t->delay = delay > 0 ? delay : 0;
    t->order = m_order++;
    m_timers.push_back(std::move(t));
    if (paused) freeze(target);
}

void Ticker::startTimerOnce(const void* target, const std::string& key, TickFn fn, float delay, bool paused)
{
    // Without a delay this fires on the next tick that reaches it.
    startTimer(target, key, std::move(fn), 0, 0, delay, paused);
}

void Ticker::stopTimer(const void* target, const std::string& key)
{
    for (auto& t : m_timers)
        if (t->target == target && t->key == key && !t->dead) t->dead = true;
}

bool Ticker::hasTimer(const void* target, const std::string& key) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const auto& t) { return t->target == target && t->key == key && !t->dead; });
}

void Ticker::stopAllCallbacks(const void* target)
{
    stopTicking(target);
    for (auto& t : m_timers)
        if (t->target == target) t->dead = true;
    // The address is the key, so a later object at the same address would otherwise start out
    // frozen.
    m_pausedTargets.erase(target);
}

void Ticker::freeze(const void* target)
{
    m_pausedTargets.insert(target);
}

void Ticker::thaw(const void* target)
{
    m_pausedTargets.erase(target);
}

bool Ticker::isFrozen(const void* target) const
{
    return m_pausedTargets.count(target) != 0;
}

void Ticker::tick(float frameDt)
{
    float dt = frameDt * m_timeScale;
    if (m_updatesDirty)
    {
        std::stable_sort(m_updates.begin(), m_updates.end(),
                         [](const auto& a, const auto& b) {
                             return a->priority != b->priority ? a->priority < b->priority
                                                               : a->order < b->order;
                         });
        m_updatesDirty = false;
    }
    // Work on copies: callbacks may add and remove entries. The shared pointers keep each
    // callback alive while it runs even if it unschedules itself.
    auto updates = m_updates;
    for (auto& u : updates)
    {
        if (u->dead || isFrozen(u->target)) continue;
        TickFn fn = u->fn;
        if (fn) fn(dt);
    }
    auto timers = m_timers;
    for (auto& t : timers)
    {
        if (t->dead || isFrozen(t->target)) continue;
        t->elapsed += dt;
        // With an interval of 0.25, a frame of 0.875 gives three calls and carries 0.125 over. A
        // frame of 3 gives eight calls, and the remaining 1 is dropped below.
        for (int calls = 0; !t->dead && calls < kMaxCallsPerFrame; ++calls)
        {
            // The first call waits for the delay if there is one, later calls for the interval:
            // delay 2 and interval 0.5 fire at 2, 2.5 and 3.
            float due = t->started ? t->interval : (t->delay > 0 ? t->delay : t->interval);
            if (t->elapsed < due) break;
            // A timer without an interval reports the time since its last call instead.
            float passed = due > 0 ? due : t->elapsed;
            t->elapsed = due > 0 ? t->elapsed - due : 0;
            t->started = true;
            // Marked dead before the last call, so the callback can start a new timer under the
            // same key without losing it.
            if (t->repeatsLeft != kForever && t->repeatsLeft-- == 0) t->dead = true;
            TickFn fn = t->fn;
            fn(passed);
            // A timer due every frame runs once per frame.
            if (due == 0) break;
        }
        // Skip what a long stall left over rather than catching up over many frames.
        if (!t->dead && t->interval > 0 && t->elapsed > t->interval) t->elapsed = 0;
    }
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), [](const auto& u) { return u->dead; }),
                    m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->dead; }),
                   m_timers.end());
}

void Ticker::clear()
{
    m_updates.clear();
    m_timers.clear();
    m_pausedTargets.clear();
}

} // namespace engine
