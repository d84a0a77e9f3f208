#include "viewing/DocumentScanCollectionViewCellModel.h"

#include "ViewingTestSupport.h"
#include "model/documents/DImage.h"
#include "model/documents/DScan.h"

#include <gtest/gtest.h>

namespace {

using Model = DocumentScanCollectionViewCellModel;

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
        EXPECT_EQ(thumbnail->scale(), 1.0) << "pixels given back at scale 1";
    }
}

TEST(DocumentScanCollectionViewCellModelTest, ThumbnailAndCentreCropKeepTheMiddle) {
    // Three stripes; a square target keeps only the green middle one, shrunk or not.
    const auto picture = viewingtest::stripedPicture(900, 300);
    const auto thumbnail = Model::thumbnailWithImage(picture, {50, 50}, 2);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pixelWidth(), 100);
    for (int x : {2, 50, 97})
        EXPECT_EQ(rgb(*thumbnail, x, 50), 0x00FF00u) << x;
    const auto cropped = Model::centerCropImage(picture, {1, 1});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->pixelWidth(), 300);
    EXPECT_EQ(cropped->pixelHeight(), 300);
    EXPECT_EQ(rgb(*cropped, 0, 0), 0x00FF00u);
    EXPECT_EQ(rgb(*cropped, 299, 299), 0x00FF00u);
}

TEST(DocumentScanCollectionViewCellModelTest, MissingPicturesGiveNoThumbnailAndModelsAPlaceholder) {
    EXPECT_FALSE(Model::thumbnailWithImage(nullptr, {137, 178}, 2));
    EXPECT_FALSE(Model::thumbnailWithImage(gfx::Image::create(0, 0), {137, 178}, 2));
    EXPECT_FALSE(Model::thumbnailWithImage(storetest::twoColourPicture(10, 10), {0, 178}, 2));

    const auto emptyScan = std::make_shared<model::DScan>(std::make_shared<model::DImage>());
    const Model::Pointer models[] = {
        Model::initWithScan(emptyScan, gfx::Size{137, 178}),
        Model::initWithScan(emptyScan, nullptr, gfx::Size{137, 178}),
        Model::initWithImage(nullptr, gfx::Size{137, 178}),
    };
    for (const auto& model : models) {
        ASSERT_TRUE(model->thumbnail());
        EXPECT_TRUE(model->isPlaceholder());
        EXPECT_GT(model->thumbnail()->pixelWidth(), 0);
        EXPECT_GT(model->thumbnail()->pixelHeight(), 0);
    }
    const auto readable = Model::initWithScan(storetest::newScan(300, 200), gfx::Size{137, 178});
    EXPECT_FALSE(readable->isPlaceholder());
    EXPECT_TRUE(readable->scan());
}

} // namespace
