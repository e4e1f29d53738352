/*
 * Formats log lines, hands them to an optional sink and to stderr, and counts failed soft asserts.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{
std::atomic<bool> g_verbose{false};
std::atomic<int> g_asserts{0};
std::mutex g_sinkLock;
LogSink g_sink;

const char* levelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Verbose:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

void emit(LogLevel level, const std::string& line)
{
    {
        // The sink runs with the lock held, so it must not log or call setLogSink() itself:
        // std::mutex is not recursive.
        std::lock_guard lock(g_sinkLock);
        if (g_sink) g_sink(level, line);
    }
    // Filters stderr alone; the sink has already had the line, verbose or not.
    if (level == LogLevel::Verbose && !g_verbose) return;
    std::fprintf(stderr, "kelvoran %s %s\n", levelName(level), line.c_str());
}
} // namespace

void setLogVerbose(bool verbose)
{
    g_verbose = verbose;
}
bool logVerbose()
{
    return g_verbose;
}

void logLine(LogLevel level, const char* format, ...)
{
    // Longer lines are cut to 1023 characters, and vsnprintf still terminates them.
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    emit(level, buf);
}

void setLogSink(LogSink sink)
{
    std::lock_guard lock(g_sinkLock);
    g_sink = std::move(sink);
}

void softAssertFailed(const char* message, const char* file, const char* function, int line)
{
    // Counts and logs without stopping the program, so the caller must handle the failed condition
    // itself.
    ++g_asserts;
    logLine(LogLevel::Error, "Assert failed: %s", message);
    logLine(LogLevel::Error, "%s function:%s line:%d", file, function, line);
}

int softAssertCount()
{
    return g_asserts;
}
void resetSoftAssertCount()
{
    g_asserts = 0;
}

} // namespace engine
