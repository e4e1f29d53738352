/*
 * Runs the frame loop's work: it switches scenes, ticks the timers, draws the running scene and
 * drains the release pool. It draws through an SDL renderer given by attach, or through a software
 * renderer on a surface made by attachOffscreen. Screens are laid out in design units with y
 * upwards, and one scale and two offsets, kept by updateViewport, map these to pixels. A scene
 * change asked for while a scene runs waits in m_next until step calls setScene, so the running
 * scene is not replaced in the middle of a callback.
 */
#include "engine/director.h"

#include "engine/action.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sheetframe.h"
#include "engine/skeleton.h"
#include "engine/texture.h"
#include "engine/ticker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <climits>

namespace engine
{
namespace
{
// The ordinary action clock runs ahead of every other per-frame callback but a battle's clock.
constexpr int kActionClockPriority = INT_MIN + 1;
} // namespace

Director& Director::instance()
{
    // Never destroyed: nodes released late at exit still reach it.
    static Director* d = new Director;
    return *d;
}

Director::Director()
{
    m_actions = new ActionClock();
    m_actions->release(); // the Ptr holds the one reference
    m_actions->runOnTicker(kActionClockPriority);
}

Director::~Director() = default;

ActionClock& Director::actionClock()
{
    return *m_actions;
}

void Director::attach(SDL_Window* window, SDL_Renderer* renderer)
{
    // Another renderer means the old textures are useless, so all that hangs on the old one goes
    // first. Attaching the same renderer again keeps the scene and the textures.
    if (m_sdlRenderer && m_sdlRenderer != renderer) detach();
    m_window = window;
    m_sdlRenderer = renderer;
    // Again, in case the scheduler was cleared since.
    m_actions->runOnTicker(kActionClockPriority);
    delete m_renderer;
    m_renderer = new Renderer(renderer);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    windowResized(w, h);
}

bool Director::attachOffscreen(int pixelWidth, int pixelHeight)
{
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    // Before the new surface is made, since detach frees whatever m_offscreen points to.
    detach();
    m_offscreen = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_offscreen) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(m_offscreen);
    if (!r)
    {
        SDL_FreeSurface(m_offscreen);
        m_offscreen = nullptr;
        return false;
    }
    attach(nullptr, r);
    return true;
}

void Director::detach()
{
    if (m_running) m_running->leaveStage();
    if (m_running) m_running->endActivity();
    m_running.reset();
    m_next.reset();
    // Drained before the stores are emptied, so nodes waiting for release let go of their textures
    // first; the second drain takes what the stores themselves gave up.
    ReleasePool::instance().drain();
    // Textures belong to the renderer that goes, and the models' frames with them.
    SkeletonLibrary::instance().clear();
    FrameLibrary::instance().removeAll();
    TextureStore::instance().removeAll();
    ReleasePool::instance().drain();
    delete m_renderer;
    m_renderer = nullptr;
    if (m_offscreen)
    {
        // Only the off-screen renderer is destroyed here, and before the surface it draws on. A
        // renderer passed to attach stays with its caller.
        SDL_DestroyRenderer(m_sdlRenderer);
        SDL_FreeSurface(m_offscreen);
        m_offscreen = nullptr;
    }
    m_sdlRenderer = nullptr;
    m_window = nullptr;
}

Renderer& Director::renderer()
{
    // Stands in while nothing is attached, so callers always get a valid reference.
    static Renderer none(nullptr);
    return m_renderer ? *m_renderer : none;
}

// Fixes the width at 800 for windows wider than 4:3 and the height at 600 for the others. 1600 by
// 900 gives 4800 / 3600 > 1 and so 800 by 450; 1024 by 768 gives exactly 1 and so 800 by 600.
Size Director::designSizeForWindow(int w, int h)
{
    if (w <= 0 || h <= 0) return {800, 450};
    // Single-precision, as the layout of every screen assumes.
    if (float(w) * 3.0f / (float(h) * 4.0f) > 1.0f) return {800.0f, 800.0f * float(h) / float(w)};
    return {600.0f * float(w) / float(h), 600.0f};
}

// Leaves the design size as it is: only the scale and the bars change until setDesignSize is
// called.
void Director::windowResized(int w, int h)
{
    m_pixelW = w;
    m_pixelH = h;
    updateViewport();
}

void Director::setDesignSize(Size size)
{
    if (size.width <= 0 || size.height <= 0) return;
    m_design = size;
    updateViewport();
}

void Director::updateViewport()
{
    // A scale of 1 keeps the divisions in windowToDesign valid while there is no usable size.
    if (m_pixelW <= 0 || m_pixelH <= 0)
    {
        m_scale = 1;
        m_offsetX = m_offsetY = 0;
        return;
    }
    // The smaller ratio fits the whole design area, and the rest is split into two equal bars.
    // 1000 by 600 pixels with a design of 800 by 450 give min(1.25, 1.33) = 1.25, offsetX 0 and
    // offsetY (600 - 562.5) / 2 = 18.75.
    m_scale = std::min(float(m_pixelW) / m_design.width, float(m_pixelH) / m_design.height);
    m_offsetX = (float(m_pixelW) - m_design.width * m_scale) / 2;
    m_offsetY = (float(m_pixelH) - m_design.height * m_scale) / 2;
    if (m_renderer) m_renderer->setMapping(m_scale, m_offsetX, m_offsetY, m_pixelH);
}

namespace
{
// Drawable pixels per window coordinate: above 1 on high-density screens, where the mouse reports
// window coordinates.
float densityOf(SDL_Window* w, int pixelW)
{
    // Off-screen there is no window, so window coordinates are pixels.
    if (!w || pixelW <= 0) return 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    return ww > 0 ? float(pixelW) / float(ww) : 1;
}
} // namespace

void Director::windowToDesign(float px, float py, float& x, float& y) const
{
    float k = densityOf(m_window, m_pixelW);
    px *= k;
    py *= k;
    x = (px - m_offsetX) / m_scale;
    // Window y runs down and design y up, hence the subtraction. With the height 600, scale 1.25
    // and offset 18.75, a pixel y of 300 becomes 281.25 / 1.25 = 225, the middle of 450.
    y = (float(m_pixelH) - py - m_offsetY) / m_scale;
}

void Director::designToWindow(float x, float y, float& px, float& py) const
{
    float k = densityOf(m_window, m_pixelW);
    px = (x * m_scale + m_offsetX) / k;
    py = (float(m_pixelH) - (y * m_scale + m_offsetY)) / k;
}

Vec2 Director::windowToDesign(Vec2 p) const
{
    Vec2 r;
    windowToDesign(p.x, p.y, r.x, r.y);
    return r;
}

void Director::startWith(Scene* scene)
{
    if (!scene) return;
    // With no scene running there is nothing to tear down, so the first scene enters at once
    // instead of waiting for the next step.
    if (!m_running)
    {
        m_running = scene;
        scene->enterStage();
        return;
    }
    switchTo(scene);
}

// The last request before the switch wins. Asking for the running scene clears m_next, which also
// cancels a switch still waiting.
void Director::switchTo(Scene* scene)
{
    if (!scene) return;
    if (!m_running) return startWith(scene);
    // Replacing a scene by itself would clean it up and leave it empty of timers.
    m_next = scene == m_running.get() ? nullptr : scene;
}

void Director::setScene()
{
    if (!m_next) return;
    // Holds the old scene while m_running already names the new one.
    Ptr<Scene> old = m_running;
    m_running = m_next;
    // Cleared before the scenes are called, so a switch they ask for in leaveStage or enterStage
    // is kept for the next setScene.
    m_next.reset();
    if (old)
    {
        old->leaveStage();
        old->endActivity();
        // Let the old scene go at the next drain, after whatever still refers to it this frame.
        old->retain();
        old->releaseLater();
    }
    m_running->enterStage();
}

void Director::quit()
{
    if (m_quitHandler) m_quitHandler();
}

void Director::pauseDrawing()
{
    m_paused = true;
}

void Director::resumeDrawing()
{
    m_paused = false;
}

// While drawing is paused, scenes still switch, frames still count and the pool is still drained,
// but timers stand still and nothing is drawn.
void Director::step(double dt)
{
    setScene();
    if (!m_paused)
    {
        Ticker::instance().tick(float(dt));
        // A handler may have replaced the scene during the frame; show the new one at once.
        setScene();
        drawFrame();
    }
    ++m_frames;
    // Last, when the frame no longer uses objects that were handed to releaseLater during it.
    ReleasePool::instance().drain();
}

void Director::drawFrame()
{
    if (!m_sdlRenderer || !m_renderer) return;
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 255);
    // A clip left over from the last frame would cut the fill below.
    SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
    SDL_RenderClear(m_sdlRenderer);
    if (!(m_clear == Color4{0, 0, 0, 255}))
    {
        // The design area only; the bars outside stay black.
        SDL_SetRenderDrawColor(m_sdlRenderer, m_clear.r, m_clear.g, m_clear.b, m_clear.a);
        SDL_FRect r{m_offsetX, m_offsetY, m_design.width * m_scale, m_design.height * m_scale};
        SDL_RenderFillRectF(m_sdlRenderer, &r);
    }
    if (m_running)
    {
        m_renderer->resetCounters();
        m_running->drawTree(*m_renderer, Transform{}, 255, Color3{});
        // Flushed before presenting, so whatever the renderer still holds back lands in this
        // frame.
        m_renderer->flush();
    }
    SDL_RenderPresent(m_sdlRenderer);
}

void Director::afterEvent()
{
    // A copy, because a hook may add or remove hooks. An added one first runs after the next
    // event; one removed by an earlier hook still runs this time.
    auto hooks = m_afterEvent;
    for (auto& [id, fn] : hooks)
        if (fn) fn();
    ReleasePool::instance().drain();
}

int Director::addAfterEventHook(std::function<void()> hook)
{
    int id = m_nextHookId++;
    m_afterEvent.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeAfterEventHook(int id)
{
    std::erase_if(m_afterEvent, [&](const auto& h) { return h.first == id; });
}

namespace
{
// The caller owns the returned surface; null means that it could not be made or read.
SDL_Surface* readBack(SDL_Renderer* r, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
    {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
} // namespace

bool Director::saveScreenshot(const std::string& path)
{
    if (!m_sdlRenderer || m_pixelW <= 0 || m_pixelH <= 0) return false;
    // Off-screen the pixels already lie in m_offscreen, which must not be freed here; s is set
    // only for a copy read back from a window.
    SDL_Surface* s = m_offscreen ? nullptr : readBack(m_sdlRenderer, m_pixelW, m_pixelH);
    SDL_Surface* src = m_offscreen ? m_offscreen : s;
    if (!src) return false;
    bool ok = IMG_SavePNG(src, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) KV_WARN("cannot save the screenshot %s: %s", path.c_str(), SDL_GetError());
    return ok;
}

Color4 Director::pixelAt(int px, int py)
{
    // Pixels count from the top left; a point outside gives transparent black.
    if (!m_sdlRenderer || px < 0 || py < 0 || px >= m_pixelW || py >= m_pixelH) return {0, 0, 0, 0};
    if (m_offscreen)
    {
        // Rows are pitch bytes apart and RGBA32 stores r, g, b, a in byte order: with a pitch of
        // 400, pixel (3, 2) starts at byte 812.
        const auto* row = static_cast<const uint8_t*>(m_offscreen->pixels) + py * m_offscreen->pitch;
        const uint8_t* p = row + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    uint8_t p[4] = {};
    SDL_Rect r{px, py, 1, 1};
    SDL_RenderReadPixels(m_sdlRenderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
