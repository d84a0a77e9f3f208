/*
 * Checks the operations that derive one image from another: resizing, cropping, tinting and
 * changing the settings. Sources are painted through a Context in points and read back in pixels,
 * so at a scale of 2 each painted length doubles before it is compared.
 */
#include "platform/gfx/Context.h"

#include <gtest/gtest.h>

namespace {

using gfx::Color;
using gfx::Context;
using gfx::Image;
using gfx::Rect;

// Four quadrants: red, green / blue, white, on a 2x image of 10 x 10 points.
std::shared_ptr<const Image> quadrants() {
    // The size here is in pixels and the fills below are in points, so each 5 x 5 fill covers 10 x
    // 10 pixels.
    auto image = Image::create(20, 20, 2);
    Context context(*image);
    context.fillRect(Rect(0, 0, 5, 5), Color::rgb(1, 0, 0));
    context.fillRect(Rect(5, 0, 5, 5), Color::rgb(0, 1, 0));
    context.fillRect(Rect(0, 5, 5, 5), Color::rgb(0, 0, 1));
    context.fillRect(Rect(5, 5, 5, 5), Color::white());
    return image;
}

TEST(ImageOperations, SolidImagesHaveTheExactSize) {
    const auto image = Image::solid(Color::rgb(0, 0, 1, 0.5), {3, 2}, 2);
    EXPECT_EQ(image->pixelWidth(), 6);
    EXPECT_EQ(image->pixelHeight(), 4);
    EXPECT_EQ(image->size(), (gfx::Size{3, 2}));
    // The half alpha packs to 0x80 while blue stays 0xFF: pixel() gives the colour without the
    // alpha multiplied in.
    for (int x : {0, 5})
        EXPECT_EQ(image->pixel(x, 3), 0x800000FFu);
    EXPECT_EQ(Image::solid(Color::black(), {0, 4})->pixelWidth(), 0);
}

TEST(ImageOperations, ResizeStretchesWithoutKeepingTheAspect) {
    const auto resized = quadrants()->resized({30, 6}, 2);
    EXPECT_EQ(resized->pixelWidth(), 60);
    EXPECT_EQ(resized->pixelHeight(), 12);
    EXPECT_EQ(resized->scale(), 2);
    // The seams now lie at x = 30 and y = 6; the samples keep clear of them, where smoothing may
    // mix colours.
    EXPECT_EQ(resized->pixel(5, 1), 0xFFFF0000u);
    EXPECT_EQ(resized->pixel(55, 1), 0xFF00FF00u);
    EXPECT_EQ(resized->pixel(5, 10), 0xFF0000FFu);
    EXPECT_EQ(resized->pixel(55, 10), 0xFFFFFFFFu);
}

TEST(ImageOperations, CropIsClampedAndKeepsTheScale) {
    const auto source = quadrants();
    // The rectangles are in stored pixels. In the last case the five columns left of the image are
    // dropped from a width of 8, leaving 3.
    const struct {
        Rect rect;
        int width, height;
        std::uint32_t topLeft;
    } cases[] = {
        {Rect(10, 0, 10, 10), 10, 10, 0xFF00FF00u},
        {Rect(15, 15, 100, 100), 5, 5, 0xFFFFFFFFu},
        {Rect(-5, 12, 8, 4), 3, 4, 0xFF0000FFu},
    };
    for (const auto& c : cases) {
        const auto crop = source->cropped(c.rect);
        ASSERT_TRUE(crop);
        EXPECT_EQ(crop->pixelWidth(), c.width);
        EXPECT_EQ(crop->pixelHeight(), c.height);
        EXPECT_EQ(crop->scale(), 2);
        EXPECT_EQ(crop->pixel(0, 0), c.topLeft);
    }
    EXPECT_FALSE(source->cropped(Rect(30, 30, 5, 5)));
    // The argument is a ratio: the largest 1:2 cut of 20 x 20 is 10 x 20, taken from columns 5 to
    // 14, so it starts in red and ends in white.
    const auto centre = source->centreCropped({1, 2});
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->pixelWidth(), 10);
    EXPECT_EQ(centre->pixelHeight(), 20);
    EXPECT_EQ(centre->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(centre->pixel(9, 19), 0xFFFFFFFFu);
}

TEST(ImageOperations, TintKeepsAlphaAndDerivedImagesShareSettings) {
    auto mark = Image::create(4, 4, 1);
    {
        Context context(*mark);
        context.fillRect(Rect(0, 0, 2, 4), Color::black(0.5));
    }
    const auto tinted = mark->tinted(Color::rgb(1, 0, 0));
    EXPECT_EQ(tinted->pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(tinted->pixel(3, 0), 0u);

    const auto stretch = mark->stretchable(1, 2)->withRenderingMode(gfx::ImageRenderingMode::AlwaysTemplate);
    EXPECT_TRUE(stretch->isStretchable());
    // The caps are left 1 and top 2, with one pixel left to stretch: the right inset is 4 - 1 - 1
    // = 2 and the bottom 4 - 2 - 1 = 1.
    EXPECT_EQ(stretch->capInsets(), (gfx::EdgeInsets{2, 1, 1, 2}));
    EXPECT_EQ(stretch->renderingMode(), gfx::ImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(stretch->surface(), mark->surface()); // same pixels
    const auto rescaled = stretch->withScale(2);
    EXPECT_EQ(rescaled->size(), (gfx::Size{2, 2}));
    EXPECT_TRUE(rescaled->isStretchable());
    // A cap of 0 stretches the whole axis.
    EXPECT_EQ(mark->stretchable(0, 0)->capInsets(), gfx::EdgeInsets{});
}

} // namespace
