/*
 * Builds the bytes of the resource pack in memory. Each entry is checked and compressed in turn,
 * with its sizes and position going to the index and its bytes to a data block; then the index is
 * scrambled and compressed, and header, index and data are joined. The layout is shared with the
 * reader, so neither the field order nor the order of scrambling and compressing can change on one
 * side alone.
 */
#include "Pack.h"

#include "app/PackTable.h"

#include <set>
#include <zlib.h>

namespace assetbuild
{

namespace
{
constexpr size_t kMaxName = 259; // the reader keeps names in a 260-byte buffer

// Lowest byte first, whatever the machine: 258 gives the bytes 2, 1, 0, 0.
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

bool deflateAll(const std::string& in, std::string& out)
{
    // compressBound is the worst case, so the buffer cannot be too small. compress2 then changes
    // cap to the real length, to which out is cut.
    uLongf cap = compressBound(static_cast<uLong>(in.size()));
    out.resize(cap);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &cap, reinterpret_cast<const Bytef*>(in.data()),
                  static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out.resize(cap);
    return true;
}
} // namespace

const std::array<uint8_t, 256>& packScrambleTable()
{
    return pack::kScrambleTable; // shared with the game's reader
}

bool writePack(const std::vector<PackEntry>& entries, std::string& out, std::string& error)
{
    std::set<std::string> seen;
    std::string index, data;
    for (const PackEntry& e : entries)
    {
        if (e.name.empty() || e.name.size() > kMaxName || e.name.find_first_of("/\\") != std::string::npos)
        {
            error = "pack: bad entry name '" + e.name + "'";
            return false;
        }
        if (!seen.insert(e.name).second)
        {
            error = "pack: two files are named " + e.name;
            return false;
        }
        std::string packed;
        if (!deflateAll(e.data, packed))
        {
            error = "pack: cannot compress " + e.name;
            return false;
        }
        // Stored raw unless compression saves something: the reader tells them apart by the sizes.
        const std::string& stored = packed.size() < e.data.size() ? packed : e.data;
        // Four words before each name: name length, full size, stored size and offset. Equal sizes
        // mean raw data, which is why a tie above stores the original.
        put32(index, static_cast<uint32_t>(e.name.size()));
        put32(index, static_cast<uint32_t>(e.data.size()));
        put32(index, static_cast<uint32_t>(stored.size()));
        // Taken before the data is appended, and counted from the start of the data block, not of
        // the file.
        put32(index, static_cast<uint32_t>(data.size()));
        index += e.name;
        data += stored;
    }
    const auto& table = packScrambleTable();
    // XOR is its own inverse, so the reader inflates the index and applies the same table again.
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<char>(index[i] ^ table[i % 256]);
    std::string packedIndex;
    if (!deflateAll(index, packedIndex))
    {
        error = "pack: cannot compress the index";
        return false;
    }
    // out is touched only now, so a failure leaves it unchanged. The data block starts at 12 plus
    // the packed index size.
    out.clear();
    put32(out, static_cast<uint32_t>(entries.size()));
    put32(out, static_cast<uint32_t>(index.size()));
    put32(out, static_cast<uint32_t>(packedIndex.size()));
    out += packedIndex;
    out += data;
    return true;
}

} // namespace assetbuild
