// A world larger than the window, shown through it: the view moves and zooms, and is always kept
// where the world covers the whole window. The zoom stays between that covering scale and 1.3.
#pragma once

#include "engine/node.h"

namespace quorin
{

class WorldSceneNode : public engine::Node
{
public:
    static WorldSceneNode* create(float offsetX, float offsetY, float worldWidth, float worldHeight);

    void chgPos(float dx, float dy);                           // moves the world by (dx, dy)
    void chgCenterPos(float x, float y);                       // world point (x, y) to the window's centre
    void chgCenterPosEx(float x, float y, float wx, float wy); // world point (x, y) to window point (wx, wy)
    void chgScale(float scale);                                // about the window's centre
    void chgScaleEx(float scale, float wx, float wy);          // about window point (wx, wy)
    void onProcScaleAni(float dt);                             // eases a zoom above 1 back to 1

    void setScaleAni(bool on) { m_bScaleAni = on; }
    float minScale() const;

    static constexpr float kMaxScale = 1.3f;

private:
    void clampView();
    engine::Size window() const;

    float m_worldW = 0, m_worldH = 0;
    bool m_bScaleAni = false;
};

} // namespace quorin
