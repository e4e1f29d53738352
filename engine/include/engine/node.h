// The scene-graph node: a reference-counted object with a place in its parent (position of its
// anchor, z-order, scale, rotation), a content size, visibility, opacity and colour, children in
// draw order, its own timers and actions. Children are kept in ascending z-order; siblings of equal
// z keep the order in which they were added. A node removed from its parent lives on until the
// release pool drains at the end of the current event or frame, so a handler may remove its own node.
#pragma once

#include "engine/base.h"
#include "engine/ticker.h"
#include "engine/types.h"

#include <string>
#include <vector>

namespace engine
{

class Action;
class ActionClock;
class Renderer;

class Node : public Ref
{
public:
    static constexpr int kNoTag = -1;

    Node();
    static Node* make();
    virtual bool init() { return true; }

    // --- Tree ---------------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    // endActivity stops the child's actions and timers (and those of its descendants).
    void removeChild(Node* child, bool endActivity = true);
    void leaveParent(bool endActivity = true);
    void removeChildTagged(int tag, bool endActivity = true);
    void clearChildren(bool endActivity = true);
    Node* childTagged(int tag) const;
    // In draw order.
    const std::vector<Ptr<Node>>& children() const { return m_children; }
    size_t childCount() const { return m_children.size(); }
    Node* parent() const { return m_parent; }
    // The root of the tree this node hangs in (itself when it has no parent).
    Node* root();

    // A changed z-order moves the node behind its new equals.
    void setZ(int z);
    int z() const { return m_z; }
    void setChildZ(Node* child, int z);

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Untyped data that game code attaches to a node; the node does not own it.
    void setUserData(void* data) { m_userData = data; }
    void* userData() const { return m_userData; }
    // A reference-counted object the node keeps alive.
    void holdObject(Ref* object) { m_heldObject = object; }
    Ref* heldObject() const { return m_heldObject.get(); }

    // --- Geometry (design units) --------------------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return m_position; }
    float x() const { return m_position.x; }
    float y() const { return m_position.y; }

    // The point of the content that sits at the position, in fractions of the content size.
    virtual void setAnchor(Vec2 a);
    void setAnchor(float ax, float ay) { setAnchor(Vec2(ax, ay)); }
    Vec2 anchor() const { return m_anchor; }
    Vec2 anchorInPoints() const { return {m_anchor.x * m_size.width, m_anchor.y * m_size.height}; }

    virtual void setContentSize(Size s);
    void setContentSize(float w, float h) { setContentSize(Size(w, h)); }
    Size contentSize() const { return m_size; }

    void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float scale() const { return m_scaleX; } // the x scale
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float rotation() const { return m_rotation; }

    // This node's coordinates to its parent's, and to the world (the scene, in design units).
    Transform toParentTransform() const;
    Transform toWorldTransform() const;
    Transform fromWorldTransform() const { return toWorldTransform().inverse(); }
    Vec2 toWorld(Vec2 local) const { return toWorldTransform().apply(local); }
    Vec2 toLocal(Vec2 world) const { return fromWorldTransform().apply(world); }
    // The content rectangle in the parent's coordinates (the axis-aligned box around it).
    Rect boundsInParent() const;
    // Whether a world point lies in the content rectangle.
    bool containsWorldPoint(Vec2 world) const;

    // --- Look ---------------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Visible itself and all its ancestors, and on the running scene.
    bool visibleOnStage() const;

    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t opacity() const { return m_opacity; }
    virtual void setColor(Color3 color) { m_color = color; }
    Color3 color() const { return m_color; }
    // When set, children are drawn with this node's opacity (colour) multiplied into their own.
    void shareOpacity(bool on) { m_shareOpacity = on; }
    bool sharesOpacity() const { return m_shareOpacity; }
    void shareColor(bool on) { m_shareColor = on; }
    bool sharesColor() const { return m_shareColor; }

    // --- Stage --------------------------------------------------------------------------------------
    // Whether the node hangs in the running scene. Entering resumes its timers and actions, leaving
    // pauses them. Overrides must call the base first (enterStage) or last (leaveStage).
    bool isOnStage() const { return m_running; }
    virtual void enterStage();
    virtual void leaveStage();
    // Hooks around the subtree: enteredStage runs when the node is running and before its children
    // enter (a layer registers for touches before its children do); leavingStage runs before its
    // children leave, while it is still running.
    virtual void enteredStage() {}
    virtual void leavingStage() {}
    // Stops the node's actions and timers and those of its descendants.
    virtual void endActivity();

    // --- Timers -------------------------------------------------------------------------------------
    // The node's update(dt) every frame.
    void tickEveryFrame(int priority = 0);
    void stopTicking();
    virtual void update(float dt) {}
    // A named callback every interval seconds (0: every frame); see Ticker.
    void startTimer(const std::string& key, TickFn fn, float interval = 0, unsigned repeat = Ticker::kForever,
                    float delay = 0);
    void startTimerOnce(const std::string& key, TickFn fn, float delay);
    void stopTimer(const std::string& key);
    bool hasTimer(const std::string& key) const;
    void stopAllCallbacks();
    void pauseActivity(); // timers and actions
    void resumeActivity();

    // --- Actions ------------------------------------------------------------------------------------
    // Starts the action on this node; the node's action clock keeps it until it is done or stopped.
    Action* perform(Action* action);
    void cancelAction(Action* action);
    void cancelActionTagged(int tag);
    void cancelActions();
    Action* actionTagged(int tag) const;
    size_t actionCount() const;
    // The clock that advances this node's actions: the director's unless set. Running actions move
    // to the new clock.
    void setActionClock(ActionClock* clock);
    ActionClock* actionClock() const;

    // --- Drawing ------------------------------------------------------------------------------------
    // Draws the node and its children: those below z 0 first, then the node, then the rest.
    virtual void drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity,
                          Color3 parentColor);
    // Draws this node's own content; world is its transform to the scene and opacity and colour
    // are the ones to draw with (with what the parents share applied).
    virtual void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) {}

    // A short description for the test driver and logs (class and what the node shows).
    virtual std::string describe() const;

protected:
    ~Node() override;

    // Called when the content size, anchor or geometry changes, for nodes that cache vertices.
    virtual void geometryChanged() {}

private:
    void insertChild(Node* child, int z);
    void sortChildren();
    void markTransformDirty();

    Node* m_parent = nullptr;
    std::vector<Ptr<Node>> m_children;
    bool m_childrenDirty = false;
    int m_z = 0;
    uint64_t m_arrival = 0;
    int m_tag = kNoTag;
    void* m_userData = nullptr;
    Ptr<Ref> m_heldObject;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_size;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    mutable Transform m_toParent;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3 m_color;
    bool m_shareOpacity = false;
    bool m_shareColor = false;

    bool m_running = false;
    Ptr<ActionClock> m_actionClock;
};

} // namespace engine
