#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace core {
namespace {

std::mutex g_logMutex;
LogCapture* g_capture = nullptr; // guarded by g_logMutex

} // namespace

void logLine(std::string_view line) {
    std::lock_guard lock(g_logMutex);
    if (g_capture) {
        std::lock_guard captured(g_capture->m_mutex);
        g_capture->m_lines.emplace_back(line);
        return;
    }
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void stopProgram(std::string_view cause) {
    // No lock: the thread that stops may be the one holding it.
    std::string text = "dorvella stops: ";
    text.append(cause).append("\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::abort();
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_logMutex);
    m_outer = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_logMutex);
    // Captures end in reverse order of their start; one that ends early just leaves the chain.
    for (LogCapture** link = &g_capture; *link; link = &(*link)->m_outer) {
        if (*link == this) {
            *link = m_outer;
            break;
        }
    }
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

} // namespace core
