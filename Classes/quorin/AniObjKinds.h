// The five kinds of animation object that "aniobj.csv" describes; AniObjMgr makes them by name.
// Times come from the table in milliseconds, distances in design units.
#pragma once

#include "engine/sprite.h"
#include "quorin/AniObj.h"
#include "quorin/MapFont.h"

#include <cstdint>

namespace quorin
{

// Where a moving object starts and ends, how long it takes and whether it eases in.
struct MovePath
{
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    int durationMs = 0;
    int eased = 0; // non-zero: sine-in easing
};

// Plays a frame sequence once (then hides) or for ever.
class AniObj_Normal : public AniObj
{
public:
    AniObj_Normal(const std::string& prefix, int count, int msPerFrame);
    void start() override;
    bool isFinish() const override;
    engine::Sprite* sprite() const { return static_cast<engine::Sprite*>(m_pNode.get()); }

private:
    std::vector<engine::Ptr<engine::SheetFrame>> m_frames;
    float m_fDelay;
    bool m_bStarted = false;
    bool m_bPlayed = false;
};

// A bitmap-font text that rises and fades out (damage numbers).
class AniObj_FlyingFont : public AniObj
{
public:
    static constexpr int kSize = 30;
    static constexpr int kWrapWidth = 300;

    AniObj_FlyingFont(const std::string& fontName, int durationMs, int rise);
    void start() override;
    bool isFinish() const override;
    void setString(const char* text);
    int getWidth() const;
    MapFont* label() const { return static_cast<MapFont*>(m_pNode.get()); }

private:
    float m_fDuration;
    float m_fRise;
    bool m_bStarted = false;
    bool m_bDone = false;
};

// One picture that stays hidden for a while, shows, then fades; the last opacity stays.
class AniObj_WaitFadeOut : public AniObj
{
public:
    AniObj_WaitFadeOut(const std::string& frame, int waitMs, int showMs, int fadeMs);
    void start() override;
    void onIdle(float dt) override;
    bool isFinish() const override;
    int64_t elapsedMs() const { return m_nElapsed; }
    engine::Sprite* sprite() const { return static_cast<engine::Sprite*>(m_pNode.get()); }

private:
    int m_nWait, m_nShow, m_nFade;
    int64_t m_nElapsed = -1; // -1 until started
    bool m_bShown = false;
};

// Falls at an angle onto its position playing one sequence, then plays another as it lands.
class AniObj_Down : public AniObj
{
public:
    AniObj_Down(const std::string& fallPrefix, int fallCount, int fallMs, const std::string& landPrefix,
                int landCount, int landMs, int distance, int durationMs, int angle);
    void start() override;
    void onIdle(float dt) override;
    bool isFinish() const override { return m_bLanded; }
    engine::Sprite* sprite() const { return static_cast<engine::Sprite*>(m_pNode.get()); }

private:
    std::vector<engine::Ptr<engine::SheetFrame>> m_fall, m_land;
    float m_fFallDelay, m_fLandDelay;
    float m_fDistance, m_fDuration, m_fAngle;
    bool m_bStarted = false;
    bool m_bArrived = false;
    bool m_bLanding = false;
    bool m_bLanded = false;
};

// Travels from one point to another playing a looping sequence, then hides.
class AniObj_Move : public AniObj
{
public:
    AniObj_Move(const std::string& prefix, int count, int msPerFrame, const MovePath& path);
    void start() override;
    bool isFinish() const override { return !m_bStarted || m_bDone; }
    engine::Sprite* sprite() const { return static_cast<engine::Sprite*>(m_pNode.get()); }

private:
    std::vector<engine::Ptr<engine::SheetFrame>> m_frames;
    float m_fDelay;
    MovePath m_path;
    bool m_bStarted = false;
    bool m_bDone = false;
};

} // namespace quorin
