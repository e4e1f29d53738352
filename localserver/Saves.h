// The server's data directory: one readable JSON save per account, replaced atomically, and a
// lock file that keeps a second server off the same directory. Account names never become paths:
// a save is named after a hash of the account.
#pragma once

#include <json/json.h>

#include <map>
#include <string>

namespace localserver
{

class SaveStore
{
public:
    ~SaveStore();

    // Takes the directory (made when missing) and its lock; false with a reason in error() when
    // the directory cannot be used or another server holds it.
    bool open(const std::string& dir);
    void close();
    const std::string& error() const { return m_error; }
    const std::string& dir() const { return m_dir; }

    enum LoadResult
    {
        kLoaded,
        kMissing,
        kDamaged, // the file is left as it is and the account refused
    };
    LoadResult load(const std::string& account, Json::Value& out) const;
    // Writes the save before the answer it backs goes out; false when the disk refused.
    bool save(const std::string& account, const Json::Value& state) const;

    // The server-wide state (the world boss and the rankings' markers), beside the account saves
    // and kept the same way.
    static constexpr const char* kWorldFile = "world.json";
    LoadResult loadWorld(Json::Value& out) const;
    bool saveWorld(const Json::Value& state) const;

    // The file name of an account's save: a hash in [0-9a-f], so any name is safe.
    static std::string fileName(const std::string& account);

private:
    LoadResult loadFile(const std::string& name, const std::string& account, Json::Value& out) const;
    bool saveFile(const std::string& name, const Json::Value& state) const;

    std::string m_dir;
    std::string m_error;
    int m_lockFd = -1;
};

} // namespace localserver
