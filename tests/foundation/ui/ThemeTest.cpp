/*
 * Checks the look of a row background by drawing it into a small bitmap and reading single pixels,
 * and checks fonts, colours and sizes directly. Flags choose the style, and drawn() turns them
 * into an image of 120 by 40 device pixels. One pixel in the middle shows the fill; pixels near
 * the top and bottom show separators and shadows. Positions are in device rows, two to a point.
 */
#include "foundation/ui/Theme.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

namespace {

// One pixel split into channels from 0 to 255.
struct Argb {
    int a, r, g, b;
};

// Alpha is in the top byte, then red, green and blue: 0x80FFFFFF becomes {128, 255, 255, 255}.
Argb argb(std::uint32_t p) {
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// The row background drawn at scale 2 into a 60 x 20 point image, as on the phone: a line on
// an edge shows its inner half, one device pixel.
std::shared_ptr<gfx::Image> drawn(const DorvellaControlFlags& flags) {
    // The size is in pixels and the last argument is the scale: 120 by 40 at 2 gives the 60 by 20
    // points drawn below.
    auto image = gfx::Image::create(120, 40, 2);
    gfx::Context context(*image);
    Theme::drawDorvellaControl(flags, context, gfx::Rect(0, 0, 60, 20));
    return image;
}

TEST(Theme, RowFillFollowsStyleStateAndHighlight) {
    // Starts from default flags and applies one change, so each case names only what differs from
    // a normal row.
    const auto with = [](auto change) {
        DorvellaControlFlags f;
        change(f);
        return f;
    };
    const struct {
        const char* what;
        DorvellaControlFlags flags;
        int alpha;
        Argb colour; // un-premultiplied red, green, blue (alpha unused)
    } cases[] = {
        {"normal", {}, 179, {0, 255, 255, 255}},
        {"secondary", with([](auto& f) { f.secondaryStyled = true; }), 128, {0, 255, 255, 255}},
        {"secondary and disabled",
         with([](auto& f) {
             f.secondaryStyled = true;
             f.enabled = false;
         }),
         77,
         {0, 255, 255, 255}},
        {"highlighted", with([](auto& f) { f.highlighted = true; }), 179, {0, 243, 238, 230}},
        {"highlight colour off",
         with([](auto& f) {
             f.highlighted = true;
             f.highlightColorDisabled = true;
         }),
         179,
         {0, 255, 255, 255}},
        {"transparent", with([](auto& f) { f.transparent = true; }), 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The middle of the bitmap, well away from lines at the edges, so only the fill is
        // measured.
        const Argb p = argb(drawn(c.flags)->pixel(60, 20));
        EXPECT_NEAR(p.a, c.alpha, 1) << c.what;
        // A fully transparent pixel has no meaningful colour to compare.
        if (c.alpha == 0)
            continue;
        // Two steps of tolerance, because recovering a colour from a pixel with low alpha loses
        // precision.
        EXPECT_NEAR(p.r, c.colour.r, 2) << c.what;
        EXPECT_NEAR(p.g, c.colour.g, 2) << c.what;
        EXPECT_NEAR(p.b, c.colour.b, 2) << c.what;
    }
}

TEST(Theme, SeparatorsAndShadowsSitOnTheEdgesOrJustInside) {
    // Device rows at scale 2.
    const auto rowColour = [](const gfx::Image& image, int y) { return argb(image.pixel(60, y)); };
    // Separators on both edges, shadows one point inside them.
    DorvellaControlFlags lined;
    // Separators are shown by default, so only the shadows have to be switched on.
    lined.topShadowVisible = true;
    lined.bottomShadowVisible = true;
    lined.secondaryStyled = true;
    const auto a = drawn(lined);
    EXPECT_EQ(rowColour(*a, 0).g, 212) << "top separator";
    EXPECT_EQ(rowColour(*a, 39).g, 212) << "bottom separator";
    // A one-point shadow centred one point down covers device rows 1 and 2. At the bottom the
    // centre is row boundary 38, which gives rows 37 and 38.
    EXPECT_EQ(rowColour(*a, 1).g, 223) << "top shadow one point down";
    EXPECT_EQ(rowColour(*a, 2).g, 223);
    EXPECT_EQ(rowColour(*a, 37).g, 223) << "bottom shadow one point up";
    EXPECT_EQ(rowColour(*a, 38).g, 223);

    // Without separators the shadows move onto the edges.
    lined.topSeparatorHidden = true;
    // The same flags are reused, so both shadows are still on for the second drawing.
    lined.bottomSeparatorHidden = true;
    const auto b = drawn(lined);
    EXPECT_EQ(rowColour(*b, 0).g, 223);
    EXPECT_EQ(rowColour(*b, 39).g, 223);
    // Centred on the edge, the shadow has its outer half cut off and covers row 0 only; row 2,
    // shadowed before, is plain fill.
    EXPECT_EQ(rowColour(*b, 2).g, 255) << "the fill, white";
}

TEST(Theme, FacesColoursAndSizesOfTheStyleSheet) {
    const struct {
        gfx::Font font;
        const char* file;
    } faces[] = {
        {Theme::lightFontWithSize(14), "Inter-Light.otf"},   {Theme::fontWithSize(16), "Inter-Regular.otf"},
        {Theme::mediumFontWithSize(18), "Inter-Medium.otf"}, {Theme::boldFontWithSize(12), "Inter-Bold.otf"},
        {Theme::italicFontWithSize(11), "Inter-Italic.otf"},
    };
    // Looks at the font file actually chosen, so a silent fallback to another face fails the test.
    for (const auto& f : faces)
        EXPECT_EQ(gfx::FontSystem::shared().faceFile(f.font).filename(), f.file) << f.font.name();
    EXPECT_EQ(Theme::lightFontWithSize(14.5).pointSize(), 14.5);

    const gfx::Color tint = Theme::navigationBarTintColor();
    // Channels are stored from 0 to 1. Scaling back to 255 brings rounding, which the
    // floating-point comparison tolerates.
    EXPECT_DOUBLE_EQ(tint.red * 255, 219);
    EXPECT_DOUBLE_EQ(tint.green * 255, 94);
    EXPECT_DOUBLE_EQ(tint.blue * 255, 2);
    EXPECT_EQ(Theme::blueTintColor(), gfx::Color::rgb(0, 153 / 255.0, 204 / 255.0));
    EXPECT_EQ(Theme::editScanThumbnailSize(), (gfx::Size{137, 178}));
}

} // namespace
