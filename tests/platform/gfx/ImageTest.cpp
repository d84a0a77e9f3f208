/*
 * Takes images through encoding and decoding, and checks that bad input ends in an error of the
 * right kind. The pictures are made in memory, by Cairo drawing, by direct pixel writes or by
 * libpng, then passed to Image::decode and compared pixel by pixel: exactly for PNG, within a
 * tolerance for JPEG. Cairo's own PNG reader serves as the reference for the many PNG forms. The
 * last test leaves the codecs aside and checks the halved copy that an image makes of itself.
 */
#include "platform/gfx/Image.h"

#include "platform/gfx/ImageDecoding.h"
#include "support/ImageSamples.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

namespace {

// Draws on the surface in stored pixels, not points: red fills columns 0 to 7 and blue 8 to 15.
// The fills meet on a pixel edge and cover everything, so there are no blended pixels and no
// transparency, and the quick PNG test can expect a file without alpha.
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

// A small photograph-like picture: a lit page with sensor noise in every pixel, through JPEG.
std::shared_ptr<const gfx::Image> noisyPhoto(int width, int height) {
    auto image = gfx::Image::create(width, height);
    // Cairo asks for a flush before its pixels are touched directly and for a mark_dirty
    // afterwards; without them it may work from stale contents.
    cairo_surface_flush(image->surface());
    unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    // A fixed start value repeats the same noise from run to run, which keeps the file sizes
    // compared later steady.
    std::uint32_t state = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each channel its own gradient and sensor noise, as in a colour photograph: a grey
            // picture's equal channels would favour a coder that finds repeats.
            const auto channel = [&](int base) {
                // The unsigned product wraps at 32 bits by design. The noise comes from the top
                // five bits, 0 to 31, less 16, so -16 to 15; the low bits of such a generator
                // repeat after a short cycle.
                state = state * 1664525u + 1013904223u;
                const int noise = static_cast<int>(state >> 27) - 16;
                return static_cast<std::uint32_t>(std::clamp(base + noise, 0, 255));
            };
            const std::uint32_t pixel = 0xFF000000u | channel(150 + (x + y) / 8) << 16 |
                                        channel(120 + x / 6) << 8 | channel(90 + y / 5);
            // Rows are found by the stride, which may be longer than 4 * width. The copy stores
            // the word in the machine's own byte order, as Cairo keeps its 32-bit pixels.
            std::memcpy(data + y * stride + 4 * x, &pixel, sizeof pixel);
        }
    cairo_surface_mark_dirty(image->surface());
    // The result is the decoded JPEG, not the drawn picture, so its pixels carry the compression's
    // own traces as well as the noise.
    return gfx::Image::decode(image->encodeJpeg(92).value()).value();
}

// A PNG of the given form written by libpng itself, its samples counted up from `seed` so that
// every pixel differs and the alphas run through 0, partial and 255.
struct PngForm {
    const char* name;
    int colourType;
    int bitDepth;
    int interlace;
    // With a palette this gives each entry its own alpha; in the other forms it names a single
    // colour or grey level that reads as clear.
    bool transparentColour; // a tRNS chunk
};

// The libpng write callback. The io pointer is the Bytes object given to png_set_write_fn, and
// each call appends to it, so the pieces end up in file order.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<core::Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Follows the order libpng needs: the header, the palette and the transparency are set before
// png_write_info writes them out, then come the rows and the end chunk. The output buffer is only
// borrowed by libpng and is returned once the write struct is gone.
core::Bytes pngOf(const PngForm& form, int width, int height) {
    core::Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, form.bitDepth, form.colourType, form.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    if (form.colourType == PNG_COLOR_TYPE_PALETTE) {
        // Sixteen entries cover all values of a 4-bit index, so whatever bytes the rows hold, no
        // pixel points outside the palette. The alphas go up in steps of 17, from 0 to 15 * 17 =
        // 255.
        for (int i = 0; i < 16; ++i) {
            palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                               static_cast<png_byte>(i * 5)});
            paletteAlpha.push_back(static_cast<png_byte>(i * 17));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (form.transparentColour)
            png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    } else if (form.transparentColour) {
        // libpng takes the grey field for grey images and the other three for RGB. Grey level 3
        // does occur in the 4-bit form: at a width of 13 a row has 7 bytes, so the second row
        // starts with byte number 7, which is 7 * 37 = 259, wrapped to 3, and its low half is that
        // row's second pixel.
        png_color_16 colour{};
        colour.gray = 3;
        colour.red = 3;
        colour.green = 4;
        colour.blue = 5;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Asked of libpng because it depends on depth and channels: 13 pixels take 2 bytes as 1-bit
    // grey and 104 as 16-bit RGBA.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                            std::vector<png_byte>(rowBytes));
    unsigned value = 0;
    // 37 is odd, so the bytes run through all 256 values before they repeat. The count goes on
    // from row to row, so the rows do not all start alike.
    for (auto& row : rows)
        for (auto& byte : row)
            byte = static_cast<png_byte>(value++ * 37 % 256);
    // png_write_image wants all rows at once, since an interlaced image is written in several
    // passes over them.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A read position in borrowed bytes, which must outlive it. Reading moves the offset on, so a
// fresh reader is needed for each pass over the data.
struct ByteReader {
    const core::Bytes* bytes;
    std::size_t offset;
};

// The Cairo read callback. Cairo expects the full length or an error, so a request past the end
// fails as a whole and leaves the offset where it was.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->offset + length > reader->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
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
    // Columns 2 and 13 keep away from the seam at column 8, where JPEG blends the colours. The
    // wide limits allow for the loss at quality 85 and still tell red from blue.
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
    // Takes both ends and both sides of the seam: a lossless format must keep even neighbouring
    // pixels apart.
    for (int x : {0, 7, 8, 15})
        EXPECT_EQ((*decoded)->pixel(x, 3), image->pixel(x, 3)) << x;
}

// The quick PNG holds the same pixels as the thorough one: opaque pictures as RGB, translucent
// ones with their alpha, a turned one upright. It costs few bytes more on a photograph's noise, and
// a stop between rows ends it as cancelled.
TEST(Image, QuickPngHoldsWhatThePngHoldsAndStops) {
    // The ramp runs from clear to opaque while its colour changes, so many alpha levels pass
    // through the conversion between premultiplied and plain colour.
    auto translucent = gfx::Image::create(40, 20);
    cairo_t* cr = cairo_create(translucent->surface());
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 40, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 1, 0.2, 0, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0, 0.4, 1, 1);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_destroy(cr);
    const auto photo = noisyPhoto(320, 240);
    struct Case {
        const char* what;
        std::shared_ptr<const gfx::Image> image;
        int colourType; // byte 25 of the file: the header's colour type
    };
    const Case cases[] = {
        {"opaque", twoColourImage(), PNG_COLOR_TYPE_RGB},
        {"translucent", translucent, PNG_COLOR_TYPE_RGB_ALPHA},
        {"turned", twoColourImage()->withOrientation(gfx::ImageOrientation::Right), PNG_COLOR_TYPE_RGB},
        {"photograph", photo, PNG_COLOR_TYPE_RGB},
    };
    for (const auto& c : cases) {
        auto quick = c.image->encodePngQuickly();
        ASSERT_TRUE(quick.ok()) << c.what << ": " << quick.error().describe();
        // Guards the index below. Byte 25 follows from the fixed start of a PNG: 8 bytes of
        // signature, 8 of chunk length and name, 4 each of width and height, and 1 of bit depth.
        ASSERT_GT(quick->size(), 25u);
        EXPECT_EQ((*quick)[25], c.colourType) << c.what;
        const auto thorough = c.image->encodePng().value();
        // Both files are decoded and compared with each other, not with the source: a turned image
        // is written upright, so its stored pixels sit in other places than those in the file.
        const auto fast = gfx::Image::decode(*quick).value();
        const auto slow = gfx::Image::decode(thorough).value();
        ASSERT_EQ(fast->pixelWidth(), slow->pixelWidth()) << c.what;
        ASSERT_EQ(fast->pixelHeight(), slow->pixelHeight()) << c.what;
        // Counting the differences gives one failure per image instead of one per pixel.
        int differing = 0;
        for (int y = 0; y < fast->pixelHeight(); ++y)
            for (int x = 0; x < fast->pixelWidth(); ++x)
                differing += fast->pixel(x, y) != slow->pixel(x, y);
        EXPECT_EQ(differing, 0) << c.what;
        // The size limit holds for the photograph alone, picked out by pointer.
        if (c.image == photo) {
            EXPECT_LT(quick->size(), thorough.size() * 11 / 10) << "a tenth more at most";
        }
    }

    int rows = 0;
    // The callback is asked again as the rows go by and says stop from the fourth call on, so the
    // encoder has already begun when it is told to end.
    auto stopped = photo->encodePngQuickly([&] { return ++rows > 3; });
    ASSERT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.error().isUserCancelled()) << stopped.error().describe();
}

TEST(Image, DamagedOrForeignDataIsAnError) {
    const auto jpeg = twoColourImage()->encodeJpeg(85);
    ASSERT_TRUE(jpeg.ok());
    // Three ways to be unreadable: data that starts as a JPEG and breaks off, data with another
    // format's signature, and no data at all.
    core::Bytes truncated(jpeg->begin(), jpeg->begin() + 40);
    core::Bytes foreign = core::bytesOf("GIF89a not an image we read");
    core::Bytes empty;
    for (const auto* bytes : {&truncated, &foreign, &empty}) {
        auto decoded = gfx::Image::decode(*bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().domain, "GfxImageErrorDomain");
    }
}

// Every form a PNG can take reads as Cairo's own reader gives it: the same pixel format and the
// same premultiplied pixels.
TEST(Image, PngFormsReadAsCairoReadsThem) {
    const PngForm forms[] = {
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false},
        {"RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"RGBA 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false},
        {"RGB 8 interlaced", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, false},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, false},
        {"RGB 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false},
        {"grey 4 with a transparent level", PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_NONE, true},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, false},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, false},
        {"palette 4 with alphas", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, true},
    };
    for (const auto& form : forms) {
        // Neither side is a multiple of 8, so interlacing meets incomplete tiles, and 13 pixels at
        // 1 or 4 bits end partway through a byte.
        const core::Bytes png = pngOf(form, 13, 7);
        ByteReader reader{&png, 0};
        cairo_surface_t* expected = cairo_image_surface_create_from_png_stream(readBytes, &reader);
        // Cairo reports a failed read through the status of the surface it returns, not by a null
        // pointer, so the status has to be checked before the pixels are used.
        ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS) << form.name;
        const auto decoded = gfx::Image::decode(png, 2.0);
        ASSERT_TRUE(decoded.ok()) << form.name << ": " << decoded.error().describe();
        cairo_surface_t* surface = (*decoded)->surface();
        // The format is compared as well as the pixels, since the mask below is chosen from the
        // expected surface and then applied to both.
        EXPECT_EQ(cairo_image_surface_get_format(surface), cairo_image_surface_get_format(expected))
            << form.name;
        ASSERT_EQ((*decoded)->pixelWidth(), 13) << form.name;
        ASSERT_EQ((*decoded)->pixelHeight(), 7) << form.name;
        // The stored, premultiplied words; an opaque format's unused byte does not count.
        const std::uint32_t mask =
            cairo_image_surface_get_format(expected) == CAIRO_FORMAT_RGB24 ? 0xFFFFFFu : ~0u;
        // Reads the raw word and not pixel(), which divides the alpha out and could hide a
        // difference in the stored values.
        const auto word = [](cairo_surface_t* image, int x, int y) {
            std::uint32_t value;
            std::memcpy(&value,
                        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) +
                            x * 4,
                        sizeof value);
            return value;
        };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                EXPECT_EQ(word(surface, x, y) & mask, word(expected, x, y) & mask)
                    << form.name << " at " << x << "," << y;
        cairo_surface_destroy(expected);
    }
}

// A PNG cut short, or with a byte of its image data changed (the chunk's CRC no longer matches),
// is an error, not a picture of noise.
TEST(Image, DamagedPngIsAnError) {
    const core::Bytes png = pngOf({"RGB 8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false}, 40, 30);
    // The untouched file must decode first, or the two failures below would show nothing about the
    // damage.
    ASSERT_TRUE(gfx::Image::decode(png).ok());
    const core::Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    core::Bytes changed = png;
    const auto data = std::search(changed.begin(), changed.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, changed.end());
    // The iterator stands on the chunk's name, so offset 12 is the ninth byte of the compressed
    // data, after the four letters. Flipping a bit is sure to change the byte, whatever it held.
    data[12] ^= 0x40;
    // The list type is spelled out because one address is of a const object and the other is not,
    // and a bare list cannot settle on one type.
    for (const core::Bytes* bytes : std::initializer_list<const core::Bytes*>{&cut, &changed}) {
        const auto decoded = gfx::Image::decode(*bytes);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().domain, "GfxImageErrorDomain");
    }
}

} // namespace

// Print-ready JPEGs hold inks instead of light: each decodes to the colour the inks print.
TEST(Image, CmykJpegsDecodeToTheirColours) {
    // Inks run from 0, none, to 255, full, and black dims what the others leave. For the dark
    // teal, full cyan takes red to 0, and black at 128 leaves 255 - 128 = 127, or 0x7F, of green
    // and blue.
    const struct {
        const char* name;
        unsigned char inks[4]; // cyan, magenta, yellow, black
        std::uint32_t rgb;
    } colours[] = {
        {"paper", {0, 0, 0, 0}, 0xFFFFFF},         {"red", {0, 255, 255, 0}, 0xFF0000},
        {"green", {255, 0, 255, 0}, 0x00FF00},     {"blue", {255, 255, 0, 0}, 0x0000FF},
        {"black", {0, 0, 0, 255}, 0x000000},       {"grey", {0, 0, 0, 128}, 0x7F7F7F},
        {"dark teal", {255, 0, 0, 128}, 0x007F7F},
    };
    // The same inks must come out as the same colour however the file stores them, so each form is
    // tried with the full set of colours.
    const struct {
        const char* name;
        testimages::Inks space;
        bool adobe;
    } forms[] = {{"CMYK", testimages::Inks::Cmyk, false},
                 {"Adobe CMYK", testimages::Inks::Cmyk, true},
                 {"Adobe YCCK", testimages::Inks::Ycck, true}};
    for (const auto& form : forms)
        for (const auto& colour : colours) {
            auto decoded = gfx::Image::decode(testimages::cmykJpeg(colour.inks, form.space, form.adobe));
            ASSERT_TRUE(decoded.ok())
                << form.name << " " << colour.name << ": " << decoded.error().describe();
            ASSERT_EQ((*decoded)->pixelWidth(), 16);
            const std::uint32_t pixel = (*decoded)->pixel(8, 8);
            // JPEG has no alpha, so the decoded pixel must be opaque.
            EXPECT_EQ(pixel >> 24, 0xFFu) << form.name << " " << colour.name;
            for (int shift : {16, 8, 0}) {
                const int got = static_cast<int>((pixel >> shift) & 0xFF);
                const int wanted = static_cast<int>((colour.rgb >> shift) & 0xFF);
                // The tolerance of 4 levels leaves room for compression loss and for rounding in
                // the ink conversion.
                EXPECT_NEAR(got, wanted, 4) << form.name << " " << colour.name << " channel at " << shift;
            }
        }
}

// A picture past the pixel limits is refused as too large, told apart from damaged data.
TEST(Image, PicturesPastTheLimitsAreTooLargeNotDamaged) {
    // No ink at all, which is white paper; the content does not matter here, only the header
    // changed below.
    const unsigned char white[4] = {0, 0, 0, 0};
    core::Bytes hugeJpeg = testimages::cmykJpeg(white, testimages::Inks::Cmyk, false);
    // Finds the frame header and overwrites its size. After the two marker bytes come two of
    // length and one of precision, so the height is at offsets 5 and 6 and the width at 7 and 8;
    // 0x9C40 is 40000. The loop bound keeps offset 8 inside the data.
    for (std::size_t i = 0; i + 8 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) { // start of frame: height, then width
            hugeJpeg[i + 5] = hugeJpeg[i + 7] = 0x9C;         // 40000 x 40000
            hugeJpeg[i + 6] = hugeJpeg[i + 8] = 0x40;
            break;
        }
    // The two large PNGs meet different limits: 40000 x 10 has few pixels but a very long side,
    // while 12000 x 10001 has moderate sides but over 120 million pixels. The last two are
    // damaged, not too large: one has an acceptable size and no pixels, and the other is the huge
    // JPEG cut off near its start.
    const struct {
        const char* name;
        core::Bytes bytes;
        bool tooLarge;
    } cases[] = {
        {"JPEG 40000 x 40000", hugeJpeg, true},
        {"PNG 40000 x 10", testimages::pngHeaderOnly(40000, 10), true},
        {"PNG 12000 x 10001", testimages::pngHeaderOnly(12000, 10001), true},
        {"PNG 100 x 100, no pixel data", testimages::pngHeaderOnly(100, 100), false},
        {"JPEG cut short", core::Bytes(hugeJpeg.begin(), hugeJpeg.begin() + 40), false},
    };
    for (const auto& c : cases) {
        auto decoded = gfx::Image::decode(c.bytes);
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_EQ(gfx::isTooLargeImageError(decoded.error()), c.tooLarge)
            << c.name << ": " << decoded.error().describe();
    }
}

// The halved copy a moving picture is drawn from: each pixel the mean of two by two stored ones
// (an odd last row or column left out), at half the scale and the same orientation, made once and
// kept; none for a picture too small to halve.
TEST(Image, TheHalvedCopyAveragesTwoByTwoAndIsKept) {
    struct Case {
        const char* name;
        int width, height;
        // These are counted in stored pixels, before any turn.
        int halfWidth, halfHeight; // 0: no copy
    };
    const Case cases[] = {
        {"even sides", 6, 4, 3, 2},
        {"odd sides lose their last row and column", 7, 5, 3, 2},
        {"one pixel wide", 1, 8, 0, 0},
        {"one pixel high", 8, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = gfx::Image::create(c.width, c.height, 2);
        unsigned char* data = cairo_image_surface_get_data(image->surface());
        const int stride = cairo_image_surface_get_stride(image->surface());
        // Opaque grey levels 10 * (x + y): the mean of a two-by-two block is 10 * (2i + 2j + 1).
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // The highest level is 10 * (6 + 4) = 100, in the 7 x 5 case, so it fits in one
                // byte and can be shifted into each channel.
                const std::uint32_t level = static_cast<std::uint32_t>(10 * (x + y));
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                    0xFF000000u | level << 16 | level << 8 | level;
            }
        cairo_surface_mark_dirty(image->surface());
        // The turn shows that halving works on the stored pixels: the 6 x 4 picture gives 3 x 2,
        // although it is shown as 4 x 6.
        const std::shared_ptr<const gfx::Image> turned = image->withOrientation(gfx::ImageOrientation::Right);
        const auto half = turned->halved();
        if (c.halfWidth == 0) {
            EXPECT_EQ(half, nullptr);
            continue;
        }
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->pixelWidth(), c.halfWidth);
        EXPECT_EQ(half->pixelHeight(), c.halfHeight);
        EXPECT_EQ(half->scale(), 1);
        EXPECT_EQ(half->orientation(), gfx::ImageOrientation::Right);
        // Only even sides keep their size in points. A side of 7 pixels at scale 2 is 3.5 points,
        // and its half, 3 pixels at scale 1, is 3.
        if (c.width % 2 == 0 && c.height % 2 == 0) {
            EXPECT_EQ(half->size(), turned->size()) << "the same size in points";
        }
        for (int j = 0; j < c.halfHeight; ++j)
            for (int i = 0; i < c.halfWidth; ++i) {
                // For i = 1, j = 0 the block holds 20, 30, 30 and 40, with a mean of 30 = 10 * (2
                // + 0 + 1). The mean is a whole number for each block, so the comparison can be
                // exact.
                const std::uint32_t level = static_cast<std::uint32_t>(10 * (2 * i + 2 * j + 1));
                EXPECT_EQ(half->pixel(i, j), 0xFF000000u | level << 16 | level << 8 | level) << i << "," << j;
            }
        EXPECT_EQ(turned->halved(), half) << "made once";
    }
}
