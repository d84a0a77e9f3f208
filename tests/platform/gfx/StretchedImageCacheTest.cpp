#include "platform/gfx/StretchedImageCache.h"

#include "platform/gfx/Context.h"

#include <gtest/gtest.h>
#include <thread>

namespace {
namespace stretched_image_cache {

using gfx::Color;
using gfx::Context;
using gfx::Image;
using gfx::Rect;
using gfx::Size;
using gfx::StretchedImageCache;

// A 10 x 10 point picture at scale 2, a frame of three colours around a translucent middle, so
// that a cap drawn at the wrong size or a middle stretched wrongly shows in the pixels.
std::shared_ptr<const Image> framedPicture() {
    auto source = Image::create(20, 20, 2);
    {
        Context context(*source);
        context.fillRect(Rect(0, 0, 10, 3), Color::rgb(0.1, 0.7, 0.2));
        context.fillRect(Rect(0, 7, 5, 3), Color::rgb(0.1, 0.2, 0.9));
        context.fillRect(Rect(5, 7, 5, 3), Color::rgb(0.8, 0.1, 0.1));
        context.fillRect(Rect(0, 3, 3, 4), Color::rgb(0.8, 0.1, 0.1));
        context.fillRect(Rect(7, 3, 3, 4), Color::rgb(0.5, 0.5, 0.1));
        context.fillRect(Rect(3, 3, 4, 4), Color::rgb(1, 1, 0.5, 0.4));
    }
    return source;
}

// Every pixel the same.
bool samePixels(const Image& a, const Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The drawing kept for a size is the stretchable image drawn there by the context, to the pixel,
// for caps in points and the phone's cap widths, at either scale, larger and smaller than the
// picture.
TEST(StretchedImageCache, DrawsWhatTheContextDrawsIntoTheSize) {
    StretchedImageCache cache;
    const auto picture = framedPicture();
    const std::shared_ptr<const Image> stretchables[] = {picture->stretchable(4, 4),
                                                         picture->withCapInsets({2, 3, 2.5, 3})};
    const struct {
        Size size;
        double scale;
    } sizes[] = {{{441, 721}, 2}, {{30, 12.5}, 2}, {{7, 5}, 1}, {{60, 80}, 1}};
    for (const auto& stretchable : stretchables) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << s.size.width << " x " << s.size.height << " at " << s.scale);
            const auto drawing = cache.drawing(stretchable, s.size, s.scale);
            ASSERT_TRUE(drawing);
            EXPECT_EQ(drawing->scale(), s.scale);
            auto expected = Image::create(static_cast<int>(s.size.width * s.scale),
                                          static_cast<int>(s.size.height * s.scale), s.scale);
            {
                Context context(*expected);
                context.drawImage(*stretchable, Rect(0, 0, s.size.width, s.size.height));
            }
            EXPECT_TRUE(samePixels(*drawing, *expected));
        }
    }
}

// One drawing serves every stretchable copy of the same pixels and caps at the same size (a named
// picture made stretchable anew by each page); another size, scale, caps or picture is drawn.
// What is neither stretchable nor whole device pixels is not drawn at all.
TEST(StretchedImageCache, OneDrawingServesTheSamePixelsAtTheSameSize) {
    StretchedImageCache cache;
    const auto picture = framedPicture();
    const auto first = cache.drawing(picture->stretchable(4, 4), {100, 50}, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.drawing(picture->stretchable(4, 4), {100, 50}, 2), first);
    EXPECT_EQ(cache.drawnCount(), 1u);

    const struct {
        const char* what;
        std::shared_ptr<const Image> image;
        Size size;
        double scale;
    } others[] = {
        {"another size", picture->stretchable(4, 4), {100, 51}, 2},
        {"another scale", picture->stretchable(4, 4), {100, 50}, 1},
        {"other caps", picture->stretchable(3, 4), {100, 50}, 2},
        {"other pixels", framedPicture()->stretchable(4, 4), {100, 50}, 2},
    };
    std::size_t drawn = 1;
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        const auto drawing = cache.drawing(other.image, other.size, other.scale);
        ASSERT_TRUE(drawing);
        EXPECT_NE(drawing, first);
        EXPECT_EQ(cache.drawnCount(), ++drawn);
    }
    EXPECT_EQ(cache.drawing(picture->stretchable(4, 4), {100, 50}, 2), first) << "the first went";

    EXPECT_FALSE(cache.drawing(picture, {100, 50}, 2)) << "not stretchable";
    EXPECT_FALSE(cache.drawing(picture->stretchable(4, 4), {100.25, 50}, 2)) << "half a device pixel";
    EXPECT_FALSE(cache.drawing(picture->stretchable(4, 4), {0, 50}, 2)) << "empty";
    EXPECT_FALSE(cache.drawing(nullptr, {100, 50}, 2));
    EXPECT_EQ(cache.drawnCount(), drawn);

    cache.clear();
    EXPECT_NE(cache.drawing(picture->stretchable(4, 4), {100, 50}, 2), first) << "cleared, drawn again";
}

// The drawings kept stay within the limit: the least recently asked go first, and a drawing larger
// than the whole limit is handed out but not kept.
TEST(StretchedImageCache, KeepsTheMostRecentlyAskedWithinItsLimit) {
    StretchedImageCache cache;
    const auto stretchable = framedPicture()->stretchable(4, 4);
    // A third of the limit each (1024 pixels wide, 4 bytes a pixel).
    const double height = static_cast<double>(StretchedImageCache::kByteLimit / 3 / (1024 * 4));
    const auto a = cache.drawing(stretchable, {1024, height}, 1);
    const auto b = cache.drawing(stretchable, {1024, height - 1}, 1);
    const auto c = cache.drawing(stretchable, {1024, height - 2}, 1);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(cache.drawing(stretchable, {1024, height}, 1), a) << "a, asked again, is the most recent";
    cache.drawing(stretchable, {1024, height - 3}, 1); // b, the least recently asked, goes
    EXPECT_EQ(cache.drawing(stretchable, {1024, height}, 1), a);
    EXPECT_EQ(cache.drawing(stretchable, {1024, height - 2}, 1), c);
    EXPECT_NE(cache.drawing(stretchable, {1024, height - 1}, 1), b);

    const double whole = static_cast<double>(StretchedImageCache::kByteLimit / (1024 * 4)) + 1;
    const auto huge = cache.drawing(stretchable, {1024, whole}, 1);
    ASSERT_TRUE(huge);
    EXPECT_NE(cache.drawing(stretchable, {1024, whole}, 1), huge);
}

// A drawing started ahead is the one the first ask is given, drawn once, whether the ask comes
// while it is under way or after; as the context draws it there, scaled up or down. One kept or
// under way is not started again; once the drawings are cleared the next ask draws anew; a box
// that is not whole device pixels starts nothing.
TEST(StretchedImageCache, ADrawingMadeAheadServesTheFirstAskAndIsDrawnOnce) {
    const auto picture = framedPicture();
    const struct {
        const char* what;
        Size size;
        Rect where;
        bool waitsForIt;
    } cases[] = {{"scaled up, asked at once", {30, 40}, Rect(-5, 0, 40, 40), false},
                 {"scaled up, asked once drawn", {30, 40}, Rect(-5, 0, 40, 40), true},
                 {"scaled down", {6, 4}, Rect(0, -1, 6, 6), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StretchedImageCache cache;
        cache.drawAhead(picture, c.size, c.where, 2);
        cache.drawAhead(picture, c.size, c.where, 2);
        cache.drawAhead(picture, {c.size.width + 0.25, c.size.height}, c.where, 2);
        cache.drawAhead(nullptr, c.size, c.where, 2);
        while (c.waitsForIt && cache.drawnCount() == 0)
            std::this_thread::yield();
        const auto drawing = cache.placedDrawing(picture, c.size, c.where, 2);
        ASSERT_TRUE(drawing);
        EXPECT_EQ(cache.drawnCount(), 1u);
        cache.drawAhead(picture, c.size, c.where, 2);
        EXPECT_EQ(cache.placedDrawing(picture, c.size, c.where, 2), drawing);
        EXPECT_EQ(cache.drawnCount(), 1u);

        auto expected = Image::create(static_cast<int>(c.size.width * 2), static_cast<int>(c.size.height * 2), 2);
        {
            Context context(*expected);
            context.drawImage(*picture, c.where);
        }
        EXPECT_TRUE(samePixels(*drawing, *expected));

        cache.clear();
        EXPECT_NE(cache.placedDrawing(picture, c.size, c.where, 2), drawing);
        EXPECT_EQ(cache.drawnCount(), 2u);
    }
}

// A drawing under way when the drawings are cleared is not kept once done.
TEST(StretchedImageCache, ADrawingUnderWayWhenClearedIsNotKept) {
    StretchedImageCache cache;
    const auto picture = framedPicture();
    cache.drawAhead(picture, {30, 40}, Rect(0, 0, 30, 40), 2);
    cache.clear();
    const auto drawing = cache.placedDrawing(picture, {30, 40}, Rect(0, 0, 30, 40), 2);
    ASSERT_TRUE(drawing);
    EXPECT_NE(cache.placedDrawing(picture, {30, 40}, Rect(0, 0, 30, 40), 2), drawing);
}

} // namespace stretched_image_cache
} // namespace
