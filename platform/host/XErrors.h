#pragma once

namespace host {

// Makes an X protocol error a logged line instead of the end of the process. Xlib's own handler
// exits from inside whichever call met the error: one about a window gone meanwhile (SDL meets
// such while its display closes at the program's end) would end the program past its orderly end,
// with its downloads and saves still running on other threads. Ten lines a minute at most: past
// them the failures are counted, and the count is logged with the next line. A broken connection
// is logged and left to that connection's exit handler (Xlib's own still ends the process).
// Called before SDL reaches X.
void passOverXErrors();

} // namespace host
