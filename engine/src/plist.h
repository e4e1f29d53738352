// Reads XML property lists (the sheets' and particle systems' files) into a small value tree.
// Depth and size are bounded so that damaged input fails instead of exhausting memory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::plist
{

struct Value
{
    enum class Type
    {
        String,
        Integer,
        Real,
        Bool,
        Dict,
        Array,
    };
    Type type = Type::String;
    std::string text;
    double number = 0;
    std::map<std::string, Value> dict;
    std::vector<Value> array;

    const Value* find(const std::string& key) const;
    // A number (integer, real, or a string holding one); fallback when missing or not a number.
    double numberOr(const std::string& key, double fallback) const;
    std::string textOr(const std::string& key, const std::string& fallback) const;
};

// Whether the elements of an XML text nest no deeper than maxDepth. Checked before parsing, since
// the parser recurses once per level.
bool nestingWithin(const std::string& xml, int maxDepth);

// The root dict, or nullopt with the reason in error.
std::optional<Value> parse(const std::string& xml, std::string& error);

} // namespace engine::plist
