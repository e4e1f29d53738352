// A progress timer shows part of a sprite by a percentage: radially (a clockwise sweep from twelve
// o'clock around the midpoint; cool-down overlays) or as a bar growing from the midpoint along the
// axes whose change rate is 1.
#pragma once

#include "engine/sprite.h"

namespace engine
{

class ProgressSprite : public Node
{
public:
    enum class Kind
    {
        Radial,
        Bar,
    };

    ProgressSprite();
    static ProgressSprite* make(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return m_sprite.get(); }
    void setKind(Kind k) { m_kind = k; }
    Kind kind() const { return m_kind; }
    // 0..100, clamped.
    void setPercent(float p);
    float percent() const { return m_percent; }
    // Radial: the centre of the sweep; bar: where it grows from (fractions of the size).
    void setOrigin(Vec2 m) { m_mid = m; }
    Vec2 origin() const { return m_mid; }
    // Bar: 1 on an axis grows along it, 0 keeps it whole.
    void setGrowAxes(Vec2 rate) { m_rate = rate; }
    Vec2 growAxes() const { return m_rate; }
    // Radial: sweep anticlockwise instead.
    void setReverse(bool r) { m_reverse = r; }

    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;

private:
    Ptr<Sprite> m_sprite;
    Kind m_kind = Kind::Radial;
    float m_percent = 0;
    Vec2 m_mid{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
