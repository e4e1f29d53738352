/*
 * Lets a finger or a caller pick a value between m_min and m_max and shows it on a track. Touches
 * become values in valueAt, and a new value goes through setValue, which clamps it, lays out the
 * parts and then sends kValueChanged, so handlers see the slider already in its new state. layout
 * is the reverse of valueAt and places the thumb by the value's share of the range.
 */
#include "engine/slider.h"

#include "engine/sprite.h"

#include <algorithm>

namespace engine
{
namespace
{
// The thumb's grey while the slider is disabled.
constexpr Color3 kDisabledTint{128, 128, 128};
constexpr Color3 kPlain{255, 255, 255};
} // namespace

Slider* Slider::make(Node* track, Sprite* progress, Node* thumb)
{
    auto* s = new Slider();
    if (!s->init() || !track)
    {
        // The slider has not been handed to releaseLater yet, so it must be released here.
        s->release();
        return nullptr;
    }
    s->m_track = track;
    s->m_progress = progress;
    s->m_thumb = thumb;
    s->setContentSize(track->contentSize());
    s->setAnchor(0.5f, 0.5f);
    track->setAnchor(0, 0);
    track->setPosition(0, 0);
    s->addChild(track, 0);
    if (progress)
    {
        progress->setAnchor(0, 0);
        progress->setPosition(0, 0);
        s->addChild(progress, 1);
    }
    if (thumb)
    {
        thumb->setAnchor(0.5f, 0.5f);
        s->addChild(thumb, 2);
    }
    s->setTouchEnabled(true);
    s->layout();
    s->releaseLater();
    return s;
}

void Slider::setMinimum(float v)
{
    m_min = v;
    // m_min must not exceed m_max, or std::clamp in setValue is undefined. With a range of 0 to
    // 10, a minimum of 20 lifts the maximum to 20 too.
    if (m_max < m_min) m_max = m_min;
    setValue(m_value);
}

void Slider::setMaximum(float v)
{
    m_max = v;
    if (m_min > m_max) m_min = m_max;
    setValue(m_value);
}

void Slider::setValue(float v)
{
    m_value = std::clamp(v, m_min, m_max);
    layout();
    sendEvents(kValueChanged);
}

void Slider::layout()
{
    Size s = contentSize();
    float ratio = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0;
    if (m_progress)
    {
        // The frame's full size is the base, so the crop from an earlier call does not enter into
        // it.
        Size whole = m_progress->frame() ? m_progress->frame()->trimmedSize() : m_progress->contentSize();
        m_progress->setShownRect(Rect(0, 0, whole.width * ratio, whole.height));
        m_progress->setVisible(ratio > 0);
    }
    if (m_thumb) m_thumb->setPosition(s.width * ratio, s.height / 2);
}

void Slider::stateChanged()
{
    if (m_thumb) m_thumb->setColor(isEnabled() ? kPlain : kDisabledTint);
}

float Slider::valueAt(const Touch& touch) const
{
    float w = contentSize().width;
    if (w <= 0) return m_min;
    float ratio = std::clamp(toLocal(touch.location()).x / w, 0.0f, 1.0f);
    // With a range of 10 to 30 and a width of 200, x 50 gives a ratio of 0.25 and the value 15.
    return m_min + ratio * (m_max - m_min);
}

bool Slider::fingerDown(Touch& touch)
{
    if (m_tracking || !isEnabled() || !isShown()) return false;
    // The thumb may stand out of the track; a finger on it counts.
    Vec2 p = toLocal(touch.location());
    Size s = contentSize();
    float reach = m_thumb ? m_thumb->contentSize().height / 2 : 0;
    float slack = m_thumb ? m_thumb->contentSize().width / 2 : 0;
    // On a track 10 high with a thumb 30 high, reach is 15 and y may run from -10 to 20.
    bool inside = p.x >= -slack && p.x <= s.width + slack && p.y >= std::min(0.0f, s.height / 2 - reach) &&
                  p.y <= std::max(s.height, s.height / 2 + reach);
    if (!inside) return false;
    // While this is set, a second finger is turned down.
    m_tracking = true;
    setHighlighted(true);
    setValue(valueAt(touch));
    return true;
}

void Slider::fingerMove(Touch& touch)
{
    if (m_tracking) setValue(valueAt(touch));
}

void Slider::fingerUp(Touch& touch)
{
    if (!m_tracking) return;
    m_tracking = false;
    setHighlighted(false);
    setValue(valueAt(touch));
}

void Slider::fingerCancel(Touch&)
{
    // A cancelled touch does not restore the old value; it stays where the last touch put it.
    m_tracking = false;
    setHighlighted(false);
}

std::string Slider::describe() const
{
    return "Slider " + std::to_string(m_value);
}

} // namespace engine
