// A fresh folder per test, made the search path and writable path of the file system, with
// helpers to write fixture files into it. Removed when the test ends.
#pragma once

#include "engine/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempDir
{
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelvoran-test-XXXXXX").string();
        m_path = ::mkdtemp(tmpl.data());
        auto& fs = engine::FileSystem::instance();
        fs.clearSearchPaths();
        fs.addSearchPath(m_path);
        fs.setWritablePath(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, std::string_view bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

private:
    std::string m_path;
};
