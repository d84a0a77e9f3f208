/*
 * Builds picture files in memory with libjpeg and libpng: a complete JPEG of one colour, and a PNG
 * that stops where its picture data would begin. The JPEG is collected in a buffer libjpeg
 * allocates and copied out at the end, the PNG through a callback that appends to the result as
 * libpng writes.
 */
#include "ImageSamples.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>
// After cstdio: libjpeg's header uses FILE.
#include <jpeglib.h>

namespace testimages {
namespace {

void appendPngBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<core::Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given no flush callback, libpng falls back on its own, which takes the io pointer for a FILE;
// here it is a core::Bytes.
void flushNothing(png_structp) {}

} // namespace

core::Bytes cmykJpeg(const unsigned char (&inks)[4], Inks coding, bool adobe) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, coding == Inks::Cmyk ? JCS_CMYK : JCS_YCCK);
    // Comes after jpeg_set_colorspace, which turns the marker on for both codings.
    info.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(16 * 4);
    // With the marker, full cyan {255, 0, 0, 0} goes in as {0, 255, 255, 255}.
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<unsigned char>(adobe ? 255 - inks[i % 4] : inks[i % 4]);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    core::Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

core::Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    core::Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
    // Libpng refuses sides above a million by default; this lets larger ones into the header.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_destroy_write_struct(&png, &info);
    // The start of an empty picture-data chunk, where a reader has all of the header.
    for (const char byte : {'\0', '\0', '\0', '\0', 'I', 'D', 'A', 'T'})
        bytes.push_back(static_cast<std::uint8_t>(byte));
    return bytes;
}

} // namespace testimages
