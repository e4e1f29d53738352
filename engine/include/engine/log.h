// The platform log, and the soft assertion: a failed check is written down and the program goes on.
#pragma once

#include <functional>
#include <string>

namespace engine
{

enum class LogLevel
{
    Verbose, // routine lines, shown only with --verbose
    Info,
    Warning,
    Error,
};

void setLogVerbose(bool verbose);
bool logVerbose();
void logLine(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Receives every line, shown or not; tests use it to read what was logged.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

// Writes "Assert failed: <message>" and "<file> function:<function> line:<line>".
void softAssertFailed(const char* message, const char* file, const char* function, int line);
int softAssertCount();
void resetSoftAssertCount();

} // namespace engine

#define KV_LOG(...) ::engine::logLine(::engine::LogLevel::Verbose, __VA_ARGS__)
#define KV_WARN(...) ::engine::logLine(::engine::LogLevel::Warning, __VA_ARGS__)
#define KV_ERROR(...) ::engine::logLine(::engine::LogLevel::Error, __VA_ARGS__)
#define KV_ASSERT(cond, message)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::engine::softAssertFailed(message, __FILE__, __func__, __LINE__);                      \
    } while (0)
