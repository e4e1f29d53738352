// An animation object: a short visual effect (frame animation, rising number, falling object,
// image that waits and fades, sprite travelling between two points) that owns one display node,
// is attached to a parent, started by its caller and advanced every frame by AniObjMgr, which
// releases it when it has finished. This base keeps the common state; AniObjKinds.h has the kinds.
#pragma once

#include "engine/action.h"
#include "engine/node.h"
#include "engine/sheetframe.h"

#include <string>
#include <vector>

namespace quorin
{

class AniObj : public engine::Ref
{
public:
    virtual void start() {}
    // Adds the frame time to the age.
    virtual void onIdle(float dt) { m_fAge += dt; }
    virtual bool isFinish() const { return false; }
    // Takes the node off its parent and drops its actions.
    virtual void releaseImp();
    virtual void setPosition(engine::Vec2 p);
    // Stores the parent and hangs the node in it at z.
    virtual void setParent(engine::Node* parent, int z);
    virtual void setScale(float s);
    virtual void setAnchorPoint(engine::Vec2 a);

    // A looping object with a loop time above 0 ends once its age has reached it.
    bool isLoopEnd() const { return m_bLoop && m_fLoopTime > 0 && m_fLoopTime <= m_fAge; }

    bool isAutoRelease() const { return m_bAutoRelease; }
    bool isLoop() const { return m_bLoop; }
    float age() const { return m_fAge; }
    float loopTime() const { return m_fLoopTime; }
    const std::string& name() const { return m_strName; }
    engine::Node* parent() const { return m_pParent.get(); }
    // The display node (a sprite or a bitmap-font label).
    engine::Node* node() const { return m_pNode.get(); }

    // The frames "<prefix>001.png" to "<prefix><count>.png" that exist; each missing one is a soft
    // assertion. Counts beyond three digits are cut, so a damaged table cannot ask for millions.
    static std::vector<engine::Ptr<engine::SheetFrame>> frameSequence(const std::string& prefix, int count);
    static constexpr int kMaxFrames = 999;

    AniObj() = default;

protected:
    friend class AniObjMgr;

    bool m_bAutoRelease = false;
    bool m_bLoop = false;
    float m_fAge = 0;
    float m_fLoopTime = -1;
    std::string m_strName;
    engine::Weak<engine::Node> m_pParent;
    engine::Ptr<engine::Node> m_pNode;
};

} // namespace quorin
