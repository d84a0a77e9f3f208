#include "viewing/ScanThumbnailCache.h"

#include "model/store/PRef.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

namespace {

const gfx::Size kTile{274, 356};

// A thumbnail of 100 x 100 pixels: 40,000 bytes.
std::shared_ptr<const gfx::Image> thumbnail() {
    return gfx::Image::solid(gfx::Color::rgb(0.2, 0.4, 0.6), {100, 100}, 1);
}

// Past its bound the cache lets the least recently used thumbnails go, a thumbnail found counts as
// used, and one alone larger than the bound still stays (the page shows it).
TEST(ScanThumbnailCache, KeepsThumbnailsWithinItsBoundLettingTheLeastRecentlyUsedGo) {
    ScanThumbnailCache cache(100000);
    const model::PRef a("A"), b("B"), c("C"), d("D");
    cache.insert(a, kTile, thumbnail());
    cache.insert(b, kTile, thumbnail());
    EXPECT_EQ(cache.bytes(), 80000u);
    ASSERT_TRUE(cache.find(a, kTile)); // now more recent than b
    cache.insert(c, kTile, thumbnail());
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_LE(cache.bytes(), cache.byteLimit());
    EXPECT_TRUE(cache.find(a, kTile));
    EXPECT_FALSE(cache.find(b, kTile)) << "the least recently used goes first";
    EXPECT_TRUE(cache.find(c, kTile));

    const auto large = gfx::Image::solid(gfx::Color::black(), {200, 200}, 1); // 160,000 bytes
    cache.insert(d, kTile, large);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(d, kTile), large);

    // Many pictures passing through keep it within its bound.
    for (int i = 0; i < 1000; ++i)
        cache.insert(model::PRef("P" + std::to_string(i)), kTile, thumbnail());
    EXPECT_LE(cache.bytes(), cache.byteLimit());
    EXPECT_EQ(cache.size(), 2u);
}

// A thumbnail is given back for the same stored picture and tile only, as it was kept.
TEST(ScanThumbnailCache, FindsAThumbnailByItsPictureAndTile) {
    ScanThumbnailCache cache;
    EXPECT_EQ(cache.byteLimit(), ScanThumbnailCache::kDefaultByteLimit);
    const auto kept = thumbnail();
    cache.insert(model::PRef("A"), kTile, kept);
    EXPECT_EQ(cache.find(model::PRef("A"), kTile), kept);
    EXPECT_FALSE(cache.find(model::PRef("B"), kTile));
    EXPECT_FALSE(cache.find(model::PRef("A"), {548, 712})) << "another tile (the tablet's)";
    // Nothing is kept for no picture or no stored file.
    cache.insert(model::PRef("C"), kTile, nullptr);
    cache.insert(model::PRef(), kTile, thumbnail());
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ScanThumbnailCache, AMemoryWarningEmptiesIt) {
    ScanThumbnailCache cache;
    cache.insert(model::PRef("A"), kTile, thumbnail());
    core::NotificationCenter::defaultCenter().post(ui::Application::kDidReceiveMemoryWarningNotification);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(cache.find(model::PRef("A"), kTile));
}

} // namespace
