/*
 * Changes a node step by step: an action gets its target in start(), then step(dt) until isDone(),
 * then stop(), and the groups drive their own parts in that same order. Timed actions turn elapsed
 * time into a fraction from 0 to 1 for progress(), while instant ones fire once. Start values are
 * read in start(), not when the action is built, so a part continues from wherever the node is by
 * then. Groups treat a null m_target after a callback as having been stopped from inside. The
 * factories in act hand out objects already marked for later release, so whoever keeps one needs
 * its own reference.
 */
#include "engine/action.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{

void Action::start(Node* target)
{
    m_target = target;
}

// Resets the clock, so the same action can be started again after it has run. Subclasses call this
// first and then record the node's current values.
void TimedAction::start(Node* target)
{
    Action::start(target);
    m_elapsed = 0;
    m_started = true;
    // A zero-length action is done on its first step; nothing shows before that.
}

void TimedAction::step(float dt)
{
    if (!m_started) return;
    m_elapsed += dt;
    // Only the fraction is limited to 1; m_elapsed keeps the overshoot, which RepeatAction carries
    // into its next round. With a duration of 2, an elapsed 0.5 gives 0.25 and an elapsed 2.3
    // gives 1. A duration of 0 skips the division and goes straight to 1.
    float t = m_duration > 0 ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    progress(std::max(0.0f, t));
}

namespace
{

// Gives up the reference that came with new, but not at once, so the caller has time to store the
// result in a Ptr.
template <class T> T* autoreleased(T* p)
{
    p->releaseLater();
    return p;
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Writes absolute positions interpolated between two points fixed in start(). Two moves running on
// one node therefore do not add up: the one stepped last in a frame decides the position.
class MoveAction : public TimedAction
{
public:
    MoveAction(float d, Vec2 v, bool relative) : TimedAction(d), m_v(v), m_relative(relative) {}
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_from = target->position();
        m_to = m_relative ? m_from + m_v : m_v;
    }
    void progress(float t) override
    {
        if (m_target) m_target->setPosition({lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t)});
    }
    Action* copy() const override { return autoreleased(new MoveAction(m_duration, m_v, m_relative)); }

private:
    Vec2 m_v, m_from, m_to;
    bool m_relative;
};

class ScaleAction : public TimedAction
{
public:
    ScaleAction(float d, float sx, float sy, bool relative)
        : TimedAction(d), m_sx(sx), m_sy(sy), m_relative(relative)
    {
    }
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_fromX = target->scaleX();
        m_fromY = target->scaleY();
        // A relative scale is a factor on the scale found at the start: by 2 from 0.5 ends at 1,
        // and from 0 it stays 0.
        m_toX = m_relative ? m_fromX * m_sx : m_sx;
        m_toY = m_relative ? m_fromY * m_sy : m_sy;
    }
    void progress(float t) override
    {
        if (!m_target) return;
        m_target->setScaleX(lerp(m_fromX, m_toX, t));
        m_target->setScaleY(lerp(m_fromY, m_toY, t));
    }
    Action* copy() const override
    {
        return autoreleased(new ScaleAction(m_duration, m_sx, m_sy, m_relative));
    }

private:
    float m_sx, m_sy, m_fromX = 1, m_fromY = 1, m_toX = 1, m_toY = 1;
    bool m_relative;
};

class RotateAction : public TimedAction
{
public:
    RotateAction(float d, float deg, bool relative) : TimedAction(d), m_deg(deg), m_relative(relative) {}
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_from = target->rotation();
        // A relative turn is not reduced to the short way, so 720 makes two full turns.
        if (m_relative)
            m_to = m_from + m_deg;
        else
        {
            // The short way round.
            float diff = std::fmod(m_deg - m_from, 360.0f);
            // From 350 to 10 the difference is -340, which becomes 20, so the node turns clockwise
            // to 370 instead of back through 340 degrees. A difference of exactly 180 or -180
            // keeps its sign.
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            m_to = m_from + diff;
        }
    }
    void progress(float t) override
    {
        if (m_target) m_target->setRotation(lerp(m_from, m_to, t));
    }
    Action* copy() const override { return autoreleased(new RotateAction(m_duration, m_deg, m_relative)); }

private:
    float m_deg, m_from = 0, m_to = 0;
    bool m_relative;
};

class FadeAction : public TimedAction
{
public:
    FadeAction(float d, uint8_t to) : TimedAction(d), m_to(to) {}
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_from = target->opacity();
    }
    void progress(float t) override
    {
        // Rounds instead of truncating: halfway from 255 to 0 is 127.5, which becomes 128.
        if (m_target) m_target->setOpacity(uint8_t(std::lround(lerp(m_from, m_to, t))));
    }
    Action* copy() const override { return autoreleased(new FadeAction(m_duration, m_to)); }

private:
    uint8_t m_to, m_from = 255;
};

class TintAction : public TimedAction
{
public:
    TintAction(float d, Color3 to) : TimedAction(d), m_to(to) {}
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_from = target->color();
    }
    void progress(float t) override
    {
        if (!m_target) return;
        // Each channel is interpolated in float, so a falling channel (b less than a) does not
        // wrap around in 8 bits.
        auto c = [&](uint8_t a, uint8_t b) { return uint8_t(std::lround(lerp(a, b, t))); };
        m_target->setColor({c(m_from.r, m_to.r), c(m_from.g, m_to.g), c(m_from.b, m_to.b)});
    }
    Action* copy() const override { return autoreleased(new TintAction(m_duration, m_to)); }

private:
    Color3 m_to, m_from;
};

class DelayAction : public TimedAction
{
public:
    explicit DelayAction(float d) : TimedAction(d) {}
    // Nothing to change on the node; the elapsed time kept by the base class is the whole effect.
    void progress(float) override {}
    Action* copy() const override { return autoreleased(new DelayAction(m_duration)); }
};

// Runs its parts one after another, carrying over time that one part did not use.
class SequenceAction : public Action
{
public:
    explicit SequenceAction(std::vector<Ptr<Action>> parts) : m_parts(std::move(parts)) {}
    // Starts no part yet. advance() starts each one when its turn comes, so a part reads the
    // node's values as the part before it left them.
    void start(Node* target) override
    {
        Action::start(target);
        m_index = 0;
        m_runningPart = false;
    }
    void step(float dt) override { advance(dt); }
    // Also true at once for a sequence without parts.
    bool isDone() const override { return m_index >= m_parts.size(); }
    // Stops just the part in progress: earlier ones were stopped when they finished, and later
    // ones have not been started.
    void stop() override
    {
        if (m_runningPart && m_index < m_parts.size()) m_parts[m_index]->stop();
        m_runningPart = false;
        Action::stop();
    }
    Action* copy() const override
    {
        std::vector<Ptr<Action>> parts;
        for (auto& p : m_parts) parts.emplace_back(p->copy());
        return autoreleased(new SequenceAction(std::move(parts)));
    }

private:
    // Runs as many parts as dt covers. With a delay of 0.3 followed by a move, a step of 0.5
    // finishes the delay and gives the move the remaining 0.2 in the same frame. An instant action
    // uses no time, so what follows it gets the full dt.
    void advance(float dt)
    {
        // Keep this sequence alive: a part may stop it (and drop it) from a callback.
        Ptr<SequenceAction> self(this);
        while (m_index < m_parts.size() && m_target)
        {
            Action* part = m_parts[m_index].get();
            if (!m_runningPart)
            {
                part->start(m_target);
                m_runningPart = true;
            }
            // Must be read before the step, which moves the part's clock on.
            float before = elapsedOf(part);
            part->step(dt);
            // stop() has already stopped the part by now, so going on would stop it a second time
            // and advance a sequence that has ended.
            if (!m_target) return; // stopped from inside
            if (!part->isDone()) return;
            // Carry over what the part did not need.
            float used = usedOf(part, before);
            dt = std::max(0.0f, dt - used);
            part->stop();
            m_runningPart = false;
            ++m_index;
        }
    }
    static float elapsedOf(Action* a)
    {
        auto* t = dynamic_cast<TimedAction*>(a);
        return t ? t->elapsed() : 0;
    }
    // The time the part still needed before this step: with a duration of 1 and 0.9 elapsed it is
    // 0.1, so a dt of 0.25 leaves 0.15 for the next part.
    static float usedOf(Action* a, float before)
    {
        auto* t = dynamic_cast<TimedAction*>(a);
        return t ? std::max(0.0f, t->duration() - before) : 0;
    }

    std::vector<Ptr<Action>> m_parts;
    size_t m_index = 0;
    bool m_runningPart = false;
};

// Runs its parts side by side, each with the full dt, and is done when the longest is: parts of 1
// and 2 seconds take 2. m_done marks the parts already stopped, so that neither step() nor stop()
// touches them again.
class TogetherAction : public Action
{
public:
    explicit TogetherAction(std::vector<Ptr<Action>> parts) : m_parts(std::move(parts)) {}
    void start(Node* target) override
    {
        Action::start(target);
        // Sized before any part starts, since stop() treats a part without an entry here as not
        // started.
        m_done.assign(m_parts.size(), false);
        for (auto& p : m_parts) p->start(target);
    }
    void step(float dt) override
    {
        // A callback in a part may stop and drop this group, so the extra reference keeps the
        // members valid until the loop has seen that m_target is null.
        Ptr<TogetherAction> self(this);
        for (size_t i = 0; i < m_parts.size() && m_target; ++i)
        {
            if (m_done[i]) continue;
            m_parts[i]->step(dt);
            if (m_target && m_parts[i]->isDone())
            {
                m_parts[i]->stop();
                m_done[i] = true;
            }
        }
    }
    bool isDone() const override
    {
        return std::all_of(m_done.begin(), m_done.end(), [](bool d) { return d; });
    }
    void stop() override
    {
        for (size_t i = 0; i < m_parts.size(); ++i)
            if (i < m_done.size() && !m_done[i]) m_parts[i]->stop();
        Action::stop();
    }
    Action* copy() const override
    {
        std::vector<Ptr<Action>> parts;
        for (auto& p : m_parts) parts.emplace_back(p->copy());
        return autoreleased(new TogetherAction(std::move(parts)));
    }

private:
    std::vector<Ptr<Action>> m_parts;
    std::vector<bool> m_done;
};

// Plays copies of its inner action, times over (kForever never ends).
class RepeatAction : public Action
{
public:
    static constexpr unsigned kForever = ~0u;
    // Counts total plays, not extra ones: 3 plays the inner action three times, and 0 is done
    // without playing it.
    RepeatAction(Action* inner, unsigned times) : m_inner(inner), m_times(times) {}
    void start(Node* target) override
    {
        Action::start(target);
        m_count = 0;
        begin();
    }
    void step(float dt) override
    {
        Ptr<RepeatAction> self(this);
        // A bounded number of rounds per frame, so a zero-length inner action cannot spin.
        for (int rounds = 0; rounds < 64 && m_current && m_target; ++rounds)
        {
            m_current->step(dt);
            // A callback inside the step may have called stop(), which clears m_current.
            if (!m_target || !m_current) return;
            if (!m_current->isDone()) return;
            auto* timed = dynamic_cast<TimedAction*>(m_current.get());
            // Time past the end goes to the next copy: a 0.3 second action stepped by 1.0
            // completes three rounds and enters the fourth with about 0.1. A zero-length timed
            // action leaves the whole dt each time, which is where the limit on rounds matters. An
            // inner action that is not timed leaves 0, so at most one of its rounds ends per step.
            float left = timed ? std::max(0.0f, timed->elapsed() - timed->duration()) : 0;
            m_current->stop();
            m_current.reset();
            ++m_count;
            if (m_times != kForever && m_count >= m_times) return;
            begin();
            dt = left;
            if (dt <= 0) return;
        }
    }
    bool isDone() const override { return m_times != kForever && m_count >= m_times; }
    void stop() override
    {
        if (m_current) m_current->stop();
        m_current.reset();
        Action::stop();
    }
    Action* copy() const override { return autoreleased(new RepeatAction(m_inner->copy(), m_times)); }

private:
    // Starts a fresh copy and leaves m_inner itself unstarted. Each round reads the node anew, so
    // a relative move by 10 played three times ends 30 further on.
    void begin()
    {
        if (m_times != kForever && m_count >= m_times) return;
        m_current = m_inner->copy();
        m_current->start(m_target);
    }
    Ptr<Action> m_inner;
    Ptr<Action> m_current;
    unsigned m_times;
    unsigned m_count = 0;
};

// Shows the frames one after another on a Sprite, each for the same delay; on another kind of node
// it just lets the time pass. Four frames at 0.1 take 0.4 seconds.
class FramesAction : public TimedAction
{
public:
    FramesAction(std::vector<Ptr<SheetFrame>> frames, float delay, bool restore)
        : TimedAction(delay * float(frames.size())), m_frames(std::move(frames)), m_delay(delay),
          m_restore(restore)
    {
    }
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_last = -1;
        // Held by a Ptr, so the frame stays alive until it is put back even though the sprite no
        // longer refers to it.
        if (auto* s = dynamic_cast<Sprite*>(target)) m_before = s->frame();
        // Shows the first frame right away instead of waiting for the first step.
        progress(0);
    }
    void progress(float t) override
    {
        auto* s = dynamic_cast<Sprite*>(m_target);
        if (!s || m_frames.empty()) return;
        // With four frames, 0.5 gives index 2, while 1 would give 4, one past the end, and is held
        // at 3.
        int i = std::min(int(m_frames.size()) - 1, int(t * float(m_frames.size())));
        if (i != m_last)
        {
            s->setFrame(m_frames[size_t(i)].get());
            m_last = i;
        }
    }
    void stop() override
    {
        // Also restores when the animation is cut short. This comes before the base stop() because
        // it still needs m_target.
        if (m_restore && m_before)
            if (auto* s = dynamic_cast<Sprite*>(m_target)) s->setFrame(m_before.get());
        TimedAction::stop();
    }
    Action* copy() const override { return autoreleased(new FramesAction(m_frames, m_delay, m_restore)); }

private:
    std::vector<Ptr<SheetFrame>> m_frames;
    float m_delay;
    bool m_restore;
    int m_last = -1;
    Ptr<SheetFrame> m_before;
};

// Instant actions: done on their first step.
class InstantAction : public Action
{
public:
    void step(float) override
    {
        if (m_done) return;
        // Set before firing, and no member is used after fire(), because the call may stop or
        // destroy this action.
        m_done = true;
        if (m_target) fire(m_target);
    }
    void start(Node* target) override
    {
        Action::start(target);
        m_done = false;
    }
    bool isDone() const override { return m_done; }
    virtual void fire(Node* target) = 0;

private:
    bool m_done = false;
};

class CallAction : public InstantAction
{
public:
    explicit CallAction(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void fire(Node* target) override
    {
        auto fn = m_fn; // the call may destroy this action
        if (fn) fn(target);
    }
    Action* copy() const override { return autoreleased(new CallAction(m_fn)); }

private:
    std::function<void(Node*)> m_fn;
};

class VisibleAction : public InstantAction
{
public:
    explicit VisibleAction(bool v) : m_v(v) {}
    void fire(Node* target) override { target->setVisible(m_v); }
    Action* copy() const override { return autoreleased(new VisibleAction(m_v)); }

private:
    bool m_v;
};

class LeaveParentAction : public InstantAction
{
public:
    void fire(Node* target) override { target->leaveParent(true); }
    Action* copy() const override { return autoreleased(new LeaveParentAction()); }
};

// Maps linear progress to a curve running from 0 to 1. At 0.5, QuadIn gives 0.25, QuadOut 0.75 and
// SineInOut 0.5.
float easeValue(Ease shape, float t)
{
    constexpr float half_pi = float(std::numbers::pi) / 2;
    switch (shape)
    {
    case Ease::Linear:
        return t;
    case Ease::SineIn:
        return 1 - std::cos(t * half_pi);
    case Ease::SineOut:
        return std::sin(t * half_pi);
    case Ease::SineInOut:
        return -0.5f * (std::cos(float(std::numbers::pi) * t) - 1);
    case Ease::QuadIn:
        return t * t;
    case Ease::QuadOut:
        return t * (2 - t);
    }
    return t;
}

// Takes over the clock of its inner action: the inner step() is never called, only its progress()
// with the bent fraction. Easing an eased action therefore applies both curves. The inner action
// must not be null, which ease() ensures.
class EaseAction : public TimedAction
{
public:
    EaseAction(Ease shape, TimedAction* inner)
        : TimedAction(inner->duration()), m_shape(shape), m_inner(inner)
    {
    }
    void start(Node* target) override
    {
        TimedAction::start(target);
        m_inner->start(target);
    }
    // Passes exactly 1 at the end, since the sine and cosine in float can miss it slightly.
    void progress(float t) override { m_inner->progress(t >= 1 ? 1 : easeValue(m_shape, t)); }
    void stop() override
    {
        m_inner->stop();
        TimedAction::stop();
    }
    Action* copy() const override
    {
        // The cast relies on copy() of a timed action returning a timed action, as every timed
        // class here does; a new subclass must keep to that.
        return autoreleased(new EaseAction(m_shape, static_cast<TimedAction*>(m_inner->copy())));
    }

private:
    Ease m_shape;
    Ptr<TimedAction> m_inner;
};

// Leaves out null entries, so a caller can pass an optional part as null, including the null that
// repeat() and forever() return for a null action.
std::vector<Ptr<Action>> collect(const Action* const* begin, const Action* const* end)
{
    std::vector<Ptr<Action>> parts;
    for (auto* p = begin; p != end; ++p)
        if (*p) parts.emplace_back(const_cast<Action*>(*p));
    return parts;
}

} // namespace

namespace act
{
Action* moveTo(float d, Vec2 to)
{
    return autoreleased(new MoveAction(d, to, false));
}
Action* moveBy(float d, Vec2 by)
{
    return autoreleased(new MoveAction(d, by, true));
}
Action* scaleTo(float d, float s)
{
    return autoreleased(new ScaleAction(d, s, s, false));
}
Action* scaleTo(float d, float sx, float sy)
{
    return autoreleased(new ScaleAction(d, sx, sy, false));
}
Action* scaleBy(float d, float s)
{
    return autoreleased(new ScaleAction(d, s, s, true));
}
Action* rotateTo(float d, float deg)
{
    return autoreleased(new RotateAction(d, deg, false));
}
Action* rotateBy(float d, float deg)
{
    return autoreleased(new RotateAction(d, deg, true));
}
Action* fadeTo(float d, uint8_t o)
{
    return autoreleased(new FadeAction(d, o));
}
Action* fadeIn(float d)
{
    return autoreleased(new FadeAction(d, 255));
}
Action* fadeOut(float d)
{
    return autoreleased(new FadeAction(d, 0));
}
Action* tintTo(float d, Color3 c)
{
    return autoreleased(new TintAction(d, c));
}
Action* delay(float d)
{
    return autoreleased(new DelayAction(d));
}

// Keeps the given actions themselves, not copies. One action placed in two groups would share its
// target and clock, so give each group its own copy().
Action* sequence(std::initializer_list<Action*> actions)
{
    return autoreleased(new SequenceAction(collect(actions.begin(), actions.end())));
}

Action* sequence(const std::vector<Action*>& actions)
{
    return autoreleased(new SequenceAction(collect(actions.data(), actions.data() + actions.size())));
}

Action* together(std::initializer_list<Action*> actions)
{
    return autoreleased(new TogetherAction(collect(actions.begin(), actions.end())));
}

Action* repeat(Action* a, unsigned times)
{
    if (!a) return nullptr;
    return autoreleased(new RepeatAction(a, times));
}

Action* forever(Action* a)
{
    if (!a) return nullptr;
    return autoreleased(new RepeatAction(a, RepeatAction::kForever));
}

Action* frames(const std::vector<Ptr<SheetFrame>>& frames, float delay, bool restore)
{
    return autoreleased(new FramesAction(frames, delay, restore));
}

// Wraps a function that does not need the node; an empty one is accepted and does nothing.
Action* call(std::function<void()> fn)
{
    return autoreleased(new CallAction(
        [fn = std::move(fn)](Node*)
        {
            if (fn) fn();
        }));
}

Action* callWithNode(std::function<void(Node*)> fn)
{
    return autoreleased(new CallAction(std::move(fn)));
}
Action* show()
{
    return autoreleased(new VisibleAction(true));
}
Action* hide()
{
    return autoreleased(new VisibleAction(false));
}
Action* leaveParent()
{
    return autoreleased(new LeaveParentAction());
}

// Only timed actions can be eased. Anything else, such as a sequence, a call or null, comes back
// unchanged and plays without the curve.
Action* ease(Ease shape, Action* inner)
{
    auto* timed = dynamic_cast<TimedAction*>(inner);
    if (!timed) return inner;
    return autoreleased(new EaseAction(shape, timed));
}
} // namespace act

} // namespace engine
