// The platform log: information, warning and error lines to stderr and to an in-memory
// sink that tests and play scripts read.
#pragma once
#include <string>
#include <vector>

namespace aha {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    void Write(LogLevel level, const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }        // every line since start
    const std::vector<std::string>& errorLines() const { return errors_; }  // the error-level ones
    void SetEcho(bool echo) { echo_ = echo; }                               // stderr on or off
    void SetQuietInfo(bool quiet) { quietInfo_ = quiet; }                   // info lines to the sink only

  private:
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    bool echo_ = true;
    bool quietInfo_ = false;
};

// Shorthands on the current engine's log.
void LogInfo(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);

}  // namespace aha
