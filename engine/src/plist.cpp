/*
 * Turns property list XML into a tree of Value objects and offers lookups with fallbacks. parse
 * first scans the raw text for nesting depth, then lets TinyXML build its document, and finally
 * has Reader copy the elements recursively into values. The first error stops the whole read and
 * its reason travels back through the error string, so callers get a complete tree or none.
 */
#include "plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <tinyxml.h>

namespace engine::plist
{
namespace
{
// Counted from the root dict at depth 0, so values at depth 16 are still accepted.
constexpr int kMaxDepth = 16;
// Counts values, including nested ones; key elements do not pass through read and are not counted.
constexpr size_t kMaxNodes = 200000;

// Accepts a number only if nothing but whitespace follows: "12 " passes, "12px" fails. Out of
// range values, infinities and NaN are refused as well, and out is written only on success.
bool parseNumber(const std::string& s, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Carries the element count and the first error through the recursion; one Reader serves one
// parse, as the count is never reset.
struct Reader
{
    size_t nodes = 0;
    std::string error;

    bool read(const TiXmlElement* e, Value& out, int depth)
    {
        if (++nodes > kMaxNodes)
        {
            error = "too many elements";
            return false;
        }
        if (depth > kMaxDepth)
        {
            error = "nested too deeply";
            return false;
        }
        std::string tag = e->Value();
        const char* txt = e->GetText();
        if (tag == "string")
        {
            out.type = Value::Type::String;
            out.text = txt ? txt : "";
            return true;
        }
        if (tag == "integer" || tag == "real")
        {
            out.type = tag == "integer" ? Value::Type::Integer : Value::Type::Real;
            out.text = txt ? txt : "";
            // An empty element fails here too, since its text is empty.
            if (!parseNumber(out.text, out.number))
            {
                error = "bad number '" + out.text + "'";
                return false;
            }
            return true;
        }
        if (tag == "true" || tag == "false")
        {
            out.type = Value::Type::Bool;
            // Stored as a number so that numberOr can answer for booleans without a case of its
            // own.
            out.number = tag == "true" ? 1 : 0;
            return true;
        }
        if (tag == "array")
        {
            out.type = Value::Type::Array;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            {
                Value v;
                if (!read(c, v, depth + 1)) return false;
                out.array.push_back(std::move(v));
            }
            return true;
        }
        if (tag == "dict")
        {
            out.type = Value::Type::Dict;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            {
                // Keys and values are siblings that must alternate, so each round consumes two
                // elements.
                if (std::string(c->Value()) != "key")
                {
                    error = "dict entry without a key";
                    return false;
                }
                const char* k = c->GetText();
                auto* v = c->NextSiblingElement();
                if (!v)
                {
                    error = "key without a value";
                    return false;
                }
                Value val;
                if (!read(v, val, depth + 1)) return false;
                // A repeated key overwrites the earlier value, and an empty key element is stored
                // under the empty string.
                out.dict[k ? k : ""] = std::move(val);
                // Steps onto the value, so the loop's own advance lands on the next key.
                c = v;
            }
            return true;
        }
        error = "unknown element <" + tag + ">";
        return false;
    }
};
} // namespace

const Value* Value::find(const std::string& key) const
{
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double Value::numberOr(const std::string& key, double fallback) const
{
    const Value* v = find(key);
    if (!v) return fallback;
    if (v->type == Type::Integer || v->type == Type::Real || v->type == Type::Bool) return v->number;
    // Left unset on purpose: parseNumber fills it before returning true, and it is read only then.
    double d;
    if (v->type == Type::String && parseNumber(v->text, d)) return d;
    return fallback;
}

std::string Value::textOr(const std::string& key, const std::string& fallback) const
{
    const Value* v = find(key);
    return v && v->type == Type::String ? v->text : fallback;
}

// A plain character scan without recursion. An opening tag adds a level, while a closing tag or
// "/>" takes one off; tags starting with "<!" or "<?" do not count.
bool nestingWithin(const std::string& xml, int maxDepth)
{
    int depth = 0;
    for (size_t i = 0; i + 1 < xml.size(); ++i)
    {
        if (xml[i] == '<')
        {
            char n = xml[i + 1];
            if (n == '/')
                --depth;
            else if (n != '!' && n != '?' && ++depth > maxDepth)
                return false;
        }
        else if (xml[i] == '/' && xml[i + 1] == '>')
            --depth;
    }
    return true;
}

std::optional<Value> parse(const std::string& xml, std::string& error)
{
    // The allowance of 2 matches Reader's limit: the plist wrapper is level 1 and the root dict
    // level 2, so a value at depth 16 sits at level 18.
    if (!nestingWithin(xml, kMaxDepth + 2))
    {
        error = "nested too deeply";
        return std::nullopt;
    }
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error())
    {
        error = std::string("not XML: ") + doc.ErrorDesc();
        return std::nullopt;
    }
    const TiXmlElement* root = doc.RootElement();
    // The plist wrapper is optional; a bare dict as the document's root works as well.
    if (root && std::string(root->Value()) == "plist") root = root->FirstChildElement();
    if (!root || std::string(root->Value()) != "dict")
    {
        error = "no root dict";
        return std::nullopt;
    }
    Reader r;
    Value v;
    if (!r.read(root, v, 0))
    {
        error = r.error;
        return std::nullopt;
    }
    return v;
}

} // namespace engine::plist
