#include "quorin/MapFont.h"

#include "quorin/ImgMgr.h"

#include <algorithm>

namespace quorin
{

MapFont* MapFont::create(const Font& font, int size, int wrapWidth, int align)
{
    auto* label = engine::makeReleasedLater<MapFont>();
    label->setAnchor(0, 0);
    label->m_nWrapWidth = wrapWidth;
    label->m_nAlign = align;
    label->setSize(size);
    for (auto& [ch, glyph] : font) label->m_font.emplace(ch, glyph);
    return label;
}

void MapFont::setSize(int size)
{
    m_nSize = size;
    m_nHeight = size;
    m_nUnknownAdvance = size / 2;
}

void MapFont::releaseAll()
{
    for (auto& g : m_glyphs) removeChild(g.get(), true);
    m_glyphs.clear();
    m_strText.clear();
}

void MapFont::setString(const char* text)
{
    std::string t = text ? text : ""; // a copy: text may be our own string
    releaseAll();
    m_strText = t;

    const int s = m_nSize;
    const int wrap = m_nWrapWidth;
    m_nLines = 1;
    m_nHeight = s;
    int x = 0, y = 0, widest = 0;
    auto breakLine = [&]()
    {
        y -= s + kLineGap;
        m_nHeight += s + kLineGap;
        ++m_nLines;
        x = 0;
    };

    for (size_t i = 0; i < t.size(); ++i)
    {
        // The two characters backslash and n, as table texts write a line break.
        if (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == 'n')
        {
            breakLine();
            ++i;
            continue;
        }
        auto glyph = m_font.find(static_cast<unsigned char>(t[i]));
        engine::Sprite* sprite =
            glyph == m_font.end() ? nullptr : ImgMgr::getSingleton().loadImg(glyph->second.image.c_str());
        if (!sprite)
            x += m_nUnknownAdvance; // no glyph, or its picture is missing: leave a gap
        else
        {
            sprite->setAnchor(0, 0);
            m_glyphs.emplace_back(sprite);
            // Without a wrap width the text stays on one line.
            if (wrap > 0 && x >= wrap) breakLine();
            sprite->setPosition(float(x), float(y - glyph->second.dy));
            sprite->setColor(color());
            sprite->setOpacity(opacity());
            addChild(sprite);
            x = int(float(x) + sprite->contentSize().width - float(glyph->second.dx));
        }
        widest = std::max(widest, x);
    }
    m_nWidth = widest;

    // Glyph pictures are drawn for the base size: the label scales, and alignment and the line
    // offset are worked out in its own units.
    float shiftX = 0;
    if (m_nAlign == 1) shiftX = float((wrap - m_nWidth) / 2);
    if (m_nAlign == 2) shiftX = float(wrap - m_nWidth);
    const float k = float(s) / kBaseSize;
    setScale(k);
    float shiftY = float(m_nLines * kBaseSize - m_nHeight);
    if (k > 0)
    {
        if (m_nAlign == 2) shiftX += float(wrap) * (1 - k) / k;
        if (m_nAlign == 1) shiftX += float(wrap) * (1 - k) * 0.5f / k;
    }
    for (auto& g : m_glyphs) g->setPosition(g->position() + engine::Vec2(shiftX, shiftY));
}

void MapFont::setColor(engine::Color3 c)
{
    Node::setColor(c);
    for (auto& g : m_glyphs) g->setColor(c);
}

void MapFont::setOpacity(uint8_t o)
{
    Node::setOpacity(o);
    for (auto& g : m_glyphs) g->setOpacity(o);
}

std::string MapFont::describe() const
{
    return "MapFont " + m_strText;
}

} // namespace quorin
