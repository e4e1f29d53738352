/*
 * Turns received bytes into decoded request frames and seals outgoing messages. Reader and writer
 * keep separate sequence counters, both starting at kNetKey.
 */
#include "Wire.h"

#include "quorin/net/Message.h"
#include "quorin/net/MsgCodec.h"

namespace localserver
{

namespace
{
// XOR undoes itself, so the same pass decodes and encodes. The header stays plain, which lets
// next() read the length first.
void xorPayload(Bytes& msg)
{
    for (size_t i = quorin::kHeaderSize; i < msg.size(); ++i) msg[i] ^= quorin::kNetKey;
}
} // namespace

FrameReader::FrameReader() : m_seq(quorin::kNetKey) {}

void FrameReader::feed(const uint8_t* data, size_t n)
{
    if (m_pos > 0 && m_pos == m_buf.size())
    {
        m_buf.clear();
        m_pos = 0;
    }
    m_buf.insert(m_buf.end(), data, data + n);
}

FrameReader::Result FrameReader::next(Bytes& frame)
{
    if (m_broken) return kMalformed;
    size_t have = m_buf.size() - m_pos;
    if (have < size_t(quorin::kHeaderSize)) return kNeedMore;
    const uint8_t* h = m_buf.data() + m_pos;
    // Low byte first: 0x2C then 0x01 gives 300, header included.
    int len = h[1] | h[2] << 8;
    // A request is never shorter than its header nor longer than a frame, and only requests come in.
    if (len < quorin::kHeaderSize || len > quorin::kMaxFrame || h[3] != quorin::kClientRequest)
    {
        m_broken = true;
        return kMalformed;
    }
    if (have < size_t(len)) return kNeedMore;
    frame.assign(h, h + len);
    m_pos += size_t(len);
    xorPayload(frame);
    if (frame[0] != m_seq)
    {
        m_broken = true;
        return kMalformed;
    }
    // Wraps from 255 to 0, as the one-byte field does.
    ++m_seq;
    return kFrame;
}

FrameWriter::FrameWriter() : m_seq(quorin::kNetKey) {}

Bytes FrameWriter::seal(Bytes msg)
{
    // A short message is padded with zeros to a full header.
    if (msg.size() < size_t(quorin::kHeaderSize)) msg.resize(quorin::kHeaderSize);
    msg[0] = m_seq++;
    xorPayload(msg);
    return msg;
}

} // namespace localserver
