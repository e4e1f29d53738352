// Small shared operations: the wall clock in milliseconds, URL encoding of stored texts, the key
// under which a result's text is looked up, and an angle.
#pragma once

#include <cstdint>
#include <string>

namespace vrm
{

// Milliseconds since the epoch, through the engine clock.
int64_t getCurTime();
// Bytes of 0x80 and above become %XX (upper-case hex), a space %20; everything else stays.
std::string UrlEncode(const char* text);
// %XX back to its byte unless that byte needs no encoding; "+" becomes a space.
std::string UrlDecode(const char* text);
// Angle in radians from the first point to the second.
float countRadian(float x1, float y1, float x2, float y2);

} // namespace vrm

// The text before the first "::" of a call's text: "Mod_Divine::getSingleton().ChangeCards(m)"
// gives "Mod_Divine", the tips key of that call's result. Without "::", all bytes but the last.
std::string _GetSub(const char* text);
