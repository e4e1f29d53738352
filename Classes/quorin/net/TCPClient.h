// The one connection to the game server: a blocking connect that gives up within a bound, sends
// under a lock on the caller's thread, and one I/O thread per connection that reads frames,
// decodes them, checks their sequence byte and hands them to the message processor. The connected
// and disconnected events travel the same way as server messages.
#pragma once

#include "quorin/LockImp.h"
#include "quorin/Thread.h"
#include "quorin/net/IPv4Addr.h"
#include "quorin/net/MsgCodec.h"
#include "quorin/net/NetKernel.h"

#include <atomic>
#include <cstdint>

namespace quorin
{

class TCPClient : public NetKernel
{
public:
    TCPClient(MsgProc* proc, MsgDecoder* codec);
    ~TCPClient() override; // stops the connection and joins its threads

    // Stores the address and connects on the calling thread: 0 connected, -1 no socket or the
    // server did not accept within the connect timeout.
    int init(const IPv4Addr& addr);
    int connect(const IPv4Addr& addr);
    // Starts the I/O thread of the connection made by init; -1 without one, or while one runs.
    int start();
    // Connects on the connect thread instead; -1 while it runs or a socket is open.
    int initEx(const IPv4Addr& addr);

    // Drops the connection without reporting it: the reading thread is woken, joined, and posts
    // nothing. The next init starts over with fresh counters.
    void release();
    // Ends the connection and both threads; wait joins them, otherwise they are only asked to end.
    void stop(bool wait);
    void initSystem() {}
    void releaseSystem() {}

    void onPeerConnect(void* peer) override;
    void onPeerDisconnect(void* peer) override;
    void* newPeer() override { return nullptr; }
    void deletePeer(void* peer) override {}
    // Shuts the socket down; the I/O thread then sees the end and posts the disconnected event.
    void cutPeer(void* peer) override;
    void setPeerData(void* peer, void* data) override { m_pPeerData = data; }
    void* getPeerData(void* peer) override { return m_pPeerData; }
    // Stamps the send sequence byte, encodes in place and writes every byte: len when all went out,
    // 0 otherwise (also without a socket). A dead socket raises no signal.
    int sendMsg(void* peer, char* msg, int len) override;
    int sendMsgEx(void* peer, char* msg, int len, bool encode) override;
    virtual void onRecvMsg(void* msg, int len);

    bool isConnected() const { return m_bConnected.load(); }
    const IPv4Addr& address() const { return m_addr; }
    // How long connect keeps trying before it gives up (default 5 s).
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }

    static constexpr int kSockBufSize = 32768;
    static constexpr int kDefaultConnectTimeoutMs = 5000;

private:
    static void* connectThreadMain(void* self);
    static void* ioThreadMain(void* self);
    void readLoop();
    bool recvAll(int fd, uint8_t* buf, int want);
    void closeIoSocket();

    Thread m_connectThread;
    Thread m_ioThread;
    MsgDecoderKey_Simple m_key;
    IPv4Addr m_addr;
    std::atomic<bool> m_bConnected{false};
    void* m_pPeerData = nullptr;
    uint8_t m_cRecvSeq; // the I/O thread's alone while it runs
    uint8_t m_cSendSeq; // under the send lock
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    // Guards the socket handle, the send counter and every write and close of the socket.
    LockImp m_sendLock;
    int m_nSocket = -1;
    int m_ioSocket = -1;              // the socket the running I/O thread reads
    std::atomic<bool> m_quiet{false}; // released: the reading thread reports nothing
};

} // namespace quorin
