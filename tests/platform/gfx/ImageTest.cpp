#include "platform/gfx/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<gfx::Image> twoColourImage() {
    auto image = gfx::Image::create(16, 8, 2.0);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 8, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 8, 0, 8, 8);
    cairo_fill(cr);
    cairo_destroy(cr);
    return image;
}

TEST(Image, JpegRoundTripKeepsSizeAndColours) {
    const auto image = twoColourImage();
    EXPECT_DOUBLE_EQ(image->width(), 8.0);
    auto jpeg = image->encodeJpeg(85);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error().describe();
    auto decoded = gfx::Image::decode(*jpeg, 2.0);
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    EXPECT_EQ((*decoded)->pixelWidth(), 16);
    EXPECT_EQ((*decoded)->pixelHeight(), 8);
    const auto left = (*decoded)->pixel(2, 4);
    const auto right = (*decoded)->pixel(13, 4);
    EXPECT_GT((left >> 16) & 0xFF, 200u);
    EXPECT_LT(left & 0xFF, 60u);
    EXPECT_GT(right & 0xFF, 200u);
    EXPECT_LT((right >> 16) & 0xFF, 60u);
}

TEST(Image, PngRoundTripIsExact) {
    const auto image = twoColourImage();
    auto png = image->encodePng();
    ASSERT_TRUE(png.ok());
    auto decoded = gfx::Image::decode(*png);
    ASSERT_TRUE(decoded.ok());
    for (int x : {0, 7, 8, 15})
        EXPECT_EQ((*decoded)->pixel(x, 3), image->pixel(x, 3)) << x;
}

TEST(Image, DamagedOrForeignDataIsAnError) {
    const auto jpeg = twoColourImage()->encodeJpeg(85);
    ASSERT_TRUE(jpeg.ok());
    core::Bytes truncated(jpeg->begin(), jpeg->begin() + 40);
    core::Bytes foreign = core::bytesOf("GIF89a not an image we read");
    core::Bytes empty;
    for (const auto* bytes : {&truncated, &foreign, &empty}) {
        auto decoded = gfx::Image::decode(*bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().domain, "GfxImageErrorDomain");
    }
}

} // namespace
