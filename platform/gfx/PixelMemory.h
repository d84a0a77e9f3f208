#pragma once

#include <cairo.h>
#include <cstddef>
#include <cstdint>

namespace gfx {

// A new image surface of the format and size, every pixel zero, as cairo_image_surface_create
// makes it (a failure is the surface's status). The pixels of a large one (a window's frame, a
// layer, a kept drawing, a decoded page picture: a megabyte or more) are mapped for themselves.
// When such a surface goes, its pixels are kept for the next large surface, up to kSparePixelBytes
// in all and for kSpareSeconds: pixels the process has used are ready at once, where new ones cost
// the system a first touch of every page (three thousand faults for a tablet's window in ordinary
// pages, about 50 ms on a virtual machine); the rest are given back to the system. A surface takes
// the smallest spare that holds it, or the first part of a larger one. Pixels no spare holds are
// mapped in ordinary pages, never huge ones (the thread that asks may be drawing a frame, and the
// system may make a thread that faults in a huge page wait while it compacts memory), and made in
// memory as they are mapped, in one call. Any thread.
// Pixels: zero, or, for a caller that writes every one before any is read, whatever spare pixels
// held (a picture drawn earlier), saving a pass over them (a tablet's window: 3 to 5 ms).
enum class NewPixels { Cleared, Overwritten };
cairo_surface_t* createImageSurface(cairo_format_t format, int width, int height,
                                    NewPixels pixels = NewPixels::Cleared);

// Gives every kept spare back to the system, and the heap's free pages, and keeps none ready any
// more (a memory warning). Main thread.
void releaseSparePixels();
// Gives the spares of large surfaces back and keeps none ready any more, but keeps the heap's free
// pages (the program going to the background: the spares hold what was drawn, the account's pages
// among it, and are the bulk; the heap's pages, given back too, cost the return's first screen some
// eight hundred faults, 16 to 33 ms on the tablet). Main thread.
void releaseLargeSparePixels();
// What the spares hold now, in bytes.
std::size_t sparePixelBytes();

// Keeps spares of `bytes` in all ready beyond kSpareSeconds (and that many at most, where it is
// more than kSparePixelBytes), until releaseSparePixels: the first frames that need large surfaces
// after a quiet while (the first open and close of a document after the sign-in, an open after
// the list was read a minute) then take pixels the process has touched, where new ones would cost
// them tens of milliseconds. The heap that small surfaces come from is kept grown as well.
// What is missing is made by preparePixelsStep.
void keepPixelsReady(std::size_t bytes);
// For a moment when nothing waits: has a worker of the background pool make what is missing of
// the pixels kept ready (mapped in huge pages where the system has them, two megabytes at a fault,
// and every page touched there, so that no frame waits for the system to find them), and grows the
// main thread's heap by a piece, a fraction of a millisecond. Answers whether more of the heap
// remains to be made; the worker's part ends on its own. Main thread.
bool preparePixelsStep();
// Has a worker of the background pool make what is missing of the pixels kept ready now, as
// preparePixelsStep does, without the heap: for frames that come before any quiet moment (the
// return from the background). Each part is kept as soon as it is made. Any thread.
void makePixelsReadyNow();
// Grows the main thread's heap now by a part of what the quiet moments grow (the pieces taken
// from it, no page touched), and has a thread of its own touch the pages and free them, each
// usable once touched: the start's first screens, which come before any quiet moment, then draw
// their labels and small pictures in pages the process has, where they took some eleven hundred
// new ones (17 to 35 ms on a tablet). The quiet moments grow the rest. Main thread, before them
// (the program: once its first frame is drawn).
void growHeapAhead();
// Waits until that thread is done (tests).
void waitForHeapGrownAhead();
// Waits until the worker has made the pixels preparePixelsStep asked of it (tests, benchmarks).
void waitForPixelsMadeReady();
// How many times the heap's free pages were given back (diagnostics and tests).
std::uint64_t heapReleases();
// How many large surfaces were given pixels no surface used before (diagnostics and tests).
std::uint64_t newPixelMappings();
// How many pixels the transparency layers this thread began held (Context::beginTransparencyLayer),
// each cleared and then composited: a layer is two passes over its pixels (diagnostics and tests).
std::uint64_t layerPixelsOnThisThread();

inline constexpr std::size_t kSparePixelBytes = std::size_t{48} << 20;
inline constexpr double kSpareSeconds = 5;

} // namespace gfx
