// The connection side of the module manager: the message processor that queues what the network
// thread reads, the client's life (connect, release, cut), the local connection events, the timed
// modules and the socket.
#include "Module/ModuleMgr.h"

#include "Module/NetListenerMgr.h"
#include "Module/Notify.h"
#include "app/HttpMgr.h"
#include "quorin/net/Message.h"
#include "quorin/net/TCPClient.h"

#include "Module/Mod_Arena.h"
#include "Module/Mod_Boss.h"
#include "Module/Mod_Chat.h"
#include "Module/Mod_Kfhd.h"
#include "Module/Mod_Kfhd2.h"
#include "Module/Mod_Mail.h"
#include "Module/Mod_Mask.h"
#include "Module/Mod_Online.h"
#include "Module/Mod_User.h"
#include "Module/Mod_War.h"

namespace
{
// Runs on the client's I/O thread: every message goes into the manager's queue.
class Mod_MsgProc : public quorin::MsgProc
{
public:
    explicit Mod_MsgProc(ModuleMgr& owner) : m_owner(owner) {}
    int onHandleMessage(void* peer, void* msg, int len) override
    {
        m_owner.Push(peer, msg, len);
        return 1;
    }

private:
    ModuleMgr& m_owner;
};
} // namespace

struct ModuleMgr::Net
{
    explicit Net(ModuleMgr& owner) : proc(owner), client(&proc, &codec) {}
    Mod_MsgProc proc;
    quorin::MsgDecoder_Simple codec;
    quorin::TCPClient client;
};

ModuleMgr::ModuleMgr() : m_net(std::make_unique<Net>(*this))
{
    HttpMgr::getSingleton().setReplyHandler([this](int msgid, const Json::Value& reply)
                                            { OnWebReply(msgid, reply); });
}

ModuleMgr::~ModuleMgr() = default;

quorin::TCPClient& ModuleMgr::client()
{
    return m_net->client;
}

int ModuleMgr::InitNet(const quorin::IPv4Addr& addr, bool flag)
{
    Release();
    m_netFlag = flag;
    quorin::TCPClient& c = m_net->client;
    c.releaseSystem();
    c.initSystem();
    m_net->proc.setKernel(&c);
    if (c.init(addr) != 0)
    {
        // The connect gave up: tell the screens, which would otherwise wait for an event.
        NetListenerMgr::getSingleton().onProc(kNotifyConnectFailed, 0, 0);
        return 0;
    }
    c.start();
    m_netState = kNetConnected;
    return 1;
}

void ModuleMgr::Release()
{
    // The client joins its reading thread here, so nothing of the old connection is queued after.
    m_net->client.release();
    m_netState = kNetOffline;
    clearQueue();
    onConnectionClosed();
}

void ModuleMgr::Cut()
{
    m_net->client.cutPeer(nullptr);
}

void ModuleMgr::clearQueue()
{
    quorin::LockGuard guard(*this);
    m_queue.clear();
}

void ModuleMgr::onConnectionClosed()
{
    // What was outstanding on the connection goes with it, whether it was lost or released.
    // The call list; each module provides its function:
    Mod_User::getSingleton().OnConnectionClosed();  // login pending, role creation, player id 0
    Mod_Chat::getSingleton().ClearNotify();         // the scrolling notices
    Mod_War::getSingleton().OnConnectionClosed();   // the pending stage battle
    Mod_Boss::getSingleton().OnConnectionClosed();  // the pending boss fight
    Mod_Arena::getSingleton().OnConnectionClosed(); // the opponent list is fetched again
    Mod_Mask::getSingleton().OnConnectionClosed();  // the tutorial robbery
}

void ModuleMgr::runTimedModules(float dt)
{
    // In this order, every in-game frame.
    Mod_Arena::getSingleton().onIdel(dt);
    Mod_Mail::getSingleton().Run(dt);
    Mod_Boss::getSingleton().Run(dt);
    Mod_User::getSingleton().Run(dt);
    Mod_Online::getSingleton().Run(dt);
    Mod_Kfhd::getSingleton().Run(dt);
    Mod_Kfhd2::getSingleton().Run(dt);
    Mod_Chat::getSingleton().onIdel(dt);
}

int ModuleMgr::onLocalEvent(quorin::MsgReader& event)
{
    if (event.id() == quorin::kLocalPeerConnect)
    {
        bool ok = event.length() > quorin::kPeerConnectFlagOffset &&
                  event.data()[quorin::kPeerConnectFlagOffset] == 1;
        NetListenerMgr::getSingleton().onProc(ok ? kNotifyConnected : kNotifyConnectFailed, 0, 0);
    }
    else if (event.id() == quorin::kLocalPeerDisconnect)
    {
        m_netState = kNetOffline;
        clearQueue();
        onConnectionClosed();
        NetListenerMgr::getSingleton().onProc(kNotifyConnectionLost, 0, 0);
    }
    return 1;
}

void ModuleMgr::sendToNet(void* msg, int len)
{
    m_net->proc.sendMsg(nullptr, msg, len);
}
