// The game port's framing on the server side: splits a byte stream into frames (length checked,
// payload decoded, sequence byte checked against the client's counter) and seals outgoing
// messages with the server's own counter and the payload codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace localserver
{

using Bytes = std::vector<uint8_t>;

class FrameReader
{
public:
    FrameReader();
    enum Result
    {
        kNeedMore,  // no whole frame buffered yet
        kFrame,     // one decoded request in the out argument
        kMalformed, // bad length, wrong category or sequence: the connection must close
    };
    // Adds received bytes; then next() is called until it answers kNeedMore.
    void feed(const uint8_t* data, size_t n);
    Result next(Bytes& frame);
    uint8_t expectedSequence() const { return m_seq; }

private:
    Bytes m_buf;
    size_t m_pos = 0;
    uint8_t m_seq;
    bool m_broken = false;
};

// Stamps the next server sequence byte and encodes the payload in place.
class FrameWriter
{
public:
    FrameWriter();
    Bytes seal(Bytes msg);

private:
    uint8_t m_seq;
};

} // namespace localserver
