// UIImage2: the image widget of the screens: a sprite of one frame whose size is kept as integers
// for layout, which can show only its left part, and which plays at most one looping frame effect.
#pragma once

#include "engine/sprite.h"
#include "ui/FrameEffects.h"

class UIImage2 : public engine::Sprite
{
public:
    // A missing frame gives an empty image of size 0 (the cache reports the name).
    static UIImage2* create(const std::string& frameName);

    void reload(const std::string& frameName);
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Shows the left part, progress (0 to 1) of the width.
    void setProgress(float progress);

    // Effects 1-13 move a running effect; 14 and 15 leave it where it is.
    void setTX(int number, float x, float y);
    void setTX1(float x, float y) { setTX(1, x, y); }
    void setTX2(float x, float y) { setTX(2, x, y); }
    void setTX3(float x, float y) { setTX(3, x, y); }
    void setTX4(float x, float y) { setTX(4, x, y); }
    void setTX5(float x, float y) { setTX(5, x, y); }
    void setTX6(float x, float y) { setTX(6, x, y); }
    void setTX7(float x, float y) { setTX(7, x, y); }
    void setTX8(float x, float y) { setTX(8, x, y); }
    void setTX9(float x, float y) { setTX(9, x, y); }
    void setTX10(float x, float y) { setTX(10, x, y); }
    void setTX11(float x, float y) { setTX(11, x, y); }
    void setTX12(float x, float y) { setTX(12, x, y); }
    void setTX13(float x, float y) { setTX(13, x, y); }
    void setTX14(float x, float y) { setTX(14, x, y); }
    void setTX15(float x, float y) { setTX(15, x, y); }
    void stopTX() { m_effect.stop(); }
    engine::Sprite* effectSprite() const { return m_effect.sprite(); }

    std::string describe() const override;

private:
    void cacheSize();

    int m_width = 0;
    int m_height = 0;
    ui::EffectSlot m_effect;
};
