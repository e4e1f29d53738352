// A layer that hears the fingers and the back and menu keys while it is on the stage: all fingers
// at once (the default) or one finger at a time with a priority and swallowing. Subclasses override
// the hooks of the touch and key targets.
#pragma once

#include "engine/layer.h"
#include "engine/touch.h"

namespace engine
{

class InputLayer : public Layer, public TouchTarget, public MultiTouchTarget, public KeyTarget
{
public:
    enum class TouchMode
    {
        AllFingers,
        OneFinger,
    };

    static InputLayer* make();

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touch; }
    // Takes effect at once when the layer is on the stage.
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return m_mode; }
    void setTouchPriority(int priority);
    int touchPriority() const { return m_priority; }
    // One-finger mode only.
    void setSwallowsTouches(bool on);
    bool swallowsTouches() const { return m_swallows; }

    void setKeysEnabled(bool on);
    bool areKeysEnabled() const { return m_keys; }

    // One finger mode: taken by default when enabled, so the layer sees its finger to the end.
    bool fingerDown(Touch&) override { return true; }

    void enterStage() override;
    void leaveStage() override;
    std::string describe() const override;

private:
    void listen();
    void stopListening();

    bool m_touch = false;
    bool m_keys = false;
    TouchMode m_mode = TouchMode::AllFingers;
    int m_priority = 0;
    bool m_swallows = false;
};

} // namespace engine
