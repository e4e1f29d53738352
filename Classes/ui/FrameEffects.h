// The looping frame effects that buttons and images play over themselves ("ui_tx_N_%d.png"), and
// the one-effect-at-a-time holder both widgets share.
#pragma once

#include "engine/base.h"
#include "engine/sprite.h"

#include <string>
#include <vector>

namespace ui
{

struct FrameEffect
{
    const char* pattern; // printf pattern of the frame names, numbered from 1
    int frames;
    float delay; // seconds per frame
};

// Buttons know effects 1-14, 16 and 17; images 1-15. Null for a number the widget lacks.
const FrameEffect* buttonEffect(int number);
const FrameEffect* imageEffect(int number);

// The frame name of step i (from 1) of an effect.
std::string effectFrameName(const FrameEffect& e, int i);

// A sprite that loops the effect's frames forever, anchor (0, 0); null when its first frame is
// missing. Frames after the first that are missing are left out of the loop.
engine::Sprite* makeEffectSprite(const FrameEffect& e);

// A sprite that loops frames "<name>1.png" .. "<name><count>.png" forever.
engine::Sprite* makeLoopSprite(const std::string& name, int count, float delay);

// The one running effect of a widget.
class EffectSlot
{
public:
    // Starts the effect on the owner at (x, y), or, when one runs already and `moveRunning` is set,
    // moves that one there. Answers the effect's sprite.
    engine::Sprite* start(engine::Node* owner, const FrameEffect* e, float x, float y, int z,
                          bool moveRunning);
    void stop();
    engine::Sprite* sprite() const { return m_sprite.get(); }

private:
    engine::Weak<engine::Sprite> m_sprite;
};

} // namespace ui
