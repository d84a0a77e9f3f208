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

// The start draws the background ahead on a thread of its own while the first screens ask for it
// (from the main thread and, for a page's paper, a worker), again and again, memory warnings clear
// the drawings meanwhile, or the cache goes (the program's end) with the drawing under way. Each
// ask is given the picture as the context draws it; without a clearing it is one drawing, drawn
// once, and each clearing costs one drawing more at the most.
TEST(StretchedImageCacheConcurrency, ADrawingAheadAskedClearedOrDroppedWhileUnderWay) {
    const auto picture = quarters();
    auto expected = Image::create(static_cast<int>(kBox.width * kScale), static_cast<int>(kBox.height * kScale), kScale);
    {
        Context context(*expected);
        context.drawImage(*picture, kWhere);
    }
    constexpr int kAsks = 6;
    constexpr int kRounds = 8;
    const struct {
        const char* what;
        int askers;
        int clearings;
        bool dropped;
    } cases[] = {
        {"asked from two threads", 2, 0, false},
        {"asked while memory warnings clear", 2, 3, false},
        {"dropped under way", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            auto cache = std::make_unique<StretchedImageCache>();
            cache->drawAhead(picture, kBox, kWhere, kScale);
            std::vector<std::vector<std::shared_ptr<const Image>>> given(static_cast<std::size_t>(c.askers));
            std::vector<std::thread> askers;
            for (auto& own : given)
                askers.emplace_back([&] {
                    for (int ask = 0; ask < kAsks; ++ask)
                        own.push_back(cache->placedDrawing(picture, kBox, kWhere, kScale));
                });
            // Later rounds clear or drop later: before the drawing ends, or after (the last round
            // waits for it). A look at the count, not a yield: on busy cores a yield can last a
            // time slice.
            if (round == kRounds - 1)
                while (cache->drawnCount() == 0)
                    std::this_thread::yield();
            for (int looks = 0; looks < round * 2000 && cache->drawnCount() == 0; ++looks) {
            }
            if (c.dropped) {
                cache.reset();
                continue;
            }
            for (int clearing = 0; clearing < c.clearings; ++clearing) {
                cache->clear();
                for (int looks = 0; looks < round * 500; ++looks)
                    (void)cache->drawnCount();
            }
            const auto first = cache->placedDrawing(picture, kBox, kWhere, kScale);
            for (auto& asker : askers)
                asker.join();
            ASSERT_TRUE(first);
            EXPECT_TRUE(samePixels(*first, *expected));
            for (const auto& asks : given)
                for (const auto& drawing : asks) {
                    ASSERT_TRUE(drawing);
                    EXPECT_TRUE(samePixels(*drawing, *expected));
                    if (c.clearings == 0) {
                        EXPECT_EQ(drawing, first) << "one drawing for every ask";
                    }
                }
            EXPECT_LE(cache->drawnCount(), 1u + static_cast<std::size_t>(c.clearings));
            EXPECT_EQ(cache->placedDrawing(picture, kBox, kWhere, kScale),
                      cache->placedDrawing(picture, kBox, kWhere, kScale))
                << "kept, once asked after the last clearing";
        }
    }
}

} // namespace stretched_image_cache_concurrency
} // namespace
