/*
 * Sizes a nine-slice image to show a fraction of a maximum length. init measures the frame along
 * the chosen axis before its first chgProgress call, which needs both m_natural and m_max.
 */
#include "ui/UIThreeImage2.h"

#include "engine/log.h"

#include <algorithm>

UIThreeImage2* UIThreeImage2::create(const std::string& frameName, int maxLength, engine::Rect capRect,
                                     bool vertical)
{
    auto* bar = engine::makeReleasedLater<UIThreeImage2>();
    bar->init(frameName, maxLength, capRect, vertical);
    return bar;
}

bool UIThreeImage2::init(const std::string& frameName, int maxLength, engine::Rect capRect, bool vertical)
{
    engine::MenuItem::init();
    m_vertical = vertical;
    m_bar = engine::NineSlice::withFrame(frameName, capRect);
    if (!m_bar)
    {
        // A missing frame (already reported by the cache) leaves an empty bar, not a crash.
        m_bar = engine::makeReleasedLater<engine::NineSlice>();
        // m_bar is therefore set in either case, and the methods below use it without a null
        // check.
        m_bar->init();
    }
    m_bar->setAnchor(0, 0);
    addChild(m_bar);
    m_max = maxLength;
    engine::Size natural = m_bar->contentSize();
    m_natural = int(vertical ? natural.height : natural.width);
    KV_ASSERT(m_max >= m_natural, "[UIThreeImage2 init] -- invalid maxWidth");
    chgProgress(1);
    return true;
}

void UIThreeImage2::chgProgress(float progress)
{
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    if (m_progress <= 0)
    {
        // Returns before any resizing, so getWidth and getHeight still report the last length of a
        // hidden bar.
        m_bar->setVisible(false);
        return;
    }
    m_bar->setVisible(true);
    // With natural length 20 and maximum 200, progress 0.5 gives 100, while 0.05 gives 10 and is
    // raised to 20, which keeps the end caps unsqueezed.
    float length = std::max(float(m_natural), float(m_max) * m_progress);
    engine::Size s = m_bar->contentSize();
    m_bar->setContentSize(m_vertical ? engine::Size(s.width, length) : engine::Size(length, s.height));
}

int UIThreeImage2::getWidth() const
{
    return int(m_bar->contentSize().width);
}

int UIThreeImage2::getHeight() const
{
    return int(m_bar->contentSize().height);
}

std::string UIThreeImage2::describe() const
{
    return "UIThreeImage2 " + m_bar->describe();
}
