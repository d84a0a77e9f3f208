/*
 * Draws the parts of a payment card as separate pictures: colour plates, translucent gloss
 * overlays, the chip, the date mark, the system badges and the back, some of them also in a
 * thumbnail form. Each method takes its measurements for the idiom from sizesFor, draws into a new
 * picture and returns it, so the methods share no drawing state and may be called in any order.
 * Within a picture the order of drawing matters, since later shapes cover earlier ones.
 */
#include "tools/packages/CardPictures.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"
#include "tools/art/CardPalette.h"
#include "tools/packages/Catalogue.h"
#include "tools/packages/Ornament.h"
#include "tools/packages/Pictures.h"

#include <string>

namespace packages {

namespace {

// An unknown code gets the first palette colour, so the plates can be drawn for any code.
gfx::Color colourOf(int code) {
    const auto* colour = art::cardColor(code);
    return (colour ? *colour : art::kCardColors[0]).color();
}

// Falls back to the first badge in the same way as colourOf.
std::string_view lettersOf(int code) {
    const auto* badge = art::paymentSystemBadge(code);
    return (badge ? *badge : art::kPaymentSystemBadges[0]).letters;
}

// Centres by the measured width and by the height of the capitals, taken as 0.72 of the point
// size; y grows downwards. With a 10-point font in a rectangle 20 high, the baseline lies at (20 +
// 7.2) / 2 = 13.6, which leaves 6.4 free above and below the capitals. Text wider than the
// rectangle is not shrunk and sticks out equally on both sides.
void centredText(gfx::Context& context, std::string_view text, const gfx::Rect& rect, const gfx::Font& font,
                 const gfx::Color& colour) {
    const double width = gfx::TextMeasurer::shared().singleLineWidth(text, font);
    const auto metrics = font.metrics();
    const double capHeight = font.pointSize() * 0.72;
    (void)metrics;
    context.drawStringAtBaseline(
        text,
        {rect.origin.x + (rect.size.width - width) / 2, rect.origin.y + (rect.size.height + capHeight) / 2},
        font, colour);
}

// The upright card on the thumbnail's area.
gfx::Rect thumbnailCard(const PictureSizes& sizes) {
    // Leaves 2 free above and below, then derives the width from the height, so the long side
    // stands upright: a thumbnail height of 83.3 gives a card 79.3 high and 50 wide.
    const double h = sizes.thumbnailHeight - 4;
    const double w = h / 1.586;
    return {(sizes.thumbnailWidth - w) / 2, 2, w, h};
}

} // namespace

// The card's width as a multiple of the phone card's. Lengths written for the phone are multiplied
// by it, so on a card twice as wide 14 becomes 28.
double CardPictures::unit() const {
    return sizesFor(m_idiom).cardWidth / kPhoneSizes.cardWidth;
}

std::shared_ptr<gfx::Image> CardPictures::plate(int colourCode) const {
    const auto& sizes = sizesFor(m_idiom);
    auto image = newPicture(sizes.plate, sizes.plate);
    gfx::Context context(*image);
    context.fillRoundedRect({0, 0, sizes.plate, sizes.plate}, sizes.plateRadius, colourOf(colourCode));
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::thumbnailPlate(int colourCode) const {
    const auto& sizes = sizesFor(m_idiom);
    auto image = newPicture(sizes.thumbnailWidth, sizes.thumbnailHeight);
    gfx::Context context(*image);
    // The rectangle and the radius 6 are the same as in thumbnailOverlay; change them together, or
    // the gloss no longer fits the plate's corners.
    context.fillRoundedRect(thumbnailCard(sizes), 6, colourOf(colourCode));
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::overlay() const {
    const auto& sizes = sizesFor(m_idiom);
    const gfx::Rect face{0, 0, sizes.cardWidth, sizes.cardHeight};
    auto image = newPicture(face.size.width, face.size.height);
    gfx::Context context(*image);
    // The clip must come first: the gradient and the tint are given the full rectangle and would
    // otherwise fill the corners.
    context.clipToRoundedRect(face, sizes.plateRadius);
    context.fillLinearGradient(face, {0, 0}, {face.size.width * 0.6, face.size.height},
                               gfx::Color::white(1, 0.22), gfx::Color::white(1, 0));
    Ornament(context).tint(face, gfx::Color::white(1, 0.09), 7);
    context.strokeRectInside(face, gfx::Color::white(1, 0.3), 0.8, sizes.plateRadius);
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::thumbnailOverlay() const {
    const auto& sizes = sizesFor(m_idiom);
    auto image = newPicture(sizes.thumbnailWidth, sizes.thumbnailHeight);
    gfx::Context context(*image);
    const auto card = thumbnailCard(sizes);
    context.clipToRoundedRect(card, 6);
    context.fillLinearGradient(card, card.origin,
                               {card.origin.x + card.size.width, card.origin.y + card.size.height * 0.6},
                               gfx::Color::white(1, 0.25), gfx::Color::white(1, 0));
    Ornament(context).tint(card, gfx::Color::white(1, 0.1), 7);
    // The chip, turned with the card.
    const gfx::Rect chip{card.origin.x + card.size.width - 26, card.origin.y + 48, 14, 18};
    // Drawn after the gloss and tint, so they do not lighten it. Its place is in fixed lengths
    // that do not scale with the idiom: it starts 26 from the card's right edge and is 14 wide,
    // which leaves 12 beside it.
    context.fillRoundedRect(chip, 2.5, gfx::Color::rgb(0.85, 0.74, 0.45));
    context.strokeRectInside(chip, gfx::Color::rgb(0.6, 0.5, 0.28), 0.5, 2.5);
    context.strokeRectInside(card, gfx::Color::white(1, 0.35), 0.6, 6);
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::chip() const {
    const auto& sizes = sizesFor(m_idiom);
    const double w = sizes.chipWidth;
    const double h = sizes.chipHeight;
    auto image = newPicture(w, h);
    gfx::Context context(*image);
    const gfx::Rect body{0.5, 0.5, w - 1, h - 1};
    context.fillRoundedRect(body, h * 0.18, gfx::Color::rgb(0.86, 0.75, 0.47));
    context.fillLinearGradient(body, {0, 0}, {w, h}, gfx::Color::white(1, 0.35), gfx::Color::white(1, 0));
    const auto line = gfx::Color::rgb(0.58, 0.47, 0.25);
    context.strokeRectInside(body, line, 0.6, h * 0.18);
    // Contact pads: a middle pad and three lines each side.
    context.strokeRectInside({w * 0.36, h * 0.22, w * 0.28, h * 0.56}, line, 0.6, 1.5);
    // The lines end on the pad's edges, so the fractions belong together: the pad covers 0.36 to
    // 0.64 of the width and 0.22 to 0.78 of the height. With a width of 100, the left lines run
    // from 0.5 to 36 and the right ones from 64 to 99.5.
    for (double f : {0.36, 0.64}) {
        context.strokeLine({0.5, h * f}, {w * 0.36, h * f}, line, 0.6);
        context.strokeLine({w * 0.64, h * f}, {w - 0.5, h * f}, line, 0.6);
    }
    context.strokeLine({w * 0.5, 0.5}, {w * 0.5, h * 0.22}, line, 0.6);
    context.strokeLine({w * 0.5, h * 0.78}, {w * 0.5, h - 0.5}, line, 0.6);
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::validThru() const {
    const auto& sizes = sizesFor(m_idiom);
    auto image = newPicture(sizes.markWidth, sizes.markHeight);
    gfx::Context context(*image);
    // Each word gets half the height, so the font must stay well below 0.5 of it. At a height of
    // 20 the font is 7.2 in a band of 10, with about 2.4 free above and below the capitals.
    const gfx::Font font("HelveticaNeue-Medium", sizes.markHeight * 0.36);
    const auto white = gfx::Color::white(1, 0.92);
    const double half = sizes.markHeight / 2;
    centredText(context, "VALID", {0, 0, sizes.markWidth, half}, font, white);
    centredText(context, "THRU", {0, half, sizes.markWidth, half}, font, white);
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::badge(int systemCode) const {
    const auto& sizes = sizesFor(m_idiom);
    const gfx::Rect rect{0, 0, sizes.badgeWidth, sizes.badgeHeight};
    auto image = newPicture(rect.size.width, rect.size.height);
    gfx::Context context(*image);
    const double radius = sizes.badgeHeight * 0.18;
    context.fillRoundedRect(rect, radius, gfx::Color::white(1, 0.92));
    context.strokeRectInside(rect, gfx::Color::white(0.45, 0.8), 1 * unit(), radius);
    const gfx::Font font("HelveticaNeue-Bold", sizes.badgeHeight * 0.46);
    centredText(context, lettersOf(systemCode), rect, font, gfx::Color::white(0.25));
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::thumbnailBadge(int systemCode) const {
    const auto& sizes = sizesFor(m_idiom);
    auto image = newPicture(sizes.iconWidth, sizes.iconHeight);
    gfx::Context context(*image);
    // The height follows from the width, not from iconHeight: an icon 22 wide gets a badge 20 by
    // 13.64 at the top of the picture, and whatever lies below it stays undrawn.
    const gfx::Rect rect{1, 1, sizes.iconWidth - 2, sizes.iconWidth * 0.62};
    context.fillRoundedRect(rect, 3, gfx::Color::white(1, 0.92));
    context.strokeRectInside(rect, gfx::Color::white(0.45, 0.8), 0.5, 3);
    const gfx::Font font("HelveticaNeue-Bold", rect.size.height * 0.5);
    centredText(context, lettersOf(systemCode), rect, font, gfx::Color::white(0.25));
    return image;
}

std::shared_ptr<gfx::Image> CardPictures::back() const {
    const auto& sizes = sizesFor(m_idiom);
    const double u = unit();
    const gfx::Rect face{0, 0, sizes.cardWidth, sizes.cardHeight};
    auto image = newPicture(face.size.width, face.size.height);
    gfx::Context context(*image);
    context.clipToRoundedRect(face, sizes.plateRadius);
    context.fillRect(face, gfx::Color::rgb(0.9, 0.91, 0.92));
    Ornament(context).tint(face, gfx::Color::rgb(0.55, 0.6, 0.68, 0.25), 11);
    context.fillRect({0, 14 * u, face.size.width, 32 * u}, gfx::Color::rgb(0.12, 0.12, 0.13));
    // The signature panel, where the PIN is written, and the code's field at its end.
    const gfx::Rect panel{19 * u, 68 * u, 212 * u, 27 * u};
    context.fillRect(panel, gfx::Color::white(0.99));
    // Hatches the panel with 45-degree lines, trimmed by hand because the clip is the whole card.
    // What is cut from x is also cut from y, which keeps the slope. With u = 1 the panel spans x
    // 19 to 231 and y 68 to 95: the line for x = -3 runs from (19, 90) to (24, 95), and the one
    // for x = 227 from (227, 68) to (231, 72). Starting one panel height to the left covers the
    // lower left corner.
    for (double x = panel.origin.x - panel.size.height; x < panel.origin.x + panel.size.width; x += 5 * u)
        context.strokeLine({std::max(x, panel.origin.x), panel.origin.y + std::max(0.0, panel.origin.x - x)},
                           {std::min(x + panel.size.height, panel.origin.x + panel.size.width),
                            panel.origin.y + panel.size.height -
                                std::max(0.0, x + panel.size.height - panel.origin.x - panel.size.width)},
                           gfx::Color::rgb(0.75, 0.8, 0.88, 0.6), 0.4);
    // Begins exactly where the hatching ends, so the field stays plain; the outline that follows
    // runs round panel and field together, 212 + 34 = 246 wide at u = 1.
    context.fillRect({panel.origin.x + panel.size.width, panel.origin.y, 34 * u, panel.size.height},
                     gfx::Color::white(1));
    context.strokeRectInside({panel.origin.x, panel.origin.y, panel.size.width + 34 * u, panel.size.height},
                             gfx::Color::white(0.6), 0.5);
    // The card's edge comes last, so the dark stripe, which spans the full width, does not cover
    // it.
    context.strokeRectInside(face, gfx::Color::white(0.7), 0.8, sizes.plateRadius);
    return image;
}

} // namespace packages
