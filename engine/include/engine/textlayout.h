// Line breaking for labels, kept apart from the font so it can be tested with any measure: lines
// break at line feeds, after spaces, and between two characters when either is an ideograph
// (never before closing punctuation). Tabs are dropped: they take no width.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Width of a piece of text in any unit.
using MeasureFn = std::function<float(std::string_view)>;

// The lines of text for a box maxWidth wide (0 or less: break only at line feeds). A single
// character wider than the box takes a line of its own. Invalid UTF-8 bytes count as characters.
std::vector<std::string> breakLines(std::string_view text, float maxWidth, const MeasureFn& measure);

// Whether a code point is one between which lines may break (CJK ideographs, kana, hangul,
// full-width forms and CJK punctuation).
bool isIdeographic(char32_t c);

// Decodes the next code point at pos (advancing it); a bad byte is returned as itself.
char32_t nextCodePoint(std::string_view text, size_t& pos);

} // namespace engine
