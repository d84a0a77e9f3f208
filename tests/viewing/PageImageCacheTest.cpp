/*
 * Checks a byte-limited cache of pictures kept by page index: which pictures stay after inserts,
 * lookups and a lowered limit, and whether the byte and picture counts follow. Small pictures of
 * known size let a limit stand for an exact number of them. What is dropped depends on the order
 * of calls, since find renews a picture's age while peek does not.
 */
#include "viewing/PageImageCache.h"

#include "platform/gfx/Image.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A picture of `side` x 10 pixels: 40 bytes a column.
std::shared_ptr<const gfx::Image> picture(int side) {
    return gfx::Image::create(side, 10);
}

std::vector<int> kept(const PageImageCache& cache, int upTo) {
    std::vector<int> indexes;
    for (int i = 0; i < upTo; ++i)
        if (cache.contains(i))
            indexes.push_back(i);
    return indexes;
}

TEST(PageImageCache, ForgetsTheLeastRecentlyUsedPastItsByteLimit) {
    const struct {
        const char* name;
        std::size_t limit;
        std::vector<int> touched; // found again after 0, 1, 2 went in, before 3 goes in
        std::vector<int> expected;
    } cases[] = {
        {"room for all", 4000, {}, {0, 1, 2, 3}},
        {"room for three: the oldest goes", 1200, {}, {1, 2, 3}},
        {"a picture used again stays", 1200, {0}, {0, 2, 3}},
        {"room for two", 800, {1}, {1, 3}},
        {"room for none: the newest stays", 100, {}, {3}},
    };
    // In the "room for two" case, inserting 2 already pushes out 0; finding 1 then leaves 2 the
    // older, so inserting 3 drops 2 and {1, 3} remain.
    for (const auto& c : cases) {
        PageImageCache cache(c.limit);
        for (int i = 0; i < 3; ++i)
            cache.insert(i, picture(10)); // 400 bytes each
        for (const int index : c.touched)
            EXPECT_TRUE(cache.find(index)) << c.name;
        cache.insert(3, picture(10));
        EXPECT_EQ(kept(cache, 4), c.expected) << c.name;
        EXPECT_EQ(cache.bytes(), 400 * c.expected.size()) << c.name;
        EXPECT_TRUE(cache.bytes() <= c.limit || cache.size() == 1) << c.name;
    }
}

TEST(PageImageCache, ReplacingLoweringTheLimitAndEmptyingKeepTheCountRight) {
    PageImageCache cache(10000);
    cache.insert(0, picture(10));
    cache.insert(1, picture(20));
    cache.insert(0, picture(30)); // replaces: 1200 + 800 bytes
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 2000u);
    EXPECT_EQ(cache.find(0)->pixelWidth(), 30);

    // Peeking does not count as a use: 1 is still the older one.
    EXPECT_TRUE(cache.peek(1));
    // Lowering the limit evicts at once: 2000 bytes exceed 1500, so 1 goes with its 800 and 1200
    // remain.
    cache.setByteLimit(1500);
    EXPECT_FALSE(cache.contains(1));
    EXPECT_TRUE(cache.contains(0));
    EXPECT_EQ(cache.bytes(), 1200u);

    cache.insert(2, nullptr); // nothing to keep
    cache.insert(3, gfx::Image::create(0, 0));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_FALSE(cache.find(2));

    cache.erase(0);
    // Index 7 was never stored; erasing it must leave the count untouched.
    cache.erase(7);
    EXPECT_EQ(cache.bytes(), 0u);
    cache.insert(4, picture(10));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(cache.find(4));
}

} // namespace
