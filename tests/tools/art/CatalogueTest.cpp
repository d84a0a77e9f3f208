/*
 * Tests the table of drawn pictures: which tables are accepted, how an entry and a scale become a
 * file name, and whether the real table covers the card colours and payment systems. Validation
 * comes first, since rendering calls the draw function an entry carries. Entries are looked up by
 * name, and their parameter is the code that tells a shared draw function which variation to draw.
 */
#include "tools/art/Catalogue.h"

#include "tools/art/CardPalette.h"
#include "tools/art/Rendering.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Gives made-up entries a draw function that is not null, so a table is refused for the rule under
// test and not for a missing function.
void drawNothing(art::Canvas&, gfx::Size, int) {}

TEST(ArtCatalogue, IsUsableAndDrawsEachEntryAtItsSize) {
    // Stops the test when the table is refused, because the loop below would otherwise render
    // entries that may lack a draw function or a size.
    ASSERT_TRUE(art::validate(art::catalogue()).ok()) << art::validate(art::catalogue()).error().describe();
    for (const auto& entry : art::catalogue()) {
        const auto image = art::render(entry, 2);
        // Sizes are in points and the scale multiplies them: at 2, an entry of 21 by 80 gives 42
        // by 160 pixels.
        EXPECT_EQ(image->pixelWidth(), entry.size.width * 2) << entry.name;
        EXPECT_EQ(image->pixelHeight(), entry.size.height * 2) << entry.name;
        EXPECT_EQ(image->scale(), 2);
    }
}

// Each refused table breaks a single rule, so a failure points at that rule. The accepted one
// shows that a name may occur twice when the variants differ, and that the tablet picture may have
// another size, here 100 high instead of 80.
TEST(ArtCatalogue, RefusesBrokenTables) {
    using art::Entry;
    using art::Variant;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool usable;
    };
    const Case cases[] = {
        {"plain and its tablet variant",
         {{"popup", {21, 80}, Variant::Plain, {}, drawNothing},
          {"popup", {21, 100}, Variant::Tablet, {}, drawNothing}},
         true},
        {"tablet variant without a plain image",
         {{"popup", {21, 100}, Variant::Tablet, {}, drawNothing}},
         false},
        {"the same name twice",
         {{"arrow", {8, 13}, Variant::Plain, {}, drawNothing},
          {"arrow", {8, 13}, Variant::Plain, {}, drawNothing}},
         false},
        {"no draw function", {{"arrow", {8, 13}, Variant::Plain, {}, nullptr}}, false},
        {"half a point", {{"arrow", {8.5, 13}, Variant::Plain, {}, drawNothing}}, false},
        {"no size", {{"arrow", {0, 13}, Variant::Plain, {}, drawNothing}}, false},
        {"no name", {{"", {8, 13}, Variant::Plain, {}, drawNothing}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(art::validate(c.entries).ok(), c.usable) << c.what;
}

// The device mark comes before the scale mark, "~ipad@2x" and not "@2x~ipad". Scale 1 and the
// plain variant add nothing to the name.
TEST(ArtCatalogue, FileNamesFollowTheLookupRule) {
    const art::Entry plain{"zdPopup", {21, 80}, art::Variant::Plain, {}, drawNothing};
    const art::Entry tablet{"zdPopup", {21, 100}, art::Variant::Tablet, {}, drawNothing};
    EXPECT_EQ(art::fileName(plain, 1), "zdPopup.png");
    EXPECT_EQ(art::fileName(plain, 2), "zdPopup@2x.png");
    EXPECT_EQ(art::fileName(tablet, 1), "zdPopup~ipad.png");
    EXPECT_EQ(art::fileName(tablet, 2), "zdPopup~ipad@2x.png");
}

// The card tables and the catalogue agree: every colour and payment-system code has its
// pictures, drawn for that code.
TEST(ArtCatalogue, EveryCardCodeHasItsPictures) {
    const auto entries = art::catalogue();
    for (const auto& color : art::kCardColors) {
        const auto* entry = art::findEntry(entries, "colorPicker" + std::string(color.imageSuffix));
        ASSERT_NE(entry, nullptr) << color.imageSuffix;
        EXPECT_EQ(entry->parameter, color.code);
        // Compares addresses, so the look-up has to return this very row. Two rows with the same
        // code would fail here, since one code can lead to only one of them.
        EXPECT_EQ(art::cardColor(color.code), &color);
    }
    for (const auto& badge : art::kPaymentSystemBadges) {
        // A payment system needs two pictures, one for the picker and one for the card, and both
        // must carry the same code.
        for (const auto& name : {"paymentSystemPicker" + std::string(badge.imageSuffix),
                                 "bankCard" + std::string(badge.imageSuffix) + "Icon"}) {
            const auto* entry = art::findEntry(entries, name);
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->parameter, badge.code) << name;
        }
        EXPECT_EQ(art::paymentSystemBadge(badge.code), &badge);
    }
    // Codes outside the tables give null rather than a default row, so callers have to check the
    // result.
    EXPECT_EQ(art::cardColor(13), nullptr);
    EXPECT_EQ(art::cardColor(-1), nullptr);
    EXPECT_EQ(art::paymentSystemBadge(10), nullptr);
}

// The colour swatches differ from each other where the card colour shows.
TEST(ArtCatalogue, ColourSwatchesShowTheirColour) {
    for (const auto& color : art::kCardColors) {
        const auto* entry = art::findEntry(art::catalogue(), "colorPicker" + std::string(color.imageSuffix));
        ASSERT_NE(entry, nullptr);
        const auto image = art::render(*entry, 2);
        // Samples halfway across and three quarters down, (12, 15) in a picture of 24 by 20. The
        // pixel must equal the row's colour exactly, so a highlight, shadow or smooth edge drawn
        // over that spot breaks the test.
        const std::uint32_t centre = image->pixel(image->pixelWidth() / 2, image->pixelHeight() * 3 / 4);
        EXPECT_EQ(centre, color.color().argb()) << color.imageSuffix;
    }
}

} // namespace
