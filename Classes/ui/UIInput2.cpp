/*
 * Wraps an edit box in a control: create makes the holder and init fills it with the box.
 */
#include "ui/UIInput2.h"

#include "engine/nineslice.h"

UIInput2* UIInput2::create(engine::Size size, const std::string& frameName)
{
    auto* w = engine::makeReleasedLater<UIInput2>();
    w->init(size, frameName);
    return w;
}

bool UIInput2::init(engine::Size size, const std::string& frameName)
{
    m_pInput = engine::EditBox::make(size, engine::NineSlice::withFrame(frameName));
    m_pInput->setAnchor(0, 0);
    m_pInput->setPosition(0, 0);
    m_pInput->setEnterKey(engine::EditBox::EnterKey::Done);
    // m_pInput is a plain pointer to this child; do not use it after the holder has gone.
    addChild(m_pInput);
    return true;
}

std::string UIInput2::describe() const
{
    return "UIInput2";
}
