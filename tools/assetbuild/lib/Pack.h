// Writes the resource pack "data.mpg": a header of three little-endian 32-bit words (entry count,
// index size, packed index size), the index scrambled with a 256-byte table and zlib-compressed,
// then the entries' data, each compressed when that makes it smaller.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

struct PackEntry
{
    std::string name; // base name, no folder
    std::string data;
};

// The scramble table that the game's pack reader applies in reverse: byte i of the index is XORed
// with table[i % 256].
const std::array<uint8_t, 256>& packScrambleTable();

// The pack's bytes, entries in the given order. False with an error for an empty, over-long or
// repeated name, or a name with a folder part.
bool writePack(const std::vector<PackEntry>& entries, std::string& out, std::string& error);

} // namespace assetbuild
