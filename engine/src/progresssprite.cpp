/*
 * Draws part of a sprite's image according to a percentage, either as a bar or as a pie. The
 * sprite is not added as a child: drawSelf reads its frame, color, opacity and blend on each draw
 * and builds the geometry itself. Both shapes are worked out in a unit square over the trimmed
 * image, and two small mappings turn those points into world and texture coordinates, so the
 * picture is cut off rather than squeezed.
 */
#include "engine/progresssprite.h"

#include "engine/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{

ProgressSprite::ProgressSprite()
{
    setAnchor({0.5f, 0.5f});
}

ProgressSprite* ProgressSprite::make(Sprite* sprite)
{
    auto* p = makeReleasedLater<ProgressSprite>();
    p->init();
    p->setSprite(sprite);
    return p;
}

void ProgressSprite::setSprite(Sprite* sprite)
{
    m_sprite = sprite;
    // The size is copied at this moment; later changes to the sprite's size are not picked up.
    setContentSize(sprite ? sprite->contentSize() : Size{});
}

void ProgressSprite::setPercent(float p)
{
    m_percent = std::clamp(p, 0.0f, 100.0f);
}

namespace
{
constexpr float kTau = 2 * float(std::numbers::pi);

// Where a ray from c (unit square) in direction angle (clockwise from up) leaves the square.
Vec2 boundaryPoint(Vec2 c, float angle)
{
    float dx = std::sin(angle), dy = std::cos(angle);
    // The nearest edge ahead of the ray wins. From the center at 45 degrees both distances are
    // 0.707, which gives the corner (1, 1). Near-zero components are skipped to avoid dividing by
    // them.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

float angleOf(Vec2 c, Vec2 p)
{
    // Swapping the atan2 arguments measures clockwise from up. Negative results wrap: the upper
    // left corner seen from the center gives -45 and becomes 315 degrees.
    float a = std::atan2(p.x - c.x, p.y - c.y);
    return a < 0 ? a + kTau : a;
}
} // namespace

void ProgressSprite::drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color)
{
    if (!m_sprite || !m_sprite->frame() || m_percent <= 0) return;
    SheetFrame* f = m_sprite->frame();
    Texture* tex = f->texture();
    if (!tex) return;
    Size trim = f->trimmedSize();
    Size orig = f->untrimmedSize();
    Vec2 off = f->offset();
    // Lower left corner of the trimmed image inside the untrimmed one: width 100, trimmed to 60
    // with offset 5, starts at 50 + 5 - 30 = 25.
    float x0 = orig.width / 2 + off.x - trim.width / 2, y0 = orig.height / 2 + off.y - trim.height / 2;
    Rect px = f->pixelRect();
    float tw = float(tex->pixelWidth()), th = float(tex->pixelHeight());
    // Unit square (over the trimmed image, y up) to world and to texture coordinates.
    auto pos = [&](Vec2 u) { return world.apply({x0 + u.x * trim.width, y0 + u.y * trim.height}); };
    auto uv = [&](Vec2 u) { return Vec2{(px.x + u.x * px.width) / tw, (px.y + (1 - u.y) * px.height) / th}; };
    Color3 tint = m_sprite->color();
    Color4 c{uint8_t(unsigned(color.r) * tint.r / 255), uint8_t(unsigned(color.g) * tint.g / 255),
             uint8_t(unsigned(color.b) * tint.b / 255),
             uint8_t(unsigned(opacity) * m_sprite->opacity() / 255)};
    float p = m_percent / 100;

    if (m_kind == Kind::Bar)
    {
        // An axis with rate 1 follows the percentage, one with rate 0 stays full. At 25 percent
        // with rate 1 and midpoint 0.5, the bar is 0.25 wide and starts at 0.375, so it grows from
        // the middle.
        float ax = 1 - m_rate.x + m_rate.x * p, ay = 1 - m_rate.y + m_rate.y * p;
        float lx = std::clamp(m_mid.x, 0.0f, 1.0f) * (1 - ax),
              ly = std::clamp(m_mid.y, 0.0f, 1.0f) * (1 - ay);
        Vec2 u[4] = {{lx, ly}, {lx + ax, ly}, {lx + ax, ly + ay}, {lx, ly + ay}};
        Vec2 q[4], t[4];
        for (int i = 0; i < 4; ++i)
        {
            q[i] = pos(u[i]);
            t[i] = uv(u[i]);
        }
        r.quad(tex, q, t, c, m_sprite->blend());
        return;
    }

    Vec2 mid{std::clamp(m_mid.x, 0.0f, 1.0f), std::clamp(m_mid.y, 0.0f, 1.0f)};
    float sweep = p * kTau;
    // Points along the boundary from angle 0 to the sweep, corners included, in sweep order.
    std::vector<std::pair<float, Vec2>> pts;
    pts.push_back({0, boundaryPoint(mid, 0)});
    Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (Vec2 k : corners)
    {
        float a = angleOf(mid, k);
        // Counter-clockwise filling mirrors the angles, so the same comparison with the sweep
        // serves both directions.
        if (m_reverse) a = a == 0 ? 0 : kTau - a;
        if (a > 0 && a < sweep) pts.push_back({a, k});
    }
    pts.push_back({sweep, boundaryPoint(mid, m_reverse ? -sweep : sweep)});
    // Mirrored corners arrive in descending order, and the fan below needs neighbors next to each
    // other.
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vertex> v;
    // A fan around the midpoint. At 50 percent from the center the points lie at 0, 45, 135 and
    // 180 degrees, which makes three triangles.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
    {
        v.push_back({pos(mid), uv(mid), c});
        v.push_back({pos(pts[i].second), uv(pts[i].second), c});
        v.push_back({pos(pts[i + 1].second), uv(pts[i + 1].second), c});
    }
    r.triangles(tex, v, m_sprite->blend());
}

std::string ProgressSprite::describe() const
{
    return "ProgressSprite " + (m_sprite ? m_sprite->frameName() : std::string());
}

} // namespace engine
