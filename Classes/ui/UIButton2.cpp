/*
 * Wraps an inner _UIButton, which takes the touches, in a holder that adds a title, an effect and
 * the press gate. A release inside the inner button reaches onPress, which asks the gate and then
 * runs the handler. Image, visibility and flashing are applied to the inner button, while title
 * and effect are children of the holder.
 */
#include "ui/UIButton2.h"

#include "engine/action.h"
#include "engine/sheetframe.h"
#include "ui/KTLabelFX.h"
#include "ui/PressGate.h"

namespace
{
constexpr engine::Color3 kEnabledTint{255, 255, 255};
constexpr engine::Color3 kDisabledTint{128, 128, 128};
constexpr float kTitleSize = 26;
constexpr int kFlashTag = 0x7A51;
} // namespace

UIButton2* UIButton2::create(const std::string& frameName, Handler handler)
{
    auto* b = new UIButton2();
    if (!b->init(frameName, std::move(handler)))
    {
        // Gives back the reference from new; on success releaseLater hands it over instead, so a
        // caller must retain the button or add it to a parent to keep it.
        b->release();
        return nullptr;
    }
    b->releaseLater();
    return b;
}

bool UIButton2::init(const std::string& frameName, Handler handler)
{
    // The holder stays without a size: its position is the button's lower-left corner.
    m_handler = std::move(handler);
    addChild(engine::Node::make());
    m_inner = _UIButton::create(frameName);
    if (!m_inner) return false;
    engine::Size size;
    // Without this frame the size stays zero and no background is set; reload can supply both
    // later when asked to resize.
    if (engine::Sprite* image = engine::Sprite::withFrame(frameName))
    {
        size = image->contentSize();
        m_inner->setBackground(engine::ControlState::Normal, image);
    }
    // Held weakly because the holder owns the inner button: a strong reference in its handler
    // would form a cycle and keep both alive.
    engine::Weak<UIButton2> self(this);
    m_inner->addHandler(engine::kLiftedInside,
                        [self](engine::Control* sender, engine::ControlEvent e)
                        {
                            if (UIButton2* b = self.get()) b->onPress(static_cast<_UIButton*>(sender), e);
                        });
    m_inner->setZoomWhilePressed(true);
    m_inner->setButtonSize(size);
    // Half the size, 50 and 20 for a 100 by 40 image, puts the image's lower-left corner on the
    // holder's origin.
    m_inner->setPosition(size.width / 2, size.height / 2);
    addChild(m_inner);
    setAnchor(0, 0);
    m_title = KTLabelFX::create("", "", kTitleSize, size, engine::HAlign::Left, engine::VAlign::Bottom);
    addChild(m_title);
    return true;
}

engine::Sprite* UIButton2::normalImage() const
{
    return dynamic_cast<engine::Sprite*>(m_inner->background(engine::ControlState::Normal));
}

void UIButton2::onPress(_UIButton* sender, engine::ControlEvent event)
{
    engine::Ptr<UIButton2> keep(this); // the handler may close the screen that holds the button
    // An always pressable button does not ask the gate, so its press also leaves a tutorial lock
    // in place.
    if (!m_alwaysPressable)
        if (PressGate* gate = PressGate::installed(); gate && !gate->letPress(this)) return;
    if (m_handler) m_handler(sender, event);
}

void UIButton2::setVisible(bool visible)
{
    m_inner->setVisible(visible);
}

void UIButton2::setEnabled(bool enabled)
{
    engine::Control::setEnabled(enabled);
    m_inner->setEnabled(enabled);
    // The tint replaces any colour given through setColor, so a custom colour has to be set again
    // after this call.
    if (engine::Sprite* image = normalImage()) image->setColor(enabled ? kEnabledTint : kDisabledTint);
}

void UIButton2::setColor(engine::Color3 colour)
{
    if (engine::Sprite* image = normalImage()) image->setColor(colour);
}

void UIButton2::reload(const std::string& frameName, bool resize)
{
    engine::SheetFrame* frame = engine::FrameLibrary::instance().frame(frameName);
    // An unknown frame name leaves the button's present look and size untouched.
    if (!frame) return;
    if (engine::Sprite* image = normalImage())
        image->setFrame(frame);
    else
        m_inner->setBackground(engine::ControlState::Normal, engine::Sprite::withFrame(frame));
    m_inner->setGhostFrame(frame);
    if (resize) m_inner->setButtonSize(frame->untrimmedSize());
}

void UIButton2::setFlashMode(bool on)
{
    // Cancelling first keeps repeated calls from stacking flashes. It ends every action on the
    // inner button, not just the flash, whose round lasts 0.2 + 0.1 + 0.2 = 0.5 seconds.
    m_inner->cancelActions();
    if (!on) return;
    engine::Action* flash = engine::act::forever(engine::act::sequence(
        {engine::act::fadeIn(0.2f), engine::act::delay(0.1f), engine::act::fadeOut(0.2f)}));
    flash->setTag(kFlashTag);
    m_inner->shareOpacity(true);
    m_inner->perform(flash);
}

void UIButton2::setString(const std::string& text, float x, float y)
{
    m_title->setString(text);
    m_title->setPosition(x, y);
}

void UIButton2::setTX(int number, float x, float y)
{
    // While an effect runs, this moves it and ignores the number; an unknown number with none
    // running does nothing.
    m_effect.start(this, ui::buttonEffect(number), x, y, 0, true);
}

std::string UIButton2::describe() const
{
    return "UIButton2";
}
