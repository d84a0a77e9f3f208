/*
 * Draws the screen background, a popup frame, bar icons, row accessories and two segment glyphs as
 * vector shapes. The drawing functions take the canvas, the picture's size and an integer that
 * picks a variant or carries a measure; where it is unnamed it has no effect. They build a path
 * and then fill or stroke it, so later shapes cover earlier ones. The two option glyphs first call
 * segmentInk, which may paint a plate and answers the colour for the rest.
 */
#include "tools/art/Canvas.h"
#include "tools/art/Drawings.h"
#include "tools/art/HouseStyle.h"

#include <cairo.h>
#include <cmath>

// The screen base, the bar items and the row accessories.
namespace art::screens {

namespace {

constexpr double kStroke = house::kIconStroke;

// A horizontal line of the icon stroke with its edges on pixel rows.
void hLine(Canvas& canvas, double x0, double x1, double y, const gfx::Color& color) {
    const double snapped = canvas.snapLine(y, kStroke);
    canvas.line({x0, snapped}, {x1, snapped}, color, kStroke);
}

void vLine(Canvas& canvas, double x, double y0, double y1, const gfx::Color& color) {
    const double snapped = canvas.snapLine(x, kStroke);
    canvas.line({snapped, y0}, {snapped, y1}, color, kStroke);
}

// The selected segment's white plate; the glyph then goes on it in the bar orange.
gfx::Color segmentInk(Canvas& canvas, gfx::Size size, int selected) {
    // Unselected paints nothing and only answers a colour. When selected, the plate is already
    // painted on return, so callers must ask for the ink before drawing the glyph, or the plate
    // would cover it.
    if (!selected)
        return gfx::Color::white(1, 0.8);
    canvas.roundedRect(canvas.snapRect(gfx::Rect(4, 2, size.width - 8, size.height - 4)), 4);
    canvas.fill(house::kWhite);
    return house::kBarOrange;
}

} // namespace

void background(Canvas& canvas, gfx::Size size, int) {
    const gfx::Rect all({0, 0}, size);
    canvas.roundedRect(all, 0);
    canvas.fillVertical(0, house::rgb(138, 112, 90), size.height, house::rgb(104, 80, 62));
    // One broad, faint, lighter band from the upper right towards the lower left.
    cairo_t* cr = canvas.context().cairo();
    // The axis runs right and slightly down, and the colour is constant across it, which is what
    // tilts the band. The plateau between 0.45 and 0.6 is the band itself; the transparent end
    // stops let it fade out on both sides.
    cairo_pattern_t* band =
        cairo_pattern_create_linear(0, size.height * 0.15, size.width, size.height * 0.45);
    cairo_pattern_add_color_stop_rgba(band, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.45, 1, 0.97, 0.92, 0.07);
    cairo_pattern_add_color_stop_rgba(band, 0.6, 1, 0.97, 0.92, 0.07);
    cairo_pattern_add_color_stop_rgba(band, 1.0, 1, 1, 1, 0);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this releases
    // only the one taken at creation.
    cairo_pattern_destroy(band);
}

// Painted from back to front: white over everything, the title band on top, then the separator
// directly below the band. With a bandHeight of 44 the separator covers y 44 to 45.
void titledPopup(Canvas& canvas, gfx::Size size, int bandHeight) {
    canvas.roundedRect(gfx::Rect({0, 0}, size), 0);
    canvas.fill(house::kWhite);
    canvas.roundedRect(gfx::Rect(0, 0, size.width, bandHeight), 0);
    canvas.fill(house::kHighlight);
    canvas.roundedRect(gfx::Rect(0, bandHeight, size.width, house::kBorder), 0);
    canvas.fill(house::kSeparator);
}

// The height is fixed at 15 around the middle while the arms stretch with the width. A width of
// 12.5 puts them at x 10, 7.5 from the tip, which makes both arms 45 degrees.
void backChevron(Canvas& canvas, gfx::Size size, int black) {
    const double tip = 2.5, arm = size.width - 2.5;
    const double mid = size.height / 2;
    canvas.polyline({{arm, mid - 7.5}, {tip, mid}, {arm, mid + 7.5}});
    canvas.stroke(black ? gfx::Color::black() : house::kWhite, kStroke);
}

void settingsGear(Canvas& canvas, gfx::Size size, int) {
    const gfx::Point c{size.width / 2, size.height / 2};
    const auto at = [&](double radius, double degrees) {
        const double a = degrees * M_PI / 180.0;
        return gfx::Point{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    };
    // Six teeth: a flat top on the outer circle, sloping flanks, valleys on the inner circle.
    constexpr double kOuter = 9.2, kInner = 6.6;
    // Angles grow clockwise from the right because y points down, so -90 puts the first tooth at
    // the top. Each pass spans 60 degrees: the first starts its valley at -109, has its flat top
    // from -100 to -80 and ends its inner arc at -49, exactly where the second begins. The 19 and
    // 41 must therefore keep adding up to 60, or the teeth no longer meet.
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60.0 - 90.0;
        const gfx::Point valley = at(kInner, a - 19);
        if (i == 0)
            canvas.moveTo(valley);
        else
            canvas.lineTo(valley);
        canvas.lineTo(at(kOuter, a - 10));
        canvas.arc(c, kOuter, a - 10, a + 10);
        canvas.lineTo(at(kInner, a + 19));
        canvas.arc(c, kInner, a + 19, a + 41);
    }
    canvas.closePath();
    canvas.stroke(house::kWhite, kStroke);
    canvas.circle(c, 2.6);
    canvas.stroke(house::kWhite, kStroke);
}

void closeCross(Canvas& canvas, gfx::Size size, int) {
    const double inset = 4.5;
    canvas.line({inset, inset}, {size.width - inset, size.height - inset}, house::kWhite, kStroke);
    canvas.line({size.width - inset, inset}, {inset, size.height - inset}, house::kWhite, kStroke);
}

void editPencil(Canvas& canvas, gfx::Size size, int) {
    gfx::Context& context = canvas.context();
    gfx::Context::SavedState saved(context);
    // Moving the origin to the centre before rotating makes the pencil turn about the picture's
    // middle. The point at 9.5 along the axis then lands about 6.7 right of and 6.7 above the
    // centre. The saved state undoes both on return.
    context.translate(size.width / 2, size.height / 2);
    context.rotate(-M_PI / 4);
    // Along the pencil: the end at -9, the ferrule at -6, the wood's end at 4.5, the point at 9.5.
    const double h = 2.6;
    canvas.polyline({{-9, -h}, {4.5, -h}, {9.5, 0}, {4.5, h}, {-9, h}}, true);
    canvas.stroke(house::kWhite, kStroke);
    canvas.line({-6, -h}, {-6, h}, house::kWhite, kStroke);
    canvas.line({4.5, -h}, {4.5, h}, house::kWhite, 1.0);
}

void createPlus(Canvas& canvas, gfx::Size size, int) {
    const double inset = 4;
    hLine(canvas, inset, size.width - inset, size.height / 2, house::kWhite);
    vLine(canvas, size.width / 2, inset, size.height - inset, house::kWhite);
}

void disclosure(Canvas& canvas, gfx::Size size, int left) {
    const double near = 1.75, far = size.width - 1.75;
    // A non-zero argument turns the chevron to the left. At a width of 10 the tip is at 1.75 and
    // the arms at 8.25, and the other way round for zero.
    const double tip = left ? near : far, arm = left ? far : near;
    canvas.polyline({{arm, 1.75}, {tip, size.height / 2}, {arm, size.height - 1.75}});
    canvas.stroke(house::kFutureGrey, kStroke);
}

void clearButton(Canvas& canvas, gfx::Size size, int) {
    const gfx::Point c{size.width / 2, size.height / 2};
    canvas.circle(c, size.width / 2);
    canvas.fill(house::kPlaceholder);
    const double d = 3.2;
    canvas.line({c.x - d, c.y - d}, {c.x + d, c.y + d}, house::kWhite, 1.4);
    canvas.line({c.x + d, c.y - d}, {c.x - d, c.y + d}, house::kWhite, 1.4);
}

void textOption(Canvas& canvas, gfx::Size size, int selected) {
    const gfx::Color ink = segmentInk(canvas, size, selected);
    const double x0 = 13, x1 = size.width - 13;
    const double top = size.height / 2 - 6;
    // Four lines, 4 apart, from 6 above the middle to 6 below it. The last is cut to 60 percent:
    // at a width of 46 the others run from 13 to 33 and it ends at 25.
    for (int i = 0; i < 4; ++i)
        hLine(canvas, x0, i == 3 ? x0 + (x1 - x0) * 0.6 : x1, top + 4 * i, ink);
}

void pictureOption(Canvas& canvas, gfx::Size size, int selected) {
    const gfx::Color ink = segmentInk(canvas, size, selected);
    const double w = 15, h = 19;
    // The photo and the lines are placed from this snapped page, not from the raw size, so they
    // shift together with it when snapping moves its edges.
    const gfx::Rect page = canvas.snapRect(gfx::Rect((size.width - w) / 2, (size.height - h) / 2, w, h));
    canvas.borderInside(page, 1.5, ink, kStroke);
    const gfx::Rect photo = canvas.snapRect(gfx::Rect(page.x() + 3.5, page.y() + 3.5, 5, 6));
    canvas.roundedRect(photo, 0.5);
    canvas.fill(ink);
    hLine(canvas, photo.maxX() + 2, page.maxX() - 3.5, photo.y() + 1, ink);
    hLine(canvas, page.x() + 3.5, page.maxX() - 3.5, page.maxY() - 4.5, ink);
    hLine(canvas, page.x() + 3.5, page.maxX() - 6, page.maxY() - 8, ink);
}

} // namespace art::screens
