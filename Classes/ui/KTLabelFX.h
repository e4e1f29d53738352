// KTLabelFX: the text label of the whole interface (form labels, button titles, names over units).
// An empty text hides it, setting the text it already shows costs nothing, the two characters
// backslash and n make a line break (table texts carry them), and text from other players is made
// safe to draw first. The shadow values are kept for the description only; the fill colour tints.
#pragma once

#include "engine/label.h"

#include <string>
#include <string_view>

class KTLabelFX : public engine::Label
{
public:
    // Texts longer than this many bytes are cut (at a character boundary) before drawing.
    static constexpr size_t kMaxTextBytes = 2048;

    static KTLabelFX* create(const std::string& text, const std::string& fontName, float fontSize,
                             engine::Size dimensions, engine::HAlign hAlign, engine::VAlign vAlign,
                             engine::Vec2 shadowOffset = {}, float shadowBlur = 0,
                             engine::Color4 shadowColor = {0, 0, 0, 255},
                             engine::Color4 fillColor = {255, 255, 255, 255});

    // Empty hides the label; the text shown already changes nothing (no new texture).
    void setString(const std::string& text);
    // A null text is a caller's fault: it is reported and changes nothing.
    void setString(const char* text);
    // What the caller last gave, before line breaks were turned.
    const std::string& string() const { return m_given; }

    void setShadowColor(engine::Color4 c) { m_shadowColor = c; }
    void setFillColor(engine::Color4 c) { m_fillColor = c; }
    engine::Color4 shadowColor() const { return m_shadowColor; }
    engine::Color4 fillColor() const { return m_fillColor; }
    engine::Vec2 shadowOffset() const { return m_shadowOffset; }
    float shadowBlur() const { return m_shadowBlur; }

    // Backslash followed by n becomes a line feed; every other byte stays.
    static std::string convertString(std::string_view text);
    // Text as it may be drawn: invalid UTF-8 becomes U+FFFD, control and invisible formatting
    // characters (direction overrides, zero-width marks) are dropped, line feeds and tabs stay,
    // and the length is bounded.
    static std::string safeText(std::string_view text);

    std::string description() const;

    void drawSelf(engine::Renderer& r, const engine::Transform& world, uint8_t opacity,
                  engine::Color3 color) override;
    std::string describe() const override;

private:
    std::string m_given;
    bool m_hasGiven = false;
    engine::Color4 m_fillColor{255, 255, 255, 255};
    engine::Color4 m_shadowColor{0, 0, 0, 255};
    engine::Vec2 m_shadowOffset;
    float m_shadowBlur = 0;
};
