// Draws textured and plain triangles through SDL's renderer, collecting consecutive quads of the
// same texture and blend into one call. Positions come in design units (y up) and are mapped to
// window pixels here; clip rectangles nest (the scroll views use them).
#pragma once

#include "engine/sprite.h"
#include "engine/types.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{

class Texture;

struct Vertex
{
    Vec2 pos; // design units, world
    Vec2 uv;  // 0..1 of the texture
    Color4 color;
};

class Renderer
{
public:
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();

    // Design units to pixels: p * scale + offset, with y flipped about the pixel height.
    void setMapping(float scale, float offsetX, float offsetY, int pixelHeight);
    SDL_Renderer* sdl() const { return m_sdl; }

    // A quad given its four corners in order lower-left, lower-right, upper-right, upper-left,
    // and the texture's sub-rectangle in pixels (y down).
    void quad(Texture* texture, const Vec2 corners[4], Rect srcPixels, Color4 color,
              Blend blend = Blend::Alpha);
    void quad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4 color, Blend blend);
    // Filled quad of one colour.
    void fill(const Vec2 corners[4], Color4 color);
    // Triangles in any number; vertices used three at a time.
    void triangles(Texture* texture, const std::vector<Vertex>& vertices, Blend blend);

    // Clip to a world rectangle (design units), intersected with the current one.
    void pushClip(Rect world);
    void popClip();

    // Sends what has been collected.
    void flush();
    // Draw calls sent since the last reset; the benchmark and tests read it.
    uint64_t drawCalls() const { return m_calls; }
    void resetCounters() { m_calls = 0; }

private:
    void append(SDL_Texture* tex, Blend blend, const Vertex* v, int count);
    void applyClip();

    SDL_Renderer* m_sdl;
    float m_scale = 1, m_offX = 0, m_offY = 0;
    int m_pixelH = 0;
    SDL_Texture* m_batchTex = nullptr;
    Blend m_batchBlend = Blend::Alpha;
    std::vector<float> m_xy;
    std::vector<float> m_uv;
    std::vector<Color4> m_rgba; // laid out as SDL_Color
    std::vector<Rect> m_clips;  // in pixels, y down
    uint64_t m_calls = 0;
};

} // namespace engine
