#pragma once

namespace program {

// Fills the slots by which the lower libraries reach what the higher ones build (screens, the
// older release's data, the first-run pages), as the program runs. Called once at start, before
// the application launches; the application delegate fills the service slots at its launch.
//
// Each library that builds screens for the slots has one wiring function, called here on a line
// of its own (`viewing::wireScreens();`, `editing::wireScreens();`, ...). The wiring test of
// tests/program runs this and fails on any slot left empty.
void wireProgram();

} // namespace program
