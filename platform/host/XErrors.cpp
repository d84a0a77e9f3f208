#include "platform/host/XErrors.h"

#include "platform/core/Log.h"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace host {

namespace {

// Another program can make our requests fail by the thousand (a clipboard requestor whose window
// is gone before each answer): the first few of a minute are logged, the rest are counted and the
// count is said with the next line logged, so the log does not swell with them.
constexpr int kXErrorLinesPerMinute = 10;
std::mutex g_xErrorLogMutex;
std::chrono::steady_clock::time_point g_xErrorMinute;
int g_xErrorsLogged{0};
long g_xErrorsUnlogged{0};

int logXError(Display* display, XErrorEvent* error) {
    // Connections on two threads may fail at once.
    const std::lock_guard lock(g_xErrorLogMutex);
    const auto now = std::chrono::steady_clock::now();
    if (g_xErrorsLogged == 0 || now - g_xErrorMinute >= std::chrono::minutes(1)) {
        g_xErrorMinute = now;
        g_xErrorsLogged = 0;
    }
    if (g_xErrorsLogged >= kXErrorLinesPerMinute) {
        ++g_xErrorsUnlogged;
        return 0;
    }
    ++g_xErrorsLogged;
    if (g_xErrorsUnlogged > 0)
        core::logLine(std::to_string(std::exchange(g_xErrorsUnlogged, 0)) +
                      " more failed X requests were passed over unlogged");
    char text[256]{};
    XGetErrorText(display, error->error_code, text, sizeof text);
    core::logLine("X request " + std::to_string(error->request_code) + " failed and is passed over: " + text);
    return 0;
}

// Only says so: each connection's exit handler then decides what a broken connection means
// (Xlib's own ends the process; the clipboard's connection only stops serving).
int logBrokenConnection(Display* display) {
    core::logLine(std::string("X connection to ") + DisplayString(display) + " broken");
    return 0;
}

} // namespace

void passOverXErrors() {
    XSetErrorHandler(logXError);
    XSetIOErrorHandler(logBrokenConnection);
}

} // namespace host
