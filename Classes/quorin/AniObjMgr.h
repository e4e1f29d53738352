// The named effects of "aniobj.csv": AniObjMgr makes animation objects by name, advances the live
// ones every frame and releases those that finished. It also holds the speed-up clock, the action
// manager that the battle runs its effects on at the battle speed (0 while paused).
#pragma once

#include "engine/action.h"
#include "quorin/AniObjKinds.h"
#include "quorin/BaseCSV.h"

#include <map>
#include <string>
#include <vector>

namespace quorin
{

// An action manager whose clock runs at a settable multiple of the frame time.
class ActionManager_SpeedUp : public engine::ActionClock
{
public:
    static ActionManager_SpeedUp* make();
    void setSpeed(float factor) { m_fSpeed = factor; }
    float speed() const { return m_fSpeed; }
    void update(float dt) override { advance(dt * m_fSpeed); }

    ActionManager_SpeedUp() = default;

private:
    float m_fSpeed = 1.0f;
};

class AniObjMgr : public BaseCSV
{
public:
    enum Kind
    {
        kNormal = 0,
        kFlyingFont = 1,
        kWaitFadeOut = 2,
        kDown = 3,
        kMove = 4,
    };
    static constexpr int kIntParams = 7;

    struct _AniObjInfo
    {
        int kind = kNormal;
        std::string str1, str2;
        int param[kIntParams] = {};
    };

    static AniObjMgr& getSingleton();

    // Makes the effect of that name on parent at z, not yet started: the caller places it and
    // calls start(). speedUp puts it on the speed-up clock; move is read by moving effects only,
    // which are not made without it. Null for an unknown name. The manager keeps the object.
    AniObj* newAniObj(engine::Node* parent, const char* name, bool autoRelease, bool loop, float loopTime,
                      int z, bool speedUp, const MovePath* move = nullptr);
    // Advances every live object and releases the finished ones that release themselves.
    void onIdle(float dt);
    // Releases every live object.
    void cleanup();
    AniObj* findAniObj(engine::Node* parent, const char* name) const;

    ActionManager_SpeedUp* speedUpClock() const { return m_pSpeedUp.get(); }
    size_t liveCount() const { return m_live.size(); }
    const _AniObjInfo* info(const char* name) const;

protected:
    void onLoadEnd() override;

private:
    AniObjMgr();
    AniObj* make(const _AniObjInfo& info, const MovePath* move) const;

    std::map<std::string, _AniObjInfo> m_effects;
    std::vector<engine::Ptr<AniObj>> m_live; // in creation order
    engine::Ptr<ActionManager_SpeedUp> m_pSpeedUp;
};

} // namespace quorin
