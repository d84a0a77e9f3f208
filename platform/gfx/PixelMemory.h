#pragma once

#include <cairo.h>
#include <cstddef>
#include <cstdint>

namespace gfx {

// A new image surface of the format and size, every pixel zero, as cairo_image_surface_create
// makes it (a failure is the surface's status). The pixels of a large one (a window's frame, a
// layer, a kept drawing, a decoded page picture: a megabyte or more) are mapped for themselves,
// in whole huge pages asked of the system: the system then maps them a couple of megabytes at a fault, where
// it would map them four kilobytes at a fault (three thousand faults for a tablet's window, about 50 ms on a
// virtual machine). When such a surface goes, its pixels are kept for the next large surface, up to
// kSparePixelBytes in all and for kSpareSeconds: pixels the process has used are ready at once, where new
// ones cost the system a first touch of every page (on a virtual machine up to about two milliseconds a
// megabyte, huge pages or not); the rest are given back to the system. A surface takes the smallest spare
// that holds it, or the first part of a larger one. Any thread.
cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height);

// Gives every kept spare back to the system, and the heap's free pages, and keeps none ready any
// more (a memory warning, the program going to the background: what they hold was drawn, the
// account's pages among it). Main thread.
void releaseSparePixels();
// What the spares hold now, in bytes.
std::size_t sparePixelBytes();

// Keeps spares of `bytes` in all ready beyond kSpareSeconds (and that many at most, where it is
// more than kSparePixelBytes), until releaseSparePixels: the first frames that need large surfaces
// after a quiet while (the first open and close of a document after the sign-in, an open after
// the list was read a minute) then take pixels the process has touched, where new ones would cost
// them tens of milliseconds. The heap that small surfaces come from is kept grown as well.
// What is missing is made by preparePixelsStep.
void keepPixelsReady(std::size_t bytes);
// Maps and touches one huge page more of what is kept ready (or a piece of the heap), for a moment
// when nothing waits: about as long as the system takes to give two megabytes, a fraction of a
// millisecond to a few. Answers whether more remain to be made. Main thread.
bool preparePixelsStep();
// How many large surfaces were given pixels no surface used before (diagnostics and tests).
std::uint64_t newPixelMappings();
// How many pixels the transparency layers this thread began held (Context::beginTransparencyLayer),
// each cleared and then composited: a layer is two passes over its pixels (diagnostics and tests).
std::uint64_t layerPixelsOnThisThread();

inline constexpr std::size_t kSparePixelBytes = std::size_t{48} << 20;
inline constexpr double kSpareSeconds = 5;

} // namespace gfx
