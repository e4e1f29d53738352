// Whole-file reads for the game. A read asks the registered pack reader first, then the search
// paths in order; the writable directory holds what the game saves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class FileSystem
{
public:
    static FileSystem& instance();

    void addSearchPath(const std::string& dir);
    void clearSearchPaths();
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const { return m_writable; }

    // The path of a file in the search paths, or "" when none has it.
    std::string fullPath(const std::string& name) const;

    // The pack reader answers names it holds and nullopt for the rest.
    using PackReader = std::function<std::optional<std::string>(const std::string& name)>;
    void setPackReader(PackReader reader) { m_pack = std::move(reader); }

    std::optional<std::string> read(const std::string& name) const;      // pack first
    std::optional<std::string> readPlain(const std::string& name) const; // search paths only

    // Replaces a file so that a kill at any moment leaves either the old or the new contents.
    static bool writeAtomically(const std::string& path, std::string_view bytes);
    static std::optional<std::string> readPath(const std::string& path);

private:
    std::vector<std::string> m_paths;
    std::string m_writable;
    PackReader m_pack;
};

} // namespace engine
