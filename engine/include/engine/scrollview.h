// A window onto a larger container that the finger drags, clipped to the view's rectangle. It
// takes fingers without swallowing them, so the buttons and screens under it still see them; a
// button on the container may also forward its finger here so that a drag starting on it scrolls.
// After a drag the content glides to a stop and springs back inside its bounds.
#pragma once

#include "engine/layer.h"
#include "engine/touch.h"

namespace engine
{

class ScrollView;

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrolled(ScrollView*) {}
    virtual void zoomed(ScrollView*) {}
};

class ScrollView : public Layer, public TouchTarget
{
public:
    enum class Direction
    {
        Horizontal,
        Vertical,
        Both,
    };
    // A finger that moves less than this (design units) from where it landed is a tap, not a drag.
    static constexpr float kDragThreshold = 7;

    static ScrollView* make(Size viewport, Node* container = nullptr);
    bool init() override;

    void setViewport(Size size);
    Size viewport() const { return contentSize(); }
    // The container is what scrolls; its content size is the scrolled extent.
    void setContainer(Node* container);
    Node* container() const { return m_container.get(); }
    void setInnerSize(Size size);
    Size innerSize() const;
    void setDirection(Direction d) { m_direction = d; }
    Direction direction() const { return m_direction; }

    // The container's position: (0, 0) shows its lower left corner at the view's lower left.
    void setScrollOffset(Vec2 offset, bool animated = false);
    Vec2 scrollOffset() const;
    // The range a drag ends in. Content smaller than the view is held at the top (and left).
    Vec2 minOffset() const;
    Vec2 maxOffset() const;

    void setElastic(bool on) { m_bounce = on; }
    bool isElastic() const { return m_bounce; }
    void setClips(bool on) { m_clip = on; }
    bool clips() const { return m_clip; }
    void setDelegate(ScrollViewDelegate* d) { m_delegate = d; }
    ScrollViewDelegate* delegate() const { return m_delegate; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int touchPriority() const { return m_priority; }

    // While the finger drags the content.
    bool isDragging() const { return m_dragging; }
    // Whether the last finger moved far enough to scroll; stays until the next finger lands.
    bool fingerMoved() const { return m_moved; }
    // Whether a world point lies in the view's rectangle.
    bool isInView(Vec2 world) const;

    bool fingerDown(Touch& touch) override;
    void fingerMove(Touch& touch) override;
    void fingerUp(Touch& touch) override;
    void fingerCancel(Touch& touch) override;

    void enterStage() override;
    void leaveStage() override;
    void update(float dt) override;
    void drawTree(Renderer& r, const Transform& parentWorld, uint8_t parentOpacity,
                  Color3 parentColor) override;
    std::string describe() const override;

protected:
    // The offset changed by any means.
    virtual void offsetChanged();
    // A finger lifted without having scrolled.
    virtual void tapped(const Touch&) {}
    Vec2 clamped(Vec2 offset) const;

private:
    void moveTo(Vec2 offset);
    void startGliding();

    Ptr<Node> m_container;
    Direction m_direction = Direction::Vertical;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_bounce = true;
    bool m_clip = true;
    bool m_touchEnabled = true;
    int m_priority = 1;
    int m_finger = -1;
    bool m_dragging = false;
    bool m_moved = false;
    bool m_gliding = false;
    bool m_animating = false;
    Vec2 m_velocity;
    Vec2 m_target;
};

} // namespace engine
