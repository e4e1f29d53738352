/*
 * Prepares text for drawing in a fixed chain: setString compares it with what was last given,
 * convertString turns written line breaks into real ones, and safeText decodes, filters and caps
 * the result before the base label receives it. The given text is kept apart from the shown one,
 * so string() answers the caller's own wording. Drawing multiplies the fill colour into the
 * inherited tint and opacity.
 */
#include "ui/KTLabelFX.h"

#include "engine/log.h"
#include "engine/textlayout.h"

#include <cstdio>

namespace
{
// Expects a valid code point, which decode guarantees. The lead byte carries the top bits and each
// following byte six more: U+4E2D becomes E4 B8 AD.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One strictly decoded code point at pos; a bad sequence yields U+FFFD and skips one byte.
char32_t decode(std::string_view s, size_t& pos)
{
    constexpr char32_t kBad = 0xFFFD;
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(pos);
    if (c < 0x80)
    {
        ++pos;
        return c;
    }
    // C0 and C1 could only begin overlong two-byte forms, and 80 to BF are continuation bytes, so
    // these get length 0. The next line does the same for F5 and above, which the three-byte test
    // lets through.
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (c > 0xF4) len = 0;
    if (len == 0 || pos + len > s.size())
    {
        ++pos;
        return kBad;
    }
    // The shift leaves the payload bits of the lead byte: mask 1F for two bytes, 0F for three, 07
    // for four.
    char32_t cp = c & (0x7F >> len);
    for (int i = 1; i < len; ++i)
    {
        unsigned char t = b(pos + i);
        if ((t & 0xC0) != 0x80)
        {
            // Skipping just the lead byte lets decoding resume at the next one, so a valid
            // character right after a broken sequence is not swallowed.
            ++pos;
            return kBad;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    // Rejects characters written longer than needed, surrogate halves and values past the Unicode
    // range, though their bytes are well formed.
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return kBad;
    }
    pos += len;
    return cp;
}

// Characters that draw nothing but can reorder, hide or stretch what follows them.
bool invisible(char32_t c)
{
    if (c < 0x20) return c != '\n' && c != '\t';
    if (c == 0x7F || (c >= 0x80 && c < 0xA0)) return true;
    if (c == 0xAD || c == 0x061C || c == 0x180E) return true;
    // This range includes the zero-width joiner, so emoji built by joining are drawn as their
    // separate parts.
    if (c >= 0x200B && c <= 0x200F) return true;
    if (c >= 0x2028 && c <= 0x202E) return true;
    if (c >= 0x2060 && c <= 0x206F) return true;
    if (c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)) return true;
    return false;
}
} // namespace

KTLabelFX* KTLabelFX::create(const std::string& text, const std::string& fontName, float fontSize,
                             engine::Size dimensions, engine::HAlign hAlign, engine::VAlign vAlign,
                             engine::Vec2 shadowOffset, float shadowBlur, engine::Color4 shadowColor,
                             engine::Color4 fillColor)
{
    auto* l = engine::makeReleasedLater<KTLabelFX>();
    l->init();
    l->setFont(fontName);
    l->setFontSize(fontSize);
    l->setBox(dimensions);
    l->setAlignment(hAlign, vAlign);
    l->m_shadowOffset = shadowOffset;
    l->m_shadowBlur = shadowBlur;
    l->m_shadowColor = shadowColor;
    l->m_fillColor = fillColor;
    l->setString(text);
    return l;
}

std::string KTLabelFX::convertString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A backslash at the very end has no partner and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::string KTLabelFX::safeText(std::string_view text)
{
    std::string out;
    out.reserve(std::min(text.size(), kMaxTextBytes));
    size_t pos = 0;
    while (pos < text.size())
    {
        char32_t c = decode(text, pos);
        if (invisible(c)) continue;
        std::string piece;
        appendUtf8(piece, c);
        // The limit counts output bytes, since a bad byte grows into the three bytes of U+FFFD.
        // Testing whole characters keeps the cut from splitting one.
        if (out.size() + piece.size() > kMaxTextBytes) break;
        out += piece;
    }
    return out;
}

void KTLabelFX::setString(const std::string& text)
{
    // m_given starts out empty, so without the flag a first empty text would count as unchanged
    // and the label would not be hidden.
    if (m_hasGiven && text == m_given) return;
    m_hasGiven = true;
    m_given = text;
    // Converting first makes a written line break count as one byte towards the limit, and
    // safeText lets the line feed through.
    std::string shown = safeText(convertString(text));
    setText(shown);
    setVisible(!shown.empty());
}

void KTLabelFX::setString(const char* text)
{
    KV_ASSERT(text, "Invalid string");
    if (text) setString(std::string(text));
}

std::string KTLabelFX::description() const
{
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<KTLabelFX | FontName = %s, FontSize = %.1f, ShadowOffset = %.1f %.1f, ShadowBlur = %f>",
                  font().c_str(), fontSize(), m_shadowOffset.x, m_shadowOffset.y, m_shadowBlur);
    return buf;
}

void KTLabelFX::drawSelf(engine::Renderer& r, const engine::Transform& world, uint8_t opacity,
                         engine::Color3 color)
{
    // Scales by b / 255: 255 leaves a value unchanged, while 128 with 128 gives 16384 / 255 = 64,
    // rounded down.
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255u); };
    engine::Color3 tint{mul(color.r, m_fillColor.r), mul(color.g, m_fillColor.g),
                        mul(color.b, m_fillColor.b)};
    engine::Label::drawSelf(r, world, mul(opacity, m_fillColor.a), tint);
}

std::string KTLabelFX::describe() const
{
    return "KTLabelFX \"" + text() + "\"";
}
