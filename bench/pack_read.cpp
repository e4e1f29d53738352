// Reading a pack entry through the reader, against a bare open, seek, read, uncompress and close
// of the same bytes. Prints both and their ratio.
#include "app/PackTable.h"
#include "app/QNCrypt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{
// Appends the value as four bytes, lowest first, whatever the byte order of the machine: 1000
// becomes E8 03 00 00.
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

// Compresses into zlib format. The buffer starts at the worst-case size; compress then sets n to
// the size really used, and the resize cuts off the rest.
std::string deflated(const std::string& in)
{
    uLongf n = compressBound(uLong(in.size()));
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()),
             uLong(in.size()));
    out.resize(n);
    return out;
}
} // namespace

int main()
{
    // One table-like entry of about 40 KB, compressed, behind a few others.
    std::string text;
    for (int r = 0; r < 1000; ++r)
        text += std::to_string(100000 + r) + ",名将,说明文字," + std::to_string(r * 7) + "\r\n";
    std::string packed = deflated(text);
    std::string index, data;
    for (int i = 0; i < 50; ++i)
    {
        std::string name = "entry" + std::to_string(i) + ".csv";
        // An index record is the name's length, the size unpacked, the size stored, the offset
        // within the data area and then the name itself. The offset is taken before the data is
        // appended, so entry 0 gets 0 and entry 2 gets twice the packed size.
        put32(index, uint32_t(name.size()));
        put32(index, uint32_t(text.size()));
        put32(index, uint32_t(packed.size()));
        put32(index, uint32_t(data.size()));
        index += name;
        data += packed;
    }
    // The XOR depends on the position in the whole index, not in a record, and has to come before
    // compression, because it covers the unpacked bytes.
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = char(uint8_t(index[i]) ^ pack::kScrambleTable[i % 256]);
    std::string packedIndex = deflated(index);
    std::string file;
    // Three 32-bit fields form a 12-byte header: entry count, index size unpacked and index size
    // stored. The compressed index and the data area follow.
    put32(file, 50);
    put32(file, uint32_t(index.size()));
    put32(file, uint32_t(packedIndex.size()));
    file += packedIndex + data;

    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvoran-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
    std::string dir = ::mkdtemp(tmpl.data());
    std::string path = dir + "/data.mpg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path, std::ios::binary) << file;
    QNCrypt& reader = QNCrypt::getSingleton();
    reader.open(path);
    // Header, stored index and the 37 equally long entries before it give the absolute offset. The
    // bare loop gets it ready-made and does no lookup by name.
    long at = long(12 + packedIndex.size() + 37 * packed.size()); // entry37.csv

    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::time_point a, Clock::time_point b)
    { return std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count(); };
    constexpr int kReads = 2000;
    std::vector<int64_t> bareRuns, ourRuns;
    // Adding up the sizes keeps the results in use. When both sides deliver the full entry, the
    // sum is 9 x 2 x 2000 = 36,000 times the text size.
    size_t sink = 0;
    for (int run = 0; run < 9; ++run)
    {
        auto t0 = Clock::now();
        for (int i = 0; i < kReads; ++i)
        {
            FILE* f = std::fopen(path.c_str(), "rb");
            std::fseek(f, at, SEEK_SET);
            // The buffers are allocated anew for each read, so the bare time includes their
            // allocation.
            std::vector<unsigned char> in(packed.size()), out(text.size());
            std::fread(in.data(), 1, in.size(), f);
            uLongf n = uLongf(out.size());
            uncompress(out.data(), &n, in.data(), uLong(in.size()));
            std::fclose(f);
            sink += n;
        }
        bareRuns.push_back(ns(t0, Clock::now()));
        t0 = Clock::now();
        // The request carries a folder, while the index holds only entry37.csv, so finding the
        // name is part of the time measured.
        for (int i = 0; i < kReads; ++i) sink += reader.getFileData("tables/entry37.csv")->size();
        ourRuns.push_back(ns(t0, Clock::now()));
    }
    std::sort(bareRuns.begin(), bareRuns.end());
    std::sort(ourRuns.begin(), ourRuns.end());
    // Index 4 is the median of the nine sorted runs; dividing by the reads per run gives
    // nanoseconds per read.
    double bare = double(bareRuns[4]) / kReads, ours = double(ourRuns[4]) / kReads;
    std::printf("entry of %zu bytes (%zu stored), %zu bytes read in all\n", text.size(), packed.size(), sink);
    std::printf("bare open/seek/read/uncompress/close: %.1f us\n", bare / 1e3);
    std::printf("pack reader:                          %.1f us\n", ours / 1e3);
    std::printf("ratio reader/bare:                    %.2f (goal: at most 1.25)\n", ours / bare);
    std::filesystem::remove_all(dir);
    return 0;
}
