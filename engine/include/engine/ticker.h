// Runs the per-frame and interval callbacks of the program. Per-frame callbacks run by ascending
// priority (ties in order of scheduling), then the interval timers in order of scheduling. A
// callback may stopTimer itself or anything else, or schedule more, while it runs: changes take
// effect for the next frame, and an unscheduled callback is never called again.
#pragma once

#include "engine/base.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine
{

using TickFn = std::function<void(float dt)>;

class Ticker
{
public:
    static constexpr unsigned kForever = std::numeric_limits<unsigned>::max();

    static Ticker& instance();

    // Every-frame callback of a target, one per target (scheduling again replaces it).
    void tickEveryFrame(const void* target, int priority, TickFn fn, bool paused = false);
    void stopTicking(const void* target);
    bool isTicking(const void* target) const;

    // A timer: after `delay` seconds, then every `interval` seconds (0: every frame), `repeat`
    // more times after the first call (kForever: until unscheduled). A key is unique per target;
    // scheduling a key again replaces the timer.
    void startTimer(const void* target, const std::string& key, TickFn fn, float interval,
                    unsigned repeat = kForever, float delay = 0, bool paused = false);
    void startTimerOnce(const void* target, const std::string& key, TickFn fn, float delay,
                        bool paused = false);
    void stopTimer(const void* target, const std::string& key);
    bool hasTimer(const void* target, const std::string& key) const;

    // Removes every callback of the target.
    void stopAllCallbacks(const void* target);
    // Paused callbacks keep their place but are not called; a node's callbacks are paused while it
    // is off the stage.
    void freeze(const void* target);
    void thaw(const void* target);
    bool isFrozen(const void* target) const;

    // Seconds of callback time per second of frame time (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float timeScale() const { return m_timeScale; }

    // One frame: every due callback once per interval that passed (at most a few per frame).
    void tick(float dt);

    // Drops everything; for a fresh start in tests.
    void clear();

private:
    struct Update
    {
        const void* target;
        int priority;
        uint64_t order;
        TickFn fn;
        bool dead = false;
    };
    struct Timer
    {
        const void* target;
        std::string key;
        TickFn fn;
        float interval;
        unsigned repeatsLeft;
        float delay;
        float elapsed = 0;
        bool started = false;
        bool dead = false;
        uint64_t order;
    };

    std::vector<std::shared_ptr<Update>> m_updates;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::unordered_set<const void*> m_pausedTargets;
    uint64_t m_order = 0;
    float m_timeScale = 1.0f;
    bool m_updatesDirty = false;
};

} // namespace engine
