// A menu and its items: the menu takes a finger that lands on one of its items, selects the item
// under the finger as it moves and triggers the one under it when the finger lifts.
#pragma once

#include "engine/control.h"

#include <functional>

namespace engine
{

class MenuItem : public Node
{
public:
    using Callback = std::function<void(MenuItem* sender)>;
    static MenuItem* make(Callback callback = {});

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    bool hasCallback() const { return bool(m_callback); }
    // Runs the callback when the item is enabled.
    virtual void trigger();
    virtual void press() { m_isPressed = true; }
    virtual void unpress() { m_isPressed = false; }
    bool isPressed() const { return m_isPressed; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item's box in its parent's coordinates, where a finger presses it.
    Rect hitRect() const { return boundsInParent(); }
    std::string describe() const override;

private:
    Callback m_callback;
    bool m_isPressed = false;
    bool m_enabled = true;
};

// Shows a normal image, and a pressed or disabled one when it has them.
class ImageMenuItem : public MenuItem
{
public:
    static ImageMenuItem* make(Node* normal, Node* pressedImage = nullptr, Node* disabled = nullptr,
                               Callback callback = {});
    void setImages(Node* normal, Node* pressedImage, Node* disabled);
    Node* normalImage() const { return m_normal.get(); }
    Node* pressedImage() const { return m_pressedImage.get(); }
    Node* disabledImage() const { return m_disabled.get(); }

    void press() override;
    void unpress() override;
    void setEnabled(bool enabled) override;
    std::string describe() const override;

private:
    void show();
    Ptr<Node> m_normal, m_pressedImage, m_disabled;
};

class Menu : public Control
{
public:
    static Menu* make();
    bool init() override;

    // The item under the finger: the last added that is visible, enabled and holds the point.
    MenuItem* itemAt(const Touch& touch) const;
    MenuItem* pressedItem() const { return m_pressed.get(); }
    bool isTracking() const { return m_tracking; }

    bool fingerDown(Touch& touch) override;
    void fingerMove(Touch& touch) override;
    void fingerUp(Touch& touch) override;
    void fingerCancel(Touch& touch) override;
    std::string describe() const override;

protected:
    void select(MenuItem* item);
    void endTracking();

private:
    Weak<MenuItem> m_pressed;
    bool m_tracking = false;
};

} // namespace engine
