/*
 * Checks that a photo stored on its side comes out upright from the picker, cropping, the
 * thumbnail, the viewer, JPEG encoding, the album and printing. turnedPhoto() supplies the source
 * picture, and each case turns it into another Picture. showsUpright() then samples three spots of
 * the result and compares them with the expected colours, so a wrong turn shows up as a wrong
 * colour or a wrong shape. The album case also goes through the shared PhotoAlbum, whose folder it
 * sets and resets itself.
 */
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/system/ImagePickerController.h"
#include "platform/ui/system/PrintInteractionController.h"
#include "support/FileTestSupport.h"
#include "viewing/DisplayScanGalleryViewController.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"
#include "viewing/ImageCropViewController.h"
#include "viewing/SerialImageDecompressor.h"

#include <cairo.h>
#include <functional>
#include <gtest/gtest.h>

// A phone photograph stored turned, as cameras store a portrait: the fixture's pixels are 60 x 40
// and its EXIF orientation (6) says to turn them a quarter clockwise. Upright it is 40 x 60 points:
// red top left, green top right, blue along the bottom half. Every way a scan goes must show that.
namespace {

using Picture = std::shared_ptr<const gfx::Image>;

// Packed as 0xRRGGBB, the order in which near() takes the channels apart.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A failed load is recorded here and returns null, so each test asserts the pointer before using
// it.
Picture turnedPhoto() {
    auto loaded = gfx::Image::load(DV_TEST_DATA_DIR "/photos/turned-exif6.jpg");
    EXPECT_TRUE(loaded.ok());
    return loaded.ok() ? *loaded : nullptr;
}

// Compares channel by channel with a tolerance of 40, because JPEG does not keep exact colours.
// For kRed, a red channel of 220 passes (35 away) and one of 210 does not (45 away).
bool near(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF),
                  b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 40)
            return false;
    }
    return true;
}

// What a person sees in `area` (upright pixels; the whole picture when empty): the colours at the
// middle of the top-left and top-right quarters and of the bottom half.
::testing::AssertionResult showsUpright(const Picture& picture, std::array<std::uint32_t, 3> expected,
                                        gfx::Rect area = {}) {
    // Cases return null when encoding, writing or reading back fails, and that ends here as an
    // ordinary failure.
    if (!picture)
        return ::testing::AssertionFailure() << "no picture";
    const auto upright = picture->upright();
    if (area.isEmpty())
        area = {0, 0, double(upright->pixelWidth()), double(upright->pixelHeight())};
    // Every expected result is taller than wide, so a square one is refused as well.
    if (area.width() >= area.height())
        return ::testing::AssertionFailure()
               << "lies on its side: " << area.width() << " x " << area.height();
    // Fractions of the area. For 40 x 60 they give the pixels 10,15 and 30,15 and 20,45, each well
    // away from a colour boundary.
    const gfx::Point spots[] = {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}};
    for (int i = 0; i < 3; ++i) {
        const int x = static_cast<int>(area.x() + spots[i].x * area.width());
        const int y = static_cast<int>(area.y() + spots[i].y * area.height());
        // The mask drops the top byte, leaving the three colour channels.
        const std::uint32_t pixel = upright->pixel(x, y) & 0xFFFFFF;
        if (!near(pixel, expected[i]))
            return ::testing::AssertionFailure() << "spot " << i << " at " << x << "," << y << " is "
                                                 << std::hex << pixel << ", not " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

TEST(TurnedPhotoTest, ShowsUprightOnEveryWayAScanGoes) {
    const auto photo = turnedPhoto();
    ASSERT_TRUE(photo);
    // If the fixture were stored upright, code that ignores the orientation would pass too. The
    // stored width must therefore be 60 while size() already reports the turned 40 x 60.
    ASSERT_EQ(photo->pixelWidth(), 60) << "the fixture is stored on its side";
    ASSERT_EQ(photo->size(), (gfx::Size{40, 60}));
    testing_support::TemporaryDirectory album("dv-album");
    const std::array<std::uint32_t, 3> whole{kRed, kGreen, kBlue};
    const struct {
        const char* way;
        std::function<Picture(const Picture&)> take;
        std::array<std::uint32_t, 3> shows;
    } cases[] = {
        {"picked from the pictures folder",
         [](const Picture& p) { return services::ImagePickerController::flattenedOnWhite(p); }, whole},
        {"its right half cropped for the holder's photo",
         [](const Picture& p) {
             // The rectangle is in upright points. From x 20 on, the top holds only green, so both
             // upper spots expect green.
             return ImageCropViewController::cropImage(p, {20, 0, 20, 60});
         },
         {kGreen, kGreen, kBlue}},
        {"its top two thirds cropped",
         [](const Picture& p) {
             return ImageCropViewController::cropImage(p, {0, 0, 40, 59});
         },
         {kRed, kGreen, kBlue}},
        {"as a thumbnail",
         [](const Picture& p) {
             return DocumentScanCollectionViewCellModel::thumbnailWithImage(p, {20, 30}, 2);
         },
         whole},
        {"in the viewer, shrunk and decompressed",
         [](const Picture& p) {
             return SerialImageDecompressor::decompressImage(
                 DisplayScanGalleryViewController::resizeImage(p, {320, 568}));
         },
         whole},
        {"in the viewer, shrunk for a small screen",
         [](const Picture& p) {
             // The box is square but the result must not be: a picture stretched to 10 x 10 would
             // fail the shape check, so the proportions have to survive.
             return SerialImageDecompressor::decompressImage(
                 DisplayScanGalleryViewController::resizeImage(p, {10, 10}));
         },
         whole},
        {"attached to a message or copied (JPEG)",
         [](const Picture& p) -> Picture {
             auto jpeg = p->encodeJpeg(60);
             // Both arms need one type, so the encoding error is wrapped in a Result and falls
             // through to the null below.
             auto back = jpeg.ok() ? gfx::Image::decode(*jpeg) : core::Result<Picture>(jpeg.error());
             return back.ok() ? *back : nullptr;
         },
         whole},
        {"saved to the album",
         [&album](const Picture& p) -> Picture {
             services::PhotoAlbum::shared().setFolder(album.path());
             auto written = services::PhotoAlbum::shared().writePhoto(*p);
             // The folder is shared state, so it is reset as soon as the photo is written. Reading
             // back uses the returned path and does not need it.
             services::PhotoAlbum::shared().setFolder(std::nullopt);
             auto back = written.ok() ? gfx::Image::load(*written) : core::Result<Picture>(written.error());
             return back.ok() ? *back : nullptr;
         },
         whole},
    };
    // EXPECT rather than ASSERT, so one failing way does not hide the others.
    for (const auto& c : cases)
        EXPECT_TRUE(showsUpright(c.take(photo), c.shows)) << c.way;
}

TEST(TurnedPhotoTest, PrintsUpright) {
    const auto photo = turnedPhoto();
    ASSERT_TRUE(photo);
    // The page drawn at one pixel per point: the photo fills the page's height inside the margins.
    auto page = gfx::Image::create(596, 842);
    cairo_t* cr = cairo_create(page->surface());
    // White matches none of the three expected colours, so a spot that misses the photo fails.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    services::PrintInteractionController::drawPage(cr, *photo);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface is flushed before its pixels are read.
    cairo_surface_flush(page->surface());
    // The 72 is the margin of 36 at top and bottom. With a page height of 842, the photo would be
    // 770 high and about 513 wide, centred across the page.
    const double height = services::PrintInteractionController::kPageHeight - 72;
    const double width = height * 40 / 60;
    const gfx::Rect drawn{(services::PrintInteractionController::kPageWidth - width) / 2, 36, width, height};
    EXPECT_TRUE(showsUpright(page, {kRed, kGreen, kBlue}, drawn));
}

} // namespace
