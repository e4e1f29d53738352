// UIButton2: the button of every screen: a holder node, placed by its lower-left corner, around
// the inner press button (_UIButton, the sender handlers receive), a title label and at most one
// looping frame effect. A press runs the handler unless the installed press gate (the tutorial's
// lock) holds it back.
#pragma once

#include "engine/control.h"
#include "ui/FrameEffects.h"
#include "ui/_UIButton.h"

#include <functional>
#include <string>

class KTLabelFX;

class UIButton2 : public engine::Control
{
public:
    using Handler = std::function<void(_UIButton* sender, engine::ControlEvent event)>;

    static UIButton2* create(const std::string& frameName, Handler handler = {});
    template <class T>
    static UIButton2* create(const std::string& frameName, T* target,
                             void (T::*fn)(_UIButton*, engine::ControlEvent))
    {
        return create(frameName, bind(target, fn));
    }
    template <class T> static Handler bind(T* target, void (T::*fn)(_UIButton*, engine::ControlEvent))
    {
        if (!target || !fn) return {};
        return [target, fn](_UIButton* sender, engine::ControlEvent e) { (target->*fn)(sender, e); };
    }

    _UIButton* innerButton() const { return m_inner; }
    KTLabelFX* titleLabel() const { return m_title; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Show, hide, enable and disable act on the inner button; the title keeps its own visibility.
    // A disabled button is greyed.
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    // Tints the inner button's normal image.
    void setColor(engine::Color3 colour) override;
    // Another frame for the inner button (and its drag ghost); resize also takes the frame's size.
    void reload(const std::string& frameName, bool resize = false);
    // Fades the inner button in and out forever, or stops that.
    void setFlashMode(bool on);
    // The title's text (empty hides it) and its place in the button.
    void setString(const std::string& text, float x, float y);

    // A button that always reacts and leaves the press gate as it was: the buttons of a message
    // box, which must work whatever the tutorial restricts.
    void setAlwaysPressable(bool on) { m_alwaysPressable = on; }
    bool alwaysPressable() const { return m_alwaysPressable; }

    // Looping effects over the button; when one runs, any number only moves it.
    void setTX(int number, float x, float y);
    void setTX1(float x, float y) { setTX(1, x, y); }
    void setTX2(float x, float y) { setTX(2, x, y); }
    void setTX3(float x, float y) { setTX(3, x, y); }
    void setTX4(float x, float y) { setTX(4, x, y); }
    void setTX5(float x, float y) { setTX(5, x, y); }
    void setTX6(float x, float y) { setTX(6, x, y); }
    void setTX7(float x, float y) { setTX(7, x, y); }
    void setTX8(float x, float y) { setTX(8, x, y); }
    void setTX9(float x, float y) { setTX(9, x, y); }
    void setTX10(float x, float y) { setTX(10, x, y); }
    void setTX11(float x, float y) { setTX(11, x, y); }
    void setTX12(float x, float y) { setTX(12, x, y); }
    void setTX13(float x, float y) { setTX(13, x, y); }
    void setTX14(float x, float y) { setTX(14, x, y); }
    void setTX16(float x, float y) { setTX(16, x, y); }
    void setTX17(float x, float y) { setTX(17, x, y); }
    void stopTX() { m_effect.stop(); }
    engine::Sprite* effectSprite() const { return m_effect.sprite(); }

    // Runs when a touch the inner button took ends inside it.
    void onPress(_UIButton* sender, engine::ControlEvent event);

    std::string describe() const override;

private:
    bool init(const std::string& frameName, Handler handler);
    engine::Sprite* normalImage() const;

    _UIButton* m_inner = nullptr;
    Handler m_handler;
    ui::EffectSlot m_effect;
    KTLabelFX* m_title = nullptr;
    bool m_alwaysPressable = false;
};
