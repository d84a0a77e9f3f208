/*
 * Draws the document thumbnails, the viewer's footer, bubble and page pictures, the scan tiles and
 * the small editing controls. The functions share one form: canvas, size and an integer that
 * selects a state such as highlighted, on or up. Some scale with the size, while others ignore it
 * and use fixed coordinates, so a changed picture size needs new numbers there. Shapes are painted
 * from back to front, and common symbols are delegated to the glyphs functions with a box, a
 * colour and a stroke width. Nothing is kept between calls.
 */
#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"
#include "tools/art/Glyphs.h"
#include "tools/art/HouseStyle.h"

#include <cmath>

// The empty-document thumbnails, the document list, the page container, the copy bubble, the
// text page and the scans.
namespace art {

namespace {
constexpr double kStroke = house::kIconStroke;
}

namespace thumbnails {

// Only the card follows the size; the contents have fixed coordinates. The long lines run from
// 13.5 to 94.5, which leaves equal margins on a card 108 wide.
void emptyDocument(Canvas& canvas, gfx::Size size, int) {
    const gfx::Rect card = gfx::Rect({0, 0}, size);
    canvas.roundedRect(card, 4);
    canvas.fill(house::kHighlight);
    canvas.borderInside(card, 4, house::kSeparator, house::kBorder);
    const gfx::Color faint = house::rgb(222, 215, 205);
    canvas.borderInside(canvas.snapRect(gfx::Rect(12, 14, 30, 38)), 2, faint, house::kBorder);
    // Three lines at 68, 80 and 92 before snapping, the last one shorter like the end of a
    // paragraph.
    for (int i = 0; i < 3; ++i) {
        const double y = canvas.snapLine(68 + i * 12, 3);
        canvas.line({13.5, y}, {i == 2 ? 62 : 94.5, y}, faint, 3);
    }
    canvas.line({52, canvas.snapLine(22, 3)}, {94.5, canvas.snapLine(22, 3)}, faint, 3);
    canvas.line({52, canvas.snapLine(32, 3)}, {80, canvas.snapLine(32, 3)}, faint, 3);
}

void addOverlay(Canvas& canvas, gfx::Size size, int highlighted) {
    const gfx::Point c{size.width / 2, size.height / 2};
    canvas.circle(c, size.width / 2);
    // Highlighting swaps the roles of the colours: blue disc with white plus, instead of a white
    // disc with blue plus.
    canvas.fill(highlighted ? house::kBlueTint : gfx::Color::white(1, 0.9));
    glyphs::plus(canvas, c, 10, highlighted ? house::kWhite : house::kBlueTint, kStroke);
}

} // namespace thumbnails

namespace viewing {

void footerBackground(Canvas& canvas, gfx::Size size, int) {
    canvas.roundedRect(gfx::Rect({0, 0}, size), 0);
    canvas.fill(house::kBlueTint.withAlpha(0.92));
    canvas.roundedRect(gfx::Rect(0, 0, size.width, 1), 0);
    canvas.fill(gfx::Color::white(1, 0.25));
}

void footerArrow(Canvas& canvas, gfx::Size, int) {
    // The size is ignored. The box runs from 2.75 to 15.25 across and 1.75 to 16.25 down, so it is
    // centred in an 18 by 18 picture.
    glyphs::trayArrow(canvas, gfx::Rect(2.75, 1.75, 12.5, 14.5), house::kWhite, kStroke);
}

void emptyListPlaceholder(Canvas& canvas, gfx::Size, int) {
    const gfx::Color ink = house::kListPlaceholder;
    // The card behind shows only where the front one does not cover it.
    const gfx::Rect back(18.75, 2.75, 58.5, 76.5);
    // The quarter positions put the outer edge of the 1.5 stroke on whole units: half the stroke
    // is 0.75, so this card's outline reaches from 2 to 62 across and 16 to 94 down.
    const gfx::Rect front(2.75, 16.75, 58.5, 76.5);
    canvas.roundedRect(back, 4);
    canvas.stroke(ink, kStroke);
    // Grown by half a stroke, with the radius grown to match, this is the outer edge of the front
    // card's outline. It has to be cleared after the back card is stroked and before the front one
    // is: earlier, the back card would show through; later, the front outline would go too.
    canvas.roundedRect(front.insetBy(-0.75, -0.75), 4.75);
    canvas.clear();
    canvas.roundedRect(front, 4);
    canvas.stroke(ink, kStroke);
    canvas.borderInside(canvas.snapRect(gfx::Rect(10, 26, 18, 22)), 2, ink, kStroke);
    for (int i = 0; i < 3; ++i) {
        const double y = canvas.snapLine(58 + i * 8, kStroke);
        canvas.line({10, y}, {i == 2 ? 36.0 : 53.0, y}, ink, kStroke);
    }
}

void rotateIndicator(Canvas& canvas, gfx::Size size, int) {
    const gfx::Color ink = gfx::Color::white(1, 0.8);
    const gfx::Rect phone(9.75, 6.75, 12.5, 20.5);
    canvas.roundedRect(phone, 2.5);
    canvas.stroke(ink, kStroke);
    canvas.line({14, 24}, {18, 24}, ink, kStroke);
    // A quarter circle from the top right round to the right side, with its head.
    const gfx::Point c{size.width / 2, size.height / 2};
    // Angles are in degrees, clockwise from the right, so this runs from near the top down to just
    // above the right-hand side.
    canvas.arc(c, 13, -80, -10);
    canvas.stroke(ink, kStroke);
    // The head must sit where the arc ends, so this angle and the radius 13 repeat the arc's
    // values. In a 32 by 32 picture the tip is at about 28.8, 13.7. Both barbs lie above it
    // because the arc is travelling downwards there.
    const double a = -10 * M_PI / 180.0;
    const gfx::Point tip{c.x + 13 * std::cos(a), c.y + 13 * std::sin(a)};
    canvas.polyline({{tip.x - 3.5, tip.y - 2.5}, tip, {tip.x + 2.8, tip.y - 3.2}});
    canvas.stroke(ink, kStroke);
}

void sendPanelArrow(Canvas& canvas, gfx::Size size, int) {
    glyphs::chevron(canvas, gfx::Rect(3.75, 2.25, size.width - 7.5, size.height - 4.5), glyphs::Direction::Up,
                    house::kWhite, kStroke);
}

void copyBubble(Canvas& canvas, gfx::Size size, int highlighted) {
    // The body is always 45 high and the tail takes the rest, so the picture must be taller than
    // that. At 100 by 55 the tail goes from 62, 45 to its tip at 50, 55 and back to 38, 45.
    constexpr double kBody = 45, kRadius = 6, kHalfBase = 12;
    const double mid = size.width / 2;
    canvas.moveTo({kRadius, 0});
    // The path goes clockwise from the top left. Each corner arc starts where the straight side
    // before it should end, and the side is the line that joins them.
    canvas.arc({size.width - kRadius, kRadius}, kRadius, 270, 360);
    canvas.arc({size.width - kRadius, kBody - kRadius}, kRadius, 0, 90);
    canvas.lineTo({mid + kHalfBase, kBody});
    canvas.lineTo({mid, size.height});
    canvas.lineTo({mid - kHalfBase, kBody});
    canvas.arc({kRadius, kBody - kRadius}, kRadius, 90, 180);
    canvas.arc({kRadius, kRadius}, kRadius, 180, 270);
    canvas.closePath();
    canvas.fill(highlighted ? house::kBlueTint : gfx::Color::black(0.8));
}

void textPage(Canvas& canvas, gfx::Size size, int) {
    canvas.roundedRect(gfx::Rect({0, 0}, size), 0);
    canvas.fill(house::kPaper);
}

void textPageMask(Canvas& canvas, gfx::Size size, int bottom) {
    canvas.roundedRect(gfx::Rect({0, 0}, size), 0);
    // The clear end is the paper colour without alpha, so the fade stays in that colour and only
    // its opacity changes. A zero argument is opaque at the top; any other is opaque at the
    // bottom.
    const gfx::Color opaque = house::kPaper, clear = house::kPaper.withAlpha(0);
    canvas.fillVertical(0, bottom ? clear : opaque, size.height, bottom ? opaque : clear);
}

void scanAddTile(Canvas& canvas, gfx::Size size, int) {
    canvas.roundedRect(gfx::Rect({0, 0}, size), 4);
    canvas.fill(gfx::Color::black(0.35));
    glyphs::plus(canvas, {size.width / 2, size.height * 0.42}, 22, house::kWhite, kStroke);
}

void scanSelection(Canvas& canvas, gfx::Size size, int on) {
    const gfx::Point c{size.width / 2, size.height / 2};
    canvas.circle(c, size.width / 2);
    canvas.fill(on ? house::kBlueTint : gfx::Color::black(0.3));
    // The radius is reduced by half the stroke so that the ring's outer edge meets the disc's: at
    // a width of 20, 9.25 plus 0.75 is 10. The check's fixed box is centred on 10, 10 and so also
    // fits that size.
    canvas.circle(c, size.width / 2 - 0.75);
    canvas.stroke(house::kWhite, kStroke);
    if (on)
        glyphs::check(canvas, gfx::Rect(5.5, 6.5, 9, 7), house::kWhite, kStroke);
}

void galleryIcon(Canvas& canvas, gfx::Size, int save) {
    // The two pictures exclude each other: the early return keeps the envelope and its arrow off
    // the save icon.
    if (save) {
        glyphs::trayArrow(canvas, gfx::Rect(3.75, 2.75, 16.5, 18.5), house::kWhite, kStroke);
        return;
    }
    glyphs::envelope(canvas, gfx::Rect(1.75, 7.75, 15.5, 12.5), house::kWhite, kStroke);
    // The outgoing arrow, up and to the right of the envelope.
    canvas.line({14, 10}, {21.5, 2.5}, house::kWhite, kStroke);
    canvas.polyline({{16.5, 2.5}, {21.5, 2.5}, {21.5, 7.5}});
    canvas.stroke(house::kWhite, kStroke);
}

} // namespace viewing

namespace editing {

void suggestionPill(Canvas& canvas, gfx::Size size, int highlighted) {
    canvas.roundedRect(gfx::Rect(2, 3, size.width - 4, size.height - 6), 6);
    canvas.fill(highlighted ? house::kBlueTint : house::kGreyText.withAlpha(0.85));
}

void dropDownArrow(Canvas& canvas, gfx::Size size, int up) {
    glyphs::chevron(canvas, gfx::Rect(1, 1, size.width - 2, size.height - 2),
                    up ? glyphs::Direction::Up : glyphs::Direction::Down, house::kBlueTint, kStroke);
}

void dropDownCheck(Canvas& canvas, gfx::Size size, int) {
    glyphs::check(canvas, gfx::Rect(1, 1, size.width - 2, size.height - 2), house::kBlueTint, kStroke);
}

void categoryToggle(Canvas& canvas, gfx::Size size, int look) {
    const gfx::Rect square({0, 0}, size);
    canvas.roundedRect(square, 6);
    // One path serves both fills. Look 2 is solid blue and needs no border; look 1 is tinted, and
    // any other value gives the pale fill, both with a blue border.
    if (look == 2) {
        canvas.fill(house::kBlueTint);
        return;
    }
    canvas.fill(look == 1 ? house::kHighlight : gfx::Color::white(1, 0.9));
    canvas.borderInside(square, 6, house::kBlueTint, house::kBorder);
}

} // namespace editing
} // namespace art
