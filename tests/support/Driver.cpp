/*
 * Lets a test play the engine by hand: it opens a headless window on a fixed clock, feeds in
 * input, steps frames and looks at the resulting scene. The constructor hooks the log and the
 * missing-frame listener to this object, then opens the window and launches with plain hooks.
 * Input calls queue nothing of their own, and time passes only through the frame stepping.
 * Searches walk the current scene afresh on each call. The destructor compares what was collected
 * with what the test announced, then closes the window and unhooks itself.
 */
#include "support/Driver.h"

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/nineslice.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/sheetframe.h"
#include "engine/sprite.h"
#include "engine/textinput.h"
#include "engine/touch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace kvtest
{
namespace
{
// A fixed moment for the clock (2026-01-05 08:00 UTC), so dates and seeds repeat.
constexpr int64_t kStartMs = 1767600000000;
// Not a whole number of milliseconds (16.67), which is why frames() carries a remainder.
constexpr double kFrameMs = 1000.0 / 60.0;

// The window's life without the game: the game's design rule, and nothing running yet.
class PlainHooks : public engine::AppHooks
{
public:
    // Reads the window's pixel size, so the window has to be open before the launch.
    bool launched() override
    {
        auto& d = engine::Director::instance();
        d.setDesignSize(engine::Director::designSizeForWindow(d.pixelWidth(), d.pixelHeight()));
        d.setFrameInterval(1.0 / 60);
        return true;
    }
};

// Points at the node's own string rather than a copy, so use it before the node changes or goes.
// Null means the node is neither of these two kinds.
const std::string* shownFrame(engine::Node* n)
{
    if (auto* s = dynamic_cast<engine::Sprite*>(n)) return &s->frameName();
    if (auto* s = dynamic_cast<engine::NineSlice*>(n)) return &s->frameName();
    return nullptr;
}

// A hidden node ends the descent, so visible children beneath it are not found either. The split
// at z 0 relies on the children being sorted by z: with -1, 0 and 2 the order is the -1 child, the
// node, then 0 and 2.
void walk(engine::Node* n, const std::function<bool(engine::Node*)>& test, std::vector<engine::Node*>& out)
{
    if (!n || !n->isVisible()) return;
    // Draw order: children below z 0, the node, then the rest.
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z() < 0; ++i) walk(kids[i].get(), test, out);
    if (test(n)) out.push_back(n);
    for (; i < kids.size(); ++i) walk(kids[i].get(), test, out);
}
} // namespace

Driver::Driver(int pixelWidth, int pixelHeight) : m_data(std::make_unique<TempDir>())
{
    // The clock is set before anything else starts, so whatever reads it later in the set-up sees
    // the fixed moment.
    engine::setClock(kStartMs);
    engine::resetSoftAssertCount();
    // Both callbacks hold this object's address, so the destructor must take them out again before
    // the lists they fill are gone.
    engine::setLogSink([this](engine::LogLevel, const std::string& line) { m_log.push_back(line); });
    engine::FrameLibrary::instance().setMissingListener([this](const std::string& name)
                                                        { m_missing.push_back(name); });

    auto& files = engine::FileSystem::instance();
    // Without the variable, or when it names no folder, the driver still starts, only without the
    // built assets.
    if (const char* assets = std::getenv("KV_ASSET_DIR"); assets && std::filesystem::is_directory(assets))
        files.addSearchPath(assets);
    engine::Settings::instance().open(m_data->file("settings.txt"));

    engine::WindowSettings window;
    window.width = pixelWidth;
    window.height = pixelHeight;
    window.headless = true;
    std::string error;
    // A failure is recorded and the constructor goes on, because gtest's fatal checks can't be
    // used in a constructor.
    if (!engine::Application::instance().open(window, error))
        ADD_FAILURE() << "the driver cannot draw: " << error;
    // Kept as a member so that the hooks live on after the launch call, for as long as the driver
    // does.
    m_plainHooks = std::make_unique<PlainHooks>();
    launch(*m_plainHooks);
}

Driver::~Driver()
{
    for (const std::string& name : m_missing)
        if (std::find(m_allowedMissing.begin(), m_allowedMissing.end(), name) == m_allowedMissing.end())
            ADD_FAILURE() << "missing sprite frame \"" << name << "\"";
    // The count must match exactly: announcing two and provoking one fails as well.
    if (engine::softAssertCount() != m_expectedAsserts)
    {
        std::string asserts;
        for (const std::string& line : m_log)
            if (line.rfind("Assert failed", 0) == 0) asserts += "\n  " + line;
        ADD_FAILURE() << engine::softAssertCount() << " soft assertions where the test expected "
                      << m_expectedAsserts << ":" << asserts;
    }
    // Closing comes before unhooking, while the lists still exist to take late messages. Frames
    // reported missing during the close no longer count, as the check above has run.
    engine::Application::instance().close();
    engine::FrameLibrary::instance().setMissingListener(nullptr);
    engine::setLogSink(nullptr);
}

bool Driver::launch(engine::AppHooks& hooks)
{
    bool ok = engine::Application::instance().launch(hooks);
    if (!ok) ADD_FAILURE() << "the application's launch failed";
    return ok;
}

// The director takes its first scene by a different call from a replacement, so the choice depends
// on whether one is running.
void Driver::run(engine::Scene* scene)
{
    auto& d = engine::Director::instance();
    if (d.currentScene())
        d.switchTo(scene);
    else
        d.startWith(scene);
    frames(1);
}

engine::Scene* Driver::show(engine::Node* node)
{
    engine::Scene* scene = engine::Scene::make();
    if (node) scene->addChild(node);
    run(scene);
    return scene;
}

// The clock takes whole milliseconds, so the fraction is kept for the next frame: three frames
// advance it by 16, 17 and 17, which is 50 in all. The remainder is a member, so many single steps
// add up to the same time as one long call.
void Driver::frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_owed += kFrameMs;
        int64_t whole = int64_t(m_owed);
        m_owed -= double(whole);
        // The clock moves first, so code run by the frame already sees the new time.
        engine::advanceClock(whole);
        engine::Application::instance().frame(1.0 / 60);
    }
}

void Driver::seconds(double s)
{
    // Rounds to the nearest frame: 0.5 gives 30, while 0.005 gives 0.3 and so steps none.
    frames(int(s * 60 + 0.5));
}

// Steps no frame, so several fingers can go down within the same one; the caller steps when ready.
void Driver::press(float x, float y, int finger)
{
    float px, py;
    auto& app = engine::Application::instance();
    app.toPixels(x, y, px, py);
    app.pointerDown(finger, px, py);
}

void Driver::moveTo(float x, float y, int finger)
{
    float px, py;
    auto& app = engine::Application::instance();
    app.toPixels(x, y, px, py);
    app.pointerMove(finger, px, py);
}

void Driver::release(float x, float y, int finger)
{
    float px, py;
    auto& app = engine::Application::instance();
    app.toPixels(x, y, px, py);
    app.pointerUp(finger, px, py);
}

// Down and up both arrive before the frame is stepped, so no frame runs while the finger is held.
void Driver::tap(float x, float y)
{
    press(x, y);
    release(x, y);
    frames(1);
}

void Driver::tap(const engine::Node* node)
{
    if (!node)
    {
        ADD_FAILURE() << "tap on a node that is not there; the stage shows:\n" << describeStage();
        return;
    }
    tap(centreOf(node));
}

void Driver::drag(engine::Vec2 from, engine::Vec2 to, int steps)
{
    // Keeps the division below from meeting zero.
    if (steps < 1) steps = 1;
    press(from.x, from.y);
    frames(1);
    for (int i = 1; i <= steps; ++i)
    {
        // The last step has t = 1 and lands on the target, where the finger then lifts. From x 0
        // to 80 in 8 steps the moves are 10, 20 and so on to 80, with 10 frames in all.
        float t = float(i) / float(steps);
        moveTo(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        frames(1);
    }
    release(to.x, to.y);
    frames(1);
}

// Text goes straight to the text input instead of through the application, so the director is told
// here that the event is over. No frame is stepped.
void Driver::type(std::string_view text)
{
    engine::TextInput::instance().insert(text);
    engine::Director::instance().afterEvent();
}

void Driver::compose(std::string_view text, int cursor)
{
    // A negative cursor means the end of the text, counted in bytes: one Chinese character in
    // UTF-8 puts it at 3.
    engine::TextInput::instance().compose(text, cursor < 0 ? int(text.size()) : cursor);
    engine::Director::instance().afterEvent();
}

void Driver::backspace()
{
    engine::TextInput::instance().backspace();
    engine::Director::instance().afterEvent();
}

void Driver::enter()
{
    engine::TextInput::instance().enter();
    engine::Director::instance().afterEvent();
}

void Driver::back()
{
    engine::KeyRouter::instance().back();
    engine::Director::instance().afterEvent();
}

void Driver::menu()
{
    engine::KeyRouter::instance().menu();
    engine::Director::instance().afterEvent();
}

// The pointers are borrowed from the scene, so look again after anything that may remove nodes.
// With no scene the list is empty.
std::vector<engine::Node*> Driver::findAll(const std::function<bool(engine::Node*)>& test) const
{
    std::vector<engine::Node*> out;
    walk(engine::Director::instance().currentScene(), test, out);
    return out;
}

engine::Node* Driver::findFrame(const std::string& frameName) const
{
    auto found = findAll(
        [&](engine::Node* n)
        {
            const std::string* f = shownFrame(n);
            return f && *f == frameName;
        });
    // The first in draw order is the one painted earliest, so it may lie beneath another match.
    return found.empty() ? nullptr : found.front();
}

engine::Node* Driver::findText(const std::string& text) const
{
    auto found = findAll(
        [&](engine::Node* n)
        {
            auto* l = dynamic_cast<engine::Label*>(n);
            // The whole text must match; findDescribed() is the one that accepts a part.
            return l && l->text() == text;
        });
    return found.empty() ? nullptr : found.front();
}

engine::Node* Driver::findDescribed(const std::string& text) const
{
    auto found = findAll([&](engine::Node* n) { return n->describe().find(text) != std::string::npos; });
    return found.empty() ? nullptr : found.front();
}

// Half the size is a point in the node's own space, such as (5, 4) for a 10 x 8 box, and toWorld()
// carries it to the stage. The node must not be null.
engine::Vec2 Driver::centreOf(const engine::Node* node)
{
    engine::Size s = node->contentSize();
    return node->toWorld(engine::Vec2(s.width / 2, s.height / 2));
}

std::string Driver::describeStage() const
{
    std::ostringstream out;
    // A std::function, because the lambda has to call itself by name. Unlike the searches it also
    // enters hidden nodes, so a failure message can show that the wanted node is there but not
    // visible.
    std::function<void(engine::Node*, int)> dump = [&](engine::Node* n, int depth)
    {
        if (!n) return;
        out << std::string(size_t(depth) * 2, ' ') << n->describe() << (n->isVisible() ? "" : " (hidden)")
            << "\n";
        for (auto& c : n->children()) dump(c.get(), depth + 1);
    };
    dump(engine::Director::instance().currentScene(), 0);
    return out.str();
}

std::string Driver::screenshot(const std::string& name)
{
    const char* env = std::getenv("KV_SCREEN_DIR");
    // A variable that is set but empty counts as unset.
    std::filesystem::path dir = env && *env ? env : "build/screens";
    std::error_code ec;
    // An error here is not reported by itself; it shows when the picture can't be saved.
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    auto& d = engine::Director::instance();
    // Draws without stepping, so taking a picture moves neither the clock nor the game.
    d.drawFrame();
    if (!d.saveScreenshot(path))
    {
        ADD_FAILURE() << "the screenshot " << path << " could not be written";
        return {};
    }
    return path;
}

} // namespace kvtest
