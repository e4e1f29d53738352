// Actions change a node over time: move, scale, rotate, fade, wait, run others in sequence or
// together, repeat, play frames, call back. An action clock advances them; its time scale (or a
// subclass's update) sets how fast its clock runs, so a speed factor of 2 plays them twice as fast
// and 0 holds them still. A callback may stop its own action, or remove its node, while it runs.
#pragma once

#include "engine/base.h"
#include "engine/types.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Node;
class SheetFrame;

class Action : public Ref
{
public:
    // Called once when the action starts on its target.
    virtual void start(Node* target);
    // Advances by dt seconds of its clock.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action ends, is stopped or its target goes.
    virtual void stop() { m_target = nullptr; }
    // A fresh copy that has not started, for repeats.
    virtual Action* copy() const = 0;

    Node* target() const { return m_target; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
};

// An action that lasts a fixed time and is given its progress from 0 to 1.
class TimedAction : public Action
{
public:
    explicit TimedAction(float duration) : m_duration(duration > 0 ? duration : 0) {}
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_elapsed >= m_duration && m_started; }
    float duration() const { return m_duration; }
    float elapsed() const { return m_elapsed; }
    // t in [0, 1].
    virtual void progress(float t) = 0;

protected:
    float m_duration;
    float m_elapsed = 0;
    bool m_started = false;
};

// The shapes of easing a timed action's progress.
enum class Ease
{
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
};

// Factories. Each returns a new autoreleased action that the caller passes to Node::perform
// (or into a sequence) at once.
namespace act
{
Action* moveTo(float duration, Vec2 to);
Action* moveBy(float duration, Vec2 by);
Action* scaleTo(float duration, float s);
Action* scaleTo(float duration, float sx, float sy);
Action* scaleBy(float duration, float s);
Action* rotateTo(float duration, float degrees);
Action* rotateBy(float duration, float degrees);
Action* fadeTo(float duration, uint8_t opacity);
Action* fadeIn(float duration);
Action* fadeOut(float duration);
Action* tintTo(float duration, Color3 color);
Action* delay(float duration);
// Each after the one before; null entries are skipped.
Action* sequence(std::initializer_list<Action*> actions);
Action* sequence(const std::vector<Action*>& actions);
// All at once; done when the longest is.
Action* together(std::initializer_list<Action*> actions);
Action* repeat(Action* action, unsigned times);
Action* forever(Action* action);
// Shows each frame for `delay` seconds; `restore` puts back the frame shown before when done.
// Nodes that are not sprites are left alone.
Action* frames(const std::vector<Ptr<SheetFrame>>& frames, float delay, bool restore = false);
Action* call(std::function<void()> fn);
Action* callWithNode(std::function<void(Node*)> fn);
Action* show();
Action* hide();
// Removes the target from its parent (with clean-up).
Action* leaveParent();
// The inner action with its progress bent; a timed action only (others are returned unchanged).
Action* ease(Ease shape, Action* inner);
} // namespace act

// Advances actions. The director keeps one whose update runs every frame; a node may use another
// one (a battle's clock). Subclasses may override update to change the time they pass on.
class ActionClock : public Ref
{
public:
    ActionClock() = default;
    static ActionClock* make();

    void add(Action* action, Node* target, bool paused = false);
    void remove(Action* action);
    void removeByTag(int tag, Node* target);
    void removeAllFrom(Node* target);
    void removeAll();
    Action* byTag(int tag, const Node* target) const;
    size_t countFor(const Node* target) const;
    // Hands the target's running actions over to another clock.
    void moveTo(Node* target, ActionClock* other);

    void freeze(Node* target);
    void thaw(Node* target);

    // Seconds of action time per second of frame time.
    void setTimeScale(float scale) { m_timeScale = scale; }
    float timeScale() const { return m_timeScale; }

    // Advances every running action by dt x time scale; finished actions are stopped and dropped.
    virtual void update(float dt);

    // Registers update with the scheduler at the priority (lower runs first); unregisters.
    void runOnTicker(int priority);
    void leaveTicker();

protected:
    ~ActionClock() override;
    // Advances every action by exactly dt.
    void advance(float dt);

private:
    struct Entry
    {
        Ptr<Action> action;
        Node* target;
        bool dead = false;
    };
    struct Slot
    {
        std::vector<std::shared_ptr<Entry>> entries;
        bool paused = false;
    };
    std::map<const Node*, Slot> m_slots;
    std::vector<const Node*> m_order; // targets in the order they first got an action
    float m_timeScale = 1.0f;
    int m_depth = 0; // >0 while update runs: removals only mark entries
};

} // namespace engine
