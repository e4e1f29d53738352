/*
 * Keeps JSON files in one directory that an exclusive lock reserves for a single store. open()
 * must succeed before any load or save, as it sets the directory their paths are built from.
 * Accounts and the world state share loadFile and saveFile and differ only in file name and in the
 * account name expected inside.
 */
#include "Saves.h"

#include "engine/files.h"
#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace localserver
{

namespace
{
constexpr const char* kLockName = "server.lock";

// FNV-1a, 64 bits, twice with different seeds: a name that cannot leave the directory.
uint64_t fnv(const std::string& s, uint64_t h)
{
    // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 names, are not sign-extended;
    // that would give another hash and so another file name.
    for (unsigned char c : s)
    {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
} // namespace

SaveStore::~SaveStore()
{
    close();
}

bool SaveStore::open(const std::string& dir)
{
    // Drops a lock held from an earlier open(), which would otherwise make flock refuse even the
    // same directory.
    close();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec))
    {
        m_error = "cannot use the data directory " + dir;
        return false;
    }
    std::string lock = dir + "/" + kLockName;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        m_error = "cannot open " + lock + ": " + std::strerror(errno);
        return false;
    }
    // The lock belongs to the open descriptor, not to the file's existence. The system frees it
    // when the process ends, so a server.lock left behind blocks nobody.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        m_error = "another server is already using the data directory " + dir;
        return false;
    }
    m_lockFd = fd;
    m_dir = dir;
    m_error.clear();
    return true;
}

void SaveStore::close()
{
    if (m_lockFd >= 0)
    {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

std::string SaveStore::fileName(const std::string& account)
{
    char buf[40];
    // Two hashes of 16 digits and ".json" make 37 characters, which fit buf with the closing null.
    // Changing a seed or the format would leave existing saves under names that are no longer
    // looked up.
    std::snprintf(buf, sizeof buf, "%016llx%016llx.json",
                  (unsigned long long)fnv(account, 14695981039346656037ull),
                  (unsigned long long)fnv(account, 0x9e3779b97f4a7c15ull));
    return buf;
}

SaveStore::LoadResult SaveStore::load(const std::string& account, Json::Value& out) const
{
    return loadFile(fileName(account), account, out);
}

bool SaveStore::save(const std::string& account, const Json::Value& state) const
{
    return saveFile(fileName(account), state);
}

SaveStore::LoadResult SaveStore::loadWorld(Json::Value& out) const
{
    return loadFile(kWorldFile, "", out);
}

bool SaveStore::saveWorld(const Json::Value& state) const
{
    return saveFile(kWorldFile, state);
}

SaveStore::LoadResult SaveStore::loadFile(const std::string& name, const std::string& account,
                                          Json::Value& out) const
{
    std::string path = m_dir + "/" + name;
    std::optional<std::string> text = engine::FileSystem::readPath(path);
    if (!text) return kMissing;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    Json::Value v;
    // The account name inside must match as well, so if two names ever hashed to one file, the
    // second would be refused instead of getting the first one's state. The state given to save()
    // must therefore carry its account name.
    if (!reader->parse(text->data(), text->data() + text->size(), &v, &errs) || !v.isObject() ||
        v.get("account", "").asString() != account)
    {
        KV_ERROR("the save %s is damaged; it is left untouched", path.c_str());
        return kDamaged;
    }
    // Reached only after every check, so out is unchanged unless the result is kLoaded.
    out = std::move(v);
    return kLoaded;
}

bool SaveStore::saveFile(const std::string& name, const Json::Value& state) const
{
    Json::StreamWriterBuilder b;
    b["indentation"] = " ";
    b["emitUTF8"] = true;
    std::string text = Json::writeString(b, state) + "\n";
    std::string path = m_dir + "/" + name;
    if (!engine::FileSystem::writeAtomically(path, text))
    {
        KV_ERROR("cannot write the save %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace localserver
