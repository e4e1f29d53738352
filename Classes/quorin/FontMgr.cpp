#include "quorin/FontMgr.h"

#include "engine/log.h"

namespace quorin
{

FontMgr& FontMgr::getSingleton()
{
    static FontMgr* mgr = new FontMgr;
    return *mgr;
}

void FontMgr::insertWord2Font(Font& font, int ch, const char* image, int dx, int dy)
{
    // A char from signed storage arrives negative; anything else outside a byte names no byte.
    if (ch < -128 || ch > 255)
    {
        KV_WARN("bitmap font: character code %d is not a byte", ch);
        return;
    }
    int key = static_cast<unsigned char>(ch);
    font.emplace(key, MapFont::FontState{image ? image : "", dx, dy});
}

void FontMgr::addFont(const char* name, const Font& font)
{
    m_fonts.emplace(name ? name : "", font);
}

const FontMgr::Font* FontMgr::getFont(const char* name) const
{
    auto it = m_fonts.find(name ? name : "");
    return it == m_fonts.end() ? nullptr : &it->second;
}

} // namespace quorin
