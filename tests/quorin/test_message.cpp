/*
 * Checks MsgReader and MsgWriter against messages written out byte by byte. A message has a
 * five-byte header, with the low byte of the total length at 1, the category at 3 and the id at 4,
 * followed by little-endian fields that the reader takes in order and the writer appends.
 */
#include "quorin/net/Message.h"

#include <cstring>

#include <gtest/gtest.h>

using quorin::MsgReader;
using quorin::MsgWriter;

TEST(Message, ReadsFieldsAtTheirOffsets)
{
    // 1/45 written out by hand: length 10, bits 0x00000105 at 5-8, days 3 at byte 9.
    const uint8_t msg[] = {0x7F, 10, 0, 1, 45, 0x05, 0x01, 0x00, 0x00, 3};
    MsgReader r(msg, sizeof msg);
    EXPECT_TRUE(r.is(1, 45));
    EXPECT_EQ(r.declaredLength(), 10);
    EXPECT_EQ(r.u32(), 0x105u);
    EXPECT_EQ(r.u8(), 3);
    EXPECT_TRUE(r.ok());
    // All ten bytes are used up: a further read gives 0 and turns ok() false.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());
}

TEST(Message, SixtyFourBitIdsTravelLowHalfFirst)
{
    const uint8_t msg[] = {0, 13, 0, 1, 7, 0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 0x00, 0x80};
    MsgReader r(msg, sizeof msg);
    EXPECT_EQ(uint64_t(r.i64()), 0x8000000212345678ull);

    std::vector<uint8_t> out = MsgWriter(9, 13).i64(int64_t(0x8000000212345678ull)).finish();
    ASSERT_EQ(out.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 5, out.end()),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 0x00, 0x80}));
}

TEST(Message, NamesAreCutAtTheirFieldOnACharacterBoundary)
{
    uint8_t msg[5 + 24 + 4] = {0, 33, 0, 1, 28};
    // 24 bytes with no terminator: eight three-byte characters; the last one is complete.
    const char* eight = "赵钱孙李周吴郑王";
    std::memcpy(msg + 5, eight, 24);
    MsgReader r(msg, sizeof msg);
    EXPECT_EQ(r.name(), "赵钱孙李周吴郑王");

    // 23 bytes of a name and one byte of a character cut in two.
    std::memcpy(msg + 5, "abcdefghijklmnopqrstuvw\xE5", 24);
    MsgReader cut(msg, sizeof msg);
    EXPECT_EQ(cut.name(), "abcdefghijklmnopqrstuvw");

    // The field is 29 - 5 = 24 bytes. Eight characters would fill it with no room for a zero byte,
    // so seven are kept: 21 bytes and three zeros.
    std::vector<uint8_t> out =
        MsgWriter(36, 29).name("诸葛亮诸葛亮诸葛亮诸葛亮").finish(); // 36 bytes of text
    ASSERT_EQ(out.size(), 29u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 5)), "诸葛亮诸葛亮诸"); // 21 bytes
    for (int i = 5 + 21; i < 29; ++i) EXPECT_EQ(out[i], 0) << i;
}

TEST(Message, FixedLengthRequestsArePaddedWithZeros)
{
    std::vector<uint8_t> out = MsgWriter(60, 6).finish();
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 6, 0, 2, 60, 0}));
    // With no length given, the message grows to 5 + 10 bytes and byte 1 follows.
    std::vector<uint8_t> grown = MsgWriter(41).text("0123456789").finish();
    EXPECT_EQ(grown.size(), 15u);
    EXPECT_EQ(grown[1], 15);
}

TEST(Message, ShortMessagesReadAsZeros)
{
    const uint8_t msg[] = {0, 6, 0, 1, 3};
    // The array does hold an id of 3 at byte 4, so the 0 below shows that the given length is what
    // counts.
    MsgReader r(msg, 3); // shorter than its own header
    EXPECT_FALSE(r.atLeast(6));
    EXPECT_EQ(r.id(), 0);
    EXPECT_EQ(r.i32(), 0);
    EXPECT_EQ(r.name(), "");
    EXPECT_FALSE(r.ok());
    MsgReader none(nullptr, 100);
    EXPECT_EQ(none.length(), 0);
}
