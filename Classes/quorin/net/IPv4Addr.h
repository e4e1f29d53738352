// A game server's address as it travels: four address bytes in dotted order (the first number
// first), then the port as two bytes in network (big-endian) order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorin
{

struct IPv4Addr
{
    uint8_t ip[4] = {};
    uint8_t port[2] = {};

    static IPv4Addr make(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t portNumber);
    // Splits a dotted text at its dots and reads the first four numbers; a missing number is 0 and
    // those beyond the fourth are ignored.
    static IPv4Addr fromDotted(std::string_view text, int portNumber);

    uint16_t portNumber() const { return uint16_t(port[0] << 8 | port[1]); }
    std::string text() const; // "a.b.c.d:port", for the log
    bool operator==(const IPv4Addr&) const = default;
};
static_assert(sizeof(IPv4Addr) == 6);

} // namespace quorin
