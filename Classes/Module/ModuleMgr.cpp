/*
 * Carries messages from the network thread to the modules and drives the work done each frame.
 * Push() fills the queue under the lock, and Run() takes one message out and passes it to
 * OnUserProcMessage(), which picks the local handler or the module chain. Requests leave through
 * SendMsg(), to the outbound sink if one is set, else to the socket.
 */
#include "Module/ModuleMgr.h"

#include "Module/Module.h"
#include "Module/ModuleList.h"
#include "Module/NetListenerMgr.h"
#include "Module/Request.h"
#include "engine/clock.h"
#include "quorin/net/Message.h"

#include <cstring>

ModuleMgr& ModuleMgr::getSingleton()
{
    static ModuleMgr mgr;
    return mgr;
}

void ModuleMgr::InitModule()
{
    // Set before the loop, so a second call, even from inside a module's Init(), registers nothing
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    // Module k's Init() runs before module k+1 is registered.
    for (Module* (*get)() : moduleOrder())
    {
        Module* m = get();
        m_modules.push_back(m);
        m->Init();
    }
}

void ModuleMgr::Push(void* peer, void* msg, int len)
{
    if (!msg || len <= 0) return;
    quorin::LockGuard guard(*this);
    // Copied straight into its slot: only the message's own bytes, never the whole slot twice.
    InboundMessage& rec = m_queue.emplace_back();
    rec.peer = peer;
    // A message longer than the 1440-byte slot is cut to fit, and len records the bytes kept.
    rec.len = len > int(sizeof rec.data) ? int(sizeof rec.data) : len;
    std::memcpy(rec.data, msg, size_t(rec.len));
}

void ModuleMgr::Run(float dt)
{
    InboundMessage rec;
    bool taken = false;
    {
        // The lock covers only the dequeue, so the network thread can go on queueing while a
        // handler runs.
        quorin::LockGuard guard(*this);
        if (!m_queue.empty())
        {
            rec = m_queue.front();
            m_queue.pop_front();
            taken = true;
        }
    }
    if (taken && rec.len != 0) OnUserProcMessage(rec.peer, rec.data, rec.len);
    // Tested after the dispatch, so a message that changes the state already counts in this frame.
    if (m_netState != kNetInGame) return;
    runTimedModules(dt);
    int now = int(engine::nowSeconds());
    // Zero means not started: the first in-game frame only notes the time. Started at second 100,
    // the first heartbeat goes out at 130, when the difference is 30.
    if (lastHeartbeat == 0)
        lastHeartbeat = now;
    else if (now - lastHeartbeat > 29)
    {
        Heart();
        lastHeartbeat = now;
    }
}

int ModuleMgr::OnUserProcMessage(void* peer, void* msg, int len)
{
    if (m_netState == kNetOffline) return 0;
    quorin::MsgReader r(msg, len);
    // Connection events stop here and are never offered to the modules.
    if (r.category() == quorin::kLocalEvent) return onLocalEvent(r);
    for (Module* m : m_modules)
        if (m->OnUserProcMessage(peer, msg, len)) return 1;
    return 0;
}

void ModuleMgr::SendMsg(void* msg, int len)
{
    if (m_outbound)
    {
        m_outbound(static_cast<const uint8_t*>(msg), len);
        return;
    }
    sendToNet(msg, len);
}

void ModuleMgr::Heart()
{
    Request(kReqHeartbeat, 6).send();
}

void ModuleMgr::GetData(int n)
{
    for (Module* m : m_modules) m->OnGetData(n);
}
