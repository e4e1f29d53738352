/*
 * Keeps the frame's size as integers, measured each time create or reload sets a frame, and cuts
 * the partial view from it.
 */
#include "ui/UIImage2.h"

#include <algorithm>

UIImage2* UIImage2::create(const std::string& frameName)
{
    auto* img = engine::makeReleasedLater<UIImage2>();
    img->init();
    if (!frameName.empty()) img->setFrame(frameName);
    img->cacheSize();
    return img;
}

void UIImage2::cacheSize()
{
    m_width = int(contentSize().width);
    m_height = int(contentSize().height);
}

void UIImage2::reload(const std::string& frameName)
{
    setFrame(frameName);
    cacheSize();
}

void UIImage2::setProgress(float progress)
{
    progress = std::clamp(progress, 0.0f, 1.0f);
    // Cut from the cached width, so repeated calls do not compound: width 200 at progress 0.25
    // shows 50.
    setShownRect(engine::Rect(0, 0, float(m_width) * progress, float(m_height)));
}

void UIImage2::setTX(int number, float x, float y)
{
    m_effect.start(this, ui::imageEffect(number), x, y, 0, number <= 13);
}

std::string UIImage2::describe() const
{
    return "UIImage2 " + engine::Sprite::describe();
}
