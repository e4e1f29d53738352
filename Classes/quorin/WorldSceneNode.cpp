/*
 * Moves and zooms the world by changing this node's own position and scale. The moves and zooms
 * end in clampView, which pulls the position back until no window edge shows past the world. A
 * zoom works out its fixed point first, then sets the scale, then repositions through
 * chgCenterPosEx.
 */
#include "quorin/WorldSceneNode.h"

#include "engine/director.h"

#include <algorithm>

namespace quorin
{

WorldSceneNode* WorldSceneNode::create(float offsetX, float offsetY, float worldWidth, float worldHeight)
{
    auto* node = engine::makeReleasedLater<WorldSceneNode>();
    // The floor of 1 keeps minScale from dividing by zero.
    node->m_worldW = std::max(1.0f, worldWidth);
    node->m_worldH = std::max(1.0f, worldHeight);
    node->setContentSize(node->m_worldW, node->m_worldH);
    node->setAnchor(0, 0);
    node->setPosition(offsetX, offsetY);
    node->clampView();
    return node;
}

engine::Size WorldSceneNode::window() const
{
    return engine::Director::instance().designSize();
}

float WorldSceneNode::minScale() const
{
    engine::Size w = window();
    // The larger ratio covers both axes: a 960x640 window over a 1920x640 world gives 1, not 0.5.
    return std::max(w.width / m_worldW, w.height / m_worldH);
}

void WorldSceneNode::clampView()
{
    engine::Size w = window();
    float s = scale();
    // A 2000-wide world at scale 1 in a 960-wide window may sit at x from -1040 to 0. The min
    // keeps clamp's bounds in order when the world is narrower than the window.
    float minX = std::min(0.0f, w.width - m_worldW * s), minY = std::min(0.0f, w.height - m_worldH * s);
    setPosition(std::clamp(x(), minX, 0.0f), std::clamp(y(), minY, 0.0f));
}

void WorldSceneNode::chgPos(float dx, float dy)
{
    setPosition(x() + dx, y() + dy);
    clampView();
}

void WorldSceneNode::chgCenterPos(float x, float y)
{
    engine::Size w = window();
    chgCenterPosEx(x, y, w.width / 2, w.height / 2);
}

void WorldSceneNode::chgCenterPosEx(float x, float y, float wx, float wy)
{
    setPosition(wx - x * scale(), wy - y * scale());
    clampView();
}

void WorldSceneNode::chgScale(float scale)
{
    engine::Size w = window();
    chgScaleEx(scale, w.width / 2, w.height / 2);
}

void WorldSceneNode::chgScaleEx(float newScale, float wx, float wy)
{
    // A small world may need more than kMaxScale to cover the window; the inner max then lets the
    // covering scale win.
    float s = std::clamp(newScale, minScale(), std::max(minScale(), kMaxScale));
    // The world point under (wx, wy) stays under it.
    float worldX = (wx - x()) / scale(), worldY = (wy - y()) / scale();
    // Set only now, because the world point above had to be found with the old scale.
    setScale(s);
    chgCenterPosEx(worldX, worldY, wx, wy);
}

void WorldSceneNode::onProcScaleAni(float dt)
{
    if (!m_bScaleAni || scale() <= 1.0f) return;
    // This is 6 units of scale per second, so 1.3 returns to 1 in 0.05 seconds.
    chgScale(std::max(1.0f, scale() - 0.3f * dt / 0.05f));
}

} // namespace quorin
