// UIInput2: the text entry of the screens (role name, login name and password, chat line, friend
// name): a holder, placed by its lower-left corner, around an edit box that screens configure and
// read directly through m_pInput.
#pragma once

#include "engine/control.h"
#include "engine/editbox.h"

class UIInput2 : public engine::Control
{
public:
    // The box's background is the frame stretched to the size ("null.png" shows the screen's art).
    static UIInput2* create(engine::Size size, const std::string& frameName);

    engine::EditBox* m_pInput = nullptr;

    std::string describe() const override;

private:
    bool init(engine::Size size, const std::string& frameName);
};
