/*
 * Stateless helpers for time, text and geometry; the text functions accept null and return an
 * empty string for it.
 */
#include "app/Utility.h"

#include "engine/clock.h"

#include <cmath>
#include <cstring>

namespace vrm
{

namespace
{
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Characters that never need encoding: decoding leaves their %XX form alone.
bool needsNoEncoding(uint8_t c)
{
    // The ranges follow ASCII order: & to ; takes in the digits and + , - . / while ? to Z takes
    // in @. So %2F stays as it is and %20 becomes a space.
    return c == '!' || c == '$' || (c >= '&' && c <= ';') || c == '=' || (c >= '?' && c <= 'Z') || c == '_' ||
           (c >= 'a' && c <= 'z');
}
} // namespace

int64_t getCurTime()
{
    return engine::nowMs();
}

std::string UrlEncode(const char* text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p)
    {
        // Plain char may be signed; the cast keeps high bytes positive for the comparison and the
        // table index.
        uint8_t c = uint8_t(*p);
        if (c >= 0x80)
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        else if (c == ' ')
            out += "%20";
        else
            out += char(c);
    }
    return out;
}

std::string UrlDecode(const char* text)
{
    std::string out;
    if (!text) return out;
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
    {
        char c = text[i];
        // Both digits must lie inside the text; a cut-off or malformed escape such as "%4" is
        // copied as it stands.
        if (c == '%' && i + 2 < n && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0)
        {
            uint8_t byte = uint8_t(hexValue(text[i + 1]) << 4 | hexValue(text[i + 2]));
            if (needsNoEncoding(byte))
                out.append(text + i, 3);
            else
                out += char(byte);
            i += 2;
        }
        else if (c == '+')
            out += ' ';
        else
            out += c;
    }
    return out;
}

float countRadian(float x1, float y1, float x2, float y2)
{
    // The result lies between -pi and pi; a second point straight along positive y gives pi/2.
    return std::atan2(y2 - y1, x2 - x1);
}

} // namespace vrm

std::string _GetSub(const char* text)
{
    if (!text || !*text) return {};
    const char* cut = std::strstr(text, "::");
    if (cut) return std::string(text, size_t(cut - text));
    // The empty case has already returned, so the length is at least 1: "abc" gives "ab".
    return std::string(text, std::strlen(text) - 1);
}
