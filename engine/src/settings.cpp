/*
 * Keeps integer and string settings in two in-memory maps and stores them as one checksummed text
 * file. open fills the maps through parse, the getters and setters touch memory alone, and flush
 * writes what serialise builds, so changes that are not flushed end with the process. open must
 * come before flush, since it sets the path. Keys and strings pass through escape on the way out
 * and unescape on the way in.
 */
#include "engine/settings.h"

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <zlib.h>

namespace engine
{
namespace
{
const char kMagic[] = "kelvoran-settings 1\n";

// Keys and texts may hold any byte: escape the ones that delimit the format.
std::string escape(const std::string& s)
{
    std::string out;
    // Bytes are read as unsigned, since a signed char from 0x80 up would be negative and pass the
    // c < 0x20 test. A tab becomes the four characters \x09, which with the closing zero just fill
    // buf.
    for (unsigned char c : s)
    {
        if (c == '\\' || c == '\n' || c == '\t' || c == '\r' || c < 0x20)
        {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
        else
            out += char(c);
    }
    return out;
}

bool unescape(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != '\\')
        {
            out += s[i];
            continue;
        }
        // An escape needs an x and two more characters after the backslash, so one cut short at
        // the end of the text fails instead of being read past the end.
        if (i + 3 >= s.size() || s[i + 1] != 'x') return false;
        char hex[3] = {s[i + 2], s[i + 3], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += char(v);
        i += 3;
    }
    return true;
}

uint32_t checksum(const std::string& body)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
}
} // namespace

Settings& Settings::instance()
{
    static Settings s;
    return s;
}

bool Settings::open(const std::string& path)
{
    m_path = path;
    // Old values go before the read, so when readPath yields nothing the store is empty and open
    // still reports success.
    clear();
    auto text = FileSystem::readPath(path);
    if (!text) return true;
    if (parse(*text)) return true;
    clear();
    std::string aside = path + ".damaged-" + std::to_string(nowSeconds());
    std::rename(path.c_str(), aside.c_str());
    KV_WARN("settings file was damaged; kept as %s", aside.c_str());
    return false;
}

int Settings::getInt(const std::string& key, int fallback) const
{
    auto it = m_ints.find(key);
    return it == m_ints.end() ? fallback : it->second;
}

void Settings::setInt(const std::string& key, int value)
{
    m_ints[key] = value;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const
{
    auto it = m_strings.find(key);
    return it == m_strings.end() ? fallback : it->second;
}

void Settings::setString(const std::string& key, const std::string& value)
{
    m_strings[key] = value;
}

void Settings::remove(const std::string& key)
{
    // The same key may sit in both maps, since setInt and setString do not look at each other's.
    m_ints.erase(key);
    m_strings.erase(key);
}

void Settings::clear()
{
    m_ints.clear();
    m_strings.clear();
}

bool Settings::flush()
{
    if (m_path.empty()) return false;
    return FileSystem::writeAtomically(m_path, serialise());
}

std::string Settings::serialise() const
{
    std::string body;
    for (auto& [k, v] : m_ints) body += "i\t" + escape(k) + "\t" + std::to_string(v) + "\n";
    for (auto& [k, v] : m_strings) body += "s\t" + escape(k) + "\t" + escape(v) + "\n";
    char end[32];
    std::snprintf(end, sizeof end, "end\t%08x\n", checksum(body));
    return kMagic + body + end;
}

bool Settings::parse(const std::string& text)
{
    const std::string magic = kMagic;
    if (text.compare(0, magic.size(), magic) != 0) return false;
    // The search runs from the back because a key that ends in these letters also puts them before
    // a tab; only the last match is the checksum line.
    size_t endPos = text.rfind("end\t");
    if (endPos == std::string::npos || endPos < magic.size()) return false;
    std::string body = text.substr(magic.size(), endPos - magic.size());
    char want[16];
    std::snprintf(want, sizeof want, "%08x\n", checksum(body));
    if (text.substr(endPos + 4) != want) return false;

    // Lines go into local maps first, so a bad line halfway leaves the members as they were.
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    size_t pos = 0;
    while (pos < body.size())
    {
        size_t nl = body.find('\n', pos);
        if (nl == std::string::npos) return false;
        std::string line = body.substr(pos, nl - pos);
        pos = nl + 1;
        size_t t1 = line.find('\t');
        // For i, tab, volume, tab, 7 the tabs are at 1 and 8, and the key is the 6 characters from
        // index 2.
        size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) return false;
        std::string kind = line.substr(0, t1), key, value;
        if (!unescape(line.substr(t1 + 1, t2 - t1 - 1), key)) return false;
        if (!unescape(line.substr(t2 + 1), value)) return false;
        if (kind == "i")
        {
            char* e = nullptr;
            long v = std::strtol(value.c_str(), &e, 10);
            // strtol on an empty text also stops at the zero byte, so emptiness needs its own
            // test.
            if (value.empty() || *e) return false;
            ints[key] = int(v);
        }
        else if (kind == "s")
            strings[key] = value;
        else
            return false;
    }
    m_ints = std::move(ints);
    m_strings = std::move(strings);
    return true;
}

} // namespace engine
