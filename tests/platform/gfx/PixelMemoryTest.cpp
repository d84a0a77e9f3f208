#include "platform/gfx/PixelMemory.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

struct SurfaceSize {
    const char* name;
    cairo_format_t format;
    int width;
    int height;
};

// Small ones, ones about the size where the pixels are mapped for themselves, a tablet's window
// and a row length that is not a whole number of words.
const SurfaceSize kSurfaceSizes[] = {
    {"one pixel", CAIRO_FORMAT_ARGB32, 1, 1},
    {"just under a megabyte", CAIRO_FORMAT_ARGB32, 512, 511},
    {"a phone's page", CAIRO_FORMAT_ARGB32, 538, 752},
    {"a phone's window", CAIRO_FORMAT_ARGB32, 640, 819},
    {"just under two megabytes", CAIRO_FORMAT_ARGB32, 1024, 511},
    {"exactly two megabytes", CAIRO_FORMAT_ARGB32, 1024, 512},
    {"a tablet's window", CAIRO_FORMAT_ARGB32, 1536, 2048},
    {"a decoded photograph's rows", CAIRO_FORMAT_RGB24, 4031, 757},
    {"an alpha mask", CAIRO_FORMAT_A8, 3001, 1999},
};

// The number of the process's mappings.
std::size_t mappingCount() {
    std::ifstream maps("/proc/self/maps");
    std::size_t count = 0;
    for (std::string line; std::getline(maps, line);)
        ++count;
    return count;
}

TEST(PixelMemory, ASurfaceOfEverySizeIsClearWritableAndAsCairoLaysItOut) {
    for (const auto& size : kSurfaceSizes) {
        SCOPED_TRACE(size.name);
        cairo_surface_t* surface = gfx::createImageSurface(size.format, size.width, size.height);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_format(surface), size.format);
        EXPECT_EQ(cairo_image_surface_get_width(surface), size.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface), size.height);
        const int stride = cairo_image_surface_get_stride(surface);
        EXPECT_EQ(stride, cairo_format_stride_for_width(size.format, size.width));
        unsigned char* data = cairo_image_surface_get_data(surface);
        const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            nonZero += data[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        // Every byte can be written, the last row's included, and Cairo draws into them.
        for (std::size_t i = 0; i < bytes; ++i)
            data[i] = 0x55;
        cairo_surface_mark_dirty(surface);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_rectangle(cr, size.width - 1, size.height - 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (size.width > 1) { // the last row's first byte, left as written
            EXPECT_EQ(data[bytes - static_cast<std::size_t>(stride)], 0x55);
        }
        const int last = size.format == CAIRO_FORMAT_A8 ? 1 : 4;
        EXPECT_EQ(
            data[bytes - static_cast<std::size_t>(stride) + static_cast<std::size_t>(size.width - 1) * last],
            0xff);
        cairo_surface_destroy(surface);
    }
}

// Whether the first rows of the surface's pixels are all zero.
bool clearBytes(cairo_surface_t* surface, int rows) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t bytes =
        static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * static_cast<std::size_t>(rows);
    for (std::size_t i = 0; i < bytes; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// A surface whose every pixel its maker writes takes a spare's pixels as they are, no pass over them;
// one asked for cleared after it, the same pixels cleared, and a small one (from the heap) cleared
// either way.
TEST(PixelMemory, PixelsToBeOverwrittenAreTakenAsTheyWere) {
    gfx::releaseSparePixels();
    const auto filled = [](cairo_format_t format, int width, int height) {
        cairo_surface_t* surface = gfx::createImageSurface(format, width, height);
        const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * height;
        for (std::size_t i = 0; i < bytes; ++i)
            cairo_image_surface_get_data(surface)[i] = 0xA5;
        return surface;
    };
    const struct {
        const char* what;
        int width;
        int height;
        gfx::NewPixels asked;
        bool keepsTheOldPixels;
    } cases[] = {
        {"a tablet's window to be overwritten", 1536, 2048, gfx::NewPixels::Overwritten, true},
        {"a tablet's window cleared", 1536, 2048, gfx::NewPixels::Cleared, false},
        {"a small one to be overwritten", 64, 64, gfx::NewPixels::Overwritten, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cairo_surface_t* old = filled(CAIRO_FORMAT_ARGB32, c.width, c.height);
        unsigned char* const pixels = cairo_image_surface_get_data(old);
        cairo_surface_destroy(old);
        const std::uint64_t newBefore = gfx::newPixelMappings();
        cairo_surface_t* next = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, c.width, c.height, c.asked);
        if (c.width * c.height * 4 >= 1 << 20) {
            EXPECT_EQ(cairo_image_surface_get_data(next), pixels) << "the spare's pixels";
            EXPECT_EQ(gfx::newPixelMappings(), newBefore);
        }
        const unsigned char* const data = cairo_image_surface_get_data(next);
        const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(next)) * c.height;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            kept += data[i] == 0xA5;
        EXPECT_EQ(kept, c.keepsTheOldPixels ? bytes : 0u);
        cairo_surface_destroy(next);
    }
}

// A large surface's pixels, once it goes, serve the next surface of about their size cleared;
// what is kept so is bounded, and all of it goes back to the system when asked.
TEST(PixelMemory, PixelsOfASurfaceThatWentServeTheNextClearedAndAreBounded) {
    gfx::releaseSparePixels();
    cairo_surface_t* first = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048);
    unsigned char* const pixels = cairo_image_surface_get_data(first);
    const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(first)) * 2048;
    for (std::size_t i = 0; i < bytes; ++i)
        pixels[i] = 0xA5;
    cairo_surface_t* held = cairo_surface_reference(first);
    cairo_surface_destroy(first);
    EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "kept while another reference holds the surface";
    cairo_surface_destroy(held);
    EXPECT_GE(gfx::sparePixelBytes(), bytes);

    // A little smaller, in the RGB format of a decoded picture: the same pixels, every one clear.
    cairo_surface_t* next = gfx::createImageSurface(CAIRO_FORMAT_RGB24, 1530, 2040);
    EXPECT_EQ(cairo_image_surface_get_data(next), pixels);
    EXPECT_EQ(gfx::sparePixelBytes(), 0u);
    const std::size_t nextBytes = static_cast<std::size_t>(cairo_image_surface_get_stride(next)) * 2040;
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < nextBytes; ++i)
        nonZero += cairo_image_surface_get_data(next)[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    cairo_surface_destroy(next);

    // Much smaller pixels take the first part of a large spare, cleared, and the rest stays spare;
    // given back, the parts join and serve a surface of the whole size again.
    const std::uint64_t newBefore = gfx::newPixelMappings();
    const std::size_t spareBefore = gfx::sparePixelBytes();
    cairo_surface_t* small = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1024, 600);
    EXPECT_EQ(cairo_image_surface_get_data(small), pixels);
    EXPECT_EQ(clearBytes(small, 600), true);
    EXPECT_LT(gfx::sparePixelBytes(), spareBefore);
    EXPECT_GT(gfx::sparePixelBytes(), 0u);
    cairo_surface_t* second = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1024, 600);
    EXPECT_GT(cairo_image_surface_get_data(second), pixels);
    cairo_surface_destroy(small);
    cairo_surface_destroy(second);
    EXPECT_EQ(gfx::sparePixelBytes(), spareBefore);
    cairo_surface_t* whole = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048);
    EXPECT_EQ(cairo_image_surface_get_data(whole), pixels);
    cairo_surface_destroy(whole);
    EXPECT_EQ(gfx::newPixelMappings(), newBefore);

    // Many that went keep no more than the bound.
    const std::size_t mappingsBefore = mappingCount();
    for (int i = 0; i < 40; ++i)
        cairo_surface_destroy(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1000 + 100 * i, 1500));
    EXPECT_LE(gfx::sparePixelBytes(), gfx::kSparePixelBytes);
    gfx::releaseSparePixels();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u);
    EXPECT_LE(mappingCount(), mappingsBefore);
}

// What the system says of the mapping that holds `address` in /proc/self/smaps: whether it was
// asked for huge pages (the "hg" flag) and how many of its bytes are in memory.
struct MappingState {
    bool found{false};
    bool hugePagesAsked{false};
    std::size_t residentBytes{0};
};
MappingState mappingOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    MappingState state;
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream header(line);
        if (line.find(':') == std::string::npos || line.find(':') > line.find(' ')) {
            if (header >> std::hex >> start >> dash >> end && dash == '-') {
                if (inside)
                    break;
                inside = start <= at && at < end;
                state.found = state.found || inside;
                continue;
            }
        }
        if (!inside)
            continue;
        if (line.rfind("Rss:", 0) == 0)
            state.residentBytes = std::stoul(line.substr(4)) * 1024;
        else if (line.rfind("VmFlags:", 0) == 0)
            state.hugePagesAsked = (line + " ").find(" hg ") != std::string::npos;
    }
    return state;
}

// Whether this system has huge pages to ask for at all.
bool systemHasHugePages() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string setting;
    return std::getline(enabled, setting) && setting.find("[never]") == std::string::npos;
}

// Pixels kept ready are made by a worker, in huge pages and every page already in memory, until
// there are as many as asked for; surfaces then take them, none newly mapped. Released, none are
// kept or made any more.
TEST(PixelMemory, PixelsKeptReadyAreMadeAheadAndServeTheNextSurfaces) {
    gfx::releaseSparePixels();
    EXPECT_FALSE(gfx::preparePixelsStep()) << "made with nothing kept ready";
    gfx::waitForPixelsMadeReady();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u);
    constexpr std::size_t kReady = std::size_t{24} << 20;
    gfx::keepPixelsReady(kReady);
    int steps = 0;
    while (gfx::preparePixelsStep() && steps < 1000)
        ++steps;
    EXPECT_GT(steps, 0) << "the heap grew by nothing";
    EXPECT_LT(steps, 1000);
    gfx::waitForPixelsMadeReady();
    EXPECT_EQ(gfx::sparePixelBytes(), kReady);

    const std::uint64_t newBefore = gfx::newPixelMappings();
    cairo_surface_t* window = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048);
    const MappingState made = mappingOf(cairo_image_surface_get_data(window));
    ASSERT_TRUE(made.found);
    EXPECT_GE(made.residentBytes, kReady) << "pages left for a frame to touch first";
    if (systemHasHugePages()) {
        EXPECT_TRUE(made.hugePagesAsked);
    }
    cairo_surface_t* page = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 884, 1444);
    EXPECT_TRUE(clearBytes(window, 2048));
    EXPECT_TRUE(clearBytes(page, 1444));
    // A phone's page, under a huge page, takes a whole one of them too, not the heap's pages.
    const std::size_t spareBeforePhonePage = gfx::sparePixelBytes();
    cairo_surface_t* phonePage = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 538, 752);
    EXPECT_TRUE(clearBytes(phonePage, 752));
    EXPECT_EQ(spareBeforePhonePage - gfx::sparePixelBytes(), std::size_t{2} << 20);
    EXPECT_EQ(gfx::newPixelMappings(), newBefore);
    cairo_surface_destroy(window);
    cairo_surface_destroy(page);
    cairo_surface_destroy(phonePage);
    EXPECT_EQ(gfx::sparePixelBytes(), kReady);
    EXPECT_FALSE(gfx::preparePixelsStep()) << "the heap was made again";
    gfx::waitForPixelsMadeReady();
    EXPECT_EQ(gfx::sparePixelBytes(), kReady) << "more made than asked for";

    gfx::releaseSparePixels();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u);
    EXPECT_FALSE(gfx::preparePixelsStep());
    gfx::waitForPixelsMadeReady();
    EXPECT_EQ(gfx::sparePixelBytes(), 0u) << "made after they were released";
}

long pageFaults(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

#if !defined(__SANITIZE_ADDRESS__)
// Small surfaces as a first screen makes and draws them (keys, labels), four megabytes in all:
// the page faults this thread took (the sanitizer's allocator keeps heaps of its
// own, which the heap grown ahead is not).
long faultsMakingSmallSurfaces() {
    const long before = pageFaults(RUSAGE_THREAD);
    std::vector<cairo_surface_t*> made;
    for (int i = 0; i < 16; ++i) {
        made.push_back(gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 256, 250));
        cairo_t* drawing = cairo_create(made.back());
        cairo_paint(drawing);
        cairo_destroy(drawing);
    }
    const long faults = pageFaults(RUSAGE_THREAD) - before;
    for (cairo_surface_t* surface : made)
        cairo_surface_destroy(surface);
    return faults;
}
#endif

// The heap grown ahead of the start's first screens is touched by a thread of its own, not by
// the one that grows it and draws them, and the quiet moments after grow only the rest.
TEST(PixelMemory, TheHeapGrownAheadIsTouchedOffTheMainThreadAndServesTheFirstSmallSurfaces) {
    gfx::releaseSparePixels();
    constexpr long kPagesGrown = (std::size_t{6} << 20) / 4096;
#if !defined(__SANITIZE_ADDRESS__)
    // With the heap's free pages given back, new small surfaces fault their pages in.
    EXPECT_GT(faultsMakingSmallSurfaces(), 500);
    gfx::releaseSparePixels();
#endif
    const long mainBefore = pageFaults(RUSAGE_THREAD), allBefore = pageFaults(RUSAGE_SELF);
    gfx::growHeapAhead();
    gfx::waitForHeapGrownAhead();
    const long onTheMainThread = pageFaults(RUSAGE_THREAD) - mainBefore;
    EXPECT_LT(onTheMainThread, kPagesGrown / 4) << "the main thread touched the heap grown ahead";
    EXPECT_GT(pageFaults(RUSAGE_SELF) - allBefore - onTheMainThread, kPagesGrown * 9 / 10)
        << "the heap grown ahead was never touched";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(faultsMakingSmallSurfaces(), 50) << "the first small surfaces took new pages";
#endif
    // The quiet moments grow the rest of what is kept ready, not all of it again.
    gfx::keepPixelsReady(std::size_t{8} << 20);
    int steps = 0;
    while (gfx::preparePixelsStep() && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 10);
    gfx::waitForPixelsMadeReady();
    gfx::releaseSparePixels();
}

// Pixels no spare holds are mapped on the asking thread, which may be drawing a frame: never in
// pages asked to be huge, whose first touch can wait for the system to compact memory; the pages
// the surface uses are in memory at once, not faulted in one by one as it is drawn.
TEST(PixelMemory, PixelsMappedOnDemandAreNotAskedToBeHugeAndAreInMemory) {
    gfx::releaseSparePixels();
    const std::uint64_t newBefore = gfx::newPixelMappings();
    cairo_surface_t* window = gfx::createImageSurface(CAIRO_FORMAT_ARGB32, 1536, 2048);
    ASSERT_EQ(gfx::newPixelMappings(), newBefore + 1);
    const MappingState mapping = mappingOf(cairo_image_surface_get_data(window));
    ASSERT_TRUE(mapping.found);
    EXPECT_FALSE(mapping.hugePagesAsked);
    EXPECT_GE(mapping.residentBytes, std::size_t{1536} * 4 * 2048);
    cairo_surface_destroy(window);
    gfx::releaseSparePixels();
}

} // namespace
