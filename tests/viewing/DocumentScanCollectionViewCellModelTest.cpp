/*
 * Checks how scan pictures become list thumbnails: cut around the middle to the target's shape,
 * then shrunk to the target times the screen scale, but not enlarged. The same sizing rule also
 * tells the decoder how few pixels will do, and a thumbnail made from such a smaller decode has to
 * look like one made from the whole picture. Where no thumbnail can be made the static function
 * returns null, while a model built from the same kind of input still offers a placeholder.
 */
#include "viewing/DocumentScanCollectionViewCellModel.h"

#include "ViewingTestSupport.h"
#include "model/documents/DImage.h"
#include "model/documents/DScan.h"
#include "platform/gfx/ImageDecoding.h"

#include <cairo.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using Model = DocumentScanCollectionViewCellModel;

// Drops the top byte, so that pixels are compared by colour alone.
std::uint32_t rgb(const gfx::Image& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

TEST(DocumentScanCollectionViewCellModelTest, ThumbnailTakesTheTargetShapeAndNeverEnlarges) {
    struct Case {
        int width, height;
        gfx::Size target;
        double scale;
        int pixelWidth, pixelHeight;
    };
    // The cut comes first and decides whether there is anything to shrink: 400x2000 is cut to
    // about 400x520, still larger than 274x356. For 20x40 the width decides, 20 x 178/137 = 26
    // rows. A 1x1 picture would get 0.77 of a column, and must not end up with none.
    const Case cases[] = {
        // Wider than the target: shrunk to the target times the screen scale.
        {3000, 2000, {137, 178}, 2, 274, 356},
        {3000, 2000, {137, 178}, 1, 137, 178},
        {2000, 3000, {274, 356}, 2, 548, 712},
        // Taller than the target.
        {400, 2000, {137, 178}, 2, 274, 356},
        // Smaller than the target: only cut, d = 137/178 x 100.
        {100, 100, {137, 178}, 2, 77, 100},
        {20, 40, {137, 178}, 2, 20, 26},
        // A single pixel stays a single pixel.
        {1, 1, {137, 178}, 2, 1, 1},
    };
    for (const auto& c : cases) {
        const auto thumbnail =
            Model::thumbnailWithImage(storetest::twoColourPicture(c.width, c.height), c.target, c.scale);
        ASSERT_TRUE(thumbnail) << c.width << "x" << c.height;
        EXPECT_EQ(thumbnail->pixelWidth(), c.pixelWidth) << c.width << "x" << c.height << " @" << c.scale;
        EXPECT_EQ(thumbnail->pixelHeight(), c.pixelHeight) << c.width << "x" << c.height << " @" << c.scale;
        // The screen scale is already counted in the pixels, so it must not be applied a second
        // time through the image.
        EXPECT_EQ(thumbnail->scale(), 1.0) << "pixels given back at scale 1";
    }
}

TEST(DocumentScanCollectionViewCellModelTest, AThumbnailFromASmallerDecodeMatchesOneFromTheWholePicture) {
    // The smaller decode must still cover the thumbnail on the side that decides. Just covering it
    // is enough: half of 640x480 gives exactly the 240 rows needed.
    const struct {
        int width, height;
        gfx::Size target;
        double scale;
        int decodedWidth; // pixels of the smaller decode
    } cases[] = {
        {1600, 1200, {90, 120}, 2, 400},  // the height decides: 240 of 1200 needs a quarter
        {1200, 1600, {90, 120}, 2, 300},  // upright page: 180 of 1200 wide, a quarter
        {1600, 1200, {137, 178}, 1, 400}, // 178 of 1200: a quarter (an eighth gives 150)
        {640, 480, {90, 120}, 2, 320},    // 240 of 480: half
        {200, 150, {90, 120}, 2, 200},    // smaller than the thumbnail's pixels: decoded whole
    };
    for (const auto& c : cases) {
        const auto jpeg = viewingtest::pageJpeg(c.width, c.height);
        const auto whole = gfx::Image::decode(jpeg);
        ASSERT_TRUE(whole.ok());
        // The callback receives a picture size and answers with the pixels the thumbnail needs.
        const auto smaller = gfx::decodeCovering(jpeg, 1.0, [&](gfx::Size size) {
            return Model::decodedPixelsForThumbnail(size, c.target, c.scale);
        });
        ASSERT_TRUE(smaller.ok());
        EXPECT_EQ((*smaller)->pixelWidth(), c.decodedWidth) << c.width << "x" << c.height;
        const auto expected = Model::thumbnailWithImage(*whole, c.target, c.scale);
        const auto thumbnail = Model::thumbnailWithImage(*smaller, c.target, c.scale);
        ASSERT_TRUE(expected && thumbnail);
        // Equal sizes are asserted first because the mean difference below compares the two
        // pictures with each other. Some difference is allowed, since the smaller decode has
        // already been through one reduction.
        ASSERT_EQ(thumbnail->pixelWidth(), expected->pixelWidth()) << c.width << "x" << c.height;
        ASSERT_EQ(thumbnail->pixelHeight(), expected->pixelHeight()) << c.width << "x" << c.height;
        EXPECT_LT(viewingtest::meanDifference(*thumbnail, *expected), 3.0) << c.width << "x" << c.height;
    }
}

TEST(DocumentScanCollectionViewCellModelTest, ThumbnailAndCentreCropKeepTheMiddle) {
    // Three stripes; a square target keeps only the green middle one, shrunk or not.
    const auto picture = viewingtest::stripedPicture(900, 300);
    // The cut keeps columns 300 to 599, a 300x300 square, which then shrinks to 50 x 2 = 100
    // pixels a side.
    const auto thumbnail = Model::thumbnailWithImage(picture, {50, 50}, 2);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelWidth(), 100);
    // Samples lie slightly inside the edges.
    for (int x : {2, 50, 97})
        EXPECT_EQ(rgb(*thumbnail, x, 50), 0x00FF00u) << x;
    // Here the size serves only as a ratio: {1, 1} gives the largest centred square, 300x300, and
    // not a single pixel. Without any scaling the corners must be pure green, so a cut that is one
    // column off would show.
    const auto cropped = Model::centerCropImage(picture, {1, 1});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->pixelWidth(), 300);
    EXPECT_EQ(cropped->pixelHeight(), 300);
    EXPECT_EQ(rgb(*cropped, 0, 0), 0x00FF00u);
    EXPECT_EQ(rgb(*cropped, 299, 299), 0x00FF00u);
}

TEST(DocumentScanCollectionViewCellModelTest, MissingPicturesGiveNoThumbnailAndModelsAPlaceholder) {
    // No picture, a picture without pixels and a target without width each leave nothing to draw.
    EXPECT_FALSE(Model::thumbnailWithImage(nullptr, {137, 178}, 2));
    EXPECT_FALSE(Model::thumbnailWithImage(gfx::Image::create(0, 0), {137, 178}, 2));
    EXPECT_FALSE(Model::thumbnailWithImage(storetest::twoColourPicture(10, 10), {0, 178}, 2));

    // The scan exists but its image holds no picture, unlike the null image handed to the last
    // model.
    const auto emptyScan = std::make_shared<model::DScan>(std::make_shared<model::DImage>());
    const Model::Pointer models[] = {
        Model::initWithScan(emptyScan, gfx::Size{137, 178}),
        Model::initWithScan(emptyScan, nullptr, gfx::Size{137, 178}),
        Model::initWithImage(nullptr, gfx::Size{137, 178}),
    };
    for (const auto& model : models) {
        // Stops here if null, as the size checks below read through the pointer.
        ASSERT_TRUE(model->thumbnail());
        EXPECT_TRUE(model->isPlaceholder());
        EXPECT_GT(model->thumbnail()->pixelWidth(), 0);
        EXPECT_GT(model->thumbnail()->pixelHeight(), 0);
    }
    // The counterpart: a scan with a real picture must not be marked as a placeholder, and the
    // model still gives access to its scan.
    const auto readable = Model::initWithScan(storetest::newScan(300, 200), gfx::Size{137, 178});
    EXPECT_FALSE(readable->isPlaceholder());
    EXPECT_TRUE(readable->scan());
}

} // namespace
