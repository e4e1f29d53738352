// The seam between the network and its user: a kernel (the TCP client) reads and writes frames and
// hands each complete message to a message processor, which the module layer implements. Also the
// two local events, connected and disconnected, that the kernel posts into the same stream as
// server messages.
#pragma once

#include "quorin/net/IPv4Addr.h"

#include <cstdint>

namespace quorin
{

class MsgDecoder;
class MsgDecoderKey;
class NetKernel;

// Local connection events: category 255, never encoded nor sequence-checked.
constexpr uint8_t kLocalPeerConnect = 1;
constexpr uint8_t kLocalPeerDisconnect = 2;
constexpr int kPeerConnectLength = 12;    // header, address (5-10), success flag (11)
constexpr int kPeerDisconnectLength = 11; // header, address (5-10)
constexpr int kPeerConnectFlagOffset = 11;

// Both fill msg (at least kPeerConnectLength bytes) and return the event's length.
int buildPCMsg_PeerConnect(uint8_t* msg, const IPv4Addr& addr, bool ok);
int buildPCMsg_PeerDisconnect(uint8_t* msg, const IPv4Addr& addr);

// Receives every message the kernel delivers, on the kernel's I/O thread.
class MsgProc
{
public:
    virtual ~MsgProc() = default;
    virtual int onHandleMessage(void* peer, void* msg, int len) = 0;

    void setKernel(NetKernel* kernel) { m_pKernel = kernel; }
    NetKernel* kernel() const { return m_pKernel; }

    // Forwarded to the kernel; without one nothing is sent and 0 is the answer.
    int sendMsg(void* peer, void* msg, int len);
    int sendMsgEx(void* peer, void* msg, int len, bool encode);
    void cutPeer(void* peer);
    void deletePeer(void* peer);
    void setPeerData(void* peer, void* data);
    void* getPeerData(void* peer);

private:
    NetKernel* m_pKernel = nullptr;
};

class NetKernel
{
public:
    NetKernel(MsgProc* proc, MsgDecoder* codec) : m_pProc(proc), m_pDecoder(codec) {}
    virtual ~NetKernel() = default;

    virtual int onHandleMessage(void* peer, void* msg, int len);
    virtual void onPeerConnect(void* peer) {}
    virtual void onPeerDisconnect(void* peer) {}
    virtual void* newPeer() = 0;
    virtual void deletePeer(void* peer) = 0;
    virtual void cutPeer(void* peer) = 0;
    virtual void setPeerData(void* peer, void* data) = 0;
    virtual void* getPeerData(void* peer) = 0;
    virtual int sendMsg(void* peer, char* msg, int len) = 0;
    virtual int sendMsgEx(void* peer, char* msg, int len, bool encode) = 0;

    void decode(void* msg, int len, const MsgDecoderKey& key);
    void encode(void* msg, int len, const MsgDecoderKey& key);

protected:
    MsgProc* m_pProc;
    MsgDecoder* m_pDecoder;
};

} // namespace quorin
