// The run loop's translation of the platform's events, fed through the real event queue.
#include "engine/application.h"
#include "engine/director.h"
#include "engine/editbox.h"
#include "engine/inputlayer.h"
#include "engine/scene.h"
#include "support/Driver.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace
{
// Hears every finger and the keys, and writes them down in design units.
struct Listener : InputLayer
{
    // The new listener is released later and the caller does not own it, so it has to be shown or
    // held before that release comes.
    static Listener* make()
    {
        auto* l = new Listener();
        l->init();
        l->setTouchEnabled(true);
        l->setKeysEnabled(true);
        l->releaseLater();
        return l;
    }
    // Notes only the first touch of the list, which is enough here because the mouse acts as a
    // single finger.
    void fingersDown(const TouchList& t) override { note('d', *t[0]); }
    void fingersMove(const TouchList& t) override { note('m', *t[0]); }
    void fingersUp(const TouchList& t) override { note('u', *t[0]); }
    void fingersCancel(const TouchList& t) override { note('c', *t[0]); }
    bool backKey() override
    {
        log += "back ";
        return true;
    }
    bool menuKey() override
    {
        log += "menu ";
        return true;
    }
    // Writes the event's letter, the finger's id and the position cut to whole units, such as
    // "d0@400,225 "; the closing space separates the entries.
    void note(char what, const Touch& t)
    {
        log += what + std::to_string(t.id()) + "@" + std::to_string(int(t.location().x)) + "," +
               std::to_string(int(t.location().y)) + " ";
    }
    std::string log;
};

// SDL copies the event into its queue, so the local one may go, and events come out in the order
// they were pushed.
void push(SDL_Event e)
{
    SDL_PushEvent(&e);
}

// SDL keeps the held buttons of a motion in a mask but names the one button of a press or release,
// so held matters only for motion.
SDL_Event mouse(Uint32 type, int x, int y, bool held = true)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    }
    else
    {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event key(SDL_Keycode k)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Logs the changes between background and foreground in order, and takes the design size from the
// window's pixels at launch.
struct Hooks : AppHooks
{
    bool launched() override
    {
        auto& d = Director::instance();
        d.setDesignSize(Director::designSizeForWindow(d.pixelWidth(), d.pixelHeight()));
        return true;
    }
    void enteredBackground() override { log += "bg "; }
    void enteredForeground() override { log += "fg "; }
    std::string log;
};
} // namespace

TEST(Application, TheMouseIsOneFingerInDesignUnitsAndEscapeIsTheBackKey)
{
    kvtest::Driver driver; // 1280 x 720 pixels show 800 x 450 units
    Listener* l = Listener::make();
    driver.show(l);
    push(mouse(SDL_MOUSEMOTION, 10, 10, false)); // moving without a button is no finger
    // Pixels are scaled by 800 / 1280 = 0.625 and y is turned to count from the bottom: (640, 360)
    // becomes (400, 225), the top right corner (1280, 0) becomes (800, 450), and (0, 720) becomes
    // (0, 0).
    push(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    push(mouse(SDL_MOUSEMOTION, 1280, 0));
    push(mouse(SDL_MOUSEBUTTONUP, 0, 720));
    push(key(SDLK_ESCAPE));
    push(key(SDLK_MENU));
    // A single frame takes in everything queued so far.
    driver.frames(1);
    EXPECT_EQ(l->log, "d0@400,225 m0@800,450 u0@0,0 back menu ");
}

TEST(Application, TextEventsReachTheFocusedBox)
{
    kvtest::Driver driver;
    EditBox* box = EditBox::make(Size(300, 40));
    driver.show(box);
    box->beginEditing();
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    // The event's text is a small fixed array, so only short strings may be copied into it.
    std::strcpy(edit.edit.text, "sun");
    edit.edit.start = 3;
    push(edit);
    driver.frames(1);
    // Text still being composed already appears in the shown text, before any of it is committed.
    EXPECT_EQ(box->shownText(), "sun");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "孙权");
    push(text);
    // Queued behind the text, so it acts on both characters. It removes a whole character, which
    // is three bytes in UTF-8, and not a single byte.
    push(key(SDLK_BACKSPACE));
    driver.frames(1);
    EXPECT_EQ(box->text(), "孙");
    // Return ends the editing instead of adding a line.
    push(key(SDLK_RETURN));
    driver.frames(1);
    EXPECT_FALSE(box->isEditing());
}

TEST(Application, MinimisingIsTheBackgroundAndRestoringTheForeground)
{
    kvtest::Driver driver;
    Hooks hooks;
    driver.launch(hooks);
    Listener* l = Listener::make();
    driver.show(l);
    // This finger is still down when the window is minimised, which is what the cancel in the
    // listener's log comes from.
    push(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    push(mouse(SDL_MOUSEBUTTONUP, 640, 360)); // the window is hidden: no finger
    driver.frames(1);
    EXPECT_TRUE(Application::instance().inBackground());
    // Read once the application is in the background, so the three loop rounds that follow must
    // leave it unchanged.
    uint64_t frames = Director::instance().frameCount();
    driver.frames(3);
    EXPECT_EQ(Director::instance().frameCount(), frames) << "no frame runs in the background";
    push(window(SDL_WINDOWEVENT_RESTORED));
    push(window(SDL_WINDOWEVENT_RESTORED)); // twice is once
    driver.frames(1);
    EXPECT_EQ(hooks.log, "bg fg ");
    // There is a cancel but no "u" entry, because the release came while the window was hidden.
    EXPECT_EQ(l->log, "d0@400,225 c0@400,225 ") << "the finger down was cancelled";
}

TEST(Application, QuitEndsTheLoop)
{
    kvtest::Driver driver;
    // The request shows in the application at once, without running another frame.
    Director::instance().quit();
    EXPECT_TRUE(Application::instance().quitting());
}
