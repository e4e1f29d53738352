#include "AllocWatch.h"
#include "app/PackTable.h"
#include "app/QNCrypt.h"
#include "common/TempDir.h"
#include "engine/files.h"

#include <cstdlib>
#include <zlib.h>

#include <gtest/gtest.h>

namespace
{
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

std::string deflated(const std::string& in)
{
    uLongf n = compressBound(uLong(in.size()));
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()),
             uLong(in.size()));
    out.resize(n);
    return out;
}

struct Rec
{
    std::string name;
    uint32_t size, stored, offset;
    uint32_t nameLen = ~0u; // the name's own length unless set
};

// A pack written out field by field: count, index size, packed index size, the scrambled and
// compressed index, then the data area.
struct PackLayout
{
    std::vector<Rec> recs;
    std::string data;
    uint32_t count = ~0u;    // the number of records unless set
    int indexSizeDelta = 0;  // a header that lies about the index size
    size_t keepBytes = ~0ul; // the file cut short

    std::string bytes() const
    {
        std::string index;
        for (const Rec& r : recs)
        {
            put32(index, r.nameLen == ~0u ? uint32_t(r.name.size()) : r.nameLen);
            put32(index, r.size);
            put32(index, r.stored);
            put32(index, r.offset);
            index += r.name;
        }
        for (size_t i = 0; i < index.size(); ++i)
            index[i] = char(uint8_t(index[i]) ^ pack::kScrambleTable[i % 256]);
        std::string packed = deflated(index);
        std::string out;
        put32(out, count == ~0u ? uint32_t(recs.size()) : count);
        put32(out, uint32_t(index.size()) + uint32_t(indexSizeDelta));
        put32(out, uint32_t(packed.size()));
        out += packed + data;
        if (keepBytes < out.size()) out.resize(keepBytes);
        return out;
    }
};

// "hello" raw at 0, "table" compressed after it, and a raw entry stored larger than its size.
PackLayout goodPack()
{
    std::string table = std::string(200, 'a') + "table";
    std::string packedTable = deflated(table);
    PackLayout p;
    p.data = "hello" + packedTable + "abcdefgh";
    uint32_t at = 5 + uint32_t(packedTable.size());
    p.recs = {
        {"hello.txt", 5, 5, 0},
        {"item.csv", uint32_t(table.size()), uint32_t(packedTable.size()), 5},
        {"big.bin", 4, 8, at},   // stored larger than its size: size bytes are read raw
        {"hello.txt", 3, 3, at}, // a second record of the same name: the first wins
    };
    return p;
}

struct Fixture : ::testing::Test
{
    TempDir dir;
    QNCrypt& pack = QNCrypt::getSingleton();
    void load(const PackLayout& layout)
    {
        dir.write("data.mpg", layout.bytes());
        pack.open(dir.file("data.mpg"));
    }
};
} // namespace

TEST_F(Fixture, ServesEntriesByBaseNameRawOrCompressed)
{
    load(goodPack());
    struct Case
    {
        const char* path;
        const char* mode;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"hello.txt", "rb", "hello"},
        {"tables/sub/hello.txt", "r", "hello"},
        {"tables\\sub\\hello.txt", "rt", "hello"},
        {"item.csv", "rb", std::string(200, 'a') + "table"},
        {"big.bin", "rb", "abcd"},
        {"hello.txt", "wb", std::nullopt},
        {"Hello.txt", "rb", std::nullopt},
        {"missing.txt", "rb", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pack.getFileData(c.path, c.mode), c.want) << c.path << " " << c.mode;
}

TEST_F(Fixture, FileReadsAskThePackFirstThenTheFolders)
{
    load(goodPack());
    dir.write("hello.txt", "from the folder");
    dir.write("only_here.txt", "folder only");
    QNCrypt::install();
    auto& fs = engine::FileSystem::instance();
    EXPECT_EQ(fs.read("hello.txt"), "hello");
    EXPECT_EQ(fs.read("only_here.txt"), "folder only");
    fs.setPackReader(nullptr);
}

TEST_F(Fixture, DamagedPacksServeNothingAndAllocateNothingByTheirSizes)
{
    struct Case
    {
        const char* what;
        PackLayout layout;
        bool on;
    };
    auto with = [](auto change)
    {
        PackLayout p = goodPack();
        change(p);
        return p;
    };
    const Case cases[] = {
        {"count 0", with([](PackLayout& p) { p.count = 0; }), false},
        {"index size that does not match", with([](PackLayout& p) { p.indexSizeDelta = 1; }), false},
        {"index size far too large", with([](PackLayout& p) { p.indexSizeDelta = 0x7FFFFFF0; }), false},
        {"cut inside the packed index", with([](PackLayout& p) { p.keepBytes = 20; }), false},
        {"cut inside the header", with([](PackLayout& p) { p.keepBytes = 7; }), false},
        {"count beyond the records", with([](PackLayout& p) { p.count = 0xFFFFFFF0u; }), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AllocWatch watch;
        load(c.layout);
        EXPECT_EQ(pack.isOn(), c.on);
        EXPECT_LT(watch.largest(), 1u << 20);
        EXPECT_EQ(pack.getFileData("hello.txt"), c.on ? std::optional<std::string>("hello") : std::nullopt);
    }
}

TEST_F(Fixture, DamagedRecordsAndEntriesAreSkipped)
{
    PackLayout p = goodPack();
    p.recs.push_back({"huge.bin", 0xFFFFFFF0u, 0xFFFFFFF0u, 0});         // larger than any entry may be
    p.recs.push_back({"past.bin", 100, 100, 0x7FFFFFFF});                // data past the end of the file
    p.recs.push_back({"bad.z", 50, 8, 0});                               // "hellota..." does not inflate
    p.recs.push_back({"short.z", 1000, uint32_t(p.data.size() - 5), 5}); // inflates to less than its size
    p.recs.push_back({"named", 1, 1, 0, 5000});                          // name runs past the index: ends it
    p.recs.push_back({"after.txt", 5, 5, 0});
    AllocWatch watch;
    load(p);
    for (const char* name : {"huge.bin", "past.bin", "bad.z", "short.z", "named", "after.txt"})
        EXPECT_EQ(pack.getFileData(name), std::nullopt) << name;
    EXPECT_EQ(pack.getFileData("item.csv"), std::string(200, 'a') + "table");
    EXPECT_LT(watch.largest(), 1u << 20);
}

TEST_F(Fixture, NoPackMeansOrdinaryFiles)
{
    pack.open(dir.file("data.mpg"));
    EXPECT_FALSE(pack.isOn());
    EXPECT_EQ(pack.getFileData("hello.txt"), std::nullopt);
}

TEST(PackFromTheAssetBuild, EveryEntryReadsBack)
{
    // The real pack shares its scramble table with this reader.
    const char* assets = std::getenv("KV_ASSET_DIR");
    std::string path = assets ? std::string(assets) + "/data.mpg" : "";
    if (path.empty() || !engine::FileSystem::readPath(path)) GTEST_SKIP() << "no data.mpg built";
    QNCrypt& pack = QNCrypt::getSingleton();
    pack.open(path);
    ASSERT_TRUE(pack.isOn());
    EXPECT_GT(pack.entryCount(), 0u);
    for (const std::string& name : pack.entryNames()) EXPECT_TRUE(pack.getFileData(name)) << name;
}
