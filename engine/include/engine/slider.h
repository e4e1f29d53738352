// A horizontal slider: a track, the part of the progress image up to the value, and a thumb the
// finger drags. Every change of the value, by the finger or by setValue, sends kValueChanged.
#pragma once

#include "engine/control.h"

namespace engine
{

class Sprite;

class Slider : public Control
{
public:
    // The content size is the track's; the progress image shows from its left edge.
    static Slider* make(Node* track, Sprite* progress, Node* thumb);

    void setMinimum(float v);
    void setMaximum(float v);
    float minimum() const { return m_min; }
    float maximum() const { return m_max; }
    // Clamped to the range; always reports kValueChanged.
    void setValue(float v);
    float value() const { return m_value; }

    Node* track() const { return m_track.get(); }
    Sprite* progress() const { return m_progress.get(); }
    Node* thumb() const { return m_thumb.get(); }

    bool fingerDown(Touch& touch) override;
    void fingerMove(Touch& touch) override;
    void fingerUp(Touch& touch) override;
    void fingerCancel(Touch& touch) override;
    std::string describe() const override;

protected:
    void stateChanged() override;

private:
    void layout();
    float valueAt(const Touch& touch) const;

    Ptr<Node> m_track;
    Ptr<Sprite> m_progress;
    Ptr<Node> m_thumb;
    float m_min = 0, m_max = 1, m_value = 0;
    bool m_tracking = false;
};

} // namespace engine
