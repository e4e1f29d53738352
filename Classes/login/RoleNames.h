// The name tables of role creation: the single and compound surnames in the order of the
// traditional list of family names, and two-character given names for men and for women. A few
// given names stand more than once, which makes them that much more likely.
#pragma once

#include <span>

namespace rolenames
{

std::span<const char* const> singleSurnames();   // 444
std::span<const char* const> compoundSurnames(); // 60
std::span<const char* const> maleGivenNames();   // 1200
std::span<const char* const> femaleGivenNames(); // 1379

} // namespace rolenames
