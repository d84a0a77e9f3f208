/*
 * Builds one picture of catalogue entries in two passes. The first lays the cells out on shelves
 * and records their frames, because the sheet's size must be known before its image can be
 * created. The second renders each entry once and places that image twice, over its backdrop and
 * over a checkerboard, below a label. The helpers draw into the sheet's context in points, and
 * later calls cover earlier ones, so the panels come before the pixels.
 */
#include "tools/art/ContactSheet.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tools/art/HouseStyle.h"
#include "tools/art/Rendering.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

namespace art {

namespace {

constexpr double kScale = 2;
constexpr double kSheetWidth = 1400;
constexpr double kMargin = 12;
constexpr double kPad = 8;
constexpr double kLabelHeight = 16;

// Layers are painted from back to front. With a null `background` a flat colour takes the place of
// the image.
void drawBackdrop(gfx::Context& context, const gfx::Rect& rect, Backdrop backdrop,
                  const gfx::Image* background) {
    const auto screen = [&](double whiteLayer) {
        if (background)
            context.drawImage(*background, rect);
        else
            context.fillRect(rect, house::rgb(170, 145, 120));
        context.fillRect(rect, gfx::Color::white(1, whiteLayer));
    };
    switch (backdrop) {
    case Backdrop::Background:
        screen(0.32);
        break;
    case Backdrop::Row:
        // The two layers multiply: 0.68 of the background passes the first and 0.3 of that passes
        // the second, so about 0.2 of it stays visible.
        screen(0.32);
        context.fillRect(rect, gfx::Color::white(1, 0.7));
        break;
    case Backdrop::Bar:
        screen(0.32);
        context.fillRect(rect, house::kBarOrange.withAlpha(0.7));
        break;
    case Backdrop::WhiteBar:
        context.fillRect(rect, gfx::Color::white(0.98));
        break;
    case Backdrop::Dark:
        context.fillRect(rect, gfx::Color::white(0.08));
        break;
    case Backdrop::Keyboard:
        context.fillRect(rect, house::rgb(209, 213, 219));
        break;
    }
}

void drawCheckerboard(gfx::Context& context, const gfx::Rect& rect) {
    gfx::Context::SavedState saved(context);
    // The last squares can pass the panel's edge: a side of 64 takes 11 squares, 66 points. The
    // clip cuts them off.
    context.clipToRect(rect);
    constexpr double kSquare = 6;
    context.fillRect(rect, gfx::Color::white(1));
    // An odd sum of column and row gives grey, so the top left square stays white, while the one
    // at offset (12, 6) has 2 + 1 = 3 and is grey.
    for (double y = rect.minY(); y < rect.maxY(); y += kSquare)
        for (double x = rect.minX(); x < rect.maxX(); x += kSquare)
            if ((static_cast<int>((x - rect.minX()) / kSquare) +
                 static_cast<int>((y - rect.minY()) / kSquare)) %
                2)
                context.fillRect(gfx::Rect(x, y, kSquare, kSquare), gfx::Color::white(0.8));
}

// The image at its point size, each of its pixels a sharp block when the sheet is magnified.
void drawPixels(gfx::Context& context, const gfx::Image& image, gfx::Point origin) {
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    // Makes one unit equal one image pixel, which cancels the image's own scale: 88 pixels at
    // scale 2 cover 44 points.
    cairo_scale(cr, 1 / image.scale(), 1 / image.scale());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    // The filter belongs to the current source pattern, so it must be set after the source.
    // Nearest keeps the block edges hard.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The texts whose colours are fixed, at the top, middle and bottom of the screen under the white
// layer 0.32 (left) and 0.42 (right), to judge that the background keeps them readable.
void drawTextSamples(gfx::Context& context, const gfx::Rect& screen) {
    const gfx::Rect right(screen.midX(), screen.minY(), screen.width() / 2, screen.height());
    context.fillRect(right, gfx::Color::white(1, 0.10)); // 0.32 + 0.10 over it makes about 0.42
    struct Sample {
        const char* text;
        gfx::Color color;
        double size;
    };
    const Sample samples[] = {
        {"Паспорт РФ", house::kDarkRed, 15},
        {"Нет документов", house::kListPlaceholder, 16},
        {"Пояснение", house::kGreyText, 14},
    };
    // A block is three lines of 20, 60 points high, so starting 30 above the middle centres it.
    for (double y : {screen.minY() + 40, screen.midY() - 30, screen.maxY() - 90})
        for (double x : {screen.minX() + 8, screen.midX() + 8}) {
            double line = y;
            for (const auto& sample : samples) {
                context.drawString(sample.text, gfx::Rect(x, line, screen.width() / 2 - 12, 20),
                                   gfx::Font("HelveticaNeue", sample.size), sample.color);
                line += 20;
            }
        }
}

} // namespace

std::shared_ptr<gfx::Image> ContactSheet::draw(std::span<const Entry* const> only, int magnification) const {
    std::vector<const Entry*> entries(only.begin(), only.end());
    if (entries.empty())
        for (const auto& entry : m_entries)
            entries.push_back(&entry);

    std::shared_ptr<gfx::Image> background;
    // Looked up in the whole table rather than in `entries`, so a sheet limited by `only` still
    // gets its real backdrop.
    if (const Entry* entry = findEntry(m_entries, "background"))
        background = render(*entry, kScale);

    // Shelves: cells left to right, a new row when the sheet's width is reached.
    struct Cell {
        const Entry* entry;
        gfx::Rect frame;
    };
    std::vector<Cell> cells;
    double x = kMargin, y = kMargin, rowHeight = 0;
    for (const Entry* entry : entries) {
        const double panelWidth = entry->size.width + 2 * kPad;
        // Two panels with a gap between them, but at least 200 to leave room for the label: a
        // 44-point image needs 2 * 60 + 8 = 128 and gets 200. The panel placement below must agree
        // with this sum.
        const double width = std::max(2 * panelWidth + kPad, 200.0);
        const double height = kLabelHeight + entry->size.height + 2 * kPad;
        // The second condition keeps a cell wider than the sheet on the row it starts, instead of
        // leaving an empty row above it.
        if (x + width > kSheetWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        cells.push_back({entry, gfx::Rect(x, y, width, height)});
        x += width + kMargin;
        rowHeight = std::max(rowHeight, height);
    }
    // The last row was never added to `y`, so its height is added here.
    const double sheetHeight = y + rowHeight + kMargin;
    // Taken from the cells: a short sheet shrinks to its content, and an oversized cell widens it
    // past kSheetWidth.
    double sheetWidth = 0;
    for (const auto& cell : cells)
        sheetWidth = std::max(sheetWidth, cell.frame.maxX() + kMargin);

    // Magnifications below 1 count as 1. At 3 the sheet has 6 pixels per point, so each 2x pixel
    // covers a 3 by 3 block.
    const double sheetScale = kScale * std::max(1, magnification);
    auto sheet = gfx::Image::create(static_cast<int>(sheetWidth * sheetScale),
                                    static_cast<int>(sheetHeight * sheetScale), sheetScale);
    gfx::Context context(*sheet);
    context.fillRect(gfx::Rect(0, 0, sheetWidth, sheetHeight), gfx::Color::white(0.93));
    const gfx::Font labelFont("HelveticaNeue", 9);
    for (const auto& cell : cells) {
        const Entry& entry = *cell.entry;
        context.drawString(entry.fileStem() + "  " + std::to_string(static_cast<int>(entry.size.width)) +
                               "x" + std::to_string(static_cast<int>(entry.size.height)),
                           gfx::Rect(cell.frame.x(), cell.frame.y(), cell.frame.width(), kLabelHeight),
                           labelFont, gfx::Color::white(0.2));
        // Rendered at kScale, not at the sheet's scale, so that magnifying shows the true 2x
        // pixels rather than a finer drawing.
        const auto image = render(entry, kScale);
        const gfx::Size panel{entry.size.width + 2 * kPad, entry.size.height + 2 * kPad};
        const gfx::Rect onBackdrop({cell.frame.x(), cell.frame.y() + kLabelHeight}, panel);
        const gfx::Rect onChecker({onBackdrop.maxX() + kPad, onBackdrop.y()}, panel);
        drawBackdrop(context, onBackdrop, entry.backdrop, background.get());
        drawCheckerboard(context, onChecker);
        for (const auto& frame : {onBackdrop, onChecker})
            drawPixels(context, *image, {frame.x() + kPad, frame.y() + kPad});
        // Only the copy on the backdrop is veiled. The layer must come before the text samples,
        // which add just the difference on their right half.
        if (entry.name == "background") {
            // The screens lay their white layer over the background image.
            context.fillRect(onBackdrop.insetBy(kPad, kPad), gfx::Color::white(1, 0.32));
            drawTextSamples(context, onBackdrop.insetBy(kPad, kPad));
        }
    }
    return sheet;
}

} // namespace art
