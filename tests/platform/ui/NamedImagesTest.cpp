/*
 * Checks which image file a plain name leads to for a device idiom and a screen scale, and how
 * long the cache keeps the image. The fixture writes candidate files into a temporary directory
 * and makes it the bundle's resource directory; the tests then switch the shared screen between
 * idioms and scales and ask for "icon". The bundle directory, the screen and the cache outlive a
 * single test, so TearDown puts them back.
 */
#include "platform/ui/NamedImages.h"

#include "platform/core/Bundle.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using ui::Idiom;

// Each candidate file is drawn with its own pixel width, so the image read tells which file won.
int widthOf(const std::string& file) {
    // The width is 10 plus the place in this list, so icon~ipad@2x gives 10 and icon gives 13. An
    // unlisted name gives 0, so a new candidate must be added here to be told apart.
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
        ui::Screen::main().configure(Idiom::Phone, 2);
        ui::forgetNamedImages();
    }

    void writeImages(const std::set<std::string>& files) {
        ASSERT_TRUE(core::files::createDirectories(dir / "images").ok());
        for (const auto& file : files) {
            auto image = gfx::Image::create(widthOf(file), 4, 1);
            // The fill is 40 wide and the widest image is 13, so each image is covered completely.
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
        Idiom idiom;
        double scale;
        std::set<std::string> present;
        std::string chosen; // empty: none
        // This is the scale of the file found, not of the screen: a tablet at 2 that has only
        // icon~ipad to itself gets 1. It is not checked where nothing is chosen.
        double imageScale;
    };
    // The idiom counts before the scale: a tablet at 2 takes icon~ipad even when icon@2x is there.
    // The phone at 1 with only icon~ipad and icon@2x finds nothing, since neither will do for it.
    const Case cases[] = {
        {Idiom::Pad, 2, all, "icon~ipad@2x", 2},
        {Idiom::Pad, 1, all, "icon~ipad", 1},
        {Idiom::Phone, 2, all, "icon@2x", 2},
        {Idiom::Phone, 1, all, "icon", 1},
        {Idiom::Pad, 2, {"icon~ipad", "icon@2x", "icon"}, "icon~ipad", 1},
        {Idiom::Pad, 2, {"icon@2x", "icon"}, "icon@2x", 2},
        {Idiom::Pad, 1, {"icon@2x", "icon"}, "icon", 1},
        {Idiom::Phone, 2, {"icon~ipad@2x", "icon~ipad", "icon"}, "icon", 1},
        {Idiom::Phone, 1, {"icon~ipad", "icon@2x"}, "", 0},
        {Idiom::Pad, 2, {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.idiom == Idiom::Pad ? "tablet" : "phone") + " at " +
                     std::to_string(c.scale) + ", expecting " + (c.chosen.empty() ? "nothing" : c.chosen));
        (void)core::files::removeAll(dir / "images");
        writeImages(c.present);
        ui::Screen::main().configure(c.idiom, c.scale);
        // The cache is emptied once the files and the screen are set, or an image read for an
        // earlier case could answer for this one.
        ui::forgetNamedImages();
        const auto image = ui::imageNamed("icon");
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
    ui::Screen::main().configure(Idiom::Phone, 2);
    const auto phone = ui::imageNamed("icon");
    ui::Screen::main().configure(Idiom::Pad, 2); // no forgetting: the cache must tell them apart
    const auto tablet = ui::imageNamed("icon");
    ASSERT_TRUE(phone && tablet);
    EXPECT_EQ(phone->pixelWidth(), widthOf("icon@2x"));
    EXPECT_EQ(tablet->pixelWidth(), widthOf("icon~ipad@2x"));
    EXPECT_EQ(ui::imageNamed("icon"), tablet); // read once
}

} // namespace

namespace {

// On a memory warning the cache lets go of what nobody shows; what is shown stays the same image.
TEST_F(NamedImages, AMemoryWarningDropsOnlyTheImagesNobodyHolds) {
    writeImages({"icon", "icon~ipad"});
    ui::Screen::main().configure(Idiom::Phone, 1);
    ui::forgetNamedImages();
    const auto held = ui::imageNamed("icon");
    ASSERT_NE(held, nullptr);
    ui::Screen::main().configure(Idiom::Pad, 1);
    // Only a weak pointer is kept, so from here on the cache alone keeps the tablet image alive,
    // while the phone image is also owned by held.
    const std::weak_ptr<const gfx::Image> unheld = ui::imageNamed("icon");
    ASSERT_FALSE(unheld.expired()) << "the cache keeps it";
    EXPECT_EQ(ui::imageNamed("missing"), nullptr);

    ui::Application::shared().sendMemoryWarning();
    EXPECT_TRUE(unheld.expired());
    ui::Screen::main().configure(Idiom::Phone, 1);
    EXPECT_EQ(ui::imageNamed("icon"), held);
    ui::Screen::main().configure(Idiom::Pad, 1);
    const auto again = ui::imageNamed("icon");
    ASSERT_NE(again, nullptr) << "read again when asked for";
    // That is 11 pixels against 13 for the phone's icon, so the image read again is the tablet's.
    EXPECT_EQ(again->pixelWidth(), widthOf("icon~ipad"));
    EXPECT_EQ(ui::dropUnusedNamedImages(), 0u) << "everything left is held";
}

} // namespace
