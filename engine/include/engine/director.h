// Runs the show: holds the running scene, the design resolution and how it maps onto the window,
// the frame interval and the clock of actions, and steps one frame at a time (timers and actions,
// then drawing, then draining the release pool). Without a window it draws into an offscreen
// surface, which is how tests take screenshots.
#pragma once

#include "engine/base.h"
#include "engine/types.h"

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine
{

class ActionClock;
class Renderer;
class Scene;

class Director
{
public:
    static Director& instance();

    // --- Output ------------------------------------------------------------------------------------
    // The run loop hands over its window and renderer; detach drops the scene and every texture.
    void attach(SDL_Window* window, SDL_Renderer* renderer);
    void detach();
    // Draws into a software surface of w x h pixels instead of a window.
    bool attachOffscreen(int pixelWidth, int pixelHeight);
    bool attached() const { return m_sdlRenderer != nullptr; }
    SDL_Window* window() const { return m_window; }
    SDL_Renderer* sdlRenderer() const { return m_sdlRenderer; }
    Renderer& renderer();

    // --- Resolution --------------------------------------------------------------------------------
    // The window's drawable size changed (pixels).
    void windowResized(int pixelWidth, int pixelHeight);
    int pixelWidth() const { return m_pixelW; }
    int pixelHeight() const { return m_pixelH; }
    // The whole design area is shown, scaled to fit and centred (bars fill the rest).
    void setDesignSize(Size size);
    // The rule of the game: 800 wide when the window is wider than 4:3, else 600 high.
    static Size designSizeForWindow(int pixelWidth, int pixelHeight);
    Size designSize() const { return m_design; }
    // Pixels per design unit on screen; text is rasterised at this scale.
    float displayScale() const { return m_scale; }
    // Window coordinates as input events report them (y down) to design units (y up), and back.
    // On high-density screens a window coordinate covers several drawable pixels.
    void windowToDesign(float px, float py, float& x, float& y) const;
    void designToWindow(float x, float y, float& px, float& py) const;
    Vec2 windowToDesign(Vec2 px) const;

    // --- Frames ------------------------------------------------------------------------------------
    void setFrameInterval(double seconds) { m_interval = seconds > 0 ? seconds : 1.0 / 60; }
    double frameInterval() const { return m_interval; }
    // One frame of dt seconds: timers and actions, then drawing (unless paused), then the release pool.
    void step(double dt);
    uint64_t frameCount() const { return m_frames; }
    // Stop and start drawing and timers, for the background.
    void pauseDrawing();
    void resumeDrawing();
    bool drawingPaused() const { return m_paused; }
    // Draws the running scene now, without advancing time.
    void drawFrame();

    // --- Scenes ------------------------------------------------------------------------------------
    // The first scene, or a replacement; the old scene leaves the stage at the next frame step.
    void startWith(Scene* scene);
    void switchTo(Scene* scene);
    Scene* currentScene() const { return m_running.get(); }
    // Asks the run loop to end; the handler is what the run loop installed.
    void quit();
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }

    // The clock of ordinary actions.
    ActionClock& actionClock();

    // --- Events ------------------------------------------------------------------------------------
    // Called by the run loop after it handled an event: runs the hooks, then drains the release pool.
    void afterEvent();
    int addAfterEventHook(std::function<void()> hook);
    void removeAfterEventHook(int id);

    // --- Pictures ----------------------------------------------------------------------------------
    // Saves what was last drawn as a PNG; answers whether it was written.
    bool saveScreenshot(const std::string& path);
    // The colour of one drawable pixel of what was last drawn (y down); for tests.
    Color4 pixelAt(int px, int py);
    // The background outside and behind the scene.
    void setClearColor(Color4 c) { m_clear = c; }

private:
    Director();
    ~Director();
    void setScene();
    void updateViewport();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    SDL_Surface* m_offscreen = nullptr;
    Renderer* m_renderer = nullptr;
    int m_pixelW = 0, m_pixelH = 0;
    Size m_design{800, 450};
    float m_scale = 1;
    float m_offsetX = 0, m_offsetY = 0; // letterbox, pixels
    double m_interval = 1.0 / 60;
    uint64_t m_frames = 0;
    bool m_paused = false;
    Ptr<Scene> m_running;
    Ptr<Scene> m_next;
    Ptr<ActionClock> m_actions;
    std::function<void()> m_quitHandler;
    std::vector<std::pair<int, std::function<void()>>> m_afterEvent;
    int m_nextHookId = 1;
    Color4 m_clear{0, 0, 0, 255};
};

} // namespace engine
