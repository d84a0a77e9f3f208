#include "platform/gfx/PixelMemory.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {
namespace pixel_memory_concurrency {

struct DestroySurface {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, DestroySurface>;

// A layer of a phone's page, a little over a megabyte: large enough to come from the spares.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::size_t bytesOf(cairo_surface_t* surface) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

// Whether every byte of the surface's pixels is `value`: its first page is, and every byte equals
// the one a page before it (one pass of memcmp, not a byte at a time under the sanitizer).
bool holdsOnly(cairo_surface_t* surface, unsigned char value) {
    constexpr std::size_t kPage = 4096;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t bytes = bytesOf(surface);
    return bytes > kPage && std::all_of(data, data + kPage, [value](unsigned char b) { return b == value; }) &&
           std::memcmp(data, data + kPage, bytes - kPage) == 0;
}

// The program comes back from the background: a worker makes the large spare pixels again, a part at
// a time, while the main thread draws frames in surfaces taken from them and gives them back, and
// another thread asks for the making too; a memory warning comes at some point of it. No two
// surfaces share pixels, each starts cleared, and once the warning has come and the worker has
// stopped nothing is kept: the worker keeps none of what it made after the warning.
TEST(PixelMemoryConcurrency, SparesRemadeWhileFramesTakeThemAndAMemoryWarningComes) {
    constexpr std::size_t kReady = std::size_t{24} << 20;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        gfx::releaseSparePixels();
        gfx::keepPixelsReady(kReady);
        std::atomic<bool> stop{false};
        std::thread asker([&stop] {
            while (!stop.load())
                gfx::makePixelsReadyNow();
        });
        // Later rounds let the warning come later in the making.
        const int framesBeforeTheWarning = round % 6;
        bool warned = false;
        for (int frame = 0; frame < 8; ++frame) {
            if (frame == framesBeforeTheWarning) {
                gfx::releaseSparePixels();
                warned = true;
            }
            // Four frames' worth alive at once, each filled with its own byte.
            std::vector<Surface> surfaces;
            for (int i = 0; i < 4; ++i) {
                surfaces.emplace_back(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
                cairo_surface_t* surface = surfaces.back().get();
                ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
                ASSERT_TRUE(holdsOnly(surface, 0)) << "frame " << frame << ", surface " << i << " not cleared";
                std::memset(cairo_image_surface_get_data(surface), 0x10 + i, bytesOf(surface));
            }
            for (std::size_t i = 0; i < surfaces.size(); ++i)
                EXPECT_TRUE(holdsOnly(surfaces[i].get(), static_cast<unsigned char>(0x10 + i)))
                    << "frame " << frame << ", surface " << i << " shares its pixels";
            if (warned)
                surfaces.clear(); // given back before the warning's end is looked at
            else
                gfx::makePixelsReadyNow();
        }
        stop = true;
        asker.join();
        gfx::releaseSparePixels();
        gfx::waitForPixelsMadeReady();
        EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "kept after the memory warning";
    }
}

} // namespace pixel_memory_concurrency
} // namespace
