#pragma once

// Fills the screen slots of the base screen controller with this layer's settings screens (the
// settings root, the sync and package pages, the first run's package list). The program calls it
// once at start, before the application launches.
void installAppWiring();
