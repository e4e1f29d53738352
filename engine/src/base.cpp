/*
 * Counts references for shared objects and holds back releases in a pool until drain() lets them
 * go.
 */
#include "engine/base.h"

namespace engine
{

Ref::~Ref()
{
    if (m_alive) *m_alive = false;
}

void Ref::release()
{
    if (--m_refs == 0) delete this;
}

Ref* Ref::releaseLater()
{
    ReleasePool::instance().add(this);
    return this;
}

std::shared_ptr<bool> Ref::aliveFlag()
{
    // Made on first request; holders can keep it after the object dies and then read false.
    if (!m_alive) m_alive = std::make_shared<bool>(true);
    return m_alive;
}

ReleasePool& ReleasePool::instance()
{
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain()
{
    // Releasing may destroy objects whose destructors releaseLater others: loop until empty.
    while (!m_pending.empty())
    {
        std::vector<Ref*> batch;
        batch.swap(m_pending);
        for (Ref* r : batch) r->release();
    }
}

} // namespace engine
