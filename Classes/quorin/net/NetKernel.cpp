/*
 * Connects a message processor with its network kernel and builds the local events for a peer's
 * connect and disconnect. A processor's calls go out through m_pKernel; the kernel passes messages
 * to m_pProc and payloads to m_pDecoder. Each of these links is asserted and then tested, so
 * without it a call gives 0 or null, or does nothing.
 */
#include "quorin/net/NetKernel.h"

#include "engine/log.h"
#include "quorin/net/MsgCodec.h"

#include <cstring>

namespace quorin
{

namespace
{
int buildEvent(uint8_t* msg, uint8_t id, int len, const IPv4Addr& addr)
{
    // The buffer must hold len bytes. Clearing it first gives the sequence byte and whatever is
    // not set below a defined zero.
    std::memset(msg, 0, size_t(len));
    msg[1] = uint8_t(len);
    msg[2] = uint8_t(len >> 8);
    msg[3] = 255;
    msg[4] = id;
    // The six address bytes land at 5 to 10: the four numbers, then the port high byte first,
    // unlike the length above.
    std::memcpy(msg + 5, &addr, sizeof addr);
    return len;
}
} // namespace

int buildPCMsg_PeerConnect(uint8_t* msg, const IPv4Addr& addr, bool ok)
{
    buildEvent(msg, kLocalPeerConnect, kPeerConnectLength, addr);
    // Set after buildEvent, which zeroes the whole message.
    msg[kPeerConnectFlagOffset] = ok ? 1 : 0;
    return kPeerConnectLength;
}

int buildPCMsg_PeerDisconnect(uint8_t* msg, const IPv4Addr& addr)
{
    return buildEvent(msg, kLocalPeerDisconnect, kPeerDisconnectLength, addr);
}

int MsgProc::sendMsg(void* peer, void* msg, int len)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    return m_pKernel ? m_pKernel->sendMsg(peer, static_cast<char*>(msg), len) : 0;
}

int MsgProc::sendMsgEx(void* peer, void* msg, int len, bool encode)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    return m_pKernel ? m_pKernel->sendMsgEx(peer, static_cast<char*>(msg), len, encode) : 0;
}

void MsgProc::cutPeer(void* peer)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    if (m_pKernel) m_pKernel->cutPeer(peer);
}

void MsgProc::deletePeer(void* peer)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    if (m_pKernel) m_pKernel->deletePeer(peer);
}

void MsgProc::setPeerData(void* peer, void* data)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    if (m_pKernel) m_pKernel->setPeerData(peer, data);
}

void* MsgProc::getPeerData(void* peer)
{
    KV_ASSERT(m_pKernel != nullptr, "message processor has no network kernel");
    return m_pKernel ? m_pKernel->getPeerData(peer) : nullptr;
}

int NetKernel::onHandleMessage(void* peer, void* msg, int len)
{
    KV_ASSERT(m_pProc != nullptr, "network kernel has no message processor");
    KV_ASSERT(unsigned(len) > 4, "message shorter than its header");
    // A bare 5-byte header counts as a message and is passed on. Shorter and negative lengths stop
    // here, so the processor can rely on the category and id bytes being present.
    if (!m_pProc || len < 5) return 0;
    return m_pProc->onHandleMessage(peer, msg, len);
}

void NetKernel::decode(void* msg, int len, const MsgDecoderKey& key)
{
    KV_ASSERT(m_pDecoder != nullptr, "network kernel has no codec");
    // Without a codec the bytes stay unchanged, and the caller gets no sign of it through a return
    // value.
    if (m_pDecoder) m_pDecoder->decode(msg, len, key);
}

void NetKernel::encode(void* msg, int len, const MsgDecoderKey& key)
{
    KV_ASSERT(m_pDecoder != nullptr, "network kernel has no codec");
    if (m_pDecoder) m_pDecoder->encode(msg, len, key);
}

} // namespace quorin
