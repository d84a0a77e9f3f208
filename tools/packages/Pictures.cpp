/*
 * Paints small pictures from back to front, with layouts in points, so one piece of drawing code
 * serves both idioms. Each method makes its own image through newPicture, opens a gfx::Context on
 * it, draws and returns it. The page pictures join a table, which gives the size, with a form,
 * which FormPainter paints; the others are built from plain shapes and text. The only state is the
 * idiom given at construction, so the methods can be called in any order.
 */
#include "tools/packages/Pictures.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"
#include "tools/packages/Catalogue.h"
#include "tools/packages/FormPainter.h"
#include "tools/packages/Ornament.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <string>

namespace packages {

namespace {

// Pixels per point. It sets the pixel size and is also handed to the image, and both uses must
// agree for drawing in points to fill the picture.
constexpr double kScale = 2.0;

void centredText(gfx::Context& context, std::string_view text, double centreX, double baseline,
                 const gfx::Font& font, const gfx::Color& colour) {
    const double width = gfx::TextMeasurer::shared().singleLineWidth(text, font);
    context.drawStringAtBaseline(text, {centreX - width / 2, baseline}, font, colour);
}

} // namespace

// Rounds to the nearest whole pixel instead of cutting off: 44.3 points are 88.6 pixels and give
// 89.
std::shared_ptr<gfx::Image> newPicture(double width, double height) {
    return gfx::Image::create(static_cast<int>(std::lround(width * kScale)),
                              static_cast<int>(std::lround(height * kScale)), kScale);
}

// Returns null when the name has no table for this idiom or no form, so callers must check before
// drawing.
std::shared_ptr<gfx::Image> Pictures::page(std::string_view pageName) const {
    const auto* table = pageTable(pageName, m_idiom);
    const auto* form = formFor(pageName);
    if (!table || !form)
        return nullptr;
    auto image = newPicture(table->width, table->height);
    gfx::Context context(*image);
    FormPainter(*form, *table, m_idiom).paint(context);
    return image;
}

std::shared_ptr<gfx::Image> Pictures::pageThumbnail(std::string_view pageName) const {
    // The lists show the same card on both idioms: draw the iPhone page, which fits it best.
    const auto* table = pageTable(pageName, Idiom::Phone);
    const auto* form = formFor(pageName);
    const auto& sizes = sizesFor(m_idiom);
    // Made before the lookup is checked, so an unknown page gives an empty thumbnail of the right
    // size where page() gives null.
    auto image = newPicture(sizes.thumbnailWidth, sizes.thumbnailHeight);
    if (!table || !form)
        return image;
    gfx::Context context(*image);
    const double room = 4;
    // The smaller ratio wins, so the whole page fits with at least 4 points free on every side. A
    // 300 x 400 page on a 100 x 140 thumbnail has 92/300 = 0.307 and 132/400 = 0.33; 0.307 gives
    // 92 x 122.7, placed at x 4, y 8.7.
    const double s = std::min((sizes.thumbnailWidth - 2 * room) / table->width,
                              (sizes.thumbnailHeight - 2 * room) / table->height);
    const double w = table->width * s;
    const double h = table->height * s;
    const double x = (sizes.thumbnailWidth - w) / 2;
    const double y = (sizes.thumbnailHeight - h) / 2;
    context.fillRoundedRect({x + 0.8, y + 1.2, w, h}, 2, gfx::Color::black(0.18));
    {
        // The scope ends before the border is stroked, so the border's 0.5 width is in thumbnail
        // points and is not shrunk by s.
        gfx::Context::SavedState state(context);
        context.translate(x, y);
        context.scaleBy(s, s);
        context.clipToRect({0, 0, table->width, table->height});
        FormPainter(*form, *table, Idiom::Phone).paint(context);
    }
    context.strokeRectInside({x, y, w, h}, gfx::Color::black(0.25), 0.5);
    return image;
}

std::shared_ptr<gfx::Image> Pictures::cover(std::uint32_t colour, std::string_view line1,
                                            std::string_view line2) const {
    const auto& sizes = sizesFor(m_idiom);
    const double w = sizes.thumbnailWidth;
    const double h = sizes.thumbnailHeight;
    auto image = newPicture(w, h);
    gfx::Context context(*image);
    const gfx::Rect book{8, 4, w - 16, h - 8};
    const auto base = gfx::Color::hex(colour);
    context.fillRoundedRect({book.origin.x + 1, book.origin.y + 1.5, book.size.width, book.size.height}, 4,
                            gfx::Color::black(0.25));
    context.fillRoundedRect(book, 4, base);
    // Leather grain: a faint light edge and a darker spine.
    context.fillLinearGradient({book.origin.x, book.origin.y, 6, book.size.height}, {book.origin.x, 0},
                               {book.origin.x + 6, 0}, gfx::Color::black(0.25), gfx::Color::black(0));
    const auto gold = gfx::Color::rgb(0.86, 0.74, 0.45);
    context.strokeRectInside(
        {book.origin.x + 5, book.origin.y + 5, book.size.width - 10, book.size.height - 10},
        gold.withAlpha(0.7), 0.5, 2);
    const double cx = book.origin.x + book.size.width / 2;
    const gfx::Font font(std::string("HelveticaNeue-Bold"), 7.5);
    // A top line wider than the cover breaks at its space.
    const auto space = line1.find(' ');
    // The 14 leaves 7 points on each side, 2 inside the gold frame that stands 5 in. Only the
    // first space breaks: "A B C" gives "A" and "B C". A wide line without a space stays on one
    // line.
    if (gfx::TextMeasurer::shared().singleLineWidth(line1, font) > book.size.width - 14 &&
        space != std::string_view::npos) {
        centredText(context, line1.substr(0, space), cx, book.origin.y + 20, font, gold);
        centredText(context, line1.substr(space + 1), cx, book.origin.y + 30, font, gold);
    } else {
        centredText(context, line1, cx, book.origin.y + 26, font, gold);
    }
    Ornament(context).rosette({cx, book.origin.y + book.size.height * 0.52}, 17, gold);
    centredText(context, line2, cx, book.origin.y + book.size.height - 18, font.withSize(9), gold);
    return image;
}

std::shared_ptr<gfx::Image> Pictures::notesThumbnail() const {
    const auto& sizes = sizesFor(m_idiom);
    const double w = sizes.thumbnailWidth;
    const double h = sizes.thumbnailHeight;
    auto image = newPicture(w, h);
    gfx::Context context(*image);
    const gfx::Rect sheet{10, 6, w - 20, h - 12};
    context.fillRect({sheet.origin.x + 1, sheet.origin.y + 1.5, sheet.size.width, sheet.size.height},
                     gfx::Color::black(0.2));
    context.fillRect(sheet, gfx::Color::rgb(0.99, 0.97, 0.86));
    context.fillRect({sheet.origin.x, sheet.origin.y, sheet.size.width, 14},
                     gfx::Color::rgb(0.86, 0.62, 0.32));
    // The rules start 12 points under the 14-point band. On a thumbnail 100 high the sheet spans 6
    // to 94, so they fall at 32, 41 and so on to 86, seven in all.
    for (double y = sheet.origin.y + 26; y < sheet.origin.y + sheet.size.height - 4; y += 9)
        context.strokeLine({sheet.origin.x + 4, y}, {sheet.origin.x + sheet.size.width - 4, y},
                           gfx::Color::rgb(0.55, 0.68, 0.85, 0.8), 0.5);
    context.strokeLine({sheet.origin.x + 16, sheet.origin.y + 14},
                       {sheet.origin.x + 16, sheet.origin.y + sheet.size.height},
                       gfx::Color::rgb(0.85, 0.35, 0.35, 0.7), 0.5);
    return image;
}

std::shared_ptr<gfx::Image> Pictures::photoPlaceholder(double width, double height) const {
    auto image = newPicture(width, height);
    gfx::Context context(*image);
    context.fillRect({0, 0, width, height}, gfx::Color::rgb(0.93, 0.95, 0.94));
    const auto figure = gfx::Color::rgb(0.78, 0.82, 0.81);
    const double head = width * 0.2;
    context.fillEllipse({width / 2 - head, height * 0.2, head * 2, head * 2.3}, figure);
    // The shoulders run past the bottom edge and the image cuts them off: at 100 x 130 the ellipse
    // spans 85.8 to 163.8 in height.
    context.fillEllipse({width * 0.12, height * 0.66, width * 0.76, height * 0.6}, figure);
    context.strokeRectInside({0, 0, width, height}, gfx::Color::rgb(0.6, 0.66, 0.64), 0.5);
    return image;
}

std::shared_ptr<gfx::Image> Pictures::photoStripe() const {
    const double size = sizesFor(m_idiom).stripe;
    auto image = newPicture(size, size);
    gfx::Context context(*image);
    // A band from the left edge to the top edge, across the photo's top-left corner.
    const double a = size * 0.35;
    const double b = size * 0.62;
    // Each edge of the band meets both sides at the same distance, which keeps it at 45 degrees:
    // at size 100 the corners are (0, 35), (35, 0), (62, 0) and (0, 62).
    context.fillPolygon({{0, a}, {a, 0}, {b, 0}, {0, b}}, gfx::Color::rgb(0.98, 0.93, 0.86, 0.55));
    context.strokeLine({0, a}, {a, 0}, gfx::Color::rgb(0.72, 0.45, 0.38, 0.7), 0.5);
    context.strokeLine({0, b}, {b, 0}, gfx::Color::rgb(0.72, 0.45, 0.38, 0.7), 0.5);
    return image;
}

} // namespace packages
