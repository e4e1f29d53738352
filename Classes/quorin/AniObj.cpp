/*
 * Handles the display node shared by the animation kinds and gathers their numbered frames. The
 * kinds make the node, so it may be null here, and the methods then leave it alone.
 */
#include "quorin/AniObj.h"

#include "engine/log.h"
#include "quorin/ImgMgr.h"

#include <cstdio>

namespace quorin
{

void AniObj::releaseImp()
{
    if (!m_pNode) return;
    m_pNode->cancelActions();
    // m_pNode keeps its reference, so the node outlives its removal from the parent.
    m_pNode->leaveParent(true);
}

void AniObj::setPosition(engine::Vec2 p)
{
    if (m_pNode) m_pNode->setPosition(p);
}

void AniObj::setParent(engine::Node* parent, int z)
{
    m_pParent = parent;
    if (m_pNode && parent) parent->addChild(m_pNode.get(), z);
}

void AniObj::setScale(float s)
{
    if (m_pNode) m_pNode->setScale(s);
}

void AniObj::setAnchorPoint(engine::Vec2 a)
{
    if (m_pNode) m_pNode->setAnchor(a);
}

std::vector<engine::Ptr<engine::SheetFrame>> AniObj::frameSequence(const std::string& prefix, int count)
{
    if (count > kMaxFrames)
    {
        KV_WARN("animation %s: %d frames cut to %d", prefix.c_str(), count, kMaxFrames);
        count = kMaxFrames;
    }
    std::vector<engine::Ptr<engine::SheetFrame>> frames;
    // A count of 12 asks for 001.png to 012.png after the prefix; 0 or less gives an empty list.
    for (int i = 1; i <= count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", i);
        std::string full = prefix + name;
        engine::SheetFrame* f = ImgMgr::getSingleton().getFrame(full.c_str());
        KV_ASSERT(f, "AniObj no frame");
        if (f)
            frames.emplace_back(f);
        else
            KV_WARN("animation frame %s missing", full.c_str());
    }
    return frames;
}

} // namespace quorin
