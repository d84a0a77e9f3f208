#pragma once

namespace viewing {

// Fills the screen slots this layer provides: the documents list and its reload for the base
// screen and the app flow, and the page container and text page for the templates.
void wireScreens();

} // namespace viewing
