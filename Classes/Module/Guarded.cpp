#include "Module/Guarded.h"

#include "engine/log.h"

#include <chrono>

uint64_t Guarded::key()
{
    // Differs from run to run; never 0 so that a zeroed page does not read as a valid value.
    static const uint64_t k =
        (uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull) | 1;
    return k;
}

int64_t Guarded::get() const
{
    uint64_t v = m_masked ^ key();
    if ((~v ^ (key() >> 7)) != m_check)
    {
        KV_WARN("guarded value was changed from outside");
        return 0;
    }
    return int64_t(v);
}

void Guarded::set(int64_t value)
{
    uint64_t v = uint64_t(value);
    m_masked = v ^ key();
    m_check = ~v ^ (key() >> 7);
}
