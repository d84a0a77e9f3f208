/*
 * Checks the crop screen from its arithmetic up to its pictures: turning a rectangle seen upright
 * into one on the stored pixels, cutting an image by a rectangle in points, placing the crop
 * frame, and reporting the cut through callbacks. The tests of the screen itself use CropScreen,
 * which presents the controller, lets it lay out and records what each cut reports. Layout must
 * have settled before the frame or the zoom is read.
 */
#include "viewing/ImageCropViewController.h"

#include "../app/AppScreenTestSupport.h"
#include "ViewingTestSupport.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

using apptest::StackHarness;

TEST(CropRectTransform, MapsTheUprightRectangleOntoTheStoredPixels) {
    // The two offsets, the two sides and the two picture dimensions all differ, so a swapped axis
    // or a wrong edge gives a different result.
    const gfx::Rect rect{10, 20, 30, 40};
    const gfx::Size displayed{100, 200};
    // The stored grid of a mirrored picture is mirrored too: its crop is taken from the mirrored place.
    using gfx::ImageOrientation;
    // Distances from the far edges explain the values: 100 - 10 - 30 = 60 across and 200 - 20 - 40
    // = 140 down. Down uses both, giving {60, 140}. Left and Right also swap the axes, so 30 x 40
    // becomes 40 x 30.
    const struct {
        ImageOrientation orientation;
        gfx::Rect expected;
    } cases[] = {
        {ImageOrientation::Up, {10, 20, 30, 40}},
        {ImageOrientation::Down, {60, 140, 30, 40}},
        {ImageOrientation::Left, {140, 10, 40, 30}},
        {ImageOrientation::Right, {20, 60, 40, 30}},
        {ImageOrientation::UpMirrored, {60, 20, 30, 40}},
        {ImageOrientation::DownMirrored, {10, 140, 30, 40}},
        {ImageOrientation::LeftMirrored, {20, 10, 40, 30}},
        {ImageOrientation::RightMirrored, {140, 60, 40, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CropRectTransform::transformRect(rect, displayed, c.orientation), c.expected)
            << static_cast<int>(c.orientation);
}

TEST(ImageCropViewController, CropImageKeepsTheScaleAndStaysInsideThePicture) {
    const auto picture = viewingtest::stripedPicture(300, 100)->withScale(2); // 150 x 50 points
    // The rectangle is in points: x from 50 to 100 at scale 2 is pixels 100 to 200, hence a width
    // of 100. Pixel (50, 50) of the cut is pixel (150, 50) of the source.
    const auto middle = ImageCropViewController::cropImage(picture, {50, 0, 50, 50});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->pixelWidth(), 100);
    EXPECT_EQ(middle->scale(), 2);
    EXPECT_EQ(middle->pixel(50, 50) & 0xFFFFFF, 0x00FF00u);
    // Asks for x 120 to 220 and y -10 to 90 of a picture of 150 x 50 points. What remains is 30 x
    // 50 points, which is 60 x 100 pixels.
    const auto clamped = ImageCropViewController::cropImage(picture, {120, -10, 100, 100});
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->pixelWidth(), 60);
    EXPECT_EQ(clamped->pixelHeight(), 100);
    // A rectangle starting at 200 lies wholly beyond the 150 points of width, so there is nothing
    // to cut and the result is null, as it is without a picture.
    EXPECT_FALSE(ImageCropViewController::cropImage(picture, {200, 0, 10, 10}));
    EXPECT_FALSE(ImageCropViewController::cropImage(nullptr, {0, 0, 10, 10}));
}

struct CropScreen {
    explicit CropScreen(std::shared_ptr<const gfx::Image> image, gfx::Idiom idiom = gfx::Idiom::Phone,
                        const char* language = "ru")
        : stack(idiom, language) {
        crop = ImageCropViewController::create(std::move(image), 198, 266);
        crop->setCropFramePadding(70);
        // Each cut adds one image and one rectangle, so equal indexes in the two lists belong
        // together. The callback captures this, so a CropScreen must stay where it was built.
        crop->onImageCropped = [this](std::shared_ptr<const gfx::Image> image, gfx::Rect rect) {
            cropped.push_back(std::move(image));
            rects.push_back(rect);
        };
        stack.navigation()->presentViewController(ui::NavigationController::create(crop), false);
        StackHarness::settle(1);
    }
    StackHarness stack;
    std::shared_ptr<ImageCropViewController> crop;
    std::vector<std::shared_ptr<const gfx::Image>> cropped;
    std::vector<gfx::Rect> rects;
};

TEST(ImageCropViewController, ThePortraitFrameSitsBetweenTheBandAndTheToolbar) {
    CropScreen screen(viewingtest::stripedPicture(1200, 800));
    const gfx::Rect frame = screen.crop->cropFrame();
    // 568 - 69 - 70 leaves a height of 429, the 70 being the padding set in CropScreen. The width
    // follows from the 198 to 266 shape: 198 * 429 / 266 is about 319.33.
    EXPECT_DOUBLE_EQ(frame.height(), 568 - 69 - 70);
    EXPECT_NEAR(frame.width(), 198 * 429 / 266.0, 1e-9);
    EXPECT_NEAR(frame.midY(), 20 + (568 - 69) / 2.0, 1e-9);
    EXPECT_NEAR(frame.midX(), 160, 1e-9);
    // The picture's width fills the frame at first, and zooming goes up to twice its size.
    EXPECT_NEAR(screen.crop->scrollView()->zoomScale(), frame.width() / 1200, 1e-9);
    EXPECT_EQ(screen.crop->scrollView()->maximumZoomScale(), 2.0);
}

TEST(ImageCropViewController, DoneCutsOnlyThePictureUnderTheFrame) {
    // A landscape picture under a portrait frame is lower than the frame: the cut keeps to the
    // picture's full height and the frame's width, in the picture's middle.
    CropScreen screen(viewingtest::stripedPicture(1200, 800));
    screen.crop->done();
    ASSERT_EQ(screen.rects.size(), 1u);
    // At the first zoom, about 0.266, the picture is some 213 points high under a frame of 429, so
    // the whole 1200 x 800 lies inside the frame and comes back.
    const gfx::Rect rect = screen.rects[0];
    EXPECT_NEAR(rect.y(), 0, 0.5);
    EXPECT_NEAR(rect.height(), 800, 0.5);
    EXPECT_NEAR(rect.width(), 1200, 0.5) << "the frame's width is the picture's width";
    ASSERT_TRUE(screen.cropped[0]);
    EXPECT_EQ(screen.cropped[0]->pixelHeight(), 800);

    // Zoomed in, the frame sees only the middle: a part of the frame's shape, all green.
    screen.crop->scrollView()->setZoomScale(screen.crop->scrollView()->zoomScale() * 4, false);
    // Read after the zoom, because the content grows with it: at about 1.064 it is some 1277
    // points wide and the frame covers about 300 x 403 of the picture's pixels.
    const gfx::Size content = screen.crop->scrollView()->contentSize();
    const gfx::Rect frame = screen.crop->cropFrame();
    // The content's centre minus the frame's centre puts the one under the other; across, that is
    // about 638.7 - 160 = 478.7.
    screen.crop->scrollView()->setContentOffset(
        {content.width / 2 - frame.midX(), content.height / 2 - frame.midY()});
    screen.crop->done();
    ASSERT_EQ(screen.rects.size(), 2u);
    const gfx::Rect zoomed = screen.rects[1];
    EXPECT_NEAR(zoomed.width() / zoomed.height(), 198.0 / 266.0, 0.01);
    EXPECT_NEAR(zoomed.midX(), 600, 1);
    EXPECT_NEAR(zoomed.midY(), 400, 1);
    const auto& part = *screen.cropped[1];
    EXPECT_EQ(part.pixel(part.pixelWidth() / 2, part.pixelHeight() / 2) & 0xFFFFFF, 0x00FF00u);
}

TEST(ImageCropViewController, WithoutCallablesTheButtonsDoNothing) {
    CropScreen screen(viewingtest::stripedPicture(300, 300));
    screen.crop->onImageCropped = nullptr;
    screen.crop->done();
    screen.crop->cancel();
    // The list stays empty because the recording callback was replaced by null before done() was
    // called.
    EXPECT_TRUE(screen.cropped.empty());
    int cancels = 0;
    screen.crop->onCancelled = [&cancels] { ++cancels; };
    screen.crop->cancel();
    EXPECT_EQ(cancels, 1);
}

TEST(ImageCropPictures, TheCropScreen) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const char* language : {"ru", "uk"}) {
            CropScreen screen(viewingtest::stripedPicture(1200, 800), idiom, language);
            const std::string name =
                std::string("crop-screen") + (idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*screen.stack.window(), 2), name)) << name;
        }
    }
}

} // namespace
