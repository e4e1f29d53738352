/*
 * Serves the time from the system clock or, once a value is set, from a fixed one that moves only
 * through setClock and advanceClock.
 */
#include "engine/clock.h"

#include <atomic>
#include <chrono>

namespace engine
{
namespace
{
std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixedMs{0};
} // namespace

int64_t nowMs()
{
    if (g_fixed) return g_fixedMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t nowSeconds()
{
    return nowMs() / 1000;
}

void setClock(int64_t ms)
{
    // Value before flag, so a thread that sees the clock turn fixed reads this value.
    g_fixedMs = ms;
    g_fixed = true;
}

void advanceClock(int64_t ms)
{
    if (!g_fixed) setClock(nowMs());
    g_fixedMs += ms;
}

void useRealClock()
{
    g_fixed = false;
}
bool clockIsFixed()
{
    return g_fixed;
}

} // namespace engine
