/*
 * Builds and runs the effect kinds on top of AniObj. A constructor loads the pictures or font and
 * leaves a hidden node in m_pNode; start() shows it or sets its timing going, and isFinish() tells
 * when the effect is over. Most of the motion is left to engine actions whose closing callback
 * sets a flag on the object, while the wait-and-fade kind counts its own time in onIdle() and the
 * falling kind uses onIdle() to pass from fall to landing.
 */
#include "quorin/AniObjKinds.h"

#include "engine/log.h"
#include "quorin/FontMgr.h"
#include "quorin/ImgMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorin
{
namespace act = engine::act;

namespace
{
float seconds(int ms)
{
    // Negative table values count as 0; 250 ms gives 0.25.
    return float(std::max(0, ms)) / 1000.0f;
}

// A hidden sprite showing the first frame of a sequence, as every kind starts.
engine::Sprite* hiddenSprite(const std::vector<engine::Ptr<engine::SheetFrame>>& frames)
{
    engine::Sprite* s = engine::Sprite::make();
    // Without frames the sprite merely has no picture, so m_pNode is set either way and start()
    // can use it unchecked.
    if (!frames.empty()) s->setFrame(frames.front().get());
    s->setVisible(false);
    return s;
}
} // namespace

// --- Normal -----------------------------------------------------------------------------------------

AniObj_Normal::AniObj_Normal(const std::string& prefix, int count, int msPerFrame)
    : m_frames(frameSequence(prefix, count)), m_fDelay(seconds(msPerFrame))
{
    m_pNode = hiddenSprite(m_frames);
}

void AniObj_Normal::start()
{
    m_bStarted = true;
    m_bPlayed = false;
    m_pNode->cancelActions();
    m_pNode->setVisible(true);
    if (m_bLoop)
    {
        // This action never ends by itself, so no callback follows it; isFinish() goes by the loop
        // time instead.
        m_pNode->perform(act::forever(act::frames(m_frames, m_fDelay)));
        return;
    }
    // Weak, because the object owns the node and the node holds the action: a strong reference
    // would close a ring that keeps all three alive. If the object is gone when the callback runs,
    // nothing happens.
    engine::Weak<AniObj_Normal> self(this);
    auto played = [self]()
    {
        if (auto* o = self.get())
        {
            o->m_bPlayed = true;
            o->m_pNode->setVisible(false);
        }
    };
    m_pNode->perform(act::sequence({act::frames(m_frames, m_fDelay), act::call(played)}));
}

bool AniObj_Normal::isFinish() const
{
    // A looping object whose loop time is 0 or less never reports its end. One that does not loop
    // counts as finished until start() has run, so it must be started before this is asked.
    if (m_bLoop) return isLoopEnd();
    return !m_bStarted || m_bPlayed;
}

// --- Flying font ------------------------------------------------------------------------------------

AniObj_FlyingFont::AniObj_FlyingFont(const std::string& fontName, int durationMs, int rise)
    : m_fDuration(seconds(durationMs)), m_fRise(float(rise))
{
    const MapFont::Font* font = FontMgr::getSingleton().getFont(fontName.c_str());
    if (!font) KV_WARN("flying text: no bitmap font %s", fontName.c_str());
    // A missing font still yields a label, built on an empty font, so the other methods always
    // have a node to work on.
    MapFont* label = MapFont::create(font ? *font : MapFont::Font{}, kSize, kWrapWidth, 0);
    label->setVisible(false);
    m_pNode = label;
}

void AniObj_FlyingFont::start()
{
    m_bStarted = true;
    m_bDone = false;
    m_pNode->cancelActions();
    m_pNode->setVisible(true);
    // The fade of an earlier run leaves the label transparent, so a restart has to make it opaque
    // again.
    m_pNode->setOpacity(255);
    engine::Weak<AniObj_FlyingFont> self(this);
    auto risen = [self]()
    {
        if (auto* o = self.get())
        {
            o->m_bDone = true;
            o->m_pNode->setVisible(false);
        }
    };
    // Fade and rise run side by side for the same duration; only the rise carries the callback
    // that marks the end.
    m_pNode->perform(act::fadeOut(m_fDuration));
    m_pNode->perform(act::sequence({act::moveBy(m_fDuration, {0, m_fRise}), act::call(risen)}));
}

bool AniObj_FlyingFont::isFinish() const
{
    return !m_bStarted || m_bDone;
}

void AniObj_FlyingFont::setString(const char* text)
{
    label()->setString(text);
}

int AniObj_FlyingFont::getWidth() const
{
    return label()->getWidth();
}

// --- Wait and fade ----------------------------------------------------------------------------------

AniObj_WaitFadeOut::AniObj_WaitFadeOut(const std::string& frame, int waitMs, int showMs, int fadeMs)
    : m_nWait(std::max(0, waitMs)), m_nShow(std::max(0, showMs)), m_nFade(std::max(0, fadeMs))
{
    engine::SheetFrame* f = ImgMgr::getSingleton().getFrame(frame.c_str());
    KV_ASSERT(f, "AniObj no frame");
    engine::Sprite* s = engine::Sprite::make();
    if (f) s->setFrame(f);
    s->setVisible(false);
    m_pNode = s;
}

void AniObj_WaitFadeOut::start()
{
    m_pNode->setVisible(false);
    m_nElapsed = 0;
    m_bShown = false;
}

void AniObj_WaitFadeOut::onIdle(float dt)
{
    AniObj::onIdle(dt);
    // A negative count means the effect is not running; isFinish() reports it as finished, and
    // only start() sets the count to 0.
    if (m_nElapsed < 0) return;
    // Whole milliseconds; 64 bits so that no table value or frame time can overflow the sums.
    const int64_t before = m_nElapsed;
    // A negative frame time counts as 0, so the elapsed time never runs backwards.
    const int64_t now = before + int64_t(std::clamp(dt, 0.0f, 1e6f) * 1000);
    m_nElapsed = now;
    // With wait 500, show 1000 and fade 400 the fade begins at 1500. At 1600 a quarter of it is
    // over and the opacity is 0.75 * 255, cut to 191; at 1900 it is 0, and the first step beyond
    // that finishes the object.
    const int64_t showAt = m_nWait, fadeAt = showAt + m_nShow, fade = m_nFade;
    // Shown on the step that reaches the wait; a wait of 0 shows on the first step.
    if (!m_bShown && now >= showAt)
    {
        m_bShown = true;
        m_pNode->setVisible(true);
        m_pNode->setOpacity(255);
    }
    else if (before < fadeAt && fadeAt <= now)
        m_pNode->setOpacity(255);
    else if (fadeAt <= before && now <= fadeAt + fade && fade > 0)
        m_pNode->setOpacity(uint8_t((1.0 - double(now - fadeAt) / double(fade)) * 255));
}

bool AniObj_WaitFadeOut::isFinish() const
{
    return m_nElapsed < 0 || m_nElapsed > int64_t(m_nWait) + m_nShow + m_nFade;
}

// --- Fall and land ----------------------------------------------------------------------------------

AniObj_Down::AniObj_Down(const std::string& fallPrefix, int fallCount, int fallMs,
                         const std::string& landPrefix, int landCount, int landMs, int distance,
                         int durationMs, int angle)
    : m_fall(frameSequence(fallPrefix, fallCount)), m_land(frameSequence(landPrefix, landCount)),
      m_fFallDelay(seconds(fallMs)), m_fLandDelay(seconds(landMs)), m_fDistance(float(distance)),
      m_fDuration(seconds(durationMs)), m_fAngle(float(angle))
{
    m_pNode = hiddenSprite(m_fall);
}

void AniObj_Down::start()
{
    // The node's position is read below as the landing point. A second start would take a point in
    // mid-fall for it and lift the node once more, so it is ignored; setPosition() has to come
    // before start().
    if (m_bStarted) return;
    m_bStarted = true;
    engine::Vec2 p = m_pNode->position();
    // The fall starts above and to the left of the landing point for a positive angle. With
    // distance 300 and angle 45 the slant is 300, so the node begins 300 left and 300 up, turned
    // to 315 degrees.
    float slant = m_fDistance * std::tan(m_fAngle * std::numbers::pi_v<float> / 180.0f);
    m_pNode->setPosition(p.x - slant, p.y + m_fDistance);
    m_pNode->setRotation(360 - m_fAngle);
    m_pNode->perform(act::forever(act::frames(m_fall, m_fFallDelay)));
    engine::Weak<AniObj_Down> self(this);
    auto arrived = [self]()
    {
        if (auto* o = self.get()) o->m_bArrived = true;
    };
    m_pNode->perform(
        act::sequence({act::ease(engine::Ease::SineIn, act::moveTo(m_fDuration, p)), act::call(arrived)}));
    m_pNode->setVisible(true);
}

void AniObj_Down::onIdle(float dt)
{
    AniObj::onIdle(dt);
    // The callback only sets m_bArrived; the change to the landing frames happens here, and
    // m_bLanding lets it happen once.
    if (!m_bArrived || m_bLanding) return;
    m_bLanding = true;
    // The fall frames loop forever and would go on beside the landing frames; the tilt of the fall
    // is dropped as well.
    m_pNode->cancelActions();
    m_pNode->setRotation(0);
    engine::Weak<AniObj_Down> self(this);
    auto landed = [self]()
    {
        if (auto* o = self.get())
        {
            o->m_bLanded = true;
            o->m_pNode->setVisible(false);
        }
    };
    m_pNode->perform(act::sequence({act::frames(m_land, m_fLandDelay), act::call(landed)}));
}

// --- Move -------------------------------------------------------------------------------------------

AniObj_Move::AniObj_Move(const std::string& prefix, int count, int msPerFrame, const MovePath& path)
    : m_frames(frameSequence(prefix, count)), m_fDelay(seconds(msPerFrame)), m_path(path)
{
    m_pNode = hiddenSprite(m_frames);
}

void AniObj_Move::start()
{
    m_bStarted = true;
    m_bDone = false;
    m_pNode->cancelActions();
    // The path decides where the node begins, so a position set before start() is overwritten.
    m_pNode->setPosition(float(m_path.startX), float(m_path.startY));
    m_pNode->perform(act::forever(act::frames(m_frames, m_fDelay)));
    engine::Action* move = act::moveTo(seconds(m_path.durationMs), {float(m_path.endX), float(m_path.endY)});
    if (m_path.eased) move = act::ease(engine::Ease::SineIn, move);
    engine::Weak<AniObj_Move> self(this);
    auto arrived = [self]()
    {
        if (auto* o = self.get())
        {
            o->m_bDone = true;
            o->m_pNode->setVisible(false);
            // The frame loop has no end of its own and would keep running on the hidden sprite.
            o->m_pNode->cancelActions();
        }
    };
    m_pNode->perform(act::sequence({move, act::call(arrived)}));
    // Shown only after being placed at the start of the path.
    m_pNode->setVisible(true);
}

} // namespace quorin
