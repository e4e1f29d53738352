// The resource pack reader: "data.mpg" holds the game's files under their base names, each raw or
// zlib-compressed, behind a scrambled, compressed index. Every whole-file read asks the pack first
// (install() registers it with the file system); a damaged pack or entry is simply not served.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QNCrypt
{
public:
    static QNCrypt& getSingleton();
    // Makes the file system ask this reader before the search paths.
    static void install();

    // Reads the header and index of the pack found by the search paths; the pack stays off when
    // it is missing or damaged.
    void initHead();
    // Reads the header and index of the pack at path (empty: the search paths' "data.mpg").
    void open(const std::string& path);
    // An entry's contents by the base name of path, for the read modes "r", "rb" and "rt" only.
    std::optional<std::string> getFileData(const std::string& path, const char* mode = "rb") const;
    void clear();

    bool isOn() const { return m_count != 0; }
    size_t entryCount() const { return m_entries.size(); }
    std::vector<std::string> entryNames() const;

    struct _NodeInfo
    {
        uint32_t nameLen = 0;
        uint32_t size = 0;
        uint32_t storedSize = 0;
        uint32_t offset = 0;
    };

    static constexpr const char* kPackName = "data.mpg";
    static constexpr int kHeaderBytes = 12;
    static constexpr uint32_t kMaxName = 259;
    // Nothing is allocated by a size the pack claims above these.
    static constexpr uint32_t kMaxIndex = 16u << 20;
    static constexpr uint32_t kMaxEntry = 64u << 20;

private:
    QNCrypt() = default;

    std::string m_path;
    uint32_t m_count = 0;
    uint32_t m_indexSize = 0;
    uint32_t m_packedIndexSize = 0;
    uint64_t m_fileSize = 0;
    std::map<std::string, _NodeInfo> m_entries;
};
