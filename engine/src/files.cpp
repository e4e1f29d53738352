/*
 * Finds and reads files by name through a list of search directories, with an optional pack asked
 * first, and replaces files on disk in one step. Reading goes from read to the pack, then to
 * readPlain, which resolves the name with fullPath and loads it with readPath. A missing or
 * unreadable file comes back as an empty optional, which differs from an empty file's empty
 * string.
 */
#include "engine/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

FileSystem& FileSystem::instance()
{
    static FileSystem fs;
    return fs;
}

void FileSystem::addSearchPath(const std::string& dir)
{
    if (dir.empty()) return;
    // Stored with a closing slash, so that fullPath can simply append the name.
    m_paths.push_back(dir.back() == '/' ? dir : dir + "/");
}

void FileSystem::clearSearchPaths()
{
    m_paths.clear();
}

void FileSystem::setWritablePath(const std::string& dir)
{
    m_writable = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// The first directory that has the name wins, in the order they were added. An absolute name skips
// the search, and only regular files count, so a directory of that name is passed over.
std::string FileSystem::fullPath(const std::string& name) const
{
    if (name.empty()) return {};
    struct stat st;
    if (name[0] == '/') return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? name : std::string();
    for (const std::string& dir : m_paths)
    {
        std::string path = dir + name;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

std::optional<std::string> FileSystem::read(const std::string& name) const
{
    if (m_pack)
        if (auto bytes = m_pack(name)) return bytes;
    return readPlain(name);
}

std::optional<std::string> FileSystem::readPlain(const std::string& name) const
{
    std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    return readPath(path);
}

std::optional<std::string> FileSystem::readPath(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; after an error the part read so far is not
    // returned.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return out;
}

bool FileSystem::writeAtomically(const std::string& path, std::string_view bytes)
{
    // Written beside the target, so the rename stays within one directory and readers see either
    // the old file or the whole new one.
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0)
    {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
        {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += w;
        left -= size_t(w);
    }
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    // "/save/a.dat" gives "/save/", and a bare "a.dat" gives an empty dir and so ".". The new file
    // is already in place, so a failure here does not change the result.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
