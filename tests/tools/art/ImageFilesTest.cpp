/*
 * Runs the image writer and the image check against a temporary directory, with a small table of
 * discs in place of the real catalogue. The writer renders each entry at scales 1 and 2 and
 * returns the files it changed; the check renders the same entries again and reports how the
 * directory differs from them. Both must agree on names, sizes and pixels, so a directory just
 * written has no problems and a second write changes nothing.
 */
#include "platform/gfx/Context.h"
#include "support/FileTestSupport.h"
#include "tools/art/Canvas.h"
#include "tools/art/ImageCheck.h"
#include "tools/art/ImageWriter.h"
#include "tools/art/Rendering.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace files = core::files;
using testing_support::contentOf;

// The shade is the entry's parameter in tenths of white, so 2 is a dark grey and 9 nearly white.
// The radius leaves one point free above and below: 4 in a picture 10 points high.
void drawDisc(art::Canvas& canvas, gfx::Size size, int shade) {
    canvas.circle({size.width / 2, size.height / 2}, size.height / 2 - 1);
    canvas.fill(gfx::Color::white(shade / 10.0));
}

// Two entries share the name "disc" and differ in variant, width and shade, so mixing them up
// shows in the file's size or its pixels. Three entries at two scales make the six files expected
// below.
const art::Entry kEntries[] = {
    {"disc", {12, 10}, art::Variant::Plain, art::Backdrop::Row, drawDisc, 2},
    {"disc", {16, 10}, art::Variant::Tablet, art::Backdrop::Row, drawDisc, 4},
    {"dot", {3, 3}, art::Variant::Plain, art::Backdrop::Dark, drawDisc, 9},
};

// Both strings must occur in the same message, so a file named in one problem and a fault named in
// another do not count. An empty string is found in every message, which lets a caller test one of
// the two alone.
bool mentions(const std::vector<std::string>& problems, const std::string& file, const std::string& what) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find(file) != std::string::npos && p.find(what) != std::string::npos;
    });
}

class ArtImageFiles : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory dir{"dv-art-images"};
};

TEST_F(ArtImageFiles, WritesEveryEntryAtOnceAndTwiceTheSize) {
    const auto written = art::ImageWriter(kEntries, dir.path()).write();
    ASSERT_TRUE(written.ok()) << written.error().describe();
    EXPECT_EQ(written->size(), 6u);
    struct Expected {
        const char* file;
        int width, height;
    };
    for (const auto& e :
         {Expected{"disc.png", 12, 10}, Expected{"disc@2x.png", 24, 20}, Expected{"disc~ipad.png", 16, 10},
          Expected{"disc~ipad@2x.png", 32, 20}, Expected{"dot.png", 3, 3}, Expected{"dot@2x.png", 6, 6}}) {
        const auto image = gfx::Image::load(dir / e.file);
        ASSERT_TRUE(image.ok()) << e.file;
        EXPECT_EQ((*image)->pixelWidth(), e.width) << e.file;
        EXPECT_EQ((*image)->pixelHeight(), e.height) << e.file;
    }
    EXPECT_TRUE(art::ImageCheck(kEntries, dir.path()).problems().empty());

    // A second run finds nothing to change.
    const auto again = art::ImageWriter(kEntries, dir.path()).write();
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->empty());
}

TEST_F(ArtImageFiles, BadRequestsChangeNothing) {
    ASSERT_TRUE(art::ImageWriter(kEntries, dir.path()).write({"dot"}).ok());
    // "kept" is not a picture, so any write that reaches dot.png replaces it and is noticed. It
    // also means that the writer has something to change in the read-only case further down.
    ASSERT_TRUE(files::writeFileAtomically(dir / "dot.png", "kept").ok());

    // "dot" is a valid name and comes first, yet its file must stay as it is: one unknown name
    // refuses the whole request before anything is written.
    const auto unknown = art::ImageWriter(kEntries, dir.path()).write({"dot", "nothing"});
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().message.find("\"nothing\""), std::string::npos) << unknown.error().message;
    EXPECT_EQ(contentOf(dir / "dot.png"), "kept");

    const auto missingDirectory = art::ImageWriter(kEntries, dir / "absent").write();
    ASSERT_FALSE(missingDirectory.ok());
    EXPECT_FALSE(files::exists(dir / "absent"));

    testing_support::makeReadOnly(dir.path());
    {
        testing_support::ScopedPermissionChecks permissions;
        const auto readOnly = art::ImageWriter(kEntries, dir.path()).write();
        ASSERT_FALSE(readOnly.ok());
        EXPECT_NE(readOnly.error().message.find("cannot write"), std::string::npos)
            << readOnly.error().message;
    }
    EXPECT_EQ(contentOf(dir / "dot.png"), "kept");
    EXPECT_FALSE(files::exists(dir / "disc.png"));

    const art::Entry orphan[] = {{"popup", {21, 100}, art::Variant::Tablet, {}, drawDisc, 1}};
    // The directory is made writable again first, so the refusal below comes from the table, a
    // tablet picture without its plain one, and not from the permissions.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(art::ImageWriter(orphan, dir.path()).write().ok());
    EXPECT_FALSE(files::exists(dir / "popup~ipad.png"));
}

TEST_F(ArtImageFiles, CheckNamesEachFaultyFile) {
    ASSERT_TRUE(art::ImageWriter(kEntries, dir.path()).write().ok());
    // Faults: one file gone, one drawn differently, one at the wrong size, one nobody draws.
    ASSERT_TRUE(files::removeAll(dir / "dot@2x.png").ok());
    // Renders an entry in another shade without touching the shared table, because it changes a
    // copy.
    const auto png = [](const art::Entry& entry, int shade, double scale) {
        art::Entry changed = entry;
        changed.parameter = shade;
        return *art::render(changed, scale)->encodePng();
    };
    ASSERT_TRUE(files::writeFileAtomically(dir / "disc.png", png(kEntries[0], 9, 1)).ok());
    // The plain disc at scale 2 is 24 by 20 pixels where the tablet file should be 32 by 20. The
    // shade is the tablet's own 4, so the size is the intended fault.
    ASSERT_TRUE(files::writeFileAtomically(dir / "disc~ipad@2x.png", png(kEntries[0], 4, 2)).ok());
    ASSERT_TRUE(files::writeFileAtomically(dir / "stray@2x.png", png(kEntries[2], 9, 2)).ok());

    const auto problems = art::ImageCheck(kEntries, dir.path()).problems();
    EXPECT_TRUE(mentions(problems, "dot@2x.png", "missing"));
    EXPECT_TRUE(mentions(problems, "disc.png", "stale"));
    EXPECT_TRUE(mentions(problems, "disc~ipad@2x.png", "24 x 20 pixels"));
    EXPECT_TRUE(mentions(problems, "stray@2x.png", "not in the catalogue"));
    EXPECT_TRUE(mentions(problems, "make art", ""));
    EXPECT_FALSE(mentions(problems, "disc@2x.png", ""));
    EXPECT_FALSE(mentions(problems, "dot.png", ""));
    // Four faulty files and the line that names "make art" add up to five, so no file is reported
    // twice.
    EXPECT_EQ(problems.size(), 5u);
}

TEST_F(ArtImageFiles, ATinyChangeIsWithinTheTolerance) {
    auto a = art::render(kEntries[0], 2);
    auto b = art::render(kEntries[0], 2);
    EXPECT_EQ(art::pictureDifference(*a, *b), 0);
    {
        // The inner block ends the context's life before the pictures are compared. Black at 0.02
        // shifts a colour channel by about 5 of 255 at most, and only in one corner.
        gfx::Context context(*b);
        context.fillRect(gfx::Rect(0, 0, 1, 1), gfx::Color::black(0.02));
    }
    EXPECT_GT(art::pictureDifference(*a, *b), 0);
    EXPECT_LE(art::pictureDifference(*a, *b), art::kPictureTolerance);
    // Pictures of different sizes, 24 by 20 and 32 by 20, give -1 instead of a measure. That is
    // below the tolerance, so a caller must rule out the negative value before comparing with it.
    EXPECT_EQ(art::pictureDifference(*a, *art::render(kEntries[1], 2)), -1);
}

} // namespace
