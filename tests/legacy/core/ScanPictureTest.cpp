// Old scans are stored as their JPEG bytes: unchanged when whole and upright, turned upright or
// repaired otherwise, since the image store keeps no orientation flag.

#include "model/store/PJpegData.h"
#include "platform/gfx/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using model::PJpegData;

// 40 x 20: red on the left half, blue on the right.
core::Bytes twoColourJpeg() {
    auto image = gfx::Image::create(40, 20);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 20, 20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 20, 0, 20, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image->surface());
    return *image->encodeJpeg(95);
}

// The JPEG with an EXIF block saying `orientation`, in big- or little-endian TIFF order.
core::Bytes withOrientation(const core::Bytes& jpeg, std::uint8_t orientation, bool littleEndian) {
    std::vector<std::uint8_t> tiff =
        littleEndian ? std::vector<std::uint8_t>{'I', 'I', 42, 0, 8, 0,           0, 0, 1, 0, 0x12, 0x01, 3,
                                                 0,   1,   0,  0, 0, orientation, 0, 0, 0, 0, 0,    0,    0}
                     : std::vector<std::uint8_t>{'M', 'M', 0, 42, 0, 0, 0,           8, 0, 1, 0x01, 0x12, 0,
                                                 3,   0,   0, 0,  1, 0, orientation, 0, 0, 0, 0,    0,    0};
    std::vector<std::uint8_t> payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    const std::size_t length = payload.size() + 2;
    core::Bytes out{0xFF,
                    0xD8,
                    0xFF,
                    0xE1,
                    static_cast<std::uint8_t>(length >> 8),
                    static_cast<std::uint8_t>(length & 0xFF)};
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

bool isRed(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 200 && (pixel & 0xFF) < 60;
}
bool isBlue(std::uint32_t pixel) {
    return (pixel & 0xFF) > 200 && ((pixel >> 16) & 0xFF) < 60;
}

TEST(ScanPictureTest, UprightWholeJpegsStayAsTheyAreAndOthersAreTurnedOrRepaired) {
    const auto plain = twoColourJpeg();
    struct Case {
        const char* name;
        core::Bytes bytes;
        bool storableAsIs;
        int width, height;
        // Where red and blue must be in the stored picture.
        std::pair<int, int> red, blue;
    };
    const Case cases[] = {
        {"upright", plain, true, 40, 20, {5, 10}, {35, 10}},
        {"up said by EXIF", withOrientation(plain, 1, false), true, 40, 20, {5, 10}, {35, 10}},
        {"turned half round", withOrientation(plain, 3, true), false, 40, 20, {35, 10}, {5, 10}},
        {"to be turned clockwise", withOrientation(plain, 6, false), false, 20, 40, {10, 5}, {10, 35}},
        {"to be turned anticlockwise", withOrientation(plain, 8, true), false, 20, 40, {10, 35}, {10, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = PJpegData::inspect(c.bytes);
        ASSERT_TRUE(info.ok()) << info.error().describe();
        EXPECT_EQ(PJpegData::storableAsIs(*info), c.storableAsIs);
        const auto stored = PJpegData::storableBytes(c.bytes, 85);
        ASSERT_TRUE(stored.ok()) << stored.error().describe();
        if (c.storableAsIs) {
            EXPECT_EQ(*stored, c.bytes); // not decoded, not encoded again
        }
        const auto again = PJpegData::inspect(*stored);
        ASSERT_TRUE(again.ok());
        EXPECT_TRUE(PJpegData::storableAsIs(*again));
        const auto picture = gfx::Image::decode(*stored);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ((*picture)->pixelWidth(), c.width);
        EXPECT_EQ((*picture)->pixelHeight(), c.height);
        EXPECT_TRUE(isRed((*picture)->pixel(c.red.first, c.red.second)));
        EXPECT_TRUE(isBlue((*picture)->pixel(c.blue.first, c.blue.second)));
    }
    EXPECT_FALSE(PJpegData::inspect(core::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'}).ok());
    EXPECT_FALSE(PJpegData::storableBytes(core::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 2}, 85).ok());
    // A picture cut short is refused with a reason rather than stored with made-up pixels; the
    // conversion then counts that scan as not come over and keeps the old files.
    const core::Bytes cut(plain.begin(), plain.end() - 40);
    const auto stored = PJpegData::storableBytes(cut, 85);
    ASSERT_FALSE(stored.ok());
    EXPECT_NE(stored.error().describe().find("ends early"), std::string::npos) << stored.error().describe();
}

} // namespace
