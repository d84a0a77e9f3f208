#pragma once

namespace viewing {

// Fills the screen slots the lower layers reach for the scans: the scan gallery editor. The
// program calls it once at start, tests that open the editor through the transitions too.
void wireScanScreens();

} // namespace viewing
