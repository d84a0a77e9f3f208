#pragma once

#include <cairo.h>
#include <cstddef>

namespace gfx {

// A new image surface of the format and size, every pixel zero, as cairo_image_surface_create
// makes it (a failure is the surface's status). The pixels of a large one (a window's frame, a
// layer, a kept drawing, a decoded page picture: megabytes) are mapped for themselves with huge
// pages asked of the system: the system then maps them a couple of megabytes at a fault, where it
// would map them four kilobytes at a fault (three thousand faults for a tablet's window, about
// 50 ms on a virtual machine). When such a surface goes, its pixels are kept for the next large
// surface of about their size, up to kSparePixelBytes in all and for kSpareSeconds: pixels the
// process has used are ready at once, where new ones cost the system a first touch of every
// page; the rest are given back to the system. Any thread.
cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height);

// Gives every kept spare back to the system (a memory warning, the program going to the
// background).
void releaseSparePixels();
// What the spares hold now, in bytes.
std::size_t sparePixelBytes();

inline constexpr std::size_t kSparePixelBytes = std::size_t{48} << 20;
inline constexpr double kSpareSeconds = 5;

} // namespace gfx
