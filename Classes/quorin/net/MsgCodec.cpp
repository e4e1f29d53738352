/*
 * XORs a message's payload in place and leaves the 5-byte header readable. Encoding and decoding
 * share one routine, because applying the same byte twice restores the data.
 */
#include "quorin/net/MsgCodec.h"

#include "engine/log.h"

namespace quorin
{

namespace
{
void xorPayload(void* msg, int len, const MsgDecoderKey& key)
{
    KV_ASSERT(msg != nullptr, "codec: no message");
    KV_ASSERT(unsigned(len) > 4, "codec: message shorter than its header");
    const uint8_t* k = key.getKeyPtr();
    KV_ASSERT(k != nullptr, "codec: no key");
    KV_ASSERT(key.getKeySize() == 1, "codec: key is not one byte");
    // A 5-byte message has no payload and stays as it is.
    if (!msg || !k || len < 6) return;
    auto* p = static_cast<uint8_t*>(msg);
    for (int i = 5; i < len; ++i) p[i] ^= *k;
}
} // namespace

void MsgDecoder_Simple::decode(void* msg, int len, const MsgDecoderKey& key)
{
    xorPayload(msg, len, key);
}

void MsgDecoder_Simple::encode(void* msg, int len, const MsgDecoderKey& key)
{
    xorPayload(msg, len, key);
}

} // namespace quorin
