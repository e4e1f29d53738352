// Registry of the feature modules and the module side of the game-server connection: inbound
// messages queue up from the network thread and are handed to the modules one per frame.
#pragma once

#include "quorin/LockImp.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class Module;
namespace quorin
{
class MsgReader;
}

constexpr uint8_t kReqHeartbeat = 56; // 2/56, 6 bytes

enum NetState
{
    kNetConnected = 0, // connected (or just started), not yet in the game
    kNetInGame = 1,
    kNetOffline = 2,
};

class ModuleMgr : public quorin::LockImp
{
public:
    static ModuleMgr& getSingleton();

    void InitModule();
    void Run(float dt);
    int OnUserProcMessage(void* peer, void* msg, int len);
    void SendMsg(void* msg, int len);
    void Heart();
    void Push(void* peer, void* msg, int len);
    void GetData(int n);

    int netState() const { return m_netState; }
    void setNetState(int state) { m_netState = state; }
    const std::vector<Module*>& modules() const { return m_modules; }

    // Where requests go instead of the socket; tests read what the modules sent.
    using Outbound = std::function<void(const uint8_t* msg, int len)>;
    void setOutbound(Outbound sink) { m_outbound = std::move(sink); }

    int backgroundTime = 0; // whole seconds when the application last went to the background
    int lastHeartbeat = 0;

private:
    void runTimedModules(float dt);
    int onLocalEvent(quorin::MsgReader& event);
    void sendToNet(void* msg, int len);

    struct InboundMessage
    {
        void* peer = nullptr;
        int len = 0;
        uint8_t data[1440];
    };

    std::vector<Module*> m_modules;
    std::deque<InboundMessage> m_queue;
    int m_netState = kNetConnected;
    Outbound m_outbound;
};
