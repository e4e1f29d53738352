// Persistent key-value settings (integers and texts). flush() replaces the file atomically; a file
// that does not read back whole is set aside under a new name, never overwritten.
#pragma once

#include <map>
#include <string>

namespace engine
{

class Settings
{
public:
    static Settings& instance();

    // Loads the file at path (missing: empty settings). Returns false when it was damaged and set aside.
    bool open(const std::string& path);
    const std::string& path() const { return m_path; }

    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    void clear();

    bool flush();

    // The file's text form; parse() answers false for anything not written by serialise().
    std::string serialise() const;
    bool parse(const std::string& text);

private:
    std::string m_path;
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
};

} // namespace engine
