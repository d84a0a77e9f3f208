#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// A JPEG decoded smaller through libjpeg's DCT scaling: the scale chosen, the picture it gives
// against a whole decode shrunk, and the orientation honoured.
namespace {
namespace reduced_decode {

struct ScaleCase {
    const char* what;
    gfx::Size upright;
    gfx::Size wanted;
    int eighths;
};

TEST(ReducedDecode, TheSmallestScaleThatStillCovers) {
    const ScaleCase cases[] = {
        {"an eighth covers", {1600, 1200}, {180, 135}, 1},
        {"just over an eighth needs a quarter", {1600, 1200}, {201, 100}, 2},
        {"libjpeg rounds the sides up", {1601, 1201}, {201, 151}, 1},
        {"the taller side decides", {1600, 1200}, {100, 451}, 4},
        {"exactly half", {4032, 3024}, {2016, 1512}, 4},
        {"seven eighths", {800, 600}, {700, 500}, 7},
        {"more than the picture decodes whole", {800, 600}, {801, 10}, 8},
        {"the whole picture decodes whole", {800, 600}, {800, 600}, 8},
        {"nothing wanted: the smallest", {800, 600}, {0, 0}, 1},
        {"a one-pixel picture", {1, 1}, {1, 1}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::jpegScaleEighths(c.upright, c.wanted), c.eighths) << c.what;
}

// A picture with detail at every scale: a diagonal gradient, bands and a dark square.
std::shared_ptr<gfx::Image> detailedPicture(int width, int height) {
    auto image = gfx::Image::create(width, height);
    gfx::Context context(*image);
    context.fillLinearGradient({0, 0, double(width), double(height)}, {0, 0}, {double(width), double(height)},
                               gfx::Color::hex(0xF4E0C0), gfx::Color::hex(0x3060A0));
    for (int band = 0; band < 8; ++band)
        context.fillRect(
            {width * 0.1, height * (0.1 + band * 0.1), width * (0.3 + band * 0.05), height * 0.04},
            gfx::Color::hex(0x202020));
    context.fillRect({width * 0.6, height * 0.55, width * 0.3, height * 0.35}, gfx::Color::hex(0xC02020));
    return image;
}

core::Bytes jpegOf(const gfx::Image& image) {
    auto bytes = image.encodeJpeg(95);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : core::Bytes{};
}

// The JPEG with an EXIF block holding only the orientation tag, right after its start marker.
core::Bytes withOrientation(const core::Bytes& jpeg, int exif) {
    const core::Bytes block{'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42,
                            0,    8,    0,   0,   0, // TIFF header
                            1,    0,                 // one entry
                            0x12, 0x01, 3,   0,   1, 0, 0,   0,   static_cast<std::uint8_t>(exif),
                            0,    0,    0,   0,   0, 0, 0}; // no next directory
    core::Bytes out(jpeg.begin(), jpeg.begin() + 2);
    const std::size_t length = block.size() + 2;
    out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length & 0xFF)});
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The mean and the worst difference of one channel over two upright pictures of one pixel size.
struct Difference {
    double mean = 0;
    int worst = 0;
};

Difference difference(const gfx::Image& a, const gfx::Image& b) {
    Difference d;
    long long total = 0, count = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            for (int shift : {0, 8, 16}) {
                const int delta =
                    std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF));
                total += delta;
                ++count;
                d.worst = std::max(d.worst, delta);
            }
    d.mean = count ? double(total) / count : 0;
    return d;
}

struct DecodeCase {
    const char* what;
    int exif;
    gfx::Size wanted; // upright pixels
    int pixelWidth;   // stored pixels of the smaller decode
    int pixelHeight;
    double scale;
};

TEST(ReducedDecode, MatchesAWholeDecodeShrunkAndKeepsThePointSize) {
    // The upright picture is 256 x 192 in every case; a turned one is stored 192 x 256.
    const DecodeCase cases[] = {
        {"upright, a quarter", 1, {60, 45}, 64, 48, 0.5},
        {"upright, half", 1, {100, 60}, 128, 96, 1.0},
        // Stored 192 wide: judged by the stored width, 100 pixels would need five eighths.
        {"turned a quarter: the upright width decides", 6, {100, 10}, 96, 128, 1.0},
        {"turned the other way, an eighth", 8, {30, 20}, 24, 32, 0.25},
        {"upside down, whole", 3, {256, 192}, 256, 192, 2.0},
    };
    const auto upright = detailedPicture(256, 192);
    for (const auto& c : cases) {
        const bool turned = c.exif >= 5;
        // Stored as a camera stores it: turned the opposite way to the turn its tag asks for.
        const auto storedTurn = c.exif == 6   ? gfx::ImageOrientation::Left
                                : c.exif == 8 ? gfx::ImageOrientation::Right
                                : c.exif == 3 ? gfx::ImageOrientation::Down
                                              : gfx::ImageOrientation::Up;
        const auto fixture = upright->withOrientation(storedTurn)->upright();
        const auto bytes = withOrientation(jpegOf(*fixture), c.exif);

        gfx::Size asked;
        auto reduced = gfx::decodeCovering(bytes, 2.0, [&](gfx::Size whole) {
            asked = whole;
            return c.wanted;
        });
        ASSERT_TRUE(reduced.ok()) << c.what << ": " << reduced.error().describe();
        EXPECT_EQ(asked, (gfx::Size{128, 96}))
            << c.what << ": the cover is asked with the upright point size";
        EXPECT_EQ((*reduced)->pixelWidth(), c.pixelWidth) << c.what;
        EXPECT_EQ((*reduced)->pixelHeight(), c.pixelHeight) << c.what;
        EXPECT_DOUBLE_EQ((*reduced)->scale(), c.scale) << c.what;
        EXPECT_EQ((*reduced)->size(), (gfx::Size{128, 96})) << c.what;

        auto whole = gfx::Image::decode(bytes, 2.0);
        ASSERT_TRUE(whole.ok()) << c.what;
        const gfx::Size shownPixels{double(turned ? c.pixelHeight : c.pixelWidth),
                                    double(turned ? c.pixelWidth : c.pixelHeight)};
        const auto shrunk = (*whole)->resized(shownPixels, 1.0);
        const auto small = (*reduced)->upright();
        ASSERT_EQ(small->pixelWidth(), shrunk->pixelWidth()) << c.what;
        ASSERT_EQ(small->pixelHeight(), shrunk->pixelHeight()) << c.what;
        const Difference d = difference(*small, *shrunk);
        EXPECT_LT(d.mean, 3.0) << c.what;
        EXPECT_LT(d.worst, 90) << c.what << ": only the bands' edges may differ";
        // And against the picture as drawn: the turn is the right one.
        const Difference original = difference(*small, *upright->resized(shownPixels, 1.0));
        EXPECT_LT(original.mean, 4.0) << c.what;
    }
}

TEST(ReducedDecode, PngsAndDamagedJpegsAreUnchanged) {
    const auto picture = detailedPicture(64, 48);
    auto png = picture->encodePng();
    ASSERT_TRUE(png.ok());
    auto decoded = gfx::decodeCovering(*png, 1.0, [](gfx::Size) { return gfx::Size{1, 1}; });
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ((*decoded)->pixelWidth(), 64);
    EXPECT_EQ((*decoded)->scale(), 1.0);

    auto jpeg = jpegOf(*picture);
    jpeg.resize(jpeg.size() / 2);
    auto truncated = gfx::decodeCovering(jpeg, 1.0, [](gfx::Size) { return gfx::Size{8, 6}; });
    ASSERT_FALSE(truncated.ok());
    EXPECT_NE(truncated.error().describe().find("ends early"), std::string::npos)
        << truncated.error().describe();
}

// A stop asked between rows ends the decode as cancelled; one that never comes changes nothing.
TEST(ReducedDecode, AStopBetweenRowsEndsTheDecode) {
    const auto jpeg = jpegOf(*detailedPicture(64, 48));
    int asked = 0;
    auto stopped = gfx::decodeCovering(jpeg, 1.0, {}, [&] { return ++asked > 5; });
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().isUserCancelled()) << stopped.error().describe();
    EXPECT_EQ(asked, 6);

    asked = 0;
    auto whole = gfx::decodeCovering(jpeg, 1.0, {}, [&] { return ++asked > 1000; });
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(asked, 48) << "asked before every row";
    const auto plain = gfx::Image::decode(jpeg).value();
    for (int y : {0, 23, 47})
        EXPECT_EQ((*whole)->pixel(31, y), plain->pixel(31, y)) << y;
}

} // namespace reduced_decode
} // namespace
