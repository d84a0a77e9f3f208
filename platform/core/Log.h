#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Writes one line to the program log (standard error), adding the line break. Safe from any thread:
// lines of two threads never mix.
void logLine(std::string_view line);

// Stops the program at once: for a failure it cannot go on after and no caller could answer (the
// system's random source failed, so no file name or salt can be made). The cause is written to
// standard error, past any LogCapture, and the process aborts.
[[noreturn]] void stopProgram(std::string_view cause);

// While alive, log lines are kept here instead of being written (tests). Captures nest: the
// innermost one receives the lines.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;

private:
    friend void logLine(std::string_view line);
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    LogCapture* m_outer{nullptr};
};

} // namespace core
