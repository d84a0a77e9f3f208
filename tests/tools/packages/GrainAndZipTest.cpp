/*
 * Checks two building blocks of a package archive: the grain laid over a page picture and the zip
 * writer. Grain is judged through PNG bytes, so one seed must give identical files, another seed
 * different ones, and a larger amount a larger file. The zip test abandons one archive before
 * finishing it, then completes a second at the same path and reads it back to compare names, order
 * and content.
 */
#include "ArchiveReader.h"
#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "tools/packages/Grain.h"
#include "tools/packages/ZipWriter.h"

#include <gtest/gtest.h>

using namespace packages;

namespace {

// Paper with a clear margin: the grain may only touch the opaque paper.
std::shared_ptr<gfx::Image> paper() {
    auto image = gfx::Image::create(120, 80, 2);
    gfx::Context context(*image);
    context.fillRect({10, 0, 50, 40}, gfx::Color::rgb(0.95, 0.92, 0.88));
    return image;
}

// A failed encode is recorded as a test failure and counted as 0 bytes, so the caller can go on
// without reading an empty result.
std::size_t pngSize(const gfx::Image& image) {
    auto png = image.encodePng();
    EXPECT_TRUE(png);
    return png ? png->size() : 0;
}

} // namespace

TEST(Grain, IsTheSameForTheSameSeedAndGrowsWithItsAmount) {
    const auto clean = paper();
    const auto none = Grain(0, 1).appliedTo(*clean);
    EXPECT_EQ(*none->encodePng(), *clean->encodePng());

    // Separate Grain objects are used, so equal output has to come from the seed and amount alone.
    const auto a = Grain(1.0, 7).appliedTo(*clean);
    const auto b = Grain(1.0, 7).appliedTo(*clean);
    const auto c = Grain(1.0, 8).appliedTo(*clean);
    EXPECT_EQ(*a->encodePng(), *b->encodePng());
    EXPECT_NE(*a->encodePng(), *c->encodePng());
    // The clear margin stays clear; the paper changes only a little.
    EXPECT_EQ(a->pixel(2, 10), 0u);
    const auto paperPixel = clean->pixel(60, 40);
    // Shifts 0, 8 and 16 pick the three low bytes of the pixel; each may move by at most 4 of 255.
    const auto grained = a->pixel(60, 40);
    for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(static_cast<int>((paperPixel >> shift) & 0xFF) -
                           static_cast<int>((grained >> shift) & 0xFF)),
                  4);

    // The archive's size search relies on this: more grain, more bytes.
    std::size_t previous = pngSize(*clean);
    // The seed stays at 3 so that only the amount varies, and each size is compared with the one
    // before it, starting from the ungrained picture.
    for (double amount : {0.25, 0.5, 1.0, 1.5, 2.0}) {
        const auto size = pngSize(*Grain(amount, 3).appliedTo(*clean));
        EXPECT_GT(size, previous) << amount;
        previous = size;
    }
}

TEST(ZipWriter, WritesItsEntriesInOrderAndNothingUnlessFinished) {
    auto dir = core::files::makeTemporaryDirectory("dv-zip");
    ASSERT_TRUE(dir);
    const auto path = *dir / "a/b/1.zip";
    {
        // The writer is destroyed at the end of this scope without finish(), which is the case
        // under test.
        auto zip = ZipWriter::create(path);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->addDirectory("1"));
        const core::Bytes bytes{1, 2, 3};
        ASSERT_TRUE(zip->addFile("1/x.bin", bytes));
    }
    EXPECT_FALSE(core::files::exists(path));
    // The folder is listed as well, since a leftover under another name would escape the check on
    // the final path.
    auto names = core::files::listNames(path.parent_path());
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->empty()) << "an unfinished archive left " << names->front();

    auto zip = ZipWriter::create(path);
    ASSERT_TRUE(zip);
    ASSERT_TRUE(zip->addDirectory("1/"));
    ASSERT_TRUE(zip->addDirectory("1/page/"));
    const core::Bytes bytes{9, 8, 7, 6};
    ASSERT_TRUE(zip->addFile("1/page/x.bin", bytes));
    ASSERT_TRUE(zip->finish());
    EXPECT_FALSE(zip->finish()) << "a finished archive takes nothing more";

    const auto entries = packages::testing::readArchive(path);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "1/");
    EXPECT_EQ((*entries)[1].name, "1/page/");
    EXPECT_EQ((*entries)[2].name, "1/page/x.bin");
    EXPECT_EQ((*entries)[2].bytes, bytes);
    EXPECT_TRUE(core::files::removeAll(*dir));
}
