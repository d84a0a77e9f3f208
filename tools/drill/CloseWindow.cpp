#include "CloseWindow.h"

#include <X11/Xlib.h>
#include <memory>

namespace drill {

namespace {

// Whether the server refused a request: the window may have gone between its search and the close
// request, which is the program's own end and no fault of it; Xlib's own handler would end this
// tool with a message the drill takes for the program's.
bool g_refused = false;

int noteRefusal(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}

} // namespace

std::string askWindowToClose(unsigned long window) {
    g_refused = false;
    XSetErrorHandler(noteRefusal);
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return "cannot open the display";
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display.get(), window, False, NoEventMask, &event) == 0)
        return "the close request was not sent";
    XSync(display.get(), False);
    if (g_refused)
        return "the window was gone before the close request";
    return {};
}

} // namespace drill
