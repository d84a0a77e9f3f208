#pragma once

#include <string>

namespace drill {

// Asks an X11 window to close as a window manager's close button does: a WM_DELETE_WINDOW client
// message, on the display of $DISPLAY. Empty on success, else what went wrong.
std::string askWindowToClose(unsigned long window);

} // namespace drill
