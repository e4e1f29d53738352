/*
 * Builds a bar from two pictures and turns a fraction into the width of its fill. The pictures set
 * the limits: the background's width is the full width and the fill's own width the minimum.
 * initWith must succeed before the other methods can affect the pieces; until then setProgress
 * only stores the value and setAnchor only sets the node's anchor.
 */
#include "quorin/Progress.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

Progress* Progress::create(const char* fillFrame, const char* backgroundFrame, engine::Rect capInsets)
{
    auto* bar = engine::makeReleasedLater<Progress>();
    return bar->initWith(fillFrame, backgroundFrame, capInsets) ? bar : nullptr;
}

bool Progress::initWith(const char* fillFrame, const char* backgroundFrame, engine::Rect capInsets)
{
    engine::NineSlice* fill = engine::NineSlice::withFrame(fillFrame ? fillFrame : "", capInsets);
    engine::Sprite* back = engine::Sprite::withFrame(backgroundFrame ? backgroundFrame : "");
    if (!fill || !back) return false;
    m_pFill = fill;
    m_pBack = back;

    fill->setAnchor(0, 0);
    back->setAnchor(0, 0);
    back->setPosition(0, 0);
    fill->setPosition(0, (back->contentSize().height - fill->contentSize().height) / 2);
    addChild(back);
    addChild(fill);
    m_nFullWidth = int(back->contentSize().width);
    m_nMinWidth = int(fill->contentSize().width);
    KV_ASSERT(m_nFullWidth >= m_nMinWidth, "[Progress2 init] -- invalid maxWidth");
    setProgress(1);
    setAnchor({0, 0});
    return true;
}

void Progress::setProgress(float p)
{
    // NaN compares false with both bounds, so clamp would let it through into the width.
    if (std::isnan(p)) p = 0;
    m_fProgress = std::clamp(p, 0.0f, 1.0f);
    if (!m_pFill) return;
    if (m_fProgress == 0)
    {
        m_pFill->setVisible(false);
        return;
    }
    m_pFill->setVisible(true);
    // With a full width of 100 and a minimum of 20, 0.5 gives 50, while 0.1 gives 10 and is raised
    // to 20.
    float w = std::max(float(m_nMinWidth), float(m_nFullWidth) * m_fProgress);
    m_pFill->setContentSize(w, m_pFill->contentSize().height);
}

void Progress::setAnchor(engine::Vec2 a)
{
    Node::setAnchor(a);
    if (!m_pFill || !m_pBack) return;
    engine::Size f = m_pFill->contentSize();
    float backH = m_pBack->contentSize().height;
    m_pBack->setPosition(-f.width * a.x, -f.height * a.y);
    // Both pieces shift by the same share of the fill's height, so the centring holds: heights 20
    // and 10 with a.y 0.5 put the background at -5 and the fill at 0.
    m_pFill->setPosition(-f.width * a.x, (backH - f.height) / 2 - f.height * a.y);
}

} // namespace quorin
