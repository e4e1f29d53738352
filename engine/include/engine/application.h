// The run loop: opens the window, turns the platform's events into touches, keys, text and
// life-cycle calls, and steps the director once per frame interval, sleeping in between.
// Tests open it headless and step frames themselves on a fixed clock.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine
{

// What the game does at the turns of the program's life.
class AppHooks
{
public:
    virtual ~AppHooks() = default;
    // The window is open: set the design resolution and run the first scene. false ends the program.
    virtual bool launched() = 0;
    virtual void enteredBackground() {}
    virtual void enteredForeground() {}
    // The loop has ended; the window still exists.
    virtual void exiting() {}
};

struct WindowSettings
{
    int width = 1280; // pixels
    int height = 720;
    std::string title = "Kelvoran";
    // No window on screen and no sleeping: frames run when the caller steps them.
    bool headless = false;
};

class Application
{
public:
    static Application& instance();

    // Opens the window and its renderer. On failure answers false and says why in error.
    bool open(const WindowSettings& settings, std::string& error);
    bool isOpen() const { return m_open; }
    bool headless() const { return m_settings.headless; }
    // The window's drawable size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    // Calls launched, then runs frames until quit(); answers the exit code.
    int run(AppHooks& hooks);

    // For tests: launched without the loop, then one frame of dt seconds per call (pending
    // events are handled first). The clock is the caller's to advance.
    bool launch(AppHooks& hooks);
    void frame(double dt);

    // Ends the loop after the current frame.
    void quit(int exitCode = 0);
    bool quitting() const { return m_quit; }

    // The life cycle, as the window reports it; also callable by tests.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return m_background; }

    // Pointer input in window pixels (y down), as the mouse reports it: finger 0.
    void pointerDown(int id, float px, float py);
    void pointerMove(int id, float px, float py);
    void pointerUp(int id, float px, float py);
    // Design units (origin lower left) of a window pixel.
    void toDesign(float px, float py, float& x, float& y) const;
    void toPixels(float x, float y, float& px, float& py) const;

    // Cancels the fingers down, closes the audio and the window; the hooks are not called again.
    void close();

private:
    Application() = default;
    ~Application();
    void pumpEvents();
    float pointScale() const;
    void handle(const void* sdlEvent);

    WindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    AppHooks* m_hooks = nullptr;
    bool m_open = false;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_background = false;
    bool m_mouseDown = false;
};

} // namespace engine
