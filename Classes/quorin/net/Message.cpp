/*
 * Moves a cursor through packed message bytes, for reading and for writing. The reader's fields
 * pass through take, which on failure parks the cursor at the end and clears ok() for good. The
 * writer's fields pass through put, which overwrites or extends the buffer. finish comes last,
 * since the header's length is known only then.
 */
#include "quorin/net/Message.h"

#include "engine/log.h"

#include <cstring>

namespace quorin
{

std::string_view cutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    // text[n] is the first byte to be dropped, and it exists because the text is longer than
    // maxBytes. If it continues a character, the cut moves back to that character's start: a
    // 3-byte text of one ASCII letter and a 2-byte character, cut at 2, keeps 1 byte.
    size_t n = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// Drops a character that the end of a full field cut in two.
std::string_view trimPartialUtf8(std::string_view text)
{
    size_t n = text.size();
    size_t back = 0;
    while (back < 4 && back < n && (uint8_t(text[n - 1 - back]) & 0xC0) == 0x80) ++back;
    // An empty text, or one of continuation bytes alone, has no lead byte to judge by; returning
    // here also keeps the index below in range.
    if (back == n) return text;
    uint8_t lead = uint8_t(text[n - 1 - back]);
    // The lead byte tells the character's full length. A text ending in E4 B8 has back 1 and want
    // 3, but only 2 bytes are there, so both go.
    size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0x80) want = 1;
    return want == back + 1 ? text : text.substr(0, n - 1 - back);
}

// A null message or a length of zero or less gives m_len 0, so the header accessors return 0
// without touching the pointer.
MsgReader::MsgReader(const void* msg, int len)
    : m_data(static_cast<const uint8_t*>(msg)), m_len(msg && len > 0 ? len : 0)
{
}

bool MsgReader::atLeast(int n) const
{
    if (m_len >= n) return true;
    KV_WARN("message %d/%d too short: %d bytes, %d needed", category(), id(), m_len, n);
    return false;
}

bool MsgReader::take(int n)
{
    // A negative width is refused because it would move the cursor backwards.
    if (n < 0 || m_pos + n > m_len)
    {
        m_ok = false;
        // With nothing left, the next field fails too instead of being read from the wrong place.
        m_pos = m_len;
        return false;
    }
    return true;
}

uint8_t MsgReader::u8()
{
    if (!take(1)) return 0;
    return m_data[m_pos++];
}

uint16_t MsgReader::u16()
{
    if (!take(2)) return 0;
    uint16_t v = uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
    m_pos += 2;
    return v;
}

uint32_t MsgReader::u32()
{
    if (!take(4)) return 0;
    // Each byte is widened before its shift, as a top byte of 0x80 or more shifted by 24 would
    // overflow a signed int.
    uint32_t v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 |
                 uint32_t(m_data[m_pos + 2]) << 16 | uint32_t(m_data[m_pos + 3]) << 24;
    m_pos += 4;
    return v;
}

int64_t MsgReader::i64()
{
    // Two statements fix the order of the reads; within one expression it would be unspecified.
    uint64_t low = u32();
    uint64_t high = u32();
    return int64_t(high << 32 | low);
}

std::string MsgReader::text(int bytes)
{
    if (!take(bytes)) return {};
    const char* p = reinterpret_cast<const char*>(m_data + m_pos);
    size_t n = strnlen(p, size_t(bytes));
    m_pos += bytes;
    std::string_view t(p, n);
    // Only a field without a terminator can have been cut inside a character, so only that one is
    // trimmed.
    return std::string(n == size_t(bytes) ? trimPartialUtf8(t) : t);
}

std::string MsgReader::name()
{
    if (!take(kNameField)) return {};
    const char* p = reinterpret_cast<const char*>(m_data + m_pos);
    size_t n = strnlen(p, kNameField);
    m_pos += kNameField;
    std::string_view t(p, n);
    return std::string(n == size_t(kNameField) ? trimPartialUtf8(t) : t);
}

std::string MsgReader::rest()
{
    return text(remaining());
}

void MsgReader::skip(int bytes)
{
    if (take(bytes)) m_pos += bytes;
}

void MsgReader::seek(int offset)
{
    // Offsets count from the start of the message, header included. An offset equal to m_len is
    // valid and leaves nothing to read.
    if (offset < 0 || offset > m_len)
    {
        m_ok = false;
        m_pos = m_len;
        return;
    }
    m_pos = offset;
}

// The buffer starts zeroed at its fixed length, so fields never written go out as zeros. It holds
// at least a header, which the two stores below rely on.
MsgWriter::MsgWriter(uint8_t id, int fixedLength, uint8_t category)
    : m_bytes(size_t(fixedLength > kHeaderSize ? fixedLength : kHeaderSize), 0), m_fixed(fixedLength)
{
    m_bytes[3] = category;
    m_bytes[4] = id;
}

void MsgWriter::put(const void* p, int n)
{
    // After at(20) on a bare header, one byte makes the message 21 long, with zeros in bytes 5 to
    // 19.
    if (size_t(m_pos + n) > m_bytes.size()) m_bytes.resize(size_t(m_pos + n), 0);
    std::memcpy(m_bytes.data() + m_pos, p, size_t(n));
    m_pos += n;
}

MsgWriter& MsgWriter::u8(uint8_t v)
{
    put(&v, 1);
    return *this;
}

MsgWriter& MsgWriter::u16(uint16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(b, 2);
    return *this;
}

MsgWriter& MsgWriter::u32(uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
    return *this;
}

MsgWriter& MsgWriter::i64(int64_t v)
{
    u32(uint32_t(uint64_t(v)));
    return u32(uint32_t(uint64_t(v) >> 32));
}

MsgWriter& MsgWriter::name(std::string_view text)
{
    char field[kNameField] = {};
    // One byte is held back so that the field still ends in a zero.
    std::string_view cut = cutUtf8(text, kNameField - 1);
    std::memcpy(field, cut.data(), cut.size());
    put(field, kNameField);
    return *this;
}

MsgWriter& MsgWriter::text(std::string_view text)
{
    put(text.data(), int(text.size()));
    return *this;
}

MsgWriter& MsgWriter::zeros(int n)
{
    for (int i = 0; i < n; ++i) u8(0);
    return *this;
}

MsgWriter& MsgWriter::at(int offset)
{
    // Offsets inside the header are raised to 5, so a field cannot overwrite it.
    m_pos = offset < kHeaderSize ? kHeaderSize : offset;
    return *this;
}

const std::vector<uint8_t>& MsgWriter::finish()
{
    if (m_fixed > 0 && int(m_bytes.size()) > m_fixed)
    {
        KV_ASSERT(false, "request longer than its layout");
        m_bytes.resize(size_t(m_fixed));
    }
    if (m_bytes.size() > size_t(kMaxFrame))
    {
        KV_ASSERT(false, "request longer than a frame");
        m_bytes.resize(size_t(kMaxFrame));
    }
    // Taken after both cuts, so the header states the final size: 1440 is 0x05A0, written as A0
    // then 05.
    uint16_t len = uint16_t(m_bytes.size());
    m_bytes[1] = uint8_t(len);
    m_bytes[2] = uint8_t(len >> 8);
    return m_bytes;
}

} // namespace quorin
