// Touch dispatch. Fingers arrive in design units (origin at the lower left) and are offered to
// targets by ascending priority number; among equal numbers the target registered last is asked
// first. A single-finger target that takes a finger follows it to its end; when it swallows, the
// targets after it and the all-fingers targets never see that finger. Targets may unregister
// themselves or others, or be destroyed, in the middle of any callback.
#pragma once

#include "engine/types.h"

#include <map>
#include <memory>
#include <vector>

namespace engine
{

// One finger from down to up.
class Touch
{
public:
    int id() const { return m_id; }
    Vec2 location() const { return m_now; }
    Vec2 previousLocation() const { return m_before; }
    Vec2 startLocation() const { return m_start; }
    // Distance moved since the previous report.
    Vec2 delta() const { return {m_now.x - m_before.x, m_now.y - m_before.y}; }

private:
    friend class TouchRouter;
    int m_id = 0;
    Vec2 m_start, m_before, m_now;
};

using TouchList = std::vector<Touch*>;

// Follows one finger at a time. fingerDown answers whether it takes the finger.
class TouchTarget
{
public:
    virtual ~TouchTarget();
    virtual bool fingerDown(Touch& touch) = 0;
    virtual void fingerMove(Touch&) {}
    virtual void fingerUp(Touch&) {}
    virtual void fingerCancel(Touch&) {}
};

// Sees every finger that no swallowing target took, several at once.
class MultiTouchTarget
{
public:
    virtual ~MultiTouchTarget();
    virtual void fingersDown(const TouchList&) {}
    virtual void fingersMove(const TouchList&) {}
    virtual void fingersUp(const TouchList&) {}
    virtual void fingersCancel(const TouchList&) {}
};

class TouchRouter
{
public:
    static TouchRouter& instance();

    // Registering a target again only changes its priority and swallowing; it keeps its place
    // among equals.
    void addTarget(TouchTarget* target, int priority, bool swallows);
    void addMultiTarget(MultiTouchTarget* target, int priority);
    void removeTarget(TouchTarget* target);
    void removeMultiTarget(MultiTouchTarget* target);
    void setPriority(TouchTarget* target, int priority);
    bool isRegistered(const TouchTarget* target) const;
    bool isRegistered(const MultiTouchTarget* target) const;
    int priorityOf(const TouchTarget* target) const; // 0 when not registered

    // The input side, in design units. A second down for a finger that is down already is a move;
    // a move or up of an unknown finger is ignored.
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void cancel(int id);
    void cancelAll();
    int fingersDown() const { return int(m_touches.size()); }

    // While disabled every finger is ignored (the window is in the background).
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

private:
    enum class Phase
    {
        Down,
        Move,
        Up,
        Cancel
    };
    struct Single
    {
        TouchTarget* target;
        int priority;
        bool swallows;
        long order;
        std::vector<int> claims; // fingers this target took
    };
    struct Multi
    {
        MultiTouchTarget* target;
        int priority;
        long order;
    };

    void dispatch(Touch& touch, Phase phase);
    void sortSingles();
    void sortMultis();
    void sweep();

    std::vector<std::shared_ptr<Single>> m_singles;
    std::vector<std::shared_ptr<Multi>> m_multis;
    std::map<int, std::unique_ptr<Touch>> m_touches;
    long m_order = 0;
    bool m_enabled = true;
};

// The device's back and menu keys. The target registered last is asked first; one that answers
// true ends the round.
class KeyTarget
{
public:
    virtual ~KeyTarget();
    virtual bool backKey() { return false; }
    virtual bool menuKey() { return false; }
};

class KeyRouter
{
public:
    static KeyRouter& instance();
    void addTarget(KeyTarget* target);
    void removeTarget(KeyTarget* target);
    bool isRegistered(const KeyTarget* target) const;
    void back();
    void menu();

private:
    void dispatch(bool back);
    std::vector<std::shared_ptr<KeyTarget*>> m_targets;
};

} // namespace engine
