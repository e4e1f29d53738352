// Reading and writing game messages. Every message is a 5-byte header (sequence byte, 16-bit
// little-endian total length, category, id) and packed little-endian fields; names are 24-byte
// zero-padded fields and 64-bit ids travel as two 32-bit halves, low half first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin
{

constexpr int kHeaderSize = 5;
constexpr int kNameField = 24;
constexpr int kMaxFrame = 1440;

enum MsgCategory : uint8_t
{
    kServerMessage = 1,
    kClientRequest = 2,
    kLocalEvent = 255,
};

// Cuts a text to at most maxBytes without splitting a UTF-8 character.
std::string_view cutUtf8(std::string_view text, size_t maxBytes);
// Drops a trailing character that is incomplete (a field that ended inside it).
std::string_view trimPartialUtf8(std::string_view text);

// Bounds-checked reader. Reading past the end yields zeros and empty texts and clears ok();
// handlers test the length up front (atLeast) and change nothing when the message is short.
class MsgReader
{
public:
    MsgReader(const void* msg, int len);

    int length() const { return m_len; }
    uint8_t sequence() const { return byteAt(0); }
    uint16_t declaredLength() const { return uint16_t(byteAt(1) | byteAt(2) << 8); }
    uint8_t category() const { return byteAt(3); }
    uint8_t id() const { return byteAt(4); }
    bool is(uint8_t category, uint8_t id) const { return this->category() == category && this->id() == id; }

    // True when the message holds at least n bytes in all; logs the short message otherwise.
    bool atLeast(int n) const;

    uint8_t u8();
    int8_t i8() { return int8_t(u8()); }
    uint16_t u16();
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32();
    int32_t i32() { return int32_t(u32()); }
    int64_t i64();               // two halves, low first
    std::string name();          // a 24-byte name field
    std::string text(int bytes); // a text field of the given width, cut at its terminator
    std::string rest();          // the remaining bytes as a text, cut at a terminator
    void skip(int bytes);
    void seek(int offset);

    int offset() const { return m_pos; }
    int remaining() const { return m_pos < m_len ? m_len - m_pos : 0; }
    bool ok() const { return m_ok; }
    const uint8_t* data() const { return m_data; }

private:
    uint8_t byteAt(int i) const { return i < m_len ? m_data[i] : 0; }
    bool take(int n);

    const uint8_t* m_data;
    int m_len;
    int m_pos = kHeaderSize;
    bool m_ok = true;
};

// Writer for requests: fields are appended after the header; finish() fills in the length.
// A request of fixed total length is built with that length and comes out zero-padded to it.
class MsgWriter
{
public:
    explicit MsgWriter(uint8_t id, int fixedLength = 0, uint8_t category = kClientRequest);

    MsgWriter& u8(uint8_t v);
    MsgWriter& u16(uint16_t v);
    MsgWriter& u32(uint32_t v);
    MsgWriter& i32(int32_t v) { return u32(uint32_t(v)); }
    MsgWriter& i64(int64_t v);
    MsgWriter& name(std::string_view text); // 24 bytes: at most 23 of text, cut on a character
    MsgWriter& text(std::string_view text); // raw bytes, no terminator
    MsgWriter& zeros(int n);
    MsgWriter& at(int offset); // the next field goes at this byte offset (later bytes stay as they are)

    // Completes the header; a message that outgrew its fixed length is cut back with a soft assertion.
    const std::vector<uint8_t>& finish();
    int size() const { return int(m_bytes.size()); }

private:
    void put(const void* p, int n);

    std::vector<uint8_t> m_bytes;
    int m_pos = kHeaderSize;
    int m_fixed;
};

} // namespace quorin
