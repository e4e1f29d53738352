/*
 * Runs the program around SDL: opens a window with a renderer, or an offscreen target, turns SDL
 * events into touches, keys and text, and steps the Director once per frame. The order is open(),
 * then run(), which calls launch() itself, or launch() followed by frame() calls from a caller
 * with its own timing, and last close(). Input reaches handle() through pumpEvents(), and pointer
 * positions are converted to design coordinates before they go to the TouchRouter. m_quit ends the
 * loop, and m_background suspends drawing and stepping.
 */
#include "engine/application.h"

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/director.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/textinput.h"
#include "engine/touch.h"

#include <SDL.h>
#include <algorithm>

namespace engine
{
namespace
{
// A frame that took longer than this (a debugger, a dragged window) counts as this long, so the
// game does not jump.
constexpr double kLongestFrame = 0.25;
// Upper limit on each wait while hidden, so web requests are still polled about ten times a
// second.
constexpr int kBackgroundWaitMs = 100;
// Finger ids start at 1, which leaves 0 free for the mouse.
constexpr int kMouseFinger = 0;
} // namespace

Application& Application::instance()
{
    static Application app;
    return app;
}

Application::~Application()
{
    // At exit the window goes with the process; the hooks may be gone already.
    m_hooks = nullptr;
}

bool Application::open(const WindowSettings& settings, std::string& error)
{
    // A second open() reports success and ignores the new settings until close() has run.
    if (m_open) return true;
    m_settings = settings;
    m_quit = false;
    m_exitCode = 0;
    m_background = false;
    m_mouseDown = false;
    // A previous run may have ended in the background, where touches are switched off.
    TouchRouter::instance().setEnabled(true);
    if (settings.headless)
    {
        // Tests draw into memory: no display is needed, only the event queue.
        SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        if (!Director::instance().attachOffscreen(settings.width, settings.height))
        {
            error = std::string("cannot draw offscreen: ") + SDL_GetError();
            return false;
        }
        Director::instance().setQuitHandler([this] { quit(0); });
        m_open = true;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    {
        error = std::string("cannot open a window: no display (") + SDL_GetError() + ")";
        return false;
    }
    m_window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
    {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer)
    {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        // Each failure undoes the steps before it, newest first, and leaves m_open false so that
        // open() can be tried again.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return false;
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Text input stays closed until a field takes the focus.
    SDL_StopTextInput();
    Director::instance().attach(m_window, m_renderer);
    // Needs m_renderer, since the size comes from the renderer's output in pixels and not from the
    // window's points.
    Director::instance().windowResized(pixelWidth(), pixelHeight());
    Director::instance().setQuitHandler([this] { quit(0); });
    m_open = true;
    return true;
}

int Application::pixelWidth() const
{
    int w = 0, h = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return m_renderer ? w : Director::instance().pixelWidth();
}

int Application::pixelHeight() const
{
    int w = 0, h = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return m_renderer ? h : Director::instance().pixelHeight();
}

bool Application::launch(AppHooks& hooks)
{
    m_hooks = &hooks;
    // Cleared before launched() and not after, so a quit() made inside it holds and run() skips
    // its loop.
    m_quit = false;
    Audio::instance().open();
    bool ok = hooks.launched();
    ReleasePool::instance().drain();
    if (!ok) m_quit = true;
    return ok;
}

int Application::run(AppHooks& hooks)
{
    if (!m_open) return 1;
    // A failed launch never reports 0: the code given to quit() is used if it is non-zero,
    // otherwise 1.
    if (!launch(hooks)) return m_exitCode ? m_exitCode : 1;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!m_quit)
    {
        if (m_background)
        {
            // Nothing is drawn or stepped while hidden; wait for the window to come back.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, kBackgroundWaitMs)) handle(&e);
            pumpEvents();
            // Restarts the clock on every hidden pass, so the time spent in the background never
            // reaches step().
            last = SDL_GetPerformanceCounter();
            continue;
        }
        pumpEvents();
        if (m_quit) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(ticksPerSecond);
        last = now;
        // A frame of 1.5 s is stepped as 0.25 s; the other 1.25 s of game time are dropped, not
        // caught up later.
        Director::instance().step(std::min(dt, kLongestFrame));

        // Sleep out the rest of the frame interval.
        double interval = Director::instance().frameInterval();
        double spent = double(SDL_GetPerformanceCounter() - now) / double(ticksPerSecond);
        // With an interval of 1/60 s and 5 ms spent, this sleeps 11 ms, the fraction being cut
        // off. The test also keeps a late frame from turning a negative number into a huge
        // unsigned delay.
        if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
    if (m_hooks) m_hooks->exiting();
    m_hooks = nullptr;
    return m_exitCode;
}

// One frame for a caller that keeps its own time: dt is passed on as it is, without the limit or
// the sleep of run().
void Application::frame(double dt)
{
    pumpEvents();
    if (m_background || m_quit) return;
    Director::instance().step(dt);
}

void Application::quit(int exitCode)
{
    m_quit = true;
    m_exitCode = exitCode;
}

void Application::enterBackground()
{
    // Minimizing can send both a minimized and a hidden event; the flag makes the hooks hear it
    // once.
    if (m_background) return;
    m_background = true;
    KV_LOG("to the background");
    TouchRouter::instance().setEnabled(false);
    if (m_hooks) m_hooks->enteredBackground();
    Director::instance().afterEvent();
}

void Application::enterForeground()
{
    if (!m_background) return;
    m_background = false;
    KV_LOG("back in the foreground");
    TouchRouter::instance().setEnabled(true);
    if (m_hooks) m_hooks->enteredForeground();
    Director::instance().afterEvent();
}

void Application::toDesign(float px, float py, float& x, float& y) const
{
    Director::instance().windowToDesign(px, py, x, y);
}

void Application::toPixels(float x, float y, float& px, float& py) const
{
    Director::instance().designToWindow(x, y, px, py);
}

void Application::pointerDown(int id, float px, float py)
{
    float x, y;
    toDesign(px, py, x, y);
    TouchRouter::instance().down(id, x, y);
    Director::instance().afterEvent();
}

void Application::pointerMove(int id, float px, float py)
{
    float x, y;
    toDesign(px, py, x, y);
    TouchRouter::instance().move(id, x, y);
    Director::instance().afterEvent();
}

void Application::pointerUp(int id, float px, float py)
{
    float x, y;
    toDesign(px, py, x, y);
    TouchRouter::instance().up(id, x, y);
    Director::instance().afterEvent();
}

float Application::pointScale() const
{
    // On a high-density screen the mouse reports window points, fewer than the pixels drawn.
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    // A window 800 points wide drawn with 1600 pixels gives 2, so a click at 100 lands on pixel
    // 200. Without a window w stays 0 and the factor is 1.
    return w > 0 ? float(pixelWidth()) / float(w) : 1.0f;
}

void Application::pumpEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(&e);
    pollHttp(); // finished web requests are answered on this thread, between frames
}

void Application::handle(const void* event)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type)
    {
    case SDL_QUIT:
        quit(0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::instance().windowResized(pixelWidth(), pixelHeight());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button held while the focus goes elsewhere may never be released here.
            if (m_mouseDown)
            {
                // With this cleared, a later button-up is ignored, so the router gets no second
                // end for the cancelled touch.
                m_mouseDown = false;
                TouchRouter::instance().cancel(kMouseFinger);
                Director::instance().afterEvent();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // A shown event for a window that is still minimized must not wake the game.
            if (!m_window || !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) enterForeground();
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // A touch screen also reports its fingers as a mouse; those come through the finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_mouseDown = true;
        pointerDown(kMouseFinger, float(e.button.x) * pointScale(), float(e.button.y) * pointScale());
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
        pointerMove(kMouseFinger, float(e.motion.x) * pointScale(), float(e.motion.y) * pointScale());
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
        m_mouseDown = false;
        pointerUp(kMouseFinger, float(e.button.x) * pointScale(), float(e.button.y) * pointScale());
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Fingers come in 0..1 of the window; they get ids above the mouse's.
        int w = pixelWidth(), h = pixelHeight();
        // Finger 5 gets id 6 and finger 2003 gets id 4, so the result is at least 1.
        int id = int(e.tfinger.fingerId % 1000) + 1;
        // Already in pixels: 0.5 on a 1600 pixel wide window is 800, so pointScale() must not be
        // applied as well.
        float px = e.tfinger.x * float(w), py = e.tfinger.y * float(h);
        if (e.type == SDL_FINGERDOWN)
            pointerDown(id, px, py);
        else if (e.type == SDL_FINGERMOTION)
            pointerMove(id, px, py);
        else
            pointerUp(id, px, py);
        break;
    }
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym)
        {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // A held key repeats its event; back, menu and enter act on the first press only,
            // while backspace keeps deleting.
            if (!e.key.repeat) KeyRouter::instance().back();
            break;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            if (!e.key.repeat) KeyRouter::instance().menu();
            break;
        case SDLK_BACKSPACE:
            TextInput::instance().backspace();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!e.key.repeat) TextInput::instance().enter();
            break;
        }
        Director::instance().afterEvent();
        break;
    case SDL_TEXTINPUT:
        TextInput::instance().insert(e.text.text);
        Director::instance().afterEvent();
        break;
    case SDL_TEXTEDITING:
        TextInput::instance().compose(e.edit.text, e.edit.start);
        Director::instance().afterEvent();
        break;
    }
}

void Application::close()
{
    // The hooks heard exiting() when the loop ended; a caller that only stepped frames may have
    // let its hooks go already.
    m_hooks = nullptr;
    // Touches and text focus end while the Director is still attached, and the pool is drained
    // after detach() so that anything it releases later is destroyed before the renderer.
    TouchRouter::instance().cancelAll();
    TextInput::instance().release(TextInput::instance().focused());
    Director::instance().detach();
    ReleasePool::instance().drain();
    Audio::instance().shutdown();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    // m_window is already destroyed but not yet null, and here only tells whether open() started
    // video; a headless run never did. This has to come before the pointers are cleared.
    if (m_open) SDL_QuitSubSystem((m_window ? SDL_INIT_VIDEO : 0) | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    m_renderer = nullptr;
    m_window = nullptr;
    m_open = false;
}

} // namespace engine
