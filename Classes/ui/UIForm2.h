// UIForm2: the base of every screen, dialog and list cell. A control layer that keeps its own list
// of buttons and routes the touches it receives to them (the last added first), claims every touch
// that reaches it while shown (which makes the topmost screen modal), offers one call per widget
// kind to build a screen, and receives module notifications through onProc.
#pragma once

#include "Module/NetListenerMgr.h"
#include "engine/control.h"
#include "engine/label.h"
#include "quorin/MapFont.h"
#include "ui/UIButton2.h"

#include <functional>
#include <string>
#include <vector>

class KTLabelFX;
class UIImage2;
class UIInput2;
class UIThreeImage2;

class UIForm2 : public engine::Control, public NotifyListener
{
public:
    // A bare form, as list cells use; null when init fails.
    static UIForm2* create() { return make<UIForm2>(); }
    // The create() of every form class: construct, init, releaseLater; null (and nothing kept)
    // when init fails.
    template <class T> static T* make()
    {
        T* form = new T();
        if (!form->init())
        {
            form->release();
            return nullptr;
        }
        form->releaseLater();
        return form;
    }

    // Enabled, touch priority 1, touches on.
    bool init() override;

    // The notification entry; 0 stops the broadcast for the screens registered after this one.
    int onProc(int code, int a, long long b) override;
    void retainListener() override { retain(); }
    void releaseListener() override { release(); }

    // A form that refuses every touch (the forms inside list cells).
    void setNoTouch(bool on) { m_noTouch = on; }
    bool noTouch() const { return m_noTouch; }

    // The first call adds the image at z 0, anchor (0, 0); later calls show another frame. The
    // form takes the image's size.
    void setBackImage(const std::string& frameName);
    engine::Sprite* backImage() const { return m_backImage; }
    int getWidth() const { return int(contentSize().width); }
    int getHeight() const { return int(contentSize().height); }

    static std::string getNumString(long long n);
    // "hh:mm:ss"; hours are not wrapped (90061 gives 25:01:01) and a negative time reads 00:00:00.
    static std::string getTimeString(long long seconds);

    // Widgets, each added to parent (the form itself when null) and returned. Every widget has
    // anchor (0, 0): it is placed by its lower-left corner.
    // Buttons made here take part in the form's touch routing and hand drops to the installed
    // drop handler.
    UIButton2* addButton(engine::Node* parent, const std::string& frameName, UIButton2::Handler handler,
                         int z = 0);
    template <class T>
    UIButton2* addButton(engine::Node* parent, const std::string& frameName, T* target,
                         void (T::*fn)(_UIButton*, engine::ControlEvent), int z = 0)
    {
        return addButton(parent, frameName, UIButton2::bind(target, fn), z);
    }
    UIImage2* addImage(engine::Node* parent, const std::string& frameName, int z = 0);
    // A bitmap-number label drawn from the glyph map.
    quorin::MapFont* addImgFont(engine::Node* parent, const quorin::MapFont::Font& glyphs, int size,
                                int width, int align, int z = 0);
    // An empty, hidden label (white, black shadow); z 0 counts as 1, so labels lie over images.
    KTLabelFX* addLabel(engine::Node* parent, const std::string& fontName, float fontSize, engine::HAlign h,
                        float width, float height, engine::VAlign v, int z = 0);
    UIThreeImage2* addThreeImage2(engine::Node* parent, const std::string& frameName, int maxLength,
                                  engine::Rect capRect, bool vertical = false);
    // A sprite on the form looping "<name>1.png" .. "<name><count>.png"; null when the first is missing.
    engine::Sprite* createAni(const std::string& name, int count, float delay);
    UIInput2* addInput(engine::Size size, const std::string& frameName);

    // Every touch end then calls fn instead of ending the press on a button (a dialogue that
    // advances on any tap). An empty fn restores the buttons.
    void setTouchEnded(std::function<void()> fn) { m_touchEnded = std::move(fn); }
    template <class T> void setTouchEnded(T* target, void (T::*fn)())
    {
        setTouchEnded(target && fn ? std::function<void()>([target, fn] { (target->*fn)(); }) : nullptr);
    }

    // The buttons that take part in the routing, in order of addition (those that went are skipped).
    std::vector<UIButton2*> buttons() const;
    UIButton2* pressedButton() const { return m_pressed.get(); }

    bool fingerDown(engine::Touch& touch) override;
    void fingerMove(engine::Touch& touch) override;
    void fingerUp(engine::Touch& touch) override;
    void fingerCancel(engine::Touch& touch) override;
    std::string describe() const override;

private:
    static bool routable(const UIButton2* b);

    engine::Sprite* m_backImage = nullptr;
    bool m_noTouch = false;
    std::vector<engine::Weak<UIButton2>> m_buttons;
    engine::Weak<UIButton2> m_pressed;
    std::function<void()> m_touchEnded;
};
