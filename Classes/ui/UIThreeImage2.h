// UIThreeImage2: the progress bar (loading, experience, energy, cool-downs): a nine-slice image
// that grows along one axis from its lower-left corner, between its natural length and a
// maximum length, and disappears at progress 0.
#pragma once

#include "engine/menu.h"
#include "engine/nineslice.h"

class UIThreeImage2 : public engine::MenuItem
{
public:
    // capRect: the stretchable centre of the frame (design units from its top left).
    static UIThreeImage2* create(const std::string& frameName, int maxLength, engine::Rect capRect,
                                 bool vertical = false);

    // Clamped to 0..1; 0 hides the bar, otherwise its length is the larger of the natural length
    // and maxLength x progress.
    void chgProgress(float progress);
    float progress() const { return m_progress; }
    int naturalLength() const { return m_natural; }
    int maxLength() const { return m_max; }
    engine::NineSlice* bar() const { return m_bar; }
    int getWidth() const;
    int getHeight() const;

    std::string describe() const override;

private:
    bool init(const std::string& frameName, int maxLength, engine::Rect capRect, bool vertical);

    engine::NineSlice* m_bar = nullptr;
    int m_max = 0;
    int m_natural = 0;
    float m_progress = 0;
    bool m_vertical = false;
};
