/*
 * Checks which file a named image is read from, given the screen's idiom and scale, and how long
 * the cache keeps what was read. Each test writes PNG files into a temporary images directory,
 * makes that directory the main bundle's resources, configures the screen and asks for "icon". The
 * width of the image that comes back identifies the file. The bundle directory, the screen and the
 * cache are shared by the whole process, so the fixture resets them after each test.
 */
#include "platform/gfx/NamedImages.h"

#include "platform/core/Bundle.h"
#include "platform/gfx/Context.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using gfx::Idiom;

// Each candidate file is drawn with its own pixel width, so the image read tells which file won.
int widthOf(const std::string& file) {
    // The position sets the width: "icon~ipad@2x" is 10 pixels wide and "icon" 13. An unlisted
    // name gives 0, which is no candidate's width.
    static const std::vector<std::string> files = {"icon~ipad@2x", "icon~ipad", "icon@2x", "icon"};
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == file)
            return 10 + static_cast<int>(i);
    return 0;
}

class NamedImages : public ::testing::Test {
protected:
    void TearDown() override {
        core::Bundle::setMainResourcesDirectory(std::nullopt);
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        gfx::forgetNamedImages();
    }

    // Only adds files, so a caller that needs an exact set must empty the images directory first.
    // A failed ASSERT here returns from this helper, not from the calling test.
    void writeImages(const std::set<std::string>& files) {
        ASSERT_TRUE(core::files::createDirectories(dir / "images").ok());
        for (const auto& file : files) {
            auto image = gfx::Image::create(widthOf(file), 4, 1);
            gfx::Context(*image).fillRect(gfx::Rect(0, 0, 40, 4), gfx::Color::rgb(0, 0, 1));
            ASSERT_TRUE(
                core::files::writeFileAtomically(dir / "images" / (file + ".png"), *image->encodePng()).ok());
        }
        core::Bundle::setMainResourcesDirectory(dir.path());
    }

    testing_support::TemporaryDirectory dir{"dv-named-images"};
};

TEST_F(NamedImages, TabletVariantFirstOnTheTabletThenTwiceBeforeOnce) {
    const std::set<std::string> all = {"icon~ipad@2x", "icon~ipad", "icon@2x", "icon"};
    struct Case {
        gfx::Idiom idiom;
        double scale;
        std::set<std::string> present;
        std::string chosen; // empty: none
        // Follows the file chosen, not the screen: a tablet at 2 that falls back to "icon~ipad"
        // expects 1.
        double imageScale;
    };
    // The idiom outranks the scale: without "icon~ipad@2x", a tablet at 2 takes "icon~ipad" (width
    // 11) over the denser "icon@2x" (width 12). At scale 1 an "@2x" file is no fallback, so a
    // phone with only that and a tablet file gets nothing.
    const Case cases[] = {
        {gfx::Idiom::Pad, 2, all, "icon~ipad@2x", 2},
        {gfx::Idiom::Pad, 1, all, "icon~ipad", 1},
        {gfx::Idiom::Phone, 2, all, "icon@2x", 2},
        {gfx::Idiom::Phone, 1, all, "icon", 1},
        {gfx::Idiom::Pad, 2, {"icon~ipad", "icon@2x", "icon"}, "icon~ipad", 1},
        {gfx::Idiom::Pad, 2, {"icon@2x", "icon"}, "icon@2x", 2},
        {gfx::Idiom::Pad, 1, {"icon@2x", "icon"}, "icon", 1},
        {gfx::Idiom::Phone, 2, {"icon~ipad@2x", "icon~ipad", "icon"}, "icon", 1},
        {gfx::Idiom::Phone, 1, {"icon~ipad", "icon@2x"}, "", 0},
        {gfx::Idiom::Pad, 2, {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.idiom == gfx::Idiom::Pad ? "tablet" : "phone") + " at " +
                     std::to_string(c.scale) + ", expecting " + (c.chosen.empty() ? "nothing" : c.chosen));
        (void)core::files::removeAll(dir / "images");
        writeImages(c.present);
        gfx::Screen::main().configure(c.idiom, c.scale);
        // Every case asks for the same name, so an image cached by an earlier case could otherwise
        // answer for files since removed.
        gfx::forgetNamedImages();
        const auto image = gfx::imageNamed("icon");
        if (c.chosen.empty()) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), widthOf(c.chosen));
        EXPECT_EQ(image->scale(), c.imageScale);
    }
}

TEST_F(NamedImages, TheCacheKeepsPhoneAndTabletImagesApart) {
    writeImages({"icon~ipad@2x", "icon@2x"});
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
    const auto phone = gfx::imageNamed("icon");
    gfx::Screen::main().configure(gfx::Idiom::Pad, 2); // no forgetting: the cache must tell them apart
    const auto tablet = gfx::imageNamed("icon");
    ASSERT_TRUE(phone && tablet);
    EXPECT_EQ(phone->pixelWidth(), widthOf("icon@2x"));
    EXPECT_EQ(tablet->pixelWidth(), widthOf("icon~ipad@2x"));
    // Compares pointers, so an equal image read a second time would fail.
    EXPECT_EQ(gfx::imageNamed("icon"), tablet); // read once
}

} // namespace

namespace {

// Letting go (the application's memory warning) drops what nobody shows; what is shown stays the
// same image.
TEST_F(NamedImages, AMemoryWarningDropsOnlyTheImagesNobodyHolds) {
    writeImages({"icon", "icon~ipad"});
    gfx::Screen::main().configure(gfx::Idiom::Phone, 1);
    gfx::forgetNamedImages();
    const auto held = gfx::imageNamed("icon");
    ASSERT_NE(held, nullptr);
    gfx::Screen::main().configure(gfx::Idiom::Pad, 1);
    // A weak pointer leaves the cache as the only owner, so expiry shows that the cache let go.
    const std::weak_ptr<const gfx::Image> unheld = gfx::imageNamed("icon");
    ASSERT_FALSE(unheld.expired()) << "the cache keeps it";
    EXPECT_EQ(gfx::imageNamed("missing"), nullptr);

    // The phone's image is still held and the missing name adds nothing, which leaves one to drop.
    EXPECT_EQ(gfx::dropUnusedNamedImages(), 1u);
    EXPECT_TRUE(unheld.expired());
    gfx::Screen::main().configure(gfx::Idiom::Phone, 1);
    EXPECT_EQ(gfx::imageNamed("icon"), held);
    gfx::Screen::main().configure(gfx::Idiom::Pad, 1);
    const auto again = gfx::imageNamed("icon");
    ASSERT_NE(again, nullptr) << "read again when asked for";
    EXPECT_EQ(again->pixelWidth(), widthOf("icon~ipad"));
    EXPECT_EQ(gfx::dropUnusedNamedImages(), 0u) << "everything left is held";
}

} // namespace
