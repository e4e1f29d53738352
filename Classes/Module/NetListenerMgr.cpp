/*
 * Keeps the registered screens in order and delivers each broadcast to them. Since a screen may
 * register, remove or broadcast from inside its own onProc, entries are only marked while a walk
 * is running, and the outermost broadcast erases them at its end.
 */
#include "Module/NetListenerMgr.h"

#include <algorithm>

NetListenerMgr& NetListenerMgr::getSingleton()
{
    static NetListenerMgr hub;
    return hub;
}

// Registering a listed screen again moves it to the end: A, B, C becomes B, C, A. The new entry
// takes over the reference already held, so only an unlisted screen is retained.
void NetListenerMgr::addListener(NotifyListener* form)
{
    if (!form) return;
    quorin::LockGuard guard(*this);
    bool listed = false;
    for (Entry& e : m_list)
        if (e.form == form && !e.moved)
        {
            listed = true;
            e.moved = true;
        }
    if (!listed) form->retainListener();
    if (m_depth == 0) std::erase_if(m_list, [](const Entry& e) { return e.moved; });
    m_list.push_back({form, false});
}

void NetListenerMgr::removeListener(NotifyListener* form)
{
    if (!form) return;
    quorin::LockGuard guard(*this);
    // During a broadcast only the flag is set; the entry and its reference go when a walk next
    // reaches the screen.
    if (m_depth > 0)
    {
        form->listenerRemoved = true;
        return;
    }
    auto it = std::find_if(m_list.begin(), m_list.end(), [&](const Entry& e) { return e.form == form; });
    if (it == m_list.end()) return;
    m_list.erase(it);
    form->releaseListener();
}

void NetListenerMgr::onProc(int code, int a, long long b)
{
    quorin::LockGuard guard(*this);
    ++m_depth;
    bool stopped = false;
    // Walk by index and never erase during a walk: screens appended during the walk are reached in
    // the same broadcast, and a nested broadcast cannot shift the outer walk's place.
    for (size_t i = 0; i < m_list.size(); ++i)
    {
        if (m_list[i].moved) continue;
        // Copied out of the entry, because a registration inside onProc can grow the vector and
        // move its elements.
        NotifyListener* form = m_list[i].form;
        // A 0 ends delivery but not the walk, so flagged screens further on are still dropped.
        if (!form->listenerRemoved && !stopped) stopped = form->onProc(code, a, b) == 0;
        // Tested again after delivery, as the screen may have asked for its removal while handling
        // the code.
        if (form->listenerRemoved) dropLive(form);
    }
    if (--m_depth == 0) std::erase_if(m_list, [](const Entry& e) { return e.moved; });
}

void NetListenerMgr::dropLive(NotifyListener* form)
{
    for (Entry& e : m_list)
        if (e.form == form && !e.moved)
        {
            e.moved = true;
            // Comes after the mark and is the last use of the screen, which may not outlive this
            // release.
            form->releaseListener();
            return;
        }
}

bool NetListenerMgr::isListed(const NotifyListener* form) const
{
    quorin::LockGuard guard(const_cast<NetListenerMgr&>(*this));
    return std::any_of(m_list.begin(), m_list.end(),
                       [&](const Entry& e) { return e.form == form && !e.moved; });
}

int NetListenerMgr::listenerCount() const
{
    quorin::LockGuard guard(const_cast<NetListenerMgr&>(*this));
    return int(std::count_if(m_list.begin(), m_list.end(), [](const Entry& e) { return !e.moved; }));
}
