// A small bar: a background sprite with a stretchable fill over it whose width follows a fraction,
// never narrower than the fill's own picture. The battle units' health bars are made of it.
#pragma once

#include "engine/nineslice.h"
#include "engine/sprite.h"

namespace quorin
{

class Progress : public engine::Node
{
public:
    // capInsets: the stretchable centre of the fill frame (design units, y from the top). Null
    // when either frame is missing.
    static Progress* create(const char* fillFrame, const char* backgroundFrame, engine::Rect capInsets);
    bool initWith(const char* fillFrame, const char* backgroundFrame, engine::Rect capInsets);

    // Clamped to 0..1; 0 hides the fill.
    void setProgress(float p);
    float getProgress() const { return m_fProgress; }
    // Places both pieces so that the point of the fill (fractions of its size) sits at the bar's
    // position, with the fill kept centred on the background.
    void setAnchor(engine::Vec2 a) override;
    using Node::setAnchor;

    engine::Sprite* background() const { return m_pBack.get(); }
    engine::NineSlice* fill() const { return m_pFill.get(); }
    int fullWidth() const { return m_nFullWidth; }
    int minFillWidth() const { return m_nMinWidth; }

    Progress() = default;

private:
    int m_nFullWidth = 0;
    int m_nMinWidth = 0;
    float m_fProgress = 0;
    engine::Ptr<engine::Sprite> m_pBack;
    engine::Ptr<engine::NineSlice> m_pFill;
};

} // namespace quorin
