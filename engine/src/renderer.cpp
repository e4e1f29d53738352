/*
 * Collects triangles in world units, converts them to pixels and hands them to SDL in batches.
 * Quads, fills and triangle lists all end in append, which keeps queueing while texture and blend
 * stay the same and flushes when either changes. Changing the mapping or the clip flushes first,
 * so queued triangles are drawn under the state they were queued with. Nothing reaches the screen
 * until a flush, so the last batch of a frame needs one too.
 */
#include "engine/renderer.h"

#include "engine/texture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine
{
// flush reinterprets the color array as SDL_Color. Only the size is checked here, so the channel
// order has to agree as well.
static_assert(sizeof(Color4) == sizeof(SDL_Color), "Color4 is passed to SDL as SDL_Color");

constexpr float kLargestTriangle = 512; // pixels across

Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl) {}

Renderer::~Renderer() = default;

void Renderer::setMapping(float scale, float offsetX, float offsetY, int pixelHeight)
{
    // Queued vertices are already pixels under the old mapping. Clips on the stack are pixels too
    // and are not converted again.
    flush();
    m_scale = scale;
    m_offX = offsetX;
    m_offY = offsetY;
    m_pixelH = pixelHeight;
}

// Positions, texture coordinates and colors go to parallel arrays that must stay in step. The
// batch holds a raw SDL_Texture pointer, so the texture must live until the next flush.
void Renderer::append(SDL_Texture* tex, Blend blend, const Vertex* v, int count)
{
    if (!m_xy.empty() && (tex != m_batchTex || blend != m_batchBlend)) flush();
    m_batchTex = tex;
    m_batchBlend = blend;
    for (int i = 0; i < count; ++i)
    {
        m_xy.push_back(v[i].pos.x * m_scale + m_offX);
        // World y runs up and pixel y down: with height 600, scale 1 and no offset, y 100 lands on
        // row 500.
        m_xy.push_back(float(m_pixelH) - (v[i].pos.y * m_scale + m_offY));
        m_uv.push_back(v[i].uv.x);
        m_uv.push_back(v[i].uv.y);
        m_rgba.push_back(v[i].color);
    }
}

void Renderer::quad(Texture* texture, const Vec2 corners[4], Rect src, Color4 color, Blend blend)
{
    // An empty texture would make the divisions below divide by zero.
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    float w = float(texture->pixelWidth()), h = float(texture->pixelHeight());
    float u0 = src.x / w, u1 = (src.x + src.width) / w;
    float v0 = src.y / h, v1 = (src.y + src.height) / h;
    // Lower corners take the bottom of the source (larger v, since pixel rows go down).
    Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    quad(texture, corners, uvs, color, blend);
}

void Renderer::quad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4 color, Blend blend)
{
    // Fully transparent quads change nothing in either blend mode, so they are not queued.
    if (color.a == 0) return;
    // The software rasteriser loses precision on triangles much over a thousand pixels across, so
    // large quads go out as a grid of smaller ones. On screen nothing changes.
    float extent = 0;
    for (int i = 1; i < 4; ++i)
        extent =
            std::max({extent, std::abs(corners[i].x - corners[0].x), std::abs(corners[i].y - corners[0].y)});
    // A quad 1300 pixels across gives 1300 / 512 = 2, plus 1, so a grid of 3 by 3 cells. The cap
    // of 8 limits one quad to 128 triangles.
    int n = std::clamp(int(extent * m_scale / kLargestTriangle) + 1, 1, 8);
    auto lerp = [](Vec2 a, Vec2 b, float t) { return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); };
    // Bilinear point of the quad (0 lower left, 1 lower right, 2 upper right, 3 upper left).
    auto at = [&](const Vec2 q[4], float s, float t)
    { return lerp(lerp(q[0], q[1], s), lerp(q[3], q[2], s), t); };
    SDL_Texture* tex = texture ? texture->sdl() : nullptr;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            float s0 = float(i) / n, s1 = float(i + 1) / n, t0 = float(j) / n, t1 = float(j + 1) / n;
            Vertex c[4] = {{at(corners, s0, t0), at(uvs, s0, t0), color},
                           {at(corners, s1, t0), at(uvs, s1, t0), color},
                           {at(corners, s1, t1), at(uvs, s1, t1), color},
                           {at(corners, s0, t1), at(uvs, s0, t1), color}};
            // Two triangles sharing the diagonal from lower left to upper right; vertices are
            // repeated because flush draws without indices.
            Vertex v[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
            append(tex, blend, v, 6);
        }
}

void Renderer::fill(const Vec2 corners[4], Color4 color)
{
    Vec2 uvs[4] = {};
    quad(nullptr, corners, uvs, color, Blend::Alpha);
}

void Renderer::triangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend)
{
    // Rounds down to whole triangles: 8 vertices queue 6. A leftover vertex would shift the
    // grouping of everything queued after it.
    size_t n = vertices.size() / 3 * 3;
    if (n) append(texture ? texture->sdl() : nullptr, blend, vertices.data(), int(n));
}

void Renderer::flush()
{
    if (m_xy.empty()) return;
    // SDL keeps the blend mode on the texture, and the same texture may have been drawn with
    // another mode before, so it is set for each batch.
    if (m_batchTex)
        SDL_SetTextureBlendMode(m_batchTex,
                                m_batchBlend == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    int count = int(m_xy.size() / 2);
    SDL_RenderGeometryRaw(m_sdl, m_batchTex, m_xy.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(m_rgba.data()), sizeof(SDL_Color), m_uv.data(),
                          2 * sizeof(float), count, nullptr, 0, 0);
    ++m_calls;
    m_xy.clear();
    m_uv.clear();
    m_rgba.clear();
}

void Renderer::pushClip(Rect world)
{
    flush();
    // To pixels, y down.
    float x0 = world.x * m_scale + m_offX;
    float x1 = (world.x + world.width) * m_scale + m_offX;
    float y1 = float(m_pixelH) - (world.y * m_scale + m_offY);
    // The upper edge in world space becomes the smaller pixel y.
    float y0 = float(m_pixelH) - ((world.y + world.height) * m_scale + m_offY);
    Rect px{x0, y0, x1 - x0, y1 - y0};
    if (!m_clips.empty())
    {
        // Each entry is already cut to the one below it, so the top alone describes the visible
        // area. Spans 0 to 100 and 50 to 200 leave 50 to 100; disjoint ones get size 0.
        const Rect& o = m_clips.back();
        float ax = std::max(px.x, o.x), ay = std::max(px.y, o.y);
        float bx = std::min(px.x + px.width, o.x + o.width), by = std::min(px.y + px.height, o.y + o.height);
        px = {ax, ay, std::max(0.0f, bx - ax), std::max(0.0f, by - ay)};
    }
    m_clips.push_back(px);
    applyClip();
}

void Renderer::popClip()
{
    flush();
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    if (m_clips.empty())
    {
        SDL_RenderSetClipRect(m_sdl, nullptr);
        return;
    }
    const Rect& c = m_clips.back();
    // Adding 0.5 before the cut to int rounds non-negative values to the nearest pixel: 10.6
    // becomes 11.
    SDL_Rect r{int(c.x + 0.5f), int(c.y + 0.5f), int(c.width + 0.5f), int(c.height + 0.5f)};
    // An empty clip would mean "no clip" to SDL; a one-pixel rectangle off screen hides all.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(m_sdl, &r);
}

} // namespace engine
