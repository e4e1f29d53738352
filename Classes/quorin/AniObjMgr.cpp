/*
 * Turns rows of the effect table into animation objects and keeps them until they are released.
 * Loading fills a map of records by name; newAniObj() finds a record, has make() build the
 * matching class and puts the object in the live list. onIdle() steps that list and drops finished
 * objects that release themselves, and cleanup() drops whatever is left. The caller starts each
 * object itself, through a pointer borrowed from the list.
 */
#include "quorin/AniObjMgr.h"

#include "engine/log.h"

#include <algorithm>

namespace quorin
{
namespace
{
// The match is exact, so an empty, misspelt or capitalised type becomes a plain frame sequence.
int kindFromName(const std::string& type)
{
    if (type == "flyingfont") return AniObjMgr::kFlyingFont;
    if (type == "waitfadeout") return AniObjMgr::kWaitFadeOut;
    if (type == "down") return AniObjMgr::kDown;
    if (type == "move") return AniObjMgr::kMove;
    return AniObjMgr::kNormal;
}
} // namespace

ActionManager_SpeedUp* ActionManager_SpeedUp::make()
{
    return engine::makeReleasedLater<ActionManager_SpeedUp>();
}

// Objects made with speedUp share this one clock: at speed 2 a frame of 0.016 s moves their
// actions on by 0.032 s.
AniObjMgr::AniObjMgr() : m_pSpeedUp(ActionManager_SpeedUp::make()) {}

AniObjMgr& AniObjMgr::getSingleton()
{
    static AniObjMgr* mgr = new AniObjMgr;
    return *mgr;
}

void AniObjMgr::onLoadEnd()
{
    static const char* const kIntColumns[kIntParams] = {
        "int_param1", "int_param2", "int_param3", "int_param4", "int_param5", "int_param6", "int_param7"};
    for (int r = 1; r < rows(); ++r)
    {
        CsvRow row = this->row(r);
        std::string name = row.text("name");
        if (m_effects.count(name)) continue; // the first row of a name wins
        _AniObjInfo& info = m_effects[name];
        info.kind = kindFromName(row.text("type"));
        info.str1 = row.text("str_param1");
        info.str2 = row.text("str_param2");
        for (int i = 0; i < kIntParams; ++i) info.param[i] = row.integer(kIntColumns[i]);
    }
}

const AniObjMgr::_AniObjInfo* AniObjMgr::info(const char* name) const
{
    auto it = m_effects.find(name ? name : "");
    return it == m_effects.end() ? nullptr : &it->second;
}

// Each kind reads the number columns its own way. Only kDown uses all seven; a move takes its
// frames from the table but its duration from the path.
AniObj* AniObjMgr::make(const _AniObjInfo& e, const MovePath* move) const
{
    const int* p = e.param;
    switch (e.kind)
    {
    case kNormal:
        return new AniObj_Normal(e.str1, p[0], p[1]);
    case kFlyingFont:
        return new AniObj_FlyingFont(e.str1, p[0], p[1]);
    case kWaitFadeOut:
        return new AniObj_WaitFadeOut(e.str1, p[0], p[1], p[2]);
    case kDown:
        return new AniObj_Down(e.str1, p[0], p[1], e.str2, p[2], p[3], p[4], p[5], p[6]);
    case kMove:
        return move ? new AniObj_Move(e.str1, p[0], p[1], *move) : nullptr;
    default:
        return nullptr;
    }
}

AniObj* AniObjMgr::newAniObj(engine::Node* parent, const char* name, bool autoRelease, bool loop,
                             float loopTime, int z, bool speedUp, const MovePath* move)
{
    const _AniObjInfo* e = info(name);
    if (!e) return nullptr;
    if (e->kind == kMove && !move)
    {
        KV_WARN("moving effect %s asked for without its path", name);
        return nullptr;
    }
    engine::Ptr<AniObj> obj;
    if (AniObj* made = make(*e, move))
    {
        obj = made;
        made->release(); // the list's reference is the only one
    }
    if (!obj) return nullptr;
    if (speedUp) obj->node()->setActionClock(m_pSpeedUp.get());
    m_live.push_back(obj);
    obj->setParent(parent, z);
    // An AniObj_Move that has not started reports itself finished, so with autoRelease the caller
    // must start it before the next onIdle().
    obj->m_bAutoRelease = autoRelease;
    obj->m_strName = name;
    obj->m_bLoop = loop;
    obj->m_fLoopTime = loopTime;
    return obj.get();
}

void AniObjMgr::onIdle(float dt)
{
    // A snapshot: an object's step may make or clean up others.
    std::vector<engine::Ptr<AniObj>> live = m_live;
    for (auto& obj : live)
    {
        obj->onIdle(dt);
        if (!obj->isFinish() || !obj->isAutoRelease()) continue;
        // An earlier step of this pass may have cleaned the object up already; the search keeps
        // releaseImp() from running on it twice.
        auto it = std::find(m_live.begin(), m_live.end(), obj);
        if (it == m_live.end()) continue;
        m_live.erase(it);
        obj->releaseImp();
    }
}

void AniObjMgr::cleanup()
{
    std::vector<engine::Ptr<AniObj>> live;
    // Emptying the list first means an object made during a release lands in the new list and is
    // kept.
    live.swap(m_live);
    for (auto& obj : live) obj->releaseImp();
}

// When several objects match, the oldest is returned.
AniObj* AniObjMgr::findAniObj(engine::Node* parent, const char* name) const
{
    std::string key = name ? name : "";
    for (auto& obj : m_live)
        if (obj->parent() == parent && obj->name() == key) return obj.get();
    return nullptr;
}

} // namespace quorin
