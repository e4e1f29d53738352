// The pack writer against the layout the game's reader expects, computed here byte by byte.
#include "Pack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace
{
// Puts the number together from its highest byte down, as the lowest is stored first: 07 00 00 00
// reads as 7.
uint32_t word(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
    return v;
}

// The caller must know the exact size. Longer data fails with a zlib error for want of room, and
// shorter data shows in the length that comes back.
std::string inflateTo(const std::string& packed, size_t size)
{
    std::string out(size, '\0');
    uLongf got = static_cast<uLongf>(size);
    int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &got,
                        reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    EXPECT_EQ(rc, Z_OK);
    EXPECT_EQ(got, size);
    return out;
}
} // namespace

TEST(Pack, LayoutMatchesTheReadersFormat)
{
    const std::string big(300, 'a'); // shrinks under zlib: stored compressed
    const std::string tiny = "xy";   // grows under zlib: stored raw
    std::string bytes, error;
    ASSERT_TRUE(assetbuild::writePack({{"big.csv", big}, {"t.xml", tiny}}, bytes, error)) << error;

    // A fatal check, because the header words are read next; the one on packedSize guards the cuts
    // below in the same way.
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(word(bytes, 0), 2u);
    const uint32_t indexSize = word(bytes, 4), packedSize = word(bytes, 8);
    // Each record takes 16 bytes plus its name: 23 for big.csv and 21 for t.xml, 44 together.
    EXPECT_EQ(indexSize, (16u + 7u) + (16u + 5u));
    ASSERT_LE(12u + packedSize, bytes.size());

    std::string index = inflateTo(bytes.substr(12, packedSize), indexSize);
    const auto& table = assetbuild::packScrambleTable();
    // Unscrambled only after inflating, the reverse of the writer's order.
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<char>(index[i] ^ table[i % 256]);

    const size_t data = 12 + packedSize;
    // Record 1: compressed, at offset 0.
    EXPECT_EQ(word(index, 0), 7u);
    EXPECT_EQ(word(index, 4), 300u);
    const uint32_t stored1 = word(index, 8);
    EXPECT_LT(stored1, 300u);
    EXPECT_EQ(word(index, 12), 0u);
    EXPECT_EQ(index.substr(16, 7), "big.csv");
    EXPECT_EQ(inflateTo(bytes.substr(data, stored1), 300), big);
    // Record 2: raw, right after the first entry's data.
    const size_t r2 = 16 + 7;
    EXPECT_EQ(word(index, r2), 5u);
    EXPECT_EQ(word(index, r2 + 4), 2u);
    EXPECT_EQ(word(index, r2 + 8), 2u);
    // The second entry starts where the first one's stored bytes end, with no gap between them.
    EXPECT_EQ(word(index, r2 + 12), stored1);
    EXPECT_EQ(index.substr(r2 + 16, 5), "t.xml");
    // Taken to the end of the pack, so stray bytes after the last entry would fail too.
    EXPECT_EQ(bytes.substr(data + stored1), tiny);
}

TEST(Pack, EmptyPackHasAHeaderAndAnEmptyIndex)
{
    std::string bytes, error;
    ASSERT_TRUE(assetbuild::writePack({}, bytes, error));
    EXPECT_EQ(word(bytes, 0), 0u);
    EXPECT_EQ(word(bytes, 4), 0u);
    // The third word is not expected to be 0, since zlib turns even empty input into a short
    // stream.
    EXPECT_EQ(bytes.size(), 12u + word(bytes, 8));
}

TEST(Pack, RefusesNamesTheReaderCannotServe)
{
    const struct
    {
        const char* what;
        std::vector<assetbuild::PackEntry> entries;
    } cases[] = {
        {"empty name", {{"", "x"}}},
        {"folder part", {{"maps/1.xml", "x"}}},
        {"backslash folder", {{"maps\\1.xml", "x"}}},
        {"name of 260 bytes", {{std::string(260, 'n'), "x"}}},
        {"same name twice", {{"a.csv", "1"}, {"a.csv", "2"}}},
    };
    for (const auto& c : cases)
    {
        // Fresh strings for each case, so an error text can't be left over from the one before.
        std::string bytes, error;
        EXPECT_FALSE(assetbuild::writePack(c.entries, bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string bytes, error;
    // The other side of the limit: 259 bytes is the longest name accepted, and 260 is refused
    // above.
    EXPECT_TRUE(assetbuild::writePack({{std::string(259, 'n'), "x"}}, bytes, error)) << "259 bytes still fit";
}
