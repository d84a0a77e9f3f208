#include "platform/gfx/StretchedImageCache.h"

#include "platform/gfx/Context.h"

#include <cairo.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {
namespace stretched_image_cache_concurrency {

using gfx::Color;
using gfx::Context;
using gfx::Image;
using gfx::Rect;
using gfx::Size;
using gfx::StretchedImageCache;

// A picture of four coloured quarters, scaled up into a box a little larger than it (as the start's
// background is scaled to the window): a drawing of the wrong picture or cut short shows.
std::shared_ptr<const Image> quarters() {
    auto picture = Image::create(200, 300, 1);
    Context context(*picture);
    context.fillRect(Rect(0, 0, 100, 150), Color::rgb(0.9, 0.1, 0.1));
    context.fillRect(Rect(100, 0, 100, 150), Color::rgb(0.1, 0.8, 0.1));
    context.fillRect(Rect(0, 150, 100, 150), Color::rgb(0.1, 0.1, 0.9));
    context.fillRect(Rect(100, 150, 100, 150), Color::rgb(0.9, 0.9, 0.2));
    return picture;
}

constexpr Size kBox{384, 512};
const Rect kWhere(-8, 0, 400, 512);
constexpr double kScale = 2;

bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const int strideA = cairo_image_surface_get_stride(a.surface());
    const int strideB = cairo_image_surface_get_stride(b.surface());
    const unsigned char* rowA = cairo_image_surface_get_data(a.surface());
    const unsigned char* rowB = cairo_image_surface_get_data(b.surface());
    for (int y = 0; y < a.pixelHeight(); ++y, rowA += strideA, rowB += strideB)
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a.pixelWidth()) * 4) != 0)
            return false;
    return true;
}

// The start draws the background ahead on a thread of its own while the first screen asks for it
// (from the main thread and, for a page's paper, a worker), a memory warning clears the drawings
// midway, or the cache goes (the program's end) with the drawing under way. Each asker is given
// the picture as the context draws it; without a clearing it is one drawing, drawn once.
TEST(StretchedImageCacheConcurrency, ADrawingAheadAskedClearedOrDroppedWhileUnderWay) {
    const auto picture = quarters();
    auto expected = Image::create(static_cast<int>(kBox.width * kScale), static_cast<int>(kBox.height * kScale), kScale);
    {
        Context context(*expected);
        context.drawImage(*picture, kWhere);
    }
    const struct {
        const char* what;
        int askers;
        bool cleared;
        bool dropped;
    } cases[] = {
        {"asked from two threads", 2, false, false},
        {"asked while a memory warning clears", 2, true, false},
        {"dropped under way", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 8; ++round) {
            auto cache = std::make_unique<StretchedImageCache>();
            cache->drawAhead(picture, kBox, kWhere, kScale);
            std::vector<std::shared_ptr<const Image>> given(static_cast<std::size_t>(c.askers));
            std::vector<std::thread> askers;
            for (int i = 0; i < c.askers; ++i)
                askers.emplace_back([&, i] { given[static_cast<std::size_t>(i)] = cache->placedDrawing(picture, kBox, kWhere, kScale); });
            // Later rounds clear or drop later: before the drawing ends, or after.
            for (int spins = 0; spins < round * 200 && cache->drawnCount() == 0; ++spins)
                std::this_thread::yield();
            if (c.cleared)
                cache->clear();
            if (c.dropped) {
                cache.reset();
                continue;
            }
            const auto own = cache->placedDrawing(picture, kBox, kWhere, kScale);
            for (auto& asker : askers)
                asker.join();
            ASSERT_TRUE(own);
            EXPECT_TRUE(samePixels(*own, *expected)) << "round " << round;
            for (const auto& drawing : given) {
                ASSERT_TRUE(drawing);
                EXPECT_TRUE(samePixels(*drawing, *expected)) << "round " << round;
                if (!c.cleared) {
                    EXPECT_EQ(drawing, own) << "one drawing for every asker, round " << round;
                }
            }
            if (c.cleared) {
                // The drawing ahead, and once more for the first ask after it was let go.
                EXPECT_LE(cache->drawnCount(), 2u);
                EXPECT_EQ(cache->placedDrawing(picture, kBox, kWhere, kScale),
                          cache->placedDrawing(picture, kBox, kWhere, kScale))
                    << "kept again once asked after the clearing, round " << round;
            } else {
                EXPECT_EQ(cache->drawnCount(), 1u) << "drawn once, round " << round;
            }
        }
    }
}

} // namespace stretched_image_cache_concurrency
} // namespace
