// The 256-byte table that scrambles the resource pack's index: byte i of the index is XORed with
// table[i % 256]. The pack writer and the reader must use the same one.
#pragma once

#include <array>
#include <cstdint>

namespace pack
{

constexpr std::array<uint8_t, 256> makeScrambleTable()
{
    // A fixed byte sequence from a small linear congruential generator.
    std::array<uint8_t, 256> t{};
    uint32_t x = 0x4b56524du;
    for (auto& b : t)
    {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return t;
}

inline constexpr std::array<uint8_t, 256> kScrambleTable = makeScrambleTable();

} // namespace pack
