// Registry of the feature modules and the module side of the game-server connection: inbound
// messages queue up from the network thread and are handed to the modules one per frame.
#pragma once

#include "quorin/LockImp.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Module;
namespace Json
{
class Value;
}
namespace quorin
{
class MsgReader;
class TCPClient;
struct IPv4Addr;
} // namespace quorin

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
    ModuleMgr();
    ~ModuleMgr();

    void InitModule();
    void Run(float dt);
    int OnUserProcMessage(void* peer, void* msg, int len);
    void SendMsg(void* msg, int len);
    void Heart();
    void Push(void* peer, void* msg, int len);
    void GetData(int n);

    // --- the game-server connection ---
    // Drops any earlier connection, then connects (blocking, bounded) and starts reading: 1 when
    // connected, with the state back to 0 and the connect event queued; 0 when not, staying offline.
    int InitNet(const quorin::IPv4Addr& addr, bool flag);
    // Drops the connection without the lost-connection notice: offline, queue emptied, and what
    // was outstanding on it cleared.
    void Release();
    // Shuts the live socket down; the disconnect event follows on a later frame.
    void Cut();
    quorin::TCPClient& client();

    // Web replies by their "msgid"; each reads "result" first (0 success).
    void OnWebReply(int msgid, const Json::Value& reply);
    void OnLogin(const Json::Value& reply);
    void OnRefreshToken(const Json::Value& reply);
    void OnLogin_test(const Json::Value& reply);
    void OnServerVer(const Json::Value& reply);
    void OnServerUC(const Json::Value& reply);
    void OnActLogin(const Json::Value& reply) {}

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
    void clearQueue();
    void onConnectionClosed();

    struct InboundMessage
    {
        InboundMessage() {} // leaves the slot's bytes unset: only the message's own are written
        void* peer = nullptr;
        int len = 0;
        uint8_t data[1440];
    };

    std::vector<Module*> m_modules;
    std::deque<InboundMessage> m_queue;
    int m_netState = kNetConnected;
    Outbound m_outbound;
    bool m_netFlag = false;
    // Processor, codec and client; last, so the client's reading thread ends before the queue goes.
    struct Net;
    std::unique_ptr<Net> m_net;
};
