/*
 * Turns an effect number into a looping sprite. A number is looked up in the button or image
 * table, the entry's pattern is expanded into frame names, and loop() builds the sprite from the
 * frames it finds. EffectSlot puts that sprite on a widget and keeps a weak reference to it, so
 * the widget's node tree decides how long it lives.
 */
#include "ui/FrameEffects.h"

#include "engine/action.h"
#include "engine/sheetframe.h"

#include <cstdio>

namespace ui
{
namespace
{
// Indexed by effect number; a null pattern means the widget has no such effect.
constexpr FrameEffect kButtonEffects[] = {
    {nullptr, 0, 0},
    {"ui_tx_1_%d.png", 13, 0.05f},
    {"ui_tx_2_%d.png", 18, 0.05f},
    {"ui_tx_3_%d.png", 8, 0.05f},
    {"ui_tx_4_%d.png", 16, 0.08f},
    {"ui_tx_5_%d.png", 20, 0.05f},
    {"ui_tx_6_%d.png", 20, 0.05f},
    {"ui_tx_7_%d.png", 10, 0.05f},
    {"ui_tx_8_%d.png", 13, 0.05f},
    {"ui_tx_9_%d.png", 13, 0.05f},
    {"ui_tx_10_%d.png", 15, 0.05f},
    {"ui_tx_11_%d.png", 13, 0.08f},
    {"ui_tx_12_%d.png", 9, 0.05f},
    {"ui_tx_13_ (%d).png", 1, 0.08f},
    {"ui_tx_14_%d.png", 12, 0.08f},
    {nullptr, 0, 0},
    {"ui_tx_16_%d.png", 17, 0.08f},
    {"ui_tx_17_%d.png", 20, 0.08f},
};

// Not a copy of the button table: here effect 4 has 12 frames instead of 16, effect 13 has 13
// instead of 1, 15 exists, and 16 and 17 do not.
constexpr FrameEffect kImageEffects[] = {
    {nullptr, 0, 0},
    {"ui_tx_1_%d.png", 13, 0.05f},
    {"ui_tx_2_%d.png", 18, 0.05f},
    {"ui_tx_3_%d.png", 8, 0.05f},
    {"ui_tx_4_%d.png", 12, 0.08f},
    {"ui_tx_5_%d.png", 20, 0.05f},
    {"ui_tx_6_%d.png", 20, 0.05f},
    {"ui_tx_7_%d.png", 10, 0.05f},
    {"ui_tx_8_%d.png", 13, 0.05f},
    {"ui_tx_9_%d.png", 13, 0.05f},
    {"ui_tx_10_%d.png", 15, 0.05f},
    {"ui_tx_11_%d.png", 13, 0.08f},
    {"ui_tx_12_%d.png", 9, 0.05f},
    {"ui_tx_13_ (%d).png", 13, 0.08f},
    {"ui_tx_14_%d.png", 12, 0.08f},
    {"ui_tx_15_%d.png", 12, 0.08f},
};

template <size_t N> const FrameEffect* pick(const FrameEffect (&table)[N], int number)
{
    // The negative test must come before the cast, which would turn -1 into a huge index. The
    // pointer returned leads into a constant table and is never freed.
    if (number < 0 || size_t(number) >= N || !table[number].pattern) return nullptr;
    return &table[number];
}

engine::Sprite* loop(const std::vector<std::string>& names, float delay)
{
    auto& cache = engine::FrameLibrary::instance();
    if (names.empty()) return nullptr;
    engine::Sprite* s = engine::Sprite::withFrame(names.front());
    if (!s) return nullptr;
    std::vector<engine::Ptr<engine::SheetFrame>> frames;
    for (const std::string& n : names)
        if (engine::SheetFrame* f = cache.frame(n)) frames.emplace_back(f);
    s->setAnchor(0, 0);
    // A single frame needs no action and simply stands still. With more, a round lasts the number
    // of found frames times the delay: button effect 3 takes 8 * 0.05 = 0.4 seconds.
    if (frames.size() > 1) s->perform(engine::act::forever(engine::act::frames(frames, delay)));
    return s;
}
} // namespace

const FrameEffect* buttonEffect(int number)
{
    return pick(kButtonEffects, number);
}

const FrameEffect* imageEffect(int number)
{
    return pick(kImageEffects, number);
}

std::string effectFrameName(const FrameEffect& e, int i)
{
    char buf[64];
    // The pattern is used as the format string, so it must hold exactly one %d; names over 63
    // characters are cut.
    std::snprintf(buf, sizeof buf, e.pattern, i);
    return buf;
}

engine::Sprite* makeEffectSprite(const FrameEffect& e)
{
    std::vector<std::string> names;
    for (int i = 1; i <= e.frames; ++i) names.push_back(effectFrameName(e, i));
    return loop(names, e.delay);
}

engine::Sprite* makeLoopSprite(const std::string& name, int count, float delay)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(name + std::to_string(i) + ".png");
    return loop(names, delay);
}

engine::Sprite* EffectSlot::start(engine::Node* owner, const FrameEffect* e, float x, float y, int z,
                                  bool moveRunning)
{
    // A running effect wins over the requested one: e is not looked at, so changing to another
    // effect takes a stop() first.
    if (engine::Sprite* running = m_sprite.get())
    {
        if (moveRunning) running->setPosition(x, y);
        return running;
    }
    if (!e || !owner) return nullptr;
    engine::Sprite* s = makeEffectSprite(*e);
    if (!s) return nullptr;
    s->setPosition(x, y);
    owner->addChild(s, z);
    m_sprite = s;
    return s;
}

void EffectSlot::stop()
{
    if (engine::Sprite* s = m_sprite.get())
    {
        // The parent may hold the last reference, so the sprite is not touched after leaveParent.
        // Calling stop() with nothing running is harmless.
        s->cancelActions();
        s->leaveParent();
    }
    m_sprite.reset();
}

} // namespace ui
