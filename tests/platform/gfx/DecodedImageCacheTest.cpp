#include "platform/gfx/DecodedImageCache.h"

#include "platform/core/Bundle.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/NamedImages.h"
#include "support/FileTestSupport.h"
#include "support/ImageDifference.h"

#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace files = core::files;
using gfx::DecodedImageCache;

// An image of the format whose every pixel differs from its neighbours (alpha too, for ARGB32).
std::shared_ptr<gfx::Image> patterned(cairo_format_t format, int width, int height) {
    auto image = gfx::Image::adopt(cairo_image_surface_create(format, width, height), 2);
    unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = format == CAIRO_FORMAT_ARGB32 ? 0x80u + (x + y) % 0x80 : 0xFFu;
            const std::uint32_t pixel =
                (alpha << 24) | (((x * 7) % alpha) << 16) | (((y * 3) % alpha) << 8) | ((x + y) % alpha);
            std::memcpy(data + y * stride + x * 4, &pixel, sizeof pixel);
        }
    cairo_surface_mark_dirty(image->surface());
    return image;
}

class DecodedImageCacheTest : public ::testing::Test {
protected:
    files::Path source() const { return dir / "background@2x.png"; }
    DecodedImageCache cache() const { return DecodedImageCache(dir / "kept"); }
    void writeSource(std::string_view text) { ASSERT_TRUE(files::writeFileAtomically(source(), text).ok()); }

    testing_support::TemporaryDirectory dir{"dv-kept-images"};
};

TEST_F(DecodedImageCacheTest, KeptPixelsReadBackAsTheyWereInBothFormats) {
    writeSource("the PNG the pixels came from");
    for (const auto format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
        // An odd width, so that rows have a padded stride in neither format but still differ.
        const auto image = patterned(format, 301, 257);
        ASSERT_TRUE(cache().store(source(), *image).ok());
        const auto read = cache().find(source(), 3);
        ASSERT_TRUE(read) << format;
        EXPECT_EQ(cairo_image_surface_get_format(read->surface()), format);
        EXPECT_EQ(dvtest::largestDifference(*read, *image), 0) << format;
        EXPECT_DOUBLE_EQ(read->scale(), 3) << format;
    }
}

TEST_F(DecodedImageCacheTest, OnlyLargeImagesAreWorthKeeping) {
    EXPECT_FALSE(DecodedImageCache::worthKeeping(*gfx::Image::create(255, 256)));
    EXPECT_TRUE(DecodedImageCache::worthKeeping(*gfx::Image::create(256, 256)));
    EXPECT_TRUE(DecodedImageCache::worthKeeping(*gfx::Image::create(640, 1136)));
}

// Whatever no longer fits the source, or was damaged, reads as nothing kept: the image is decoded.
TEST_F(DecodedImageCacheTest, StaleOrDamagedFilesReadAsAbsent) {
    const auto kept = [this] { return cache().fileFor(source()); };
    const auto cutShort = [&] {
        auto bytes = testing_support::readBytes(kept());
        ASSERT_TRUE(bytes.ok());
        bytes->resize(bytes->size() - 1);
        ASSERT_TRUE(files::writeFileAtomically(kept(), *bytes).ok());
    };
    const auto damageMagic = [&] {
        auto bytes = testing_support::readBytes(kept());
        ASSERT_TRUE(bytes.ok());
        (*bytes)[0] ^= 0xFF;
        ASSERT_TRUE(files::writeFileAtomically(kept(), *bytes).ok());
    };
    const auto growRows = [&] {
        auto bytes = testing_support::readBytes(kept());
        ASSERT_TRUE(bytes.ok());
        bytes->push_back(0);
        ASSERT_TRUE(files::writeFileAtomically(kept(), *bytes).ok());
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing changed (control)", [] {}},
        {"the source has another size", [this] { writeSource("a new PNG of another length"); }},
        {"the source was touched",
         [this] {
             std::filesystem::last_write_time(source(), std::filesystem::last_write_time(source()) +
                                                            std::chrono::seconds(5));
         }},
        {"the source is gone", [this] { std::filesystem::remove(source()); }},
        {"the kept file is gone", [&] { std::filesystem::remove(kept()); }},
        {"the kept file is cut short", cutShort},
        {"the kept file is longer", growRows},
        {"the kept file is not ours", damageMagic},
        {"another source's pixels under its name",
         [&] {
             const files::Path other = dir / "other@2x.png";
             ASSERT_TRUE(files::writeFileAtomically(other, "the PNG the pixels came from").ok());
             std::filesystem::last_write_time(other, std::filesystem::last_write_time(source()));
             ASSERT_TRUE(cache().store(other, *patterned(CAIRO_FORMAT_RGB24, 300, 300)).ok());
             std::filesystem::rename(cache().fileFor(other), kept());
         }},
    };
    for (const auto& c : cases) {
        writeSource("the PNG the pixels came from");
        const auto image = patterned(CAIRO_FORMAT_RGB24, 300, 300);
        ASSERT_TRUE(cache().store(source(), *image).ok()) << c.what;
        c.change();
        const bool control = std::string_view(c.what).starts_with("nothing");
        EXPECT_EQ(cache().find(source(), 2) != nullptr, control) << c.what;
    }
}

// A prune removes the kept files that no longer answer for their source (gone, changed, of the
// older layout, damaged, under another source's name), a link as itself, and leaves everything
// else of the folder; the program's prune does the same on the shared pool.
TEST_F(DecodedImageCacheTest, APruneRemovesWhatNoLongerAnswersAndNothingElse) {
    const auto nothing = cache().prune();
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(*nothing, 0u) << "no folder yet";
    const auto sourceNamed = [&](const std::string& name) { return dir / (name + "@2x.png"); };
    const auto keep = [&](const std::string& name) {
        ASSERT_TRUE(files::writeFileAtomically(sourceNamed(name), "PNG of " + name).ok());
        ASSERT_TRUE(cache().store(sourceNamed(name), *patterned(CAIRO_FORMAT_RGB24, 256, 256)).ok());
    };
    for (const char* name : {"kept", "gone", "changed", "older", "damaged", "moved"})
        keep(name);
    const files::Path folder = dir / "kept";
    std::filesystem::remove(sourceNamed("gone"));
    ASSERT_TRUE(files::writeFileAtomically(sourceNamed("changed"), "a new version of the PNG").ok());
    const auto rewrite = [&](const std::string& name, const std::function<void(core::Bytes&)>& change) {
        const auto file = cache().fileFor(sourceNamed(name));
        auto bytes = testing_support::readBytes(file);
        ASSERT_TRUE(bytes.ok());
        change(*bytes);
        ASSERT_TRUE(files::writeFileAtomically(file, *bytes).ok());
    };
    rewrite("older", [](core::Bytes& bytes) { bytes[7] = '1'; });
    rewrite("damaged", [](core::Bytes& bytes) { bytes.resize(bytes.size() / 2); });
    std::filesystem::rename(cache().fileFor(sourceNamed("moved")), folder / "0123456789abcdef.pixels");
    // Not the cache's: another file, a hidden one, a folder under a kept file's name; and a link
    // under one, to a file outside that stays.
    ASSERT_TRUE(files::writeFileAtomically(folder / "notes.txt", "mine").ok());
    ASSERT_TRUE(files::writeFileAtomically(folder / ".hidden.pixels", "mine").ok());
    ASSERT_TRUE(files::createDirectories(folder / "fedcba9876543210.pixels").ok());
    ASSERT_TRUE(files::writeFileAtomically(dir / "outside.pixels", "outside").ok());
    std::filesystem::create_symlink(dir / "outside.pixels", folder / "00000000000000aa.pixels");

    const auto pruned = cache().prune();
    ASSERT_TRUE(pruned.ok()) << pruned.error().describe();
    EXPECT_EQ(*pruned, 6u);
    EXPECT_TRUE(cache().find(sourceNamed("kept"), 2)) << "a file that answers stays";
    for (const char* name : {"gone", "changed", "older", "damaged"})
        EXPECT_FALSE(files::exists(cache().fileFor(sourceNamed(name)))) << name;
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(folder / "0123456789abcdef.pixels")));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(folder / "00000000000000aa.pixels")));
    EXPECT_TRUE(files::exists(dir / "outside.pixels"));
    for (const char* name : {"notes.txt", ".hidden.pixels", "fedcba9876543210.pixels"})
        EXPECT_TRUE(files::exists(folder / name)) << name;

    // The program's: once its source goes, the kept file goes on the shared pool.
    gfx::keepDecodedImagesIn(folder);
    std::filesystem::remove(sourceNamed("kept"));
    gfx::pruneKeptDecodedImages();
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_FALSE(files::exists(cache().fileFor(sourceNamed("kept"))));
    gfx::keepDecodedImagesIn(std::nullopt);
}

// The program's start: the first read of a large named image decodes it and keeps its pixels;
// a later start shows the kept pixels without decoding. Small images and a program that keeps
// nothing leave no file.
TEST_F(DecodedImageCacheTest, NamedImagesKeepLargeImagesForTheNextStart) {
    ASSERT_TRUE(files::createDirectories(dir / "images").ok());
    const auto write = [&](const std::string& name, int width, int height) {
        auto image = gfx::Image::create(width, height, 2);
        gfx::Context(*image).fillRect(gfx::Rect(0, 0, width, height), gfx::Color::rgb(0.2, 0.4, 0.6));
        ASSERT_TRUE(
            files::writeFileAtomically(dir / "images" / (name + "@2x.png"), *image->encodePng()).ok());
    };
    write("background", 320, 568);
    write("icon", 20, 20);
    core::Bundle::setMainResourcesDirectory(dir.path());
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    const DecodedImageCache kept(dir / "kept");
    const files::Path backgroundFile = dir / "images" / "background@2x.png";

    gfx::forgetNamedImages();
    ASSERT_TRUE(gfx::imageNamed("background"));
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_FALSE(files::exists(kept.fileFor(backgroundFile))) << "nothing is kept unless asked";

    gfx::keepDecodedImagesIn(dir / "kept");
    gfx::forgetNamedImages();
    const auto decoded = gfx::imageNamed("background");
    ASSERT_TRUE(gfx::imageNamed("icon"));
    core::BackgroundPool::shared().waitUntilIdle();
    ASSERT_TRUE(files::exists(kept.fileFor(backgroundFile)));
    EXPECT_FALSE(files::exists(kept.fileFor(dir / "images" / "icon@2x.png")));

    // The kept pixels, not the PNG, are what the next start shows: mark them to tell them apart.
    auto marked = patterned(CAIRO_FORMAT_ARGB32, decoded->pixelWidth(), decoded->pixelHeight());
    ASSERT_TRUE(kept.store(backgroundFile, *marked).ok());
    gfx::forgetNamedImages();
    const auto next = gfx::imageNamed("background");
    ASSERT_TRUE(next);
    EXPECT_EQ(cairo_image_surface_get_format(next->surface()), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(dvtest::largestDifference(*next, *marked), 0);
    EXPECT_DOUBLE_EQ(next->scale(), 2);

    gfx::keepDecodedImagesIn(std::nullopt);
    core::Bundle::setMainResourcesDirectory(std::nullopt);
    gfx::forgetNamedImages();
}

// Ahead of the first opens: the large pictures of a template's folder and below are decoded and
// kept on the pool; small ones, a link and other files are not, pixels kept already stay as they
// are, and a folder is looked through once a run.
TEST_F(DecodedImageCacheTest, LargePicturesOfAFolderAreKeptAheadOnce) {
    const files::Path folder = dir / "template" / "1";
    ASSERT_TRUE(files::createDirectories(folder / "page").ok());
    const auto write = [&](const files::Path& path, int width, int height) {
        auto image = gfx::Image::create(width, height, 2);
        gfx::Context(*image).fillRect(gfx::Rect(0, 0, width, height), gfx::Color::rgb(0.6, 0.4, 0.2));
        ASSERT_TRUE(files::writeFileAtomically(path, *image->encodePng()).ok());
    };
    const files::Path page = folder / "page" / "page.png";
    const files::Path side = folder / "side.png";
    const files::Path icon = folder / "page" / "icon.png";
    const files::Path outside = dir / "outside.png";
    write(page, 268, 375);
    write(side, 300, 300);
    write(icon, 20, 20);
    write(outside, 300, 300);
    std::filesystem::create_symlink(outside, folder / "linked.png");
    ASSERT_TRUE(files::writeFileAtomically(folder / "page.png.txt", "not a picture").ok());
    const DecodedImageCache kept(dir / "kept");
    gfx::forgetNamedImages();

    gfx::keepPicturesDecodedIn({folder});
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_FALSE(files::exists(kept.fileFor(page))) << "nothing is kept unless asked";

    gfx::keepDecodedImagesIn(dir / "kept");
    gfx::keepPicturesDecodedIn({folder});
    core::BackgroundPool::shared().waitUntilIdle();
    ASSERT_TRUE(kept.find(page, 2));
    EXPECT_EQ(kept.find(page, 2)->pixelWidth(), 268);
    EXPECT_TRUE(kept.find(side, 2));
    EXPECT_FALSE(files::exists(kept.fileFor(icon))) << "small";
    EXPECT_FALSE(files::exists(kept.fileFor(folder / "linked.png"))) << "a link";
    EXPECT_FALSE(files::exists(kept.fileFor(outside))) << "a link's target";

    // Kept pixels are not decoded again: marked, they stay; a picture added later waits for the
    // next run.
    const auto marked = patterned(CAIRO_FORMAT_ARGB32, 268, 375);
    ASSERT_TRUE(kept.store(page, *marked).ok());
    const files::Path later = folder / "later.png";
    write(later, 300, 300);
    gfx::keepPicturesDecodedIn({folder});
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_FALSE(files::exists(kept.fileFor(later))) << "looked through twice in a run";
    gfx::forgetNamedImages();
    gfx::keepPicturesDecodedIn({folder});
    core::BackgroundPool::shared().waitUntilIdle();
    EXPECT_TRUE(kept.find(later, 2));
    const auto still = kept.find(page, 2);
    ASSERT_TRUE(still);
    EXPECT_EQ(dvtest::largestDifference(*still, *marked), 0);
    // What the page's open reads is the kept pixels.
    const auto opened = gfx::imageOfOwnFile(page, 2);
    ASSERT_TRUE(opened);
    EXPECT_EQ(dvtest::largestDifference(*opened, *marked), 0);

    gfx::keepDecodedImagesIn(std::nullopt);
    gfx::forgetNamedImages();
}

} // namespace
