// The test driver: runs the real library without a display, on a clock that only moves when the
// test steps frames. Fingers go in by design position through the window's pixel mapping and the
// real touch dispatch; text goes in as the input method would send it. Each driver has a fresh
// data folder. A missing sprite frame or a soft assertion that the test did not announce fails it.
#pragma once

#include "common/TempDir.h"
#include "engine/application.h"
#include "engine/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Node;
class Scene;
} // namespace engine

namespace kvtest
{

class Driver
{
public:
    // The window size in pixels; the design size follows the game's rule (1280x720: 800x450).
    explicit Driver(int pixelWidth = 1280, int pixelHeight = 720);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The player's data folder, also the file system's writable path; the built assets are
    // searched after it.
    const TempDir& data() const { return *m_data; }

    // Launches with the game's own hooks instead of the plain ones.
    bool launch(engine::AppHooks& hooks);
    // Runs the scene (replacing the one that runs) and steps one frame so it is on the stage.
    void run(engine::Scene* scene);
    // Runs a fresh scene that holds only this node.
    engine::Scene* show(engine::Node* node);

    // Frames of 1/60 s; the clock moves with them.
    void frames(int count = 1);
    void seconds(double s);

    // Fingers by design position (origin lower left).
    void tap(float x, float y);
    void tap(engine::Vec2 p) { tap(p.x, p.y); }
    // Taps the middle of the node's box; fails the test when it is null.
    void tap(const engine::Node* node);
    void press(float x, float y, int finger = 0);
    void moveTo(float x, float y, int finger = 0);
    void release(float x, float y, int finger = 0);
    // Down at from, moves in steps (a frame after each), up at to.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8);

    // Text for the field that has the focus, as the input method sends it.
    void type(std::string_view text);
    void compose(std::string_view text, int cursor = -1);
    void backspace();
    void enter();
    void back();
    void menu();

    // The first node on the stage, in draw order, that shows the frame or the text.
    engine::Node* findFrame(const std::string& frameName) const;
    engine::Node* findText(const std::string& text) const;
    // The first node on the stage whose description holds the text (widgets of the game that draw
    // text without a label say it there).
    engine::Node* findDescribed(const std::string& text) const;
    // Every node on the stage that passes the test, in draw order.
    std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& test) const;
    // The middle of the node's box in design units.
    static engine::Vec2 centreOf(const engine::Node* node);
    // What the stage shows, one node a line, for failure messages.
    std::string describeStage() const;

    // Draws the current frame and saves it as <name>.png in the screenshot folder (KV_SCREEN_DIR,
    // else build/screens); answers the path, empty when it could not be written.
    std::string screenshot(const std::string& name);

    // The test announces what it provokes; anything else fails it.
    void expectSoftAsserts(int count) { m_expectedAsserts = count; }
    void allowMissingFrame(const std::string& name) { m_allowedMissing.push_back(name); }
    const std::vector<std::string>& missingFrames() const { return m_missing; }
    // Log lines so far, warnings and errors among them.
    const std::vector<std::string>& logLines() const { return m_log; }

private:
    std::unique_ptr<TempDir> m_data;
    std::unique_ptr<engine::AppHooks> m_plainHooks;
    std::vector<std::string> m_missing;
    std::vector<std::string> m_allowedMissing;
    std::vector<std::string> m_log;
    int m_expectedAsserts = 0;
    double m_owed = 0; // milliseconds of clock not yet advanced
};

} // namespace kvtest
