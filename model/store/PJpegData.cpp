/*
 * Reads just enough JPEG structure to tell whether bytes can be stored unchanged, and rebuilds
 * them as an upright picture when they cannot. storableBytes ties this together: inspect takes the
 * size from libjpeg and the orientation from a marker walk, and bytes that do not qualify go
 * through uprightPicture and are encoded again. The marker walk serves both to read the
 * orientation and to cut out the EXIF blocks. The orientation has to be read from the original
 * bytes, because the copy handed to the decoder no longer carries it.
 */
#include "model/store/PJpegData.h"

#include "platform/gfx/Image.h"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace model {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;

core::Error notJpegError(const std::string& why) {
    return core::Error(std::string(PJpegData::kErrorDomain), PJpegData::notJpeg, "not a sound JPEG: " + why);
}

// `base` must stay the first member: libjpeg keeps a pointer to it, and errorExit casts that
// pointer back to the whole struct to reach `jump`.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return; its default ends the process. Jumping with 1
// makes the setjmp in headerSize come back as true.
void errorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silence(j_common_ptr, int) {}

// The size test comes first so that a short body is not read past its end. APP1 segments also
// carry other data, such as XMP, hence the check of the prefix.
bool isExif(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    return size >= sizeof kExif && std::equal(std::begin(kExif), std::end(kExif), data);
}

// Tag 0x0112 of IFD0 in an EXIF block (after "Exif\0\0"); 1 when absent or not readable.
int orientationInExif(const std::uint8_t* data, std::size_t size) {
    if (!isExif(data, size))
        return 1;
    const std::uint8_t* tiff = data + 6;
    const std::size_t length = size - 6;
    if (length < 8)
        return 1;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    // The bytes 12 01 read as 0x0112 in an "II" block, and 01 12 read as the same in an "MM"
    // block. Neither reader checks bounds, so callers make sure of the length first.
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? u16(at) | (u16(at + 2) << 16) : (u16(at) << 16) | u16(at + 2);
    };
    if (u16(2) != 42)
        return 1;
    const std::size_t ifd = u32(4);
    // Written as a subtraction after the comparison, so an offset near the top of its range cannot
    // wrap around and pass.
    if (ifd > length || length - ifd < 2)
        return 1;
    const std::size_t count = u16(ifd);
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are 12 bytes long and follow a 2-byte count: with the directory at 8, entry 2
        // starts at 8 + 2 + 24 = 34.
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry > length || length - entry < 12)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        // Type 3 is a 16-bit value, which sits in the first two bytes of the entry's value field,
        // at offset 8. Any other type counts as upright.
        const auto value = u16(entry) == 0x0112 && u16(entry + 2) == 3 ? u16(entry + 8) : 1;
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

// The segments before the scan, walked by their markers; `visit` sees each one's marker and body.
template <class Visit> bool walkSegments(core::ByteView bytes, Visit visit) {
    if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kSoi)
        return false;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != kMarker)
            return false;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == kMarker) { // fill byte
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker: a length of 16 means a body of
        // 14, with the next marker 18 bytes after this one.
        const std::size_t length = (bytes[at + 2] << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
            return false;
        if (!visit(marker, at, bytes.data() + at + 4, length - 2))
            return true;
        // Compressed picture data follows the scan header and is not laid out in segments, so the
        // walk must end here.
        if (marker == kSos)
            return true;
        at += 2 + length;
    }
    return true;
}

// Kept out of line: inlined into the decoder's setjmp frame its locals could be clobbered by longjmp.
[[gnu::noinline]] bool endsWithEoi(core::ByteView bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end >= 2 && bytes[end - 2] == kMarker && bytes[end - 1] == kEoi;
}

// The bytes without their EXIF blocks, so that no decoder turns the picture by them a second time.
core::Bytes withoutExif(core::ByteView bytes) {
    core::Bytes kept(bytes.begin(), bytes.end());
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    walkSegments(bytes, [&](std::uint8_t marker, std::size_t at, const std::uint8_t* body, std::size_t size) {
        // The body size leaves out the marker and length fields, 2 bytes each, so 4 are added to
        // cut the whole segment.
        if (marker == kApp1 && isExif(body, size))
            cuts.emplace_back(at, size + 4);
        return true;
    });
    // Cutting from the back keeps the offsets of the earlier cuts valid.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(it->first),
                   kept.begin() + static_cast<std::ptrdiff_t>(it->first + it->second));
    return kept;
}

// The picture drawn upright for EXIF orientation 2-8.
std::shared_ptr<const gfx::Image> turned(const gfx::Image& image, int orientation) {
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    // Orientations 5 to 8 include a quarter turn, so width and height trade places: 400 x 300
    // becomes 300 x 400.
    const bool swaps = orientation >= 5;
    auto upright = gfx::Image::create(swaps ? h : w, swaps ? w : h, image.scale());
    cairo_t* cr = cairo_create(upright->surface());
    cairo_matrix_t m;
    // Each maps a stored pixel (x, y) to its upright place.
    switch (orientation) {
    case 2:
        cairo_matrix_init(&m, -1, 0, 0, 1, w, 0);
        break;
    case 3:
        cairo_matrix_init(&m, -1, 0, 0, -1, w, h);
        break;
    case 4:
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, h);
        break;
    case 5:
        cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0);
        break;
    case 6:
        // x' = h - y and y' = x: in a stored picture of 400 x 300, the top left corner (0, 0) goes
        // to (300, 0), the top right of the upright one.
        cairo_matrix_init(&m, 0, 1, -1, 0, h, 0);
        break;
    case 7:
        cairo_matrix_init(&m, 0, -1, -1, 0, h, w);
        break;
    case 8:
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, w);
        break;
    default:
        cairo_matrix_init_identity(&m);
        break;
    }
    // The matrix must be set before the source, because cairo fixes a source to the user space in
    // force when it is set. The other way round, the picture would be painted unturned.
    cairo_set_matrix(cr, &m);
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(upright->surface());
    return upright;
}

} // namespace

// The first EXIF block decides and ends the walk. Bytes that are no JPEG, or that break off before
// such a block, give 1.
int PJpegData::exifOrientation(core::ByteView bytes) {
    int orientation = 1;
    walkSegments(bytes, [&](std::uint8_t marker, std::size_t, const std::uint8_t* body, std::size_t size) {
        if (marker == kApp1 && isExif(body, size)) {
            orientation = orientationInExif(body, size);
            return false;
        }
        return true;
    });
    return orientation;
}

namespace {

// The picture's size from its header; libjpeg's errors come back by longjmp, so this frame holds
// nothing else that a jump could clobber.
core::Result<std::pair<int, int>> headerSize(core::ByteView bytes) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = silence;
    // Reached a second time through errorExit when any libjpeg call below fails. The decompressor
    // is released here as well, so neither way out leaks it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return notJpegError("the header does not read");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    const int header = jpeg_read_header(&info, TRUE);
    const std::pair<int, int> size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    if (header != JPEG_HEADER_OK || size.first <= 0 || size.second <= 0)
        return notJpegError("no picture in the header");
    return size;
}

} // namespace

core::Result<PJpegData::Info> PJpegData::inspect(core::ByteView bytes) {
    if (bytes.size() < 4 || bytes[0] != kMarker || bytes[1] != kSoi)
        return notJpegError("no start-of-image marker");
    const auto size = headerSize(bytes);
    if (!size)
        return size.error();
    Info result;
    result.width = size->first;
    result.height = size->second;
    result.orientation = exifOrientation(bytes);
    // A missing end marker is reported rather than treated as an error, so a cut-off file with a
    // readable header still passes inspect.
    result.complete = endsWithEoi(bytes);
    return result;
}

bool PJpegData::endsWithEndOfImage(core::ByteView bytes) {
    return endsWithEoi(bytes);
}

core::Result<std::shared_ptr<const gfx::Image>> PJpegData::uprightPicture(core::ByteView bytes) {
    const int orientation = exifOrientation(bytes);
    const auto plain = withoutExif(bytes);
    auto picture = gfx::Image::decode(plain);
    // A decoding error and an already upright picture are both handed back as they came.
    if (!picture || orientation == 1)
        return picture;
    return turned(**picture, orientation);
}

core::Result<core::Bytes> PJpegData::storableBytes(core::Bytes bytes, int quality) {
    // A failed inspect is not returned as an error: the bytes still go to the decoder, whose
    // verdict is the one the caller gets.
    if (const auto info = inspect(bytes); info && storableAsIs(*info))
        return bytes;
    auto picture = uprightPicture(bytes);
    if (!picture)
        return picture.error();
    return (*picture)->encodeJpeg(quality);
}

} // namespace model
