/*
 * Turns JPEG and PNG bytes into Cairo image surfaces, derives new images from them and encodes
 * them again. Decoding picks the format by the leading bytes, fills a surface row by row and hands
 * it to Image::adopt, which owns it from then on. Derived images either share the surface and
 * differ in their settings, or are drawn into a new one. The EXIF orientation is kept as a setting
 * beside the stored pixels, so code that needs the picture as seen goes through upright() or
 * orientationTransform(). Direct access to pixels is bracketed by Cairo's flush before and
 * mark_dirty after writing.
 */
#include "platform/gfx/Image.h"

#include "platform/core/FileDescriptor.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/gfx/PixelMemory.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <memory>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace gfx {
namespace {

constexpr const char* kImageErrorDomain = "GfxImageErrorDomain";
// These numbers mean something only together with kImageErrorDomain, which is why
// isTooLargeImageError compares both.
enum ImageErrorCode { kUnknownFormat = 1, kCorrupt = 2, kEncodeFailed = 3, kTooLarge = 4 };

core::Error imageError(ImageErrorCode code, const std::string& message) {
    return core::Error(kImageErrorDomain, code, message);
}

// The start-of-image marker and the first byte of the marker that follows it. Shorter data is no
// JPEG.
bool isJpeg(core::ByteView bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool isPng(core::ByteView bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

// libjpeg reports fatal errors through a callback that must not return; it jumps back to the
// decode or encode function, which keeps no C++ objects with destructors alive across the jump.
struct JpegErrorManager {
    // Must stay the first member: libjpeg keeps a pointer to base alone, and the callbacks cast it
    // back to the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // libjpeg only warns when the data ends early, and makes up the rest of the picture.
    bool endedEarly;
};

void jpegErrorExit(j_common_ptr info) {
    // The text is formatted before the jump, while libjpeg's error state is still there. The code
    // jumped to copies it out for its caller.
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

void jpegNoteEarlyEnd(j_common_ptr info, int level) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    // Warnings come with level -1 and trace messages with 0 or more. Other warnings are dropped,
    // so a JPEG with minor damage still decodes.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        manager->endedEarly = true;
}

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The orientation in an APP1 segment's EXIF block (starting "Exif\0\0"). libexif reads only the
// segment's bytes; a damaged block, one whose directories point back into themselves, or a tag of
// the wrong form reads as Up.
gfx::ImageOrientation exifOrientation(const unsigned char* segment, unsigned int length) {
    static constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    // APP1 segments also carry other data, such as XMP, so the six bytes are compared before
    // libexif sees the segment.
    if (length < sizeof kExifHeader || std::memcmp(segment, kExifHeader, sizeof kExifHeader) != 0)
        return ImageOrientation::Up;
    const std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
    if (!data)
        return ImageOrientation::Up;
    // As stored: no tags made up for missing ones, none dropped.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), segment, length);
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // exif_get_short reads two bytes, so the entry must hold at least one value of the SHORT form
    // and have those bytes.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return ImageOrientation::Up;
    // The block states its own byte order: orientation 6 is stored as 06 00 in one and 00 06 in
    // the other.
    return imageOrientationFromExif(exif_get_short(entry->data, exif_data_get_byte_order(data.get())));
}

// Turns a row of CMYK pixels into opaque BGRA ones, each ink taking its share of the white. Adobe's
// files store the inks inverted (0 is full ink), which libjpeg hands on as stored.
void cmykRowToBgra(const JSAMPLE* inks, JSAMPLE* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, inks += 4, out += 4) {
        // The light an ink lets through, 0 to 255. A plain ink of 255 leaves 0, while in the
        // inverted form the stored value already is the light left.
        const auto left = [inverted](JSAMPLE ink) { return inverted ? unsigned{ink} : 255u - ink; };
        const unsigned black = left(inks[3]);
        const auto channel = [&](JSAMPLE ink) {
            // Adding 127 before dividing by 255 rounds to the nearest value: 200 of light under a
            // black that leaves 128 gives (25600 + 127) / 255 = 100.
            return static_cast<JSAMPLE>((left(ink) * black + 127) / 255);
        };
        out[0] = channel(inks[2]); // yellow takes blue
        out[1] = channel(inks[1]); // magenta takes green
        out[2] = channel(inks[0]); // cyan takes red
        out[3] = 0xFF;
    }
}

// Returns the surface, with `orientation` set from its EXIF block, or null with `message` filled
// (`stopped` set when `stop` stopped it).
cairo_surface_t* decodeJpeg(core::ByteView bytes, char* message, ImageOrientation& orientation, double scale,
                            const DecodeCover& cover, const core::StopCheck& stop, int& eighths,
                            bool& tooLarge, bool& stopped) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    // jpeg_std_error fills in all the default handlers, so the replacements below have to come
    // after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegNoteEarlyEnd;
    errors.message[0] = 0;
    errors.endedEarly = false;
    // Volatile because it changes between setjmp and a possible longjmp: without it the value seen
    // after the jump would be indeterminate and the surface could leak or be destroyed wrongly.
    cairo_surface_t* volatile surface = nullptr;
    // Any fatal libjpeg error from here on lands in this branch, which releases what exists so
    // far. The message is copied because errors ends with this function.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Has to be asked before the header is read, or libjpeg skips the APP1 segments. The limit of
    // 0xFFFF keeps a segment whole.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    orientation = ImageOrientation::Up;
    // The first segment that gives an orientation other than Up decides. Those without an EXIF
    // block read as Up and the search goes on. exifOrientation makes no libjpeg call, so no jump
    // can pass over its smart pointer.
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1) {
            orientation = exifOrientation(marker->data, marker->data_length);
            if (orientation != ImageOrientation::Up)
                break;
        }
    // Judged by the stored size from the header, before any pixel memory is taken, and even when a
    // smaller decode would be asked for.
    if (exceedsImageLimits(info.image_width, info.image_height)) {
        tooLarge = true;
        std::snprintf(message, JMSG_LENGTH_MAX, "the picture is too large (%u x %u pixels)", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    eighths = 8;
    // The cover function is offered the size in points as it will be seen. A stored 4000 x 3000
    // picture turned a quarter, at scale 2, is offered as 1500 x 2000. Its answer is compared with
    // pixels in jpegScaleEighths, and the scale must be set before decompression starts.
    if (cover) {
        const bool swap = swapsSides(orientation);
        const Size upright{static_cast<double>(swap ? info.image_height : info.image_width),
                           static_cast<double>(swap ? info.image_width : info.image_height)};
        eighths = jpegScaleEighths(upright, cover({upright.width / scale, upright.height / scale}));
        info.scale_num = static_cast<unsigned>(eighths);
        info.scale_denom = 8;
    }
    // Print-ready JPEGs hold CMYK (YCCK-coded ones too), which libjpeg gives only as CMYK.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // BGRA: Cairo's ARGB32 in memory order here
    jpeg_start_decompress(&info);
    // The output size is known only after jpeg_start_decompress, which applies the chosen
    // reduction.
    surface = createImageSurface(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                 static_cast<int>(info.output_height));
    // Cairo reports failure through an error surface and not through null, so the status is tested
    // and the surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        jpeg_destroy_decompress(&info);
        cairo_surface_destroy(surface);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "out of memory");
        return nullptr;
    }
    // Cairo must finish any drawing of its own before its memory is written directly. The matching
    // mark_dirty follows once all rows are in.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // A CMYK row goes through a row of libjpeg's own pool, freed with the decompressor.
    JSAMPARRAY inks = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                       info.output_width * 4, 1)
                           : nullptr;
    // jpeg_read_scanlines advances output_scanline itself, which is what ends this loop.
    while (info.output_scanline < info.output_height) {
        // Asked before each row, so a stop takes effect within one row. The flag lets the caller
        // tell a stop from damaged data, as both return null.
        if (core::stopAsked(stop)) {
            stopped = true;
            jpeg_destroy_decompress(&info);
            cairo_surface_destroy(surface);
            std::snprintf(message, JMSG_LENGTH_MAX, "%s", "the decode was stopped");
            return nullptr;
        }
        JSAMPROW row = data + static_cast<std::size_t>(info.output_scanline) * stride;
        if (!cmyk) {
            // Without CMYK, libjpeg writes straight into the surface's row and fills the alpha
            // byte with 0xFF, so the pixels need no premultiplying.
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, inks, 1);
        // The Adobe marker is taken as the sign that the inks are stored inverted.
        cmykRowToBgra(inks[0], row, info.output_width, info.saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.endedEarly) {
        // The rest of the picture would be made-up grey.
        cairo_surface_destroy(surface);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "the data ends early");
        return nullptr;
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Shared by the read and the error callbacks. It belongs to the caller of decodePng, so the
// message and the flag are still there after libpng has jumped and its structures are gone.
struct PngReader {
    core::ByteView bytes;
    std::size_t offset = 0;
    char message[200] = {};
    bool tooLarge = false;
};

void readPngBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Compared by subtraction because offset never passes the size, whereas offset + length could
    // wrap around for a huge length. png_error does not return.
    if (length > reader->bytes.size() - reader->offset)
        png_error(png, "the data ends early");
    std::memcpy(out, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// libpng's fatal errors jump back to decodePng, like libjpeg's to decodeJpeg.
void pngErrorExit(png_structp png, png_const_charp message) {
    // The error pointer is the reader that decodePng gave to png_create_read_struct.
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    if (reader)
        std::snprintf(reader->message, sizeof reader->message, "%s", message);
    png_longjmp(png, 1);
}

void pngSilence(png_structp, png_const_charp) {}

// Cairo's premultiplied form of a straight-alpha pixel, rounded as Cairo rounds.
std::uint32_t premultiplied(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0xFF)
        return pixel;
    // Cairo's form allows no colour above the alpha, so a fully transparent pixel loses its colour
    // and becomes 0.
    if (alpha == 0)
        return 0;
    const auto times = [alpha](std::uint32_t colour) {
        // Divides by 255 with rounding, using shifts only: alpha 128 and colour 200 give t =
        // 25728, then (25728 + 100) >> 8 = 100.
        const std::uint32_t t = alpha * colour + 0x80;
        return ((t + (t >> 8)) >> 8) & 0xFF;
    };
    return (alpha << 24) | (times((pixel >> 16) & 0xFF) << 16) | (times((pixel >> 8) & 0xFF) << 8) |
           times(pixel & 0xFF);
}

// Widens a row of `width` RGB triples, stored from byte `width` of the row on, to Cairo's RGB24
// pixels from byte 0 on. Every triple is read before a pixel is written over it: pixels x to x + 3
// end at byte 4x + 15, the triples after them start at byte width + 3x + 12, and x + 4 <= width.
void widenRgbRow(unsigned char* row, int width) {
    const unsigned char* triple = row + width;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels from three words: each pixel's bytes moved to the top, then reversed.
        const auto pixel = [](std::uint32_t rgb) { return __builtin_bswap32(rgb << 8) | 0xFF000000u; };
        for (; x + 4 <= width; x += 4, triple += 12) {
            // All twelve bytes are copied out before the sixteen are written, because in the last
            // groups of a row the two ranges overlap.
            std::uint32_t word[3];
            std::memcpy(word, triple, sizeof word);
            // The triples do not line up with the words. The second pixel has its red in the top
            // byte of the first word, the third is split between the upper half of the second word
            // and the low byte of the third, and the fourth is the top three bytes of the third.
            const std::uint32_t pixels[4] = {pixel(word[0]), pixel((word[0] >> 24) | (word[1] << 8)),
                                             pixel((word[1] >> 16) | (word[2] << 16)), pixel(word[2] >> 8)};
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, pixels, sizeof pixels);
        }
    }
    // Takes the one to three pixels left over on a little-endian machine, and the whole row on a
    // big-endian one. The value is built from the bytes, so it is right in either order.
    for (; x < width; ++x, triple += 3) {
        const std::uint32_t pixel =
            0xFF000000u | (std::uint32_t{triple[0]} << 16) | (std::uint32_t{triple[1]} << 8) | triple[2];
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, sizeof pixel);
    }
}

// Decodes straight into the surface's rows in Cairo's pixel order (RGB24 for an image without
// alpha, premultiplied ARGB32 with it), without a conversion pass of its own. The zlib stream's
// Adler-32 is not checked: the chunk CRCs, which are, already cover every byte of it. Returns the
// surface or null with the reader's message filled.
cairo_surface_t* decodePng(PngReader& reader) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, pngErrorExit, pngSilence);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    // Both are volatile for the same reason as in decodeJpeg: they are set after setjmp and read
    // after a jump.
    cairo_surface_t* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    // A failed info structure and every later libpng error share this clean-up. Both pointers
    // start as null, so it works at whatever step the error came.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        delete[] rows;
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_read_fn(png, &reader, readPngBytes);
    png_read_info(png, info);
    if (exceedsImageLimits(png_get_image_width(png, info), png_get_image_height(png, info))) {
        reader.tooLarge = true;
        std::snprintf(reader.message, sizeof reader.message, "the picture is too large (%u x %u pixels)",
                      png_get_image_width(png, info), png_get_image_height(png, info));
        // Jumps directly, since the message is already in the reader and png_error would write its
        // own over it.
        png_longjmp(png, 1);
    }
    // The quick path needs rows of exactly three bytes a pixel in their final order. Interlaced
    // rows arrive in several passes, and a tRNS chunk would need an alpha channel, so both take
    // the general path.
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8 &&
        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        // The common large picture (a photograph, a background): its rows are read as they are
        // stored and widened to Cairo's pixels in place, which costs far less than libpng's own
        // per-pixel conversions.
        png_read_update_info(png, info);
        const int width = static_cast<int>(png_get_image_width(png, info));
        const int height = static_cast<int>(png_get_image_height(png, info));
        surface = createImageSurface(CAIRO_FORMAT_RGB24, width, height);
        // The stored row must be exactly three bytes a pixel, as it is read into the last three
        // quarters of the surface's row without a further bound.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
            png_get_rowbytes(png, info) != width * 3u)
            png_error(png, "the image is too large");
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            // An RGB24 pixel takes four bytes, so triples placed from byte `width` end exactly
            // with the pixels: for a width of 100 they fill bytes 100 to 399, and widenRgbRow
            // spreads them over 0 to 399.
            png_read_row(png, row + width, nullptr);
            widenRgbRow(row, width);
        }
        // Reads on to the end chunk, so a file cut off after its pixels still fails, through the
        // jump that destroys the surface.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        cairo_surface_mark_dirty(surface);
        return surface;
    }
    // Palettes, grey levels below 8 bits and transparent colours become 8-bit RGB or RGBA.
    png_set_expand(png);
    // Sixteen-bit channels are cut to eight and grey is spread to three channels, so that one
    // layout of four bytes a pixel remains for every kind of PNG.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Cairo's pixel is a native 32-bit word with alpha on top. In memory that is B, G, R, A on a
    // little-endian machine and A, R, G, B on a big-endian one, so the order and the side of the
    // filler differ.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    // Must come before png_read_update_info. png_read_image then makes all the passes of an
    // interlaced picture.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Asked after the update, when a transparent colour has already become an alpha channel. The
    // filler byte does not count as alpha, so a picture without transparency gets RGB24.
    const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    surface = createImageSurface(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    // Four bytes a pixel are what the row pointers below and the premultiplying loop rely on.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || png_get_rowbytes(png, info) != width * 4u)
        png_error(png, "the image is too large");
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An interlaced picture returns to the same rows in each pass, so libpng is given pointers to
    // all of them at once.
    rows = new png_bytep[static_cast<std::size_t>(height)];
    for (int y = 0; y < height; ++y)
        rows[y] = data + static_cast<std::ptrdiff_t>(y) * stride;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    // libpng delivers straight alpha and Cairo needs it premultiplied. This waits until all passes
    // are done, because later passes may still build on the rows.
    if (alpha) {
        for (int y = 0; y < height; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, row + x * 4, sizeof pixel);
                pixel = premultiplied(pixel);
                std::memcpy(row + x * 4, &pixel, sizeof pixel);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    // The closure is the byte vector that encodePng passes to Cairo, and each call appends the
    // next piece.
    auto* out = static_cast<core::Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Fills `out` or returns false with `message` filled. `rows` holds BGRX pixels.
bool encodeJpegRows(const unsigned char* data, int width, int height, int stride, int quality,
                    unsigned char** buffer, unsigned long* size, char* message) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegSilence;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output itself and reports it through buffer and size. They hold the
    // whole file only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    // The fourth byte is skipped, so a translucent picture is encoded by its premultiplied
    // colours, which is how it would look over black.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation values to what a baseline JPEG allows, even at low quality.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<unsigned char*>(data) + static_cast<std::size_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void appendPngBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<core::Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given to libpng because a null flush function makes it use its stdio default, and the pointer
// here is a byte vector, not a FILE.
void flushNothing(png_structp) {}

// libpng's fatal errors jump back to writePngRows with the message.
void pngWriteErrorExit(png_structp png, png_const_charp message) {
    // Here the error pointer is the caller's message buffer of JMSG_LENGTH_MAX characters, not a
    // reader as in pngErrorExit.
    if (auto* out = static_cast<char*>(png_get_error_ptr(png)))
        std::snprintf(out, JMSG_LENGTH_MAX, "%s", message);
    png_longjmp(png, 1);
}

// Straight-alpha bytes (R, G, B and, without `opaque`, A) of a row of Cairo's premultiplied pixels.
void straightRow(const unsigned char* pixels, int width, bool opaque, unsigned char* out) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
        // The top byte of an RGB24 pixel has no meaning to Cairo, so for an opaque picture it is
        // not read as alpha.
        const std::uint32_t a = opaque ? 0xFF : pixel >> 24;
        const auto channel = [&](int shift) {
            const std::uint32_t c = (pixel >> shift) & 0xFF;
            // Undoes the premultiplying with rounding and without dividing by zero. The way there
            // and back may lose a step: 200 at alpha 128 is kept as 100 and comes back as (25500 +
            // 64) / 128 = 199.
            return static_cast<unsigned char>(a == 0xFF ? c : a == 0 ? 0 : (c * 255 + a / 2) / a);
        };
        *out++ = channel(16);
        *out++ = channel(8);
        *out++ = channel(0);
        if (!opaque)
            *out++ = static_cast<unsigned char>(a);
    }
}

// Whether every pixel of the 32-bit rows has a full alpha; a row is looked at whole, in a loop the
// compiler vectorises.
bool allPixelsOpaque(const unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // ANDing the pixels together keeps the top byte at 0xFF only if every alpha is 0xFF. One
        // of 0xFE clears a bit for good, and the row is judged after the loop.
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            all &= pixel;
        }
        if (all >> 24 != 0xFF)
            return false;
    }
    return true;
}

// Fills `out` or returns false with `message` filled (`stopped` set when `stop` stopped it).
// `row` has room for a row of the written pixels.
bool writePngRows(const unsigned char* data, int width, int height, int stride, bool opaque,
                  const core::StopCheck& stop, unsigned char* row, core::Bytes& out, char* message,
                  bool& stopped) {
    // The message buffer doubles as libpng's error pointer. The row and the output belong to the
    // caller, so a jump out of libpng passes over no vector that would have to be destroyed here.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, pngWriteErrorExit, pngSilence);
    if (!png) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    // A photograph's next row is the best guess of a row; matching strings in its noise costs far
    // more time than it saves bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_HUFFMAN_ONLY);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // A stop leaves the rows already encoded in `out`, which encodePngQuickly discards when it
        // returns the cancellation.
        if (core::stopAsked(stop)) {
            stopped = true;
            png_destroy_write_struct(&png, &info);
            std::snprintf(message, JMSG_LENGTH_MAX, "%s", "the encoding was stopped");
            return false;
        }
        straightRow(data + static_cast<std::ptrdiff_t>(y) * stride, width, opaque, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// Takes the EXIF values 1 to 8. Value 1 and anything out of range read as Up, so a bad tag shows
// the picture as stored.
ImageOrientation imageOrientationFromExif(int value) {
    switch (value) {
    case 2:
        return ImageOrientation::UpMirrored;
    case 3:
        return ImageOrientation::Down;
    case 4:
        return ImageOrientation::DownMirrored;
    case 5:
        return ImageOrientation::LeftMirrored;
    case 6:
        return ImageOrientation::Right;
    case 7:
        return ImageOrientation::RightMirrored;
    case 8:
        return ImageOrientation::Left;
    default:
        return ImageOrientation::Up;
    }
}

int exifValue(ImageOrientation orientation) {
    // Searches the mapping above instead of repeating it backwards, so the two cannot disagree. Up
    // is found at value 1.
    for (int value = 1; value <= 8; ++value)
        if (imageOrientationFromExif(value) == orientation)
            return value;
    return 1;
}

// True for the orientations that include a quarter turn, where the stored width is seen as the
// height. It must agree with the matrices of orientationTransform.
bool swapsSides(ImageOrientation orientation) {
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

// Maps a point of the stored picture to where it is seen, with the result starting at (0, 0). For
// Right and a stored 4 x 3 picture, (x, y) goes to (3 - y, x): the stored top left lands at (3,
// 0), the top right corner of a 3 x 4 picture.
AffineTransform orientationTransform(ImageOrientation orientation, Size stored) {
    const double w = stored.width, h = stored.height;
    switch (orientation) {
    case ImageOrientation::Up:
        return {};
    case ImageOrientation::UpMirrored:
        return {-1, 0, 0, 1, w, 0};
    case ImageOrientation::Down:
        return {-1, 0, 0, -1, w, h};
    case ImageOrientation::DownMirrored:
        return {1, 0, 0, -1, 0, h};
    case ImageOrientation::LeftMirrored: // across the main diagonal
        return {0, 1, 1, 0, 0, 0};
    case ImageOrientation::Right: // a quarter clockwise: the stored top row becomes the right column
        return {0, 1, -1, 0, h, 0};
    case ImageOrientation::RightMirrored:
        return {0, -1, -1, 0, h, w};
    case ImageOrientation::Left: // a quarter anticlockwise: the stored top row becomes the left column
        return {0, -1, 1, 0, 0, w};
    }
    return {};
}

int jpegScaleEighths(Size uprightPixels, Size wanted) {
    // libjpeg gives ceil(side * n / 8) pixels.
    const auto side = [](double whole, int n) { return std::ceil(std::floor(whole) * n / 8.0); };
    // The smallest reduction that still covers both wanted sides wins. For 4000 x 3000 and a
    // wanted 1000 x 800, two eighths give 1000 x 750, which is too low, so the answer is 3 with
    // 1500 x 1125. A size beyond the picture gives 8, never an enlargement.
    for (int n = 1; n < 8; ++n)
        if (side(uprightPixels.width, n) >= wanted.width && side(uprightPixels.height, n) >= wanted.height)
            return n;
    return 8;
}

// The product is made only once both sides are within kMaximumSide, so unchecked header values are
// never multiplied.
bool exceedsImageLimits(unsigned long pixelWidth, unsigned long pixelHeight) {
    return pixelWidth > static_cast<unsigned long>(Image::kMaximumSide) ||
           pixelHeight > static_cast<unsigned long>(Image::kMaximumSide) ||
           static_cast<long long>(pixelWidth) * static_cast<long long>(pixelHeight) > Image::kMaximumPixels;
}

bool isTooLargeImageError(const core::Error& error) {
    return error.domain == kImageErrorDomain && error.code == kTooLarge;
}

core::Result<std::shared_ptr<const Image>> Image::decode(core::ByteView bytes, double scale) {
    // An empty cover function means the full size, and no stop check is passed.
    return decodeCovering(bytes, scale, DecodeCover());
}

// The data alone decides the format. The cover and the stop check act on JPEGs only, while a PNG
// is decoded whole at the given scale.
core::Result<std::shared_ptr<const Image>>
decodeCovering(core::ByteView bytes, double scale, const DecodeCover& cover, const core::StopCheck& stop) {
    if (scale <= 0)
        scale = 1.0;
    if (isJpeg(bytes)) {
        char message[JMSG_LENGTH_MAX] = {};
        ImageOrientation orientation = ImageOrientation::Up;
        int eighths = 8;
        bool tooLarge = false;
        bool stopped = false;
        cairo_surface_t* surface =
            decodeJpeg(bytes, message, orientation, scale, cover, stop, eighths, tooLarge, stopped);
        // Stopped, refused and damaged all come back as a null surface, so the flags are asked
        // first and damage is what remains.
        if (stopped)
            return core::Error::userCancelled();
        if (!surface && tooLarge)
            return imageError(kTooLarge, std::string("the JPEG is refused: ") + message);
        if (!surface)
            return imageError(kCorrupt, std::string("the JPEG data is damaged: ") + message);
        // The scale shrinks with the pixels, so the size in points stays: 4000 pixels at scale 2
        // are 2000 points, and 1500 pixels at 2 * 3 / 8 = 0.75 are 2000 as well.
        const auto image = Image::adopt(surface, scale * eighths / 8.0);
        return orientation == ImageOrientation::Up ? std::shared_ptr<const Image>(image)
                                                   : image->withOrientation(orientation);
    }
    if (isPng(bytes)) {
        PngReader reader{bytes};
        cairo_surface_t* surface = decodePng(reader);
        if (!surface && reader.tooLarge)
            return imageError(kTooLarge, std::string("the PNG is refused: ") + reader.message);
        if (!surface)
            return imageError(kCorrupt, std::string("the PNG data is damaged: ") + reader.message);
        return std::shared_ptr<const Image>(Image::adopt(surface, scale));
    }
    return imageError(kUnknownFormat, "the data is neither JPEG nor PNG");
}

core::Result<core::Bytes> Image::readFile(const core::files::Path& path) {
    auto bytes = core::files::readRegularFile(path, kFileLimit);
    // The file layer reports an oversized file as EFBIG. It is turned into the error of a picture
    // with too many pixels, so callers need to ask only isTooLargeImageError.
    if (!bytes && bytes.error().domain == core::kPosixErrorDomain && bytes.error().code == EFBIG)
        return imageError(kTooLarge, "the picture file is refused: " + bytes.error().message);
    return bytes;
}

core::Result<std::shared_ptr<const Image>> Image::load(const core::files::Path& path, double scale) {
    auto bytes = readFile(path);
    if (!bytes)
        return bytes.error();
    return decode(*bytes, scale);
}

// Decodes from a mapping of the file instead of a copy in memory. The file must keep its length
// meanwhile, because reading mapped pages beyond a shortened end raises SIGBUS.
core::Result<std::shared_ptr<const Image>> Image::loadOwnFile(const core::files::Path& path, double scale) {
    auto opened = core::files::openRegularFile(path, kFileLimit);
    if (!opened) {
        if (opened.error().domain == core::kPosixErrorDomain && opened.error().code == EFBIG)
            return imageError(kTooLarge, "the picture file is refused: " + opened.error().message);
        return opened.error();
    }
    const core::FileDescriptor& file = *opened;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || status.st_size <= 0)
        return load(path, scale); // nothing to map: read as any file is
    const auto length = static_cast<std::size_t>(status.st_size);
    // Filled at once: one call maps every page, where touching them would fault page by page.
    void* const mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
    // Some file systems cannot map files, so a failure falls back to the ordinary reading.
    if (mapped == MAP_FAILED)
        return load(path, scale);
    const auto unmap = [length](void* address) { ::munmap(address, length); };
    // Unmaps on every way out. The decoded image holds pixels of its own, so nothing refers to the
    // mapping after decode returns.
    const std::unique_ptr<void, decltype(unmap)> mapping(mapped, unmap);
    return decode(core::ByteView(static_cast<const std::uint8_t*>(mapped), length), scale);
}

std::shared_ptr<Image> Image::create(int pixelWidth, int pixelHeight, double scale) {
    return adopt(createImageSurface(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight), scale);
}

// Takes over the caller's reference to the surface, which the destructor gives back. A caller that
// wants to keep its own must add one first, as sharingPixels does. A scale of zero or less becomes
// 1, so later divisions by it are sound.
std::shared_ptr<Image> Image::adopt(cairo_surface_t* surface, double scale) {
    return std::shared_ptr<Image>(new Image(surface, scale > 0 ? scale : 1.0));
}

Image::~Image() {
    cairo_surface_destroy(m_surface);
}

// Counts stored pixels, before the orientation is applied: code that wants the width as seen has
// to ask swapsSides first.
int Image::pixelWidth() const {
    return cairo_image_surface_get_width(m_surface);
}

int Image::pixelHeight() const {
    return cairo_image_surface_get_height(m_surface);
}

core::Result<core::Bytes> Image::encodeJpeg(int quality) const {
    // The encoded file carries no orientation tag, so the pixels themselves are turned first.
    if (m_orientation != ImageOrientation::Up)
        return upright()->encodeJpeg(quality);
    if (pixelWidth() == 0 || pixelHeight() == 0)
        return imageError(kEncodeFailed, "an empty image has no JPEG form");
    cairo_surface_flush(m_surface);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    // The quality is held to 1 to 100, so 0 is encoded as 1 and 150 as 100.
    const bool ok = encodeJpegRows(cairo_image_surface_get_data(m_surface), pixelWidth(), pixelHeight(),
                                   cairo_image_surface_get_stride(m_surface), std::clamp(quality, 1, 100),
                                   &buffer, &size, message);
    core::Bytes out;
    if (ok)
        out.assign(buffer, buffer + size);
    // The bytes are copied out before this. The buffer came from libjpeg's malloc, so it goes back
    // through free and not delete.
    std::free(buffer);
    if (!ok)
        return imageError(kEncodeFailed, std::string("JPEG encoding failed: ") + message);
    return out;
}

core::Result<core::Bytes> Image::encodePng() const {
    if (m_orientation != ImageOrientation::Up)
        return upright()->encodePng();
    core::Bytes out;
    // Cairo's own encoder undoes the premultiplying. encodePngQuickly trades a larger file for
    // less time.
    if (cairo_surface_write_to_png_stream(m_surface, writeBytes, &out) != CAIRO_STATUS_SUCCESS)
        return imageError(kEncodeFailed, "PNG encoding failed");
    return out;
}

core::Result<core::Bytes> Image::encodePngQuickly(const core::StopCheck& stopped) const {
    if (m_orientation != ImageOrientation::Up)
        return upright()->encodePngQuickly(stopped);
    const int width = pixelWidth();
    const int height = pixelHeight();
    if (width == 0 || height == 0)
        return imageError(kEncodeFailed, "an empty image has no PNG form");
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    // Picks three or four bytes a pixel for the file. The RGB24 format answers at once, and other
    // pixels are scanned, so a picture with an unused alpha channel is written without it.
    const bool opaque = cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24 ||
                        allPixelsOpaque(data, width, height, stride);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * (opaque ? 3 : 4));
    core::Bytes out;
    char message[JMSG_LENGTH_MAX] = {};
    bool wasStopped = false;
    if (!writePngRows(data, width, height, stride, opaque, stopped, row.data(), out, message, wasStopped)) {
        if (wasStopped)
            return core::Error::userCancelled();
        return imageError(kEncodeFailed, std::string("PNG encoding failed: ") + message);
    }
    return out;
}

// Answers straight alpha as 0xAARRGGBB in stored coordinates, with the orientation ignored.
// Outside the picture, and where it is fully transparent, the answer is 0.
std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        return 0;
    cairo_surface_flush(m_surface);
    const unsigned char* row = cairo_image_surface_get_data(m_surface) +
                               static_cast<std::size_t>(y) * cairo_image_surface_get_stride(m_surface);
    std::uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    // The RGB24 rows that decodePng makes carry 0xFF in their spare byte, so they read as opaque
    // here.
    const std::uint32_t a = value >> 24;
    if (a == 0)
        return 0;
    // Half-covered pure red is stored as 0x80800000 and answered as 0x80FF0000: (128 * 255 + 64) /
    // 128 = 255.
    auto channel = [&](int shift) { return (((value >> shift) & 0xFF) * 255 + a / 2) / a; };
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

std::shared_ptr<const Image> Image::solid(const Color& color, Size size, double scale) {
    if (scale <= 0)
        scale = 1.0;
    // Negative sizes count as 0 and the sides are rounded to whole pixels: 10.5 points at scale 2
    // are 21.
    auto image = create(static_cast<int>(std::lround(std::max(size.width, 0.0) * scale)),
                        static_cast<int>(std::lround(std::max(size.height, 0.0) * scale)), scale);
    cairo_t* cr = cairo_create(image->surface());
    // SOURCE replaces the pixels, so a translucent colour is stored with its own alpha and not
    // blended with what the new surface holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

// The base of the with... methods: a new Image with its own settings on the same surface. The
// added reference is the one adopt takes over. Anything drawn into one of them shows in the
// others.
std::shared_ptr<Image> Image::sharingPixels() const {
    auto copy = adopt(cairo_surface_reference(m_surface), m_scale);
    copy->takeSettingsOf(*this);
    return copy;
}

// The scale is not among these settings, as callers give it to adopt. The opacity may be copied
// because both images have the same pixels.
void Image::takeSettingsOf(const Image& other) {
    m_capInsets = other.m_capInsets;
    m_stretchable = other.m_stretchable;
    m_renderingMode = other.m_renderingMode;
    m_orientation = other.m_orientation;
    m_opacity = other.m_opacity.load();
}

bool Image::isOpaque() const {
    // The scan is done once and remembered, so the answer holds only while the pixels are not
    // drawn into afterwards. Two threads arriving together would each scan and store the same
    // result.
    if (const Opacity known = m_opacity.load(); known != Opacity::Unknown)
        return known == Opacity::Opaque;
    bool opaque = cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24;
    // Only ARGB32 is scanned. Any other format except RGB24 is taken as not opaque.
    if (!opaque && cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        opaque = data != nullptr && allPixelsOpaque(data, pixelWidth(), pixelHeight(),
                                                    cairo_image_surface_get_stride(m_surface));
    }
    m_opacity = opaque ? Opacity::Opaque : Opacity::Translucent;
    return opaque;
}

// Makes a second Cairo surface over the same bytes, so another thread never touches this one's
// surface object. The flush comes first, so that the shared bytes are complete. Neither image may
// be drawn into while the other is read.
std::shared_ptr<const Image> Image::readableElsewhere(const std::shared_ptr<const Image>& image) {
    cairo_surface_t* const own = image->m_surface;
    cairo_surface_flush(own);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(own), cairo_image_surface_get_format(own), image->pixelWidth(),
        image->pixelHeight(), cairo_image_surface_get_stride(own));
    // The pixels belong to `image`: it lives as long as the new surface.
    static const cairo_user_data_key_t kOwner{};
    // Cairo calls the deleter when the new surface is destroyed, which drops the shared pointer
    // kept on the heap. The key counts only by its address, hence the static.
    cairo_surface_set_user_data(surface, &kOwner, new std::shared_ptr<const Image>(image),
                                [](void* owner) { delete static_cast<std::shared_ptr<const Image>*>(owner); });
    auto copy = adopt(surface, image->m_scale);
    copy->takeSettingsOf(*image);
    return copy;
}

// Sets the orientation and does not add to it: Right given to an image that is Down makes it
// Right.
std::shared_ptr<const Image> Image::withOrientation(ImageOrientation orientation) const {
    auto copy = sharingPixels();
    copy->m_orientation = orientation;
    return copy;
}

std::shared_ptr<const Image> Image::upright() const {
    if (m_orientation == ImageOrientation::Up)
        return sharingPixels();
    const Size stored{static_cast<double>(pixelWidth()), static_cast<double>(pixelHeight())};
    const bool swap = swapsSides(m_orientation);
    // The new surface has the sides as seen, and the scale stays, so the size in points is the
    // same but for the swap.
    auto image = create(swap ? pixelHeight() : pixelWidth(), swap ? pixelWidth() : pixelHeight(), m_scale);
    cairo_t* cr = cairo_create(image->surface());
    const AffineTransform turn = orientationTransform(m_orientation, stored);
    const cairo_matrix_t matrix{turn.a, turn.b, turn.c, turn.d, turn.tx, turn.ty};
    // After this, drawing is in stored coordinates, so the source can be placed at (0, 0) and the
    // matrix turns it into position.
    cairo_transform(cr, &matrix);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // Whole pixels onto whole pixels: nothing to filter.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    image->m_capInsets = m_capInsets;
    image->m_stretchable = m_stretchable;
    image->m_renderingMode = m_renderingMode;
    return image;
}

std::shared_ptr<const Image> Image::halved() const {
    // Made on first use and then shared, with call_once holding back other threads until it is
    // ready. An image less than two pixels wide or high has no half, and the null stays as the
    // lasting answer.
    std::call_once(m_halvedOnce, [this] {
        const int w = pixelWidth() / 2, h = pixelHeight() / 2;
        if (w == 0 || h == 0)
            return;
        // Half the pixels at half the scale keep the size in points. An odd last column or row is
        // dropped: 101 pixels become 50.
        auto image = create(w, h, m_scale / 2);
        cairo_t* cr = cairo_create(image->surface());
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, m_surface, 0, 0);
        // At exactly half, each new pixel's centre lies on the corner of four stored ones: the
        // bilinear filter averages those four.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Flushed before the image is handed out, as several threads may receive it.
        cairo_surface_flush(image->surface());
        image->m_orientation = m_orientation;
        image->m_renderingMode = m_renderingMode;
        // Four opaque pixels average to an opaque one, so a known answer carries over. An unknown
        // one is worked out when the half is asked.
        image->m_opacity = m_opacity.load();
        m_halved = std::move(image);
    });
    return m_halved;
}

// The same pixels at another density: 200 pixels at scale 2 are 100 points, at scale 1 they are
// 200.
std::shared_ptr<const Image> Image::withScale(double scale) const {
    auto copy = sharingPixels();
    copy->m_scale = scale > 0 ? scale : 1.0;
    return copy;
}

std::shared_ptr<const Image> Image::resized(Size size, double scale) const {
    if (scale <= 0)
        scale = 1.0;
    const int w = static_cast<int>(std::lround(std::max(size.width, 0.0) * scale));
    const int h = static_cast<int>(std::lround(std::max(size.height, 0.0) * scale));
    auto image = create(w, h, scale);
    // Returns the new image undrawn, not null, and keeps the divisions below from dividing by
    // zero.
    if (w == 0 || h == 0 || pixelWidth() == 0 || pixelHeight() == 0)
        return image;
    cairo_t* cr = cairo_create(image->surface());
    const bool swap = swapsSides(m_orientation);
    // Cairo applies the transform added last first, so a stored pixel is turned and then scaled.
    // The divisors are therefore the sides as seen: a stored 400 x 300 picture turned to the right
    // and resized to 150 x 200 gets 150 / 300 and 200 / 400.
    cairo_scale(cr, static_cast<double>(w) / (swap ? pixelHeight() : pixelWidth()),
                static_cast<double>(h) / (swap ? pixelWidth() : pixelHeight()));
    const AffineTransform turn = orientationTransform(
        m_orientation, {static_cast<double>(pixelWidth()), static_cast<double>(pixelHeight())});
    const cairo_matrix_t matrix{turn.a, turn.b, turn.c, turn.d, turn.tx, turn.ty};
    cairo_transform(cr, &matrix);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    // Repeats the edge pixels outward. Otherwise the filter would mix the border with transparency
    // and leave it see-through.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    image->m_renderingMode = m_renderingMode;
    return image;
}

std::shared_ptr<const Image> Image::cropped(const Rect& pixelRect) const {
    // Takes stored pixel coordinates, rounds them outward and cuts them to the picture: (-5, 10.5,
    // 20, 4) becomes x 0 to 15 and y 10 to 15 in a picture large enough. A rectangle wholly
    // outside gives null.
    const Rect inside = pixelRect.integral().intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    if (inside.isEmpty())
        return nullptr;
    auto image = create(static_cast<int>(inside.width()), static_cast<int>(inside.height()), m_scale);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Shifting the source back by the corner puts that corner at (0, 0) of the new image. The cap
    // insets are not carried over, while the orientation is, as the pixels are still stored
    // unturned.
    cairo_set_source_surface(cr, m_surface, -inside.x(), -inside.y());
    cairo_paint(cr);
    cairo_destroy(cr);
    image->m_renderingMode = m_renderingMode;
    image->m_orientation = m_orientation;
    return image;
}

std::shared_ptr<const Image> Image::centreCropped(Size aspect) const {
    if (aspect.isEmpty() || pixelWidth() == 0 || pixelHeight() == 0)
        return nullptr;
    // The aspect is meant for the picture as seen, whereas cropped() works on stored pixels, so
    // the picture is turned first.
    if (m_orientation != ImageOrientation::Up)
        return upright()->centreCropped(aspect);
    const double ratio = aspect.width / aspect.height;
    // Starts from the full width and falls back to the full height if that is too tall. For 400 x
    // 300 and a square, the height would be 400, so it becomes 300 x 300 at x = 50.
    double w = pixelWidth();
    double h = w / ratio;
    if (h > pixelHeight()) {
        h = pixelHeight();
        w = h * ratio;
    }
    // At least one pixel a side, or an extreme aspect would round to nothing and cropped() would
    // answer null.
    w = std::max(1.0, std::round(w));
    h = std::max(1.0, std::round(h));
    return cropped(Rect(std::floor((pixelWidth() - w) / 2), std::floor((pixelHeight() - h) / 2), w, h));
}

std::shared_ptr<const Image> Image::tinted(const Color& color) const {
    auto image = create(pixelWidth(), pixelHeight(), m_scale);
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // Only the alpha of this image is used, as a mask for the colour, so its own colours vanish
    // and an opaque picture becomes a plain rectangle. The new surface is counted on to start out
    // transparent.
    cairo_mask_surface(cr, m_surface, 0, 0);
    cairo_destroy(cr);
    image->m_capInsets = m_capInsets;
    image->m_stretchable = m_stretchable;
    // Set whatever mode this image had, unlike the other drawn copies, which carry the mode over.
    image->m_renderingMode = ImageRenderingMode::AlwaysOriginal;
    image->m_orientation = m_orientation;
    return image;
}

// Leaves one pixel between the caps to be stretched. With a width of 21 points at scale 2 and a
// left cap of 10, the right inset is 21 - 10 - 0.5 = 10.5. A cap of zero leaves both insets of its
// axis at zero, and caps wider than the image give 0 on the far side.
std::shared_ptr<const Image> Image::stretchable(double leftCapWidth, double topCapHeight) const {
    const double left = std::max(0.0, leftCapWidth);
    const double top = std::max(0.0, topCapHeight);
    EdgeInsets insets{top, left, 0, 0};
    if (left > 0)
        insets.right = std::max(0.0, width() - left - 1.0 / m_scale);
    if (top > 0)
        insets.bottom = std::max(0.0, height() - top - 1.0 / m_scale);
    return withCapInsets(insets);
}

std::shared_ptr<const Image> Image::withCapInsets(const EdgeInsets& insets) const {
    auto copy = sharingPixels();
    copy->m_capInsets = insets;
    // Set apart from the insets, so an image given zero insets still counts as stretchable.
    copy->m_stretchable = true;
    return copy;
}

std::shared_ptr<const Image> Image::withRenderingMode(ImageRenderingMode mode) const {
    auto copy = sharingPixels();
    copy->m_renderingMode = mode;
    return copy;
}

} // namespace gfx
