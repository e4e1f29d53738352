// 2,000 moving sprites drawn through the scene graph, against the same quads moved and drawn by a
// bare SDL loop on the same renderer. Prints the cost ratio (target: at most 1.25).
#include "BenchUtil.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

#include <SDL.h>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kSprites = 2000;
constexpr int kFrames = 120;
// Has the same shape as the 1280 x 720 target: 1280 / 800 and 720 / 450 are both 1.6.
constexpr float kDesignW = 800, kDesignH = 450;

struct Mover
{
    float x, y, vx, vy;
    // Turns back at the edges without clamping. A mover may pass the edge by one step, at most
    // about 1.7 units at 100 units per second and 1/60 s, and the next step carries it back.
    void step(float dt)
    {
        x += vx * dt;
        y += vy * dt;
        if (x < 0 || x > kDesignW) vx = -vx;
        if (y < 0 || y > kDesignH) vy = -vy;
    }
};

// The fixed seed makes every call return the same movers, so the scene graph and the bare loop
// start from equal positions and speeds.
std::vector<Mover> makeMovers()
{
    std::vector<Mover> m;
    uint32_t seed = 7;
    auto rnd = [&]
    {
        // The unsigned product wraps at 32 bits by design. The upper 24 bits divided by 2^24 give
        // a value from 0 up to but not including 1, which a float holds exactly.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kSprites; ++i)
        m.push_back({rnd() * kDesignW, rnd() * kDesignH, rnd() * 200 - 100, rnd() * 200 - 100});
    return m;
}

// Moves its sprites every frame from the scheduler, as game code does.
class Swarm : public engine::Layer
{
public:
    std::vector<Mover> movers = makeMovers();
    // Runs parallel to movers: sprite i shows mover i. It must hold kSprites entries before the
    // first update; the pointers are plain, and the sprites live on as children of the layer.
    std::vector<engine::Sprite*> sprites;
    void update(float dt) override
    {
        for (size_t i = 0; i < movers.size(); ++i)
        {
            movers[i].step(dt);
            sprites[i]->setPosition(movers[i].x, movers[i].y);
        }
    }
};
} // namespace

int main()
{
    // Has to be set before SDL starts its video part; the dummy driver lets the benchmark run
    // without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    engine::Director& director = engine::Director::instance();
    if (!director.attachOffscreen(1280, 720))
    {
        std::printf("cannot draw offscreen: %s\n", SDL_GetError());
        return 1;
    }
    director.setDesignSize({kDesignW, kDesignH});
    engine::Ptr<engine::Image> img(engine::Image::blank(32, 32, {200, 120, 40, 255}));
    engine::Ptr<engine::Texture> tex(engine::Texture::fromImage(*img, engine::PixelFormat::Rgba8888, 2));
    const float dt = 1.0f / 60;

    engine::Scene* scene = engine::Scene::make();
    auto* swarm = engine::makeReleasedLater<Swarm>();
    swarm->init();
    for (int i = 0; i < kSprites; ++i)
    {
        engine::Sprite* s = engine::Sprite::withTexture(tex.get());
        swarm->addChild(s);
        swarm->sprites.push_back(s);
    }
    scene->addChild(swarm);
    director.startWith(scene);
    swarm->tickEveryFrame();
    // One frame runs untimed, so that work done only on the first frame stays out of the
    // measurement.
    director.step(dt);

    // Each of the five runs is a block of 120 frames, and the movers carry on from one run to the
    // next. The result is the time of a whole block, divided by kFrames only when printed.
    int64_t graphNs = medianNs(5,
                               [&]
                               {
                                   for (int f = 0; f < kFrames; ++f) director.step(dt);
                               });

    // The same quads, moved and drawn by hand.
    SDL_Renderer* r = director.sdlRenderer();
    std::vector<Mover> movers = makeMovers();
    // The half size of 8 comes from the 32-pixel image over the texture's factor 2, which makes 16
    // units.
    const float scale = director.displayScale(), half = 8, pixelH = 720;
    // Two triangles per sprite make six corners of two floats each, so sprite i starts at float i
    // * 12.
    std::vector<float> xy(size_t(kSprites) * 12), uv(size_t(kSprites) * 12);
    std::vector<SDL_Color> color(size_t(kSprites) * 6, SDL_Color{255, 255, 255, 255});
    // The corner order must match that of q below: lower left, lower right, upper right, then
    // lower left, upper right, upper left. The lower corners have v = 1 because image rows run
    // downward.
    const float quadUv[12] = {0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < kSprites; ++i)
        for (int k = 0; k < 12; ++k) uv[size_t(i) * 12 + size_t(k)] = quadUv[k];
    int64_t bareNs =
        medianNs(5,
                 [&]
                 {
                     for (int f = 0; f < kFrames; ++f)
                     {
                         for (int i = 0; i < kSprites; ++i)
                         {
                             Mover& m = movers[size_t(i)];
                             m.step(dt);
                             float x0 = (m.x - half) * scale, x1 = (m.x + half) * scale;
                             // Design y grows upward and SDL's downward, hence the subtraction. At
                             // scale 1.6 a mover at y = 225 gets y0 = 720 - 217 * 1.6 = 372.8 and
                             // y1 = 347.2, centred on 360.
                             float y0 = pixelH - (m.y - half) * scale, y1 = pixelH - (m.y + half) * scale;
                             const float q[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
                             std::copy(q, q + 12, xy.begin() + i * 12);
                         }
                         SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                         SDL_RenderClear(r);
                         // All 12,000 corners go out in one call without an index list, so this
                         // side pays for a single draw call per frame.
                         SDL_RenderGeometryRaw(r, tex->sdl(), xy.data(), 2 * sizeof(float), color.data(),
                                               sizeof(SDL_Color), uv.data(), 2 * sizeof(float), kSprites * 6,
                                               nullptr, 0, 0);
                         SDL_RenderPresent(r);
                     }
                 });

    std::printf("scene graph: %8.3f ms/frame\n", graphNs / 1e6 / kFrames);
    std::printf("bare SDL:    %8.3f ms/frame\n", bareNs / 1e6 / kFrames);
    std::printf("ratio scene graph / bare: %.2f (target: at most 1.25)\n", double(graphNs) / double(bareNs));
    // These references would otherwise last until main returns, after the director has detached;
    // resetting them first lets go of the texture while the renderer is still attached.
    tex.reset();
    img.reset();
    director.detach();
    return 0;
}
