/*
 * Stores each line in memory before deciding whether to print it, so muting stderr or info lines
 * never thins what lines() and errorLines() return. The free functions go to the current Log. With
 * none set they print the bare line to stderr, untagged and unstored.
 */
#include "platform/base/log.h"

#include <cstdio>

#include "platform/base/current.h"

namespace aha {

void Log::Write(LogLevel level, const std::string& line) {
    lines_.push_back(line);
    if (level == LogLevel::Error) errors_.push_back(line);
    if (!echo_ || (quietInfo_ && level == LogLevel::Info)) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
}

static void Write(LogLevel level, const std::string& line) {
    if (Log* log = Current<Log>::get())
        log->Write(level, line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void LogInfo(const std::string& line) {
    Write(LogLevel::Info, line);
}
void LogWarning(const std::string& line) {
    Write(LogLevel::Warning, line);
}
void LogError(const std::string& line) {
    Write(LogLevel::Error, line);
}

}  // namespace aha
