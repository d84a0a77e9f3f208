#include "platform/host/XErrors.h"

#include "platform/core/Log.h"

#include <string>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace host {

namespace {

int logXError(Display* display, XErrorEvent* error) {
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
