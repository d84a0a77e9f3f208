#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Photographs stored turned, as cameras store them, with the EXIF orientation that says how to
// turn them back. The fixtures are made here: a picture of four coloured quarters, stored the way
// each orientation stores it, as a JPEG with an EXIF block written byte by byte.
namespace {

using gfx::ImageOrientation;

constexpr int kShownWidth = 48;
constexpr int kShownHeight = 32;

// The upright picture: red, green over blue, yellow.
std::uint32_t shownColour(int u, int v) {
    const bool right = u >= kShownWidth / 2, bottom = v >= kShownHeight / 2;
    if (!bottom)
        return right ? 0x00FF00 : 0xFF0000;
    return right ? 0xFFFF00 : 0x0000FF;
}

struct Case {
    ImageOrientation orientation;
    int exif;
    // The EXIF way of saying it: which side of the upright picture the stored first row and first
    // column show on.
    char rowSide;    // 't', 'b', 'l', 'r'
    char columnSide; // 't', 'b', 'l', 'r'
};

constexpr std::array<Case, 8> kCases{{
    {ImageOrientation::Up, 1, 't', 'l'},
    {ImageOrientation::UpMirrored, 2, 't', 'r'},
    {ImageOrientation::Down, 3, 'b', 'r'},
    {ImageOrientation::DownMirrored, 4, 'b', 'l'},
    {ImageOrientation::LeftMirrored, 5, 'l', 't'},
    {ImageOrientation::Right, 6, 'r', 't'},
    {ImageOrientation::RightMirrored, 7, 'r', 'b'},
    {ImageOrientation::Left, 8, 'l', 'b'},
}};

bool sideways(const Case& c) {
    return c.rowSide == 'l' || c.rowSide == 'r';
}

// Where stored pixel (x, y) shows in the upright picture, by the EXIF description.
std::pair<int, int> shownPlace(const Case& c, int x, int y) {
    if (!sideways(c))
        return {c.columnSide == 'l' ? x : kShownWidth - 1 - x, c.rowSide == 't' ? y : kShownHeight - 1 - y};
    return {c.rowSide == 'l' ? y : kShownWidth - 1 - y, c.columnSide == 't' ? x : kShownHeight - 1 - x};
}

// The stored pixels of the picture for an orientation, as a camera would have written them.
std::shared_ptr<gfx::Image> storedPicture(const Case& c) {
    const int w = sideways(c) ? kShownHeight : kShownWidth;
    const int h = sideways(c) ? kShownWidth : kShownHeight;
    auto image = gfx::Image::create(w, h);
    gfx::Context context(*image);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [u, v] = shownPlace(c, x, y);
            context.fillRect({double(x), double(y), 1, 1}, gfx::Color::hex(shownColour(u, v)));
        }
    return image;
}

void put16(core::Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void put32(core::Bytes& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct Entry {
    unsigned tag, type, count, value;
};

// An EXIF block (little-endian TIFF) with one directory of the entries and the given offset of
// the next directory.
core::Bytes exifBlock(const std::vector<Entry>& entries, unsigned nextDirectory = 0) {
    core::Bytes out{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    put32(out, 8); // the first directory follows the TIFF header
    put16(out, static_cast<unsigned>(entries.size()));
    for (const auto& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        put32(out, e.value); // a short sits in the first two bytes, little-endian
    }
    put32(out, nextDirectory);
    return out;
}

core::Bytes orientationBlock(unsigned value) {
    return exifBlock({{0x0112, 3, 1, value}});
}

// The JPEG with an APP1 segment of the block right after its start marker.
core::Bytes withExif(const core::Bytes& jpeg, const core::Bytes& block) {
    core::Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xE1);
    const std::size_t length = block.size() + 2;
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

core::Bytes jpegOf(const gfx::Image& image) {
    auto bytes = image.encodeJpeg(100);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : core::Bytes{};
}

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// The middle of each quarter of an upright picture `image` shows that quarter's colour.
void expectUpright(const gfx::Image& image, const std::string& what) {
    ASSERT_EQ(image.orientation(), ImageOrientation::Up) << what;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    for (const auto& [fu, fv] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
        const int x = int(w * fu), y = int(h * fv);
        const std::uint32_t expected = shownColour(int(kShownWidth * fu), int(kShownHeight * fv));
        EXPECT_LE(channelDistance(image.pixel(x, y), expected), 24)
            << what << " at " << fu << "," << fv << ": " << std::hex << image.pixel(x, y);
    }
}

TEST(ImageOrientation, EveryOrientationReadsDrawsResizesAndWritesUpright) {
    for (const auto& c : kCases) {
        const std::string name = "EXIF " + std::to_string(c.exif);
        const auto stored = storedPicture(c);
        auto decoded = gfx::Image::decode(withExif(jpegOf(*stored), orientationBlock(c.exif)), 2.0);
        ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error().describe();
        const auto& image = *decoded;
        EXPECT_EQ(image->orientation(), c.orientation) << name;
        EXPECT_EQ(gfx::exifValue(image->orientation()), c.exif) << name;
        EXPECT_EQ(image->pixelWidth(), stored->pixelWidth()) << name << ": the stored pixels are kept";
        EXPECT_EQ(image->size(), (gfx::Size{kShownWidth / 2.0, kShownHeight / 2.0})) << name;

        // Drawn into a rectangle of its point size at its scale.
        auto canvas = gfx::Image::create(kShownWidth, kShownHeight, 2.0);
        {
            gfx::Context context(*canvas);
            context.drawImage(*image, {{0, 0}, image->size()});
        }
        expectUpright(*canvas, name + " drawn");
        expectUpright(*image->upright(), name + " turned upright");
        expectUpright(*image->resized({12, 8}, 1.0), name + " as a thumbnail");
        expectUpright(*image->centreCropped({1, 1}), name + " centre-cropped");

        auto written = image->encodeJpeg(100);
        ASSERT_TRUE(written.ok()) << name;
        auto reread = gfx::Image::decode(*written);
        ASSERT_TRUE(reread.ok()) << name;
        EXPECT_EQ((*reread)->pixelWidth(), kShownWidth) << name << " written";
        expectUpright(**reread, name + " written as JPEG");

        // A cut of the stored pixels keeps the orientation and the scale.
        const auto cut = image->cropped({0, 0, 8, 8});
        ASSERT_TRUE(cut) << name;
        EXPECT_EQ(cut->orientation(), c.orientation) << name;
        EXPECT_EQ(cut->scale(), 2.0) << name;
        EXPECT_EQ(cut->pixel(3, 3), image->pixel(3, 3)) << name;
    }
}

TEST(ImageOrientation, DamagedOrStrangeExifReadsAsUpAndKeepsThePicture) {
    const Case& up = kCases[0];
    const core::Bytes plain = jpegOf(*storedPicture(up));
    core::Bytes cutShort = orientationBlock(6);
    cutShort.resize(14); // the directory is cut off
    core::Bytes pointsPastItsEnd = exifBlock({{0x0112, 3, 1, 6}});
    pointsPastItsEnd[10] = 0xF0; // the first directory lies far beyond the block
    const struct {
        const char* name;
        core::Bytes block;
    } cases[] = {
        {"cut short", cutShort},
        {"directory beyond the block", pointsPastItsEnd},
        // The next directory is the first one again, and the EXIF sub-directory is it too.
        {"looping directories", exifBlock({{0x8769, 4, 1, 8}}, 8)},
        {"orientation 0", orientationBlock(0)},
        {"orientation 9", orientationBlock(9)},
        {"orientation 65535", orientationBlock(0xFFFF)},
        {"orientation as text", exifBlock({{0x0112, 2, 2, '6'}})},
        {"no EXIF header", core::Bytes{'J', 'F', 'I', 'F', 0, 1, 2}},
        {"empty segment", core::Bytes{}},
    };
    for (const auto& c : cases) {
        auto decoded = gfx::Image::decode(withExif(plain, c.block));
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error().describe();
        EXPECT_EQ((*decoded)->orientation(), ImageOrientation::Up) << c.name;
        EXPECT_EQ((*decoded)->size(), (gfx::Size{kShownWidth, kShownHeight})) << c.name;
        expectUpright(**decoded, c.name);
    }
}

TEST(ImageOrientation, TruncatedAndOversizedJpegsAreClearErrors) {
    const core::Bytes whole = withExif(jpegOf(*storedPicture(kCases[5])), orientationBlock(6));
    for (const std::size_t keep : {whole.size() / 2, std::size_t(40), std::size_t(3)}) {
        const core::Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        auto decoded = gfx::Image::decode(cut);
        ASSERT_FALSE(decoded.ok()) << keep << " bytes";
        EXPECT_EQ(decoded.error().domain, "GfxImageErrorDomain") << keep << " bytes";
    }

    // A header that claims a picture larger than any we draw: refused before any pixel is kept.
    core::Bytes huge = whole;
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            // 40000 x 40000 pixels: within what JPEG allows, past what we keep.
            huge[i + 5] = huge[i + 7] = 0x9C;
            huge[i + 6] = huge[i + 8] = 0x40;
            break;
        }
    auto decoded = gfx::Image::decode(huge);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().describe().find("too large"), std::string::npos) << decoded.error().describe();
}

TEST(ImageOrientation, TheSmallestAndALargePhotographTurn) {
    // One pixel turned is still one pixel.
    auto dot = gfx::Image::solid(gfx::Color::hex(0x336699), {1, 1});
    auto one = gfx::Image::decode(withExif(jpegOf(*dot), orientationBlock(8)));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ((*one)->orientation(), ImageOrientation::Left);
    EXPECT_EQ((*one)->size(), (gfx::Size{1, 1}));
    auto written = (*one)->encodeJpeg(85);
    ASSERT_TRUE(written.ok());
    EXPECT_LE(channelDistance((*gfx::Image::decode(*written))->pixel(0, 0), 0x336699), 8);

    // A 108-megapixel camera picture stored on its side.
    auto photo = gfx::Image::create(12000, 9000);
    {
        gfx::Context context(*photo);
        context.fillRect({0, 0, 12000, 9000}, gfx::Color::hex(0x0000FF));
        context.fillRect({0, 0, 100, 100}, gfx::Color::hex(0xFF0000)); // the stored top left
    }
    auto big = gfx::Image::decode(withExif(jpegOf(*photo), orientationBlock(6)));
    photo.reset();
    ASSERT_TRUE(big.ok()) << big.error().describe();
    EXPECT_EQ((*big)->size(), (gfx::Size{9000, 12000}));
    const auto thumbnail = (*big)->resized({90, 120}, 1.0);
    // Turned a quarter clockwise, the stored top left shows at the top right.
    EXPECT_LE(channelDistance(thumbnail->pixel(89, 0), 0xFF0000), 40) << std::hex << thumbnail->pixel(89, 0);
    EXPECT_LE(channelDistance(thumbnail->pixel(0, 0), 0x0000FF), 8);
}

} // namespace
