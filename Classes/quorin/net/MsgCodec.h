// The payload codec: every message's bytes after the 5-byte header are transformed on the wire.
// The scheme sits behind a codec and a key so that another could take its place; the one in use is
// a one-byte XOR whose key (also the first sequence byte) is a build setting.
#pragma once

#include <cstdint>

#ifndef KV_NET_KEY
#error "KV_NET_KEY (the codec's key byte) is set by the build"
#endif

namespace quorin
{

constexpr uint8_t kNetKey = uint8_t(KV_NET_KEY);

class MsgDecoderKey
{
public:
    virtual ~MsgDecoderKey() = default;
    virtual uint8_t* getKeyPtr() = 0;
    virtual const uint8_t* getKeyPtr() const = 0;
    virtual int getKeySize() const = 0;
};

class MsgDecoderKey_Simple : public MsgDecoderKey
{
public:
    explicit MsgDecoderKey_Simple(uint8_t key = kNetKey) : m_key(key) {}
    uint8_t* getKeyPtr() override { return &m_key; }
    const uint8_t* getKeyPtr() const override { return &m_key; }
    int getKeySize() const override { return 1; }

private:
    uint8_t m_key;
};

class MsgDecoder
{
public:
    virtual ~MsgDecoder() = default;
    virtual void decode(void* msg, int len, const MsgDecoderKey& key) = 0;
    virtual void encode(void* msg, int len, const MsgDecoderKey& key) = 0;
};

// XOR of bytes 5 .. len-1 with the key byte, in place; encoding and decoding are the same.
class MsgDecoder_Simple : public MsgDecoder
{
public:
    void decode(void* msg, int len, const MsgDecoderKey& key) override;
    void encode(void* msg, int len, const MsgDecoderKey& key) override;
};

} // namespace quorin
