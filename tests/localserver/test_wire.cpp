/*
 * Checks framing in both directions: FrameReader cuts a client's byte stream into frames, and
 * FrameWriter seals server messages. The reader tests build requests with wire(), push them in
 * through feed() and then ask next() for a frame, which answers with a frame, a wish for more
 * bytes or a refusal. The reader keeps unread bytes, the expected sequence byte and a refusal
 * between calls, so the order of feeding matters.
 */
#include "Wire.h"

#include "quorin/net/Message.h"
#include "quorin/net/MsgCodec.h"

#include <gtest/gtest.h>

using localserver::Bytes;
using localserver::FrameReader;
using quorin::kNetKey;

namespace
{
// A request as the client puts it on the wire: sequence byte, clear header, payload XORed.
Bytes wire(uint8_t seq, int declared, uint8_t category, uint8_t id, Bytes payload)
{
    // The declared length is separate from the payload's real size, so a case can lie about it. It
    // goes low byte first: 1440 is 0x05A0 and becomes A0 05.
    Bytes b{seq, uint8_t(declared & 0xff), uint8_t(declared >> 8), category, id};
    for (uint8_t p : payload) b.push_back(uint8_t(p ^ kNetKey));
    return b;
}
} // namespace

TEST(FrameReader, AcceptsOrRefusesByLengthCategoryAndSequence)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        FrameReader::Result expect;
    };
    // With the five header bytes these payloads make frames of exactly 1440 and 1441 bytes, one on
    // each side of the limit.
    Bytes big(1440 - 5, 7);
    Bytes tooBig(1441 - 5, 7);
    const Case cases[] = {
        {"a heartbeat", wire(kNetKey, 6, 2, 56, {0}), FrameReader::kFrame},
        {"a header-only request", wire(kNetKey, 5, 2, 56, {}), FrameReader::kFrame},
        {"a whole frame of 1440", wire(kNetKey, 1440, 2, 41, big), FrameReader::kFrame},
        {"a frame of 1441", wire(kNetKey, 1441, 2, 41, tooBig), FrameReader::kMalformed},
        {"a length below the header", wire(kNetKey, 4, 2, 56, {}), FrameReader::kMalformed},
        {"a server category", wire(kNetKey, 6, 1, 5, {0}), FrameReader::kMalformed},
        {"the wrong sequence byte", wire(uint8_t(kNetKey + 1), 6, 2, 56, {0}), FrameReader::kMalformed},
        {"a header cut short", {kNetKey, 6, 0}, FrameReader::kNeedMore},
        {"a body cut short", wire(kNetKey, 9, 2, 51, {1, 2}), FrameReader::kNeedMore},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new reader, because an accepted frame moves the expected sequence on
        // and a malformed one blocks what follows.
        FrameReader reader;
        reader.feed(c.bytes.data(), c.bytes.size());
        Bytes frame;
        EXPECT_EQ(reader.next(frame), c.expect) << c.what;
    }
}

TEST(FrameReader, ReassemblesBytesThatArriveOneAtATimeAndCountsOnAcrossTheWrap)
{
    FrameReader reader;
    Bytes stream;
    for (int i = 0; i < 300; ++i)
    {
        // The sum is cut to a byte, so frame 256 carries kNetKey again; 300 frames go well past
        // that wrap.
        Bytes f = wire(uint8_t(kNetKey + i), 9, 2, 51, {uint8_t(i), 0, 0, 0});
        stream.insert(stream.end(), f.begin(), f.end());
    }
    int frames = 0;
    Bytes frame;
    for (uint8_t b : stream)
    {
        reader.feed(&b, 1);
        while (reader.next(frame) == FrameReader::kFrame)
        {
            quorin::MsgReader r(frame.data(), int(frame.size()));
            ASSERT_TRUE(r.is(2, 51));
            EXPECT_EQ(r.u8(), uint8_t(frames)) << "payload decoded";
            ++frames;
        }
    }
    EXPECT_EQ(frames, 300);
}

TEST(FrameReader, StaysRefusedAfterAMalformedFrame)
{
    FrameReader reader;
    // Only five bytes follow a declared 2000, yet the answer is a refusal and not kNeedMore: the
    // header alone decides it.
    Bytes bad = wire(kNetKey, 2000, 2, 41, {});
    Bytes good = wire(kNetKey, 6, 2, 56, {0});
    reader.feed(bad.data(), bad.size());
    reader.feed(good.data(), good.size());
    Bytes frame;
    EXPECT_EQ(reader.next(frame), FrameReader::kMalformed);
    EXPECT_EQ(reader.next(frame), FrameReader::kMalformed);
}

TEST(FrameWriter, StampsItsOwnCounterAndEncodesOnlyThePayload)
{
    localserver::FrameWriter writer;
    quorin::MsgWriter w(12, 0, quorin::kServerMessage);
    w.u8(4);
    Bytes first = writer.seal(w.finish());
    EXPECT_EQ(first, (Bytes{kNetKey, 6, 0, 1, 12, uint8_t(4 ^ kNetKey)}));
    // With the first seal these 255 make 256, so the next one is stamped kNetKey again.
    for (int i = 1; i < 256; ++i) writer.seal(w.finish());
    EXPECT_EQ(writer.seal(w.finish())[0], kNetKey) << "the counter wraps after 256 messages";
}
