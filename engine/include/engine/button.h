// A press button: a background node per state (the normal one stands in for the others), a
// preferred size, and a zoom while the finger is down on it. It fires kLiftedInside when a finger
// it took lifts inside it. Its anchor is its centre.
#pragma once

#include "engine/control.h"

#include <array>

namespace engine
{

class Button : public Control
{
public:
    // The background becomes the normal state's; its size the preferred size.
    static Button* make(Node* background = nullptr);
    bool init() override;

    void setBackground(ControlState state, Node* background);
    // The state's own background, null when it has none.
    Node* background(ControlState state) const;
    // What shows now.
    Node* shownBackground() const { return m_shown; }

    // The content size; a background that can stretch is stretched to it.
    void setButtonSize(Size size);
    Size buttonSize() const { return m_preferred; }

    void setZoomWhilePressed(bool zoom) { m_zoom = zoom; }
    bool zoomsWhilePressed() const { return m_zoom; }

    bool fingerDown(Touch& touch) override;
    void fingerMove(Touch& touch) override;
    void fingerUp(Touch& touch) override;
    void fingerCancel(Touch& touch) override;

    // Whether the finger that is down on the button lies inside it now.
    bool isPressedInside() const { return m_inside; }

    std::string describe() const override;

protected:
    void stateChanged() override;

private:
    void layout();
    std::array<Ptr<Node>, 4> m_backgrounds;
    Node* m_shown = nullptr;
    Size m_preferred;
    bool m_zoom = true;
    bool m_inside = false;
    bool m_tracking = false;
    float m_restScaleX = 1, m_restScaleY = 1;
};

} // namespace engine
