// A line or box of text from the TrueType font, drawn white and tinted by the node's colour.
// The text is rasterised for the display scale so it stays sharp, and only when something that
// changes its pixels changes: setting the same text again makes no new texture. Lines break at
// line feeds, at spaces and between ideographs when a box width is set; a tab takes no width.
#pragma once

#include "engine/node.h"
#include "engine/texture.h"

#include <string>

namespace engine
{

enum class HAlign
{
    Left,
    Center,
    Right,
};

enum class VAlign
{
    Top,
    Center,
    Bottom,
};

class Label : public Node
{
public:
    Label();
    // size: the font size in design units; box: the area the text is laid out in (a width of 0
    // does not wrap; a height of 0 fits the text); fontPath: empty for the default font.
    static Label* make(const std::string& text, float size, Size box = {}, HAlign h = HAlign::Left,
                       VAlign v = VAlign::Top, const std::string& fontPath = "");

    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    void setFontSize(float size);
    float fontSize() const { return m_size; }
    void setBox(Size box);
    Size box() const { return m_box; }
    void setAlignment(HAlign h, VAlign v);
    HAlign hAlign() const { return m_h; }
    VAlign vAlign() const { return m_v; }
    void setFont(const std::string& path);
    const std::string& font() const { return m_font; }
    // An outline around the glyphs, in design units (0: none).
    void setOutline(float width, Color4 color);

    // Width of the laid-out text, design units (the content size may be wider: the box).
    float textWidth();
    int lineCount();

    // The font used when a label names none; a path for the file system.
    static void setDefaultFont(const std::string& path);
    static const std::string& defaultFont();
    // Textures made by all labels so far; tests use it to see that nothing was redrawn.
    static uint64_t renderCount();

    void drawSelf(Renderer& r, const Transform& world, uint8_t opacity, Color3 color) override;
    std::string describe() const override;

protected:
    ~Label() override;

private:
    void invalidate();
    bool render();

    std::string m_text;
    std::string m_font;
    float m_size = 12;
    Size m_box;
    HAlign m_h = HAlign::Left;
    VAlign m_v = VAlign::Top;
    float m_outline = 0;
    Color4 m_outlineColor{0, 0, 0, 255};
    Ptr<Texture> m_texture;
    bool m_dirty = true;
    float m_renderedScale = 0;
    float m_textWidth = 0;
    int m_lines = 0;
};

} // namespace engine
