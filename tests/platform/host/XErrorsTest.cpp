#include "platform/host/XErrors.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>

namespace {

// A request about a window that does not exist fails on the server; the process must go on to
// its own end (Xlib's own handler would exit with status 1 from inside XSync).
void sendToAWindowThatIsGone() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        _exit(2);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = 0x1fffffe;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST(XErrors, AFailedRequestIsLoggedAndTheProcessGoesOn) {
    if (Display* display = XOpenDisplay(nullptr); !display)
        GTEST_SKIP() << "no X display here";
    else
        XCloseDisplay(display);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without the handler the child ends with Xlib's status 1 and its "X Error of failed request".
    EXPECT_EXIT(
        {
            host::passOverXErrors();
            sendToAWindowThatIsGone();
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "X request 25 failed and is passed over: BadWindow");
}

} // namespace
