// The connection side of the module manager: local connection events, the timed modules and the
// socket. Filled in as the TCP client and the timed modules arrive.
#include "Module/ModuleMgr.h"

#include "Module/NetListenerMgr.h"
#include "quorin/net/Message.h"

void ModuleMgr::runTimedModules(float dt) {}

int ModuleMgr::onLocalEvent(quorin::MsgReader& event)
{
    if (event.id() == 1)
    {
        NetListenerMgr::getSingleton().onProc(event.length() > 11 && event.data()[11] == 1 ? 1 : 0, 0, 0);
    }
    else if (event.id() == 2)
    {
        m_netState = kNetOffline;
        {
            quorin::LockGuard guard(*this);
            m_queue.clear();
        }
        NetListenerMgr::getSingleton().onProc(3, 0, 0);
    }
    return 1;
}

void ModuleMgr::sendToNet(void* msg, int len) {}
