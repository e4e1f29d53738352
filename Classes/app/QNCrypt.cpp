/*
 * Loads the pack's index into a map once and then serves entries by seeking in the file. The
 * function open reads the header, inflates and unscrambles the index, and fills m_entries;
 * getFileData looks up a base name and reads just that entry. A nonzero m_count is the sign that a
 * pack is usable, and it is set last. Failures give an empty optional.
 */
#include "app/QNCrypt.h"

#include "app/PackTable.h"
#include "engine/files.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

namespace
{
uint32_t le32(const uint8_t* p)
{
    // Assembles the value byte by byte, low byte first, so neither host byte order nor alignment
    // matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readAt(FILE* f, uint64_t offset, void* out, size_t n)
{
    if (std::fseek(f, long(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, f) == n;
}

std::string baseName(const std::string& path)
{
    // Either slash ends the directory part: "ui/icons/a.png" gives "a.png", so files with equal
    // base names share one entry.
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

struct File
{
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (f) std::fclose(f);
    }
    FILE* f;
};
} // namespace

QNCrypt& QNCrypt::getSingleton()
{
    // The lambda runs on the first call only, so the index is loaded before anyone receives the
    // reader.
    static QNCrypt* reader = []
    {
        auto* r = new QNCrypt; // read by every file load until exit
        r->initHead();
        return r;
    }();
    return *reader;
}

void QNCrypt::install()
{
    engine::FileSystem::instance().setPackReader([](const std::string& name)
                                                 { return QNCrypt::getSingleton().getFileData(name, "rb"); });
}

void QNCrypt::initHead()
{
    open({});
}

void QNCrypt::clear()
{
    m_count = m_indexSize = m_packedIndexSize = 0;
    m_entries.clear();
}

void QNCrypt::open(const std::string& path)
{
    // Clearing first means that each early return below leaves the pack off, even if another one
    // was open before.
    clear();
    m_path = path.empty() ? engine::FileSystem::instance().fullPath(kPackName) : path;
    if (m_path.empty()) return;
    File file(m_path);
    struct stat st;
    if (!file.f || ::fstat(fileno(file.f), &st) != 0) return;
    m_fileSize = uint64_t(st.st_size);

    uint8_t head[kHeaderBytes];
    if (!readAt(file.f, 0, head, sizeof head)) return;
    // A full header was read, so the file holds at least 12 bytes and the subtraction in the check
    // below cannot wrap.
    uint32_t count = le32(head), indexSize = le32(head + 4), packedSize = le32(head + 8);
    // Sizes are checked against the file and a bound before anything is allocated by them.
    if (count == 0 || indexSize == 0 || indexSize > kMaxIndex || packedSize > m_fileSize - kHeaderBytes)
        return;

    std::string packed(packedSize, '\0');
    if (!readAt(file.f, kHeaderBytes, packed.data(), packedSize)) return;
    std::string index(indexSize, '\0');
    uLongf got = indexSize;
    if (uncompress(reinterpret_cast<Bytef*>(index.data()), &got,
                   reinterpret_cast<const Bytef*>(packed.data()), packedSize) != Z_OK ||
        got != indexSize)
        return;
    // The XOR mask applies to the inflated bytes, so this step must follow uncompress.
    for (size_t i = 0; i < index.size(); ++i)
        index[i] = char(uint8_t(index[i]) ^ pack::kScrambleTable[i % 256]);

    const auto* p = reinterpret_cast<const uint8_t*>(index.data());
    size_t pos = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // A record that runs past the index, or an over-long name, ends the index there.
        if (indexSize - pos < 16) break;
        // A record is four 32-bit numbers and then the name, without a terminator. A 5-byte name
        // makes a record of 21 bytes.
        _NodeInfo node{le32(p + pos), le32(p + pos + 4), le32(p + pos + 8), le32(p + pos + 12)};
        // Comparing with the bytes left, not with a sum, avoids overflow and keeps pos within the
        // index.
        if (node.nameLen > kMaxName || indexSize - pos - 16 < node.nameLen) break;
        m_entries.emplace(std::string(index.data() + pos + 16, node.nameLen), node); // first wins
        pos += 16 + node.nameLen;
    }
    // This is the header's count; m_entries can hold fewer after an early break or a repeated
    // name.
    m_count = count;
    m_indexSize = indexSize;
    m_packedIndexSize = packedSize;
}

std::optional<std::string> QNCrypt::getFileData(const std::string& path, const char* mode) const
{
    if (m_count == 0 || !mode) return std::nullopt;
    if (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "rt") != 0)
        return std::nullopt;
    auto it = m_entries.find(baseName(path));
    if (it == m_entries.end()) return std::nullopt;
    const _NodeInfo& e = it->second;
    // A stored size below the full size marks zlib data: 400 of 1000 is inflated, 1000 of 1000 is
    // read raw.
    bool packed = e.storedSize < e.size;
    // Offsets count from the end of the packed index: with 500 index bytes, offset 20 lies at 12 +
    // 500 + 20 = 532. The 64-bit sum cannot wrap.
    uint64_t start = uint64_t(kHeaderBytes) + m_packedIndexSize + e.offset;
    uint64_t stored = packed ? e.storedSize : e.size;
    if (e.size > kMaxEntry || start + stored > m_fileSize) return std::nullopt;

    // The file is opened anew for each read, so calls share no file position.
    File file(m_path);
    if (!file.f) return std::nullopt;
    std::string out(e.size, '\0');
    if (!packed)
    {
        if (!readAt(file.f, start, out.data(), e.size)) return std::nullopt;
        return out;
    }
    std::string data(e.storedSize, '\0');
    if (!readAt(file.f, start, data.data(), e.storedSize)) return std::nullopt;
    uLongf got = e.size;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(data.data()),
                   e.storedSize) != Z_OK ||
        got != e.size)
        return std::nullopt;
    return out;
}

std::vector<std::string> QNCrypt::entryNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, node] : m_entries) names.push_back(name);
    return names;
}
