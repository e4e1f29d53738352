// A font choice under a character key: the font's name and two sizes.
#pragma once

#include <map>
#include <string>

namespace vrm
{

struct FontSetting
{
    std::string name;
    int size1 = 0;
    int size2 = 0;
};

// Adds a setting under key; a key already present keeps its setting.
inline void insertFont(std::map<char, FontSetting>& fonts, char key, const std::string& name, int size1,
                       int size2)
{
    fonts.emplace(key, FontSetting{name, size1, size2});
}

} // namespace vrm
