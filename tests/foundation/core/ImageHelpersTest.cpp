/*
 * Checks how images are loaded, made stretchable, resized and cached, using small PNG files that
 * the tests draw themselves. Sizes and caps are in points, so a file's pixels are divided by the
 * scale before they are compared. The screen's scale, the main resources directory and the named
 * images are shared by the whole process. SetUp therefore sets the screen before each test, and
 * TearDown resets the other two.
 */
#include "foundation/core/ImageHelpers.h"

#include "platform/core/Bundle.h"
#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"

#include <gtest/gtest.h>

namespace {

namespace files = core::files;

class ImageHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = files::makeTemporaryDirectory("dv-image-helpers");
        ASSERT_TRUE(made.ok());
        dir = *made;
        // Scale 2 is what the named-image and resize tests reckon with. Setting it here also
        // undoes a test that left the screen at scale 1.
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    }
    void TearDown() override {
        core::Bundle::setMainResourcesDirectory(std::nullopt);
        gfx::forgetNamedImages();
        (void)files::removeAll(dir);
    }

    // A PNG of the pixel size, red, written under the directory.
    std::string writePng(const std::string& name, int width, int height) {
        auto image = gfx::Image::create(width, height, 1);
        {
            // The inner block ends the drawing context before the image is encoded.
            gfx::Context context(*image);
            context.fillRect(gfx::Rect(0, 0, width, height), gfx::Color::rgb(1, 0, 0));
        }
        const auto path = dir / name;
        // The name may hold a folder, as in "images/bubble.png".
        EXPECT_TRUE(files::createDirectories(path.parent_path()).ok());
        EXPECT_TRUE(files::writeFileAtomically(path, *image->encodePng()).ok());
        return path.string();
    }

    files::Path dir;
};

TEST_F(ImageHelpers, LoadsFilesAtAScaleAndGivesNothingForBadOnes) {
    const auto path = writePng("photo.png", 40, 20);
    const auto image = images::imageWithContentsOfFile(path, 2);
    ASSERT_TRUE(image);
    // 40 by 20 pixels at scale 2 make 20 by 10 points.
    EXPECT_EQ(image->size(), (gfx::Size{20, 10}));
    EXPECT_FALSE(images::imageWithContentsOfFile((dir / "missing.png").string(), 1));
    // The file begins like a real PNG and then breaks off into text, so looking at the first bytes
    // alone would not reject it.
    ASSERT_TRUE(
        files::writeFileAtomically(dir / "broken.png", std::string_view("\x89PNG\r\n\x1a\n broken")).ok());
    EXPECT_FALSE(images::imageWithContentsOfFile((dir / "broken.png").string(), 1));
    EXPECT_FALSE(images::stretchableImageWithContentsOfFile((dir / "missing.png").string()));
    EXPECT_FALSE(images::resizeWithSize(nullptr, {10, 10}));
}

TEST_F(ImageHelpers, StretchableImagesHaveHalfSizeCaps) {
    const auto path = writePng("bubble.png", 21, 30);
    const auto image = images::stretchableImageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isStretchable());
    // Half of 21 is 10.5, cut to 10; half of 30 is 15.
    EXPECT_EQ(image->capInsets().left, 10);
    EXPECT_EQ(image->capInsets().top, 15);
    // At scale 2 the point size halves, and so do the caps (cut to whole points).
    const auto doubled = images::stretchableImageWithContentsOfFile(path, 2);
    // 21 by 30 pixels are 10.5 by 15 points here. The halves, 5.25 and 7.5, are cut to 5 and 7.
    EXPECT_EQ(doubled->capInsets().left, 5);
    EXPECT_EQ(doubled->capInsets().top, 7);

    const auto solid = images::stretchableImageWithColor(gfx::Color::rgb(0, 0, 1));
    EXPECT_EQ(solid->size(), (gfx::Size{1, 1}));
    EXPECT_TRUE(solid->isStretchable());
    EXPECT_EQ(solid->capInsets(), gfx::EdgeInsets{});
    const auto filled = images::imageWithColor(gfx::Color::rgb(0, 0, 1), {3, 2});
    EXPECT_EQ(filled->pixelWidth(), 3);
    // Images made from a colour have scale 1 even though the screen is at 2.
    EXPECT_EQ(filled->scale(), 1);
    // The last pixel of the 3 by 2 image, so the fill has to reach the far corner. Blue sits in
    // the lowest byte.
    EXPECT_EQ(filled->pixel(2, 1), 0xFF0000FFu);
}

TEST_F(ImageHelpers, NamedImagesPreferTheScreensScale) {
    writePng("images/bubble.png", 21, 30);
    writePng("images/bubble@2x.png", 42, 60);
    core::Bundle::setMainResourcesDirectory(dir);
    const auto image = images::stretchableImageNamed("bubble");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    // The 42 by 60 pixel file at scale 2 has the same point size as the plain one, so the caps
    // below are the same as well.
    EXPECT_EQ(image->size(), (gfx::Size{21, 30}));
    EXPECT_EQ(image->capInsets().left, 10);
    EXPECT_EQ(image->capInsets().top, 15);
    EXPECT_EQ(gfx::imageNamed("bubble"), gfx::imageNamed("bubble")); // read once and shared
    EXPECT_FALSE(images::stretchableImageNamed("nothing"));

    // Forgotten before the scale changes, so that the next lookup starts afresh instead of drawing
    // on the image loaded for scale 2.
    gfx::forgetNamedImages();
    gfx::Screen::main().configure(gfx::Idiom::Phone, 1);
    EXPECT_EQ(gfx::imageNamed("bubble")->scale(), 1);
}

TEST_F(ImageHelpers, ResizeStretchesToTheSizeAtTheScreenScale) {
    const auto source = images::imageWithColor(gfx::Color::rgb(0, 1, 0), {100, 50});
    // The source is twice as wide as it is high and the target is square: the image is stretched,
    // its proportions are not kept.
    const auto resized = images::resizeWithSize(source, {60, 60});
    EXPECT_EQ(resized->size(), (gfx::Size{60, 60}));
    // 60 points at the screen's scale of 2 make 120 pixels, although the source had scale 1.
    EXPECT_EQ(resized->pixelWidth(), 120);
    EXPECT_EQ(resized->pixel(119, 119), 0xFF00FF00u);
}

TEST_F(ImageHelpers, CacheReadsEachPathOncePerScale) {
    const auto path = writePng("thumbnail.png", 20, 20);
    ImageCache cache;
    // The counter is not reset for the test, so only the difference from this starting value is
    // compared.
    const auto reads = images::fileReadCount();
    const auto first = CachedImageWithContentsOfFile(path, cache, 2);
    const auto second = CachedImageWithContentsOfFile(path, cache, 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(images::fileReadCount() - reads, 1u);

    const auto other = CachedImageWithContentsOfFile(path, cache, 1); // another scale: read again, replaced
    EXPECT_EQ(images::fileReadCount() - reads, 2u);
    // The path alone is the key, so a path has one entry and the image at scale 1 takes the place
    // of the one at scale 2.
    EXPECT_EQ(cache.at(path), other);
    EXPECT_EQ(other->scale(), 1);

    // A path that gives no image answers nothing and stores nothing; an entry of another scale stays.
    EXPECT_FALSE(CachedImageWithContentsOfFile((dir / "missing.png").string(), cache, 2));
    EXPECT_EQ(cache.count((dir / "missing.png").string()), 0u);
    // With the file gone, any image answered for this path from here on must come from the cache.
    ASSERT_TRUE(files::removeAll(path).ok());
    EXPECT_FALSE(CachedImageWithContentsOfFile(path, cache, 2));
    EXPECT_EQ(cache.at(path), other);

    const auto stretchable = CachedStretchableImageWithContentsOfFile(path, cache, 1);
    ASSERT_TRUE(stretchable);
    EXPECT_EQ(stretchable->capInsets().left, 10);
    // Failed reads count too: two that worked, one for the missing path and one for the deleted
    // file make 4. The stretchable image added none.
    EXPECT_EQ(images::fileReadCount() - reads, 4u); // the cached entry served it
    // The cached entry has scale 1, so scale 2 would need the deleted file again.
    EXPECT_FALSE(CachedStretchableImageWithContentsOfFile(path, cache, 2));
}

} // namespace
