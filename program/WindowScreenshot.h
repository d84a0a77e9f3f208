#pragma once

#include "platform/host/SdlWindowHost.h"

#include <string>

// `--screenshot FILE` in the window: the window's pixels of the first frame shown, or, with
// `afterSeconds` above 0 (`--screenshot-after`), of the first frame shown once that long has
// passed; then the main run loop quits. `status` becomes 1 when the picture cannot be written.
// Call before the window runs; `window` and `status` must outlive the run.
void armWindowScreenshot(host::SdlWindowHost& window, host::Host& host, const std::string& file,
                         double afterSeconds, int& status);
