// A label drawn from pictures: a bitmap font maps single-byte characters to glyph images (sprite
// frames or image groups), and the label lays one sprite per character out in lines. Used for
// damage numbers, VIP digits and counters.
#pragma once

#include "engine/node.h"
#include "engine/sprite.h"

#include <map>
#include <string>
#include <vector>

namespace quorin
{

class MapFont : public engine::Node
{
public:
    // One glyph: its picture, how much narrower it advances than its picture, how far it sits lower.
    struct FontState
    {
        std::string image;
        int dx = 0;
        int dy = 0;
    };
    // Character code (0-255, as an unsigned byte) to glyph.
    using Font = std::map<int, FontState>;

    // The size glyph pictures are drawn for; other sizes scale the label.
    static constexpr int kBaseSize = 30;
    // Extra space between lines, in the label's own units.
    static constexpr int kLineGap = 7;

    // align: 0 left, 1 centre, 2 right within the wrap width.
    static MapFont* create(const Font& font, int size, int wrapWidth, int align);

    void setSize(int size);
    // Lays the text out; the two characters backslash and n break the line.
    void setString(const char* text);
    const std::string& getString() const { return m_strText; }
    void setColor(engine::Color3 color) override;
    void setColor(uint8_t r, uint8_t g, uint8_t b) { setColor(engine::Color3{r, g, b}); }
    void setOpacity(uint8_t opacity) override;
    // Removes every glyph and clears the text.
    void releaseAll();

    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    int getLineCount() const { return m_nLines; }
    int getSize() const { return m_nSize; }
    const std::vector<engine::Ptr<engine::Sprite>>& glyphs() const { return m_glyphs; }

    std::string describe() const override;

    MapFont() = default;

private:
    Font m_font;
    std::string m_strText;
    int m_nUnknownAdvance = kBaseSize / 2;
    int m_nWidth = 0;
    int m_nWrapWidth = 0;
    int m_nHeight = kBaseSize;
    int m_nLines = 1;
    int m_nAlign = 0;
    int m_nSize = kBaseSize;
    std::vector<engine::Ptr<engine::Sprite>> m_glyphs;
};

} // namespace quorin
