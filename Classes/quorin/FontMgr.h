// The registry of named bitmap fonts, filled once when the game's screens start ("normal", "vip",
// ...) and read by every bitmap-font label.
#pragma once

#include "quorin/MapFont.h"

#include <map>
#include <string>

namespace quorin
{

class FontMgr
{
public:
    using Font = MapFont::Font;

    static FontMgr& getSingleton();

    // Adds a glyph to a font being built; a character already present keeps its glyph. Codes
    // outside a byte are refused.
    static void insertWord2Font(Font& font, int ch, const char* image, int dx, int dy);
    // Registers a copy; a name already registered keeps its first font.
    void addFont(const char* name, const Font& font);
    const Font* getFont(const char* name) const;

private:
    FontMgr() = default;
    std::map<std::string, Font> m_fonts;
};

} // namespace quorin
