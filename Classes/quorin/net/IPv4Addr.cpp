/*
 * Builds an address from numbers or dotted text and prints it; fromDotted ends in make, which
 * splits the port into bytes.
 */
#include "quorin/net/IPv4Addr.h"

#include <cstdio>
#include <cstdlib>

namespace quorin
{

IPv4Addr IPv4Addr::make(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t portNumber)
{
    IPv4Addr r;
    r.ip[0] = a;
    r.ip[1] = b;
    r.ip[2] = c;
    r.ip[3] = d;
    // Port 8080 is 0x1F90, stored as 0x1F then 0x90.
    r.port[0] = uint8_t(portNumber >> 8);
    r.port[1] = uint8_t(portNumber);
    return r;
}

IPv4Addr IPv4Addr::fromDotted(std::string_view text, int portNumber)
{
    uint8_t num[4] = {};
    size_t pos = 0;
    for (int i = 0; i < 4 && pos <= text.size(); ++i)
    {
        size_t dot = text.find('.', pos);
        // atoi needs a terminator, which a string_view does not promise, hence the copy.
        std::string field(
            text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
        // A field without leading digits reads as 0, and the cast keeps the low eight bits, so 256
        // becomes 0.
        num[i] = uint8_t(std::atoi(field.c_str()));
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return make(num[0], num[1], num[2], num[3], uint16_t(portNumber));
}

std::string IPv4Addr::text() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u:%u", ip[0], ip[1], ip[2], ip[3], portNumber());
    return buf;
}

} // namespace quorin
