/*
 * Breaks UTF-8 text into lines for a given width, using a measuring function from the caller.
 * breakLines splits at newlines, has pieces cut each paragraph at permitted break points, and puts
 * as many pieces on a line as fit. A piece too wide for a whole line goes to breakByCharacters.
 * Trailing spaces are left out of both the measurement and the wrapped lines.
 */
#include "engine/textlayout.h"

namespace engine
{

// pos must be inside s on entry. A broken or cut-off sequence returns its first byte as the value
// and advances by one, so callers make progress on any input.
char32_t nextCodePoint(std::string_view s, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    // The top bits of the lead byte give the length: 0xE2 >> 4 is 0xe, so three bytes. Zero marks
    // a byte that cannot lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || pos + size_t(len) > s.size())
    {
        ++pos;
        return c;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (int i = 1; i < len; ++i)
    {
        unsigned char cc = byte(pos + size_t(i));
        if ((cc & 0xc0) != 0x80)
        {
            ++pos;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    pos += size_t(len);
    return cp;
}

// Lines may break on either side of these without a space. The ranges also take in punctuation
// such as U+3002, so pieces checks isClosing and isOpening as well.
bool isIdeographic(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || // radicals, CJK punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // hangul
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // extension planes
}

namespace
{
// Characters that must not start a line.
bool isClosing(char32_t c)
{
    switch (c)
    {
    case U'，':
    case U'。':
    case U'、':
    case U'；':
    case U'：':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U'〉':
    case U'】':
    case U'…':
    case U'·':
    case U'％':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case U'%':
        return true;
    default:
        return false;
    }
}

// Characters that must not end a line.
bool isOpening(char32_t c)
{
    switch (c)
    {
    case U'（':
    case U'「':
    case U'『':
    case U'《':
    case U'〈':
    case U'【':
    case U'(':
    case U'[':
        return true;
    default:
        return false;
    }
}

bool isSpace(char32_t c)
{
    return c == U' ' || c == 0x3000;
}

// The result is a view into the argument, so that string has to outlive it. Only plain spaces go;
// U+3000 stays and is measured.
std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits a paragraph into pieces between which a line may break; spaces stay with the piece before.
std::vector<std::string> pieces(std::string_view para)
{
    std::vector<std::string> out;
    std::string cur;
    char32_t prev = 0;
    size_t pos = 0;
    while (pos < para.size())
    {
        size_t start = pos;
        char32_t c = nextCodePoint(para, pos);
        // "Hello world" gives "Hello " and "world". "日本。" gives "日" and "本。", since the full stop
        // may not start a line.
        bool canBreak = !cur.empty() && !isSpace(c) && !isClosing(c) && !isOpening(prev) &&
                        (isSpace(prev) || isIdeographic(prev) || isIdeographic(c));
        if (canBreak)
        {
            out.push_back(std::move(cur));
            // A moved-from string has unspecified contents, so it is emptied explicitly.
            cur.clear();
        }
        cur.append(para.substr(start, pos - start));
        prev = c;
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Breaks a piece that is wider than the box by characters.
void breakByCharacters(const std::string& piece, float maxWidth, const MeasureFn& measure,
                       std::vector<std::string>& lines, std::string& line)
{
    // Continues on whatever line already holds and leaves the remainder there, so the next piece
    // can follow on the same line.
    size_t pos = 0;
    while (pos < piece.size())
    {
        size_t start = pos;
        nextCodePoint(piece, pos);
        std::string ch = piece.substr(start, pos - start);
        // A character wider than the box still goes onto an empty line, which keeps the loop from
        // producing blank lines for it.
        if (!line.empty() && measure(trimRight(line + ch)) > maxWidth)
        {
            lines.emplace_back(trimRight(line));
            line.clear();
        }
        line += ch;
    }
}
} // namespace

std::vector<std::string> breakLines(std::string_view text, float maxWidth, const MeasureFn& measure)
{
    std::string clean;
    clean.reserve(text.size());
    // Filtering by bytes leaves longer characters whole, because their UTF-8 bytes are all 0x80 or
    // above. Dropping '\r' makes CRLF text split like LF text.
    for (char c : text)
        if (c != '\t' && c != '\r') clean += c;

    std::vector<std::string> lines;
    size_t start = 0;
    // Runs once more after a final newline, so "a\n" gives "a" and an empty line, and empty text
    // gives one empty line.
    while (true)
    {
        size_t nl = clean.find('\n', start);
        std::string_view para =
            std::string_view(clean).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A width of 0 or less turns wrapping off, and trailing spaces are then kept.
        if (maxWidth <= 0)
            lines.emplace_back(para);
        else
        {
            std::string line;
            for (const std::string& p : pieces(para))
            {
                // At one unit per character and a width of 10, "Hello big world" first joins
                // "Hello " and "big " (9 without the last space). "world" would make 15, so it
                // starts a new line.
                if (line.empty() || measure(trimRight(line + p)) <= maxWidth)
                {
                    // An empty line passes the test above without being measured, so an oversized
                    // piece has to be caught here.
                    if (line.empty() && measure(trimRight(p)) > maxWidth)
                        breakByCharacters(p, maxWidth, measure, lines, line);
                    else
                        line += p;
                    continue;
                }
                lines.emplace_back(trimRight(line));
                line.clear();
                if (measure(trimRight(p)) > maxWidth)
                    breakByCharacters(p, maxWidth, measure, lines, line);
                else
                    line = p;
            }
            // Also adds the empty line for a blank paragraph.
            lines.emplace_back(trimRight(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace engine
