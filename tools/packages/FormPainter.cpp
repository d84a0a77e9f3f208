#include "tools/packages/FormPainter.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/TextMeasurer.h"
#include "tools/packages/Ornament.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace packages {

using templates::pages::Align;
using templates::pages::faceName;
using templates::pages::PageTable;
using templates::pages::Slot;

namespace {

// Captions are small print: this share of the value's size, never below the smallest size a
// phone still shows legibly on a page at scale 2.
constexpr double kCaptionShare = 0.6;
constexpr double kSmallestCaption = 5.0;
// Marks beside a value ("«", "г.", "№") are printed a little smaller than the value.
constexpr double kMarkShare = 0.72;
// The room a mark leaves before the next value on its line, as a share of the value's size: about
// a space.
constexpr double kSpaceShare = 0.25;
// A box's top and bottom lines stand this share of the value's size above and below its baseline.
constexpr double kBoxAbove = 0.95;
constexpr double kBoxBelow = 0.35;
// Where a line under a slot that runs to the page's edge stops, in points of the phone page.
constexpr double kLineMargin = 14;
// A value's letters reach this share of its size above its baseline (capitals, digits) and below it.
constexpr double kLetterAbove = 0.75;
constexpr double kLetterBelow = 0.22;

gfx::Color mix(const Rgb& a, const Rgb& b, double t, double alpha = 1.0) {
    const auto c = a.color();
    const auto d = b.color();
    return gfx::Color::rgb(c.red + (d.red - c.red) * t, c.green + (d.green - c.green) * t,
                           c.blue + (d.blue - c.blue) * t, alpha);
}

double textWidth(std::string_view text, const gfx::Font& font) {
    return gfx::TextMeasurer::shared().singleLineWidth(text, font);
}

unsigned seedOf(std::string_view name) {
    unsigned h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

} // namespace

double FormPainter::unit() const {
    const auto* phone = pageTable(m_table.name, Idiom::Phone);
    return phone && phone->width > 0 ? m_table.width / phone->width : 1.0;
}

FormPainter::Placed FormPainter::place(const Slot& slot) const {
    return {slot.x.resolve(m_table.width), slot.endX.resolve(m_table.width),
            slot.baseline.resolve(m_table.height), static_cast<double>(slot.font.largest()), slot.align};
}

const Slot* FormPainter::slotOf(std::string_view value, int row) const {
    const auto rows = m_table.slotsOf(value);
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(row)];
}

void FormPainter::paint(gfx::Context& context) const {
    paintPaper(context);
    if (m_form.blank)
        return;
    paintPhotoWindows(context);
    paintHeadings(context);
    paintSlots(context);
    for (const auto& caption : m_form.captions)
        paintPlaced(context, caption.text, placeCaption(caption));
    for (const auto& mark : m_form.marks)
        paintPlaced(context, mark.text, placeMark(mark));
    if (m_form.extra == Extra::RuCategoryTable)
        paintRuCategoryTable(context);
    if (m_form.extra == Extra::UkCategoryRows)
        paintUkCategoryRows(context);
}

void FormPainter::paintPaper(gfx::Context& context) const {
    const gfx::Rect page{0, 0, m_table.width, m_table.height};
    const auto& paper = m_form.paper;
    context.fillRect(page, paper.base.color());
    Ornament ornament(context);
    const unsigned seed = seedOf(m_table.name);
    ornament.tint(page, paper.tint.color(0.42), seed, m_form.tintSpacing);
    if (m_form.emblem.radius > 0) {
        const double w = m_table.width;
        // A light disc under the rosette keeps it clear of the tint.
        const double r = m_form.emblem.radius * w;
        const gfx::Point centre{m_form.emblem.x * w, m_form.emblem.y * m_table.height};
        context.fillEllipse({centre.x - r * 1.15, centre.y - r * 1.15, r * 2.3, r * 2.3},
                            mix(paper.base, {255, 255, 255}, 0.35, 0.8));
        ornament.rosette(centre, r, paper.tint.color(0.9));
    }
    if (m_form.border) {
        const auto frame = border();
        if (frame.band > 0)
            ornament.border(frame.outer, frame.band, paper.tint.color(0.85), seed);
        else
            context.strokeRectInside(frame.outer, paper.tint.color(0.85), 0.6);
    }
    if (m_form.fold > 0) {
        const double y = m_form.fold * m_table.height;
        context.fillLinearGradient({0, y - 2 * unit(), m_table.width, 4 * unit()}, {0, y - 2 * unit()},
                                   {0, y + 2 * unit()}, gfx::Color::black(0), gfx::Color::black(0.07));
        context.strokeLine({0, y}, {m_table.width, y}, mix(paper.tint, {0, 0, 0}, 0.3, 0.5), 0.5);
    }
}

FormPainter::Border FormPainter::border() const {
    const double u = unit();
    const double top = m_form.borderTop * u;
    // The border stands in a margin of 3 points; a side whose values come closer moves out toward
    // the page's edge and the band narrows, keeping two points of paper between the letters and
    // the band. A centred value's letters stand well inside its slot, so only its line's height
    // counts. Where even a band of two points does not fit, the page has a hairline at its edge
    // instead (band 0), as a card has: a frame the values sit on is worse than none.
    const double wide = std::max(3.0, m_table.width / 60);
    const double clearance = 2 * u;
    double room[4] = {3 * u + wide, 3 * u + wide, 3 * u + wide, 3 * u + wide}; // left, right, top, bottom
    for (const auto& slot : m_table.slots) {
        const auto p = place(slot);
        const bool boxed = isBoxed(slot.value);
        const double above = p.baseline - (boxed ? kBoxAbove : kLetterAbove) * p.size;
        const double below = p.baseline + (boxed ? kBoxBelow : kLetterBelow) * p.size;
        if (below <= top + 3 * u)
            continue; // printed above a border that starts lower down
        if (p.align != Align::Centre) {
            room[0] = std::min(room[0], p.x - clearance);
            // A slot the page runs out to its very edge bounds nothing: its short value stays left.
            if (p.endX < m_table.width - 0.5)
                room[1] = std::min(room[1], m_table.width - p.endX - clearance);
        }
        room[2] = std::min(room[2], above - top - clearance);
        room[3] = std::min(room[3], m_table.height - below - clearance);
    }
    const double least = 0.5 * u;
    double band = wide;
    for (const double r : room)
        band = std::min(band, r - least);
    if (band < 2 * u)
        return {{least, top + least, m_table.width - 2 * least, m_table.height - top - 2 * least}, 0};
    double inset[4];
    for (int i = 0; i < 4; ++i)
        inset[i] = std::clamp(room[i] - band, least, 3 * u);
    return {{inset[0], top + inset[2], m_table.width - inset[0] - inset[1],
             m_table.height - top - inset[2] - inset[3]},
            band};
}

void FormPainter::paintPhotoWindows(gfx::Context& context) const {
    for (const auto& frame : m_table.frames) {
        if (frame.value != "person.photo")
            continue;
        const gfx::Rect r{frame.x, frame.y, frame.width, frame.height};
        context.fillRoundedRect(r, frame.cornerRadius, mix(m_form.paper.base, {255, 255, 255}, 0.75));
        context.strokeRectInside(r, m_form.paper.ink.color(0.35), 0.5, frame.cornerRadius);
    }
}

void FormPainter::paintHeadings(gfx::Context& context) const {
    const double w = m_table.width;
    for (const auto& heading : m_form.headings) {
        const gfx::Font font(std::string(faceName(heading.face)), heading.size * w);
        const auto colour = (heading.inkColour ? m_form.paper.ink : m_form.paper.accent).color();
        double x = heading.x * w;
        if (heading.centred)
            x -= textWidth(heading.text, font) / 2;
        context.drawStringAtBaseline(heading.text, {x, heading.y * m_table.height}, font, colour);
    }
}

void FormPainter::paintSlots(gfx::Context& context) const {
    const auto ink = m_form.paper.ink;
    const auto listed = [](std::span<const std::string_view> list, std::string_view value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    for (const auto& slot : m_table.slots) {
        const auto p = place(slot);
        if (listed(m_form.boxed, slot.value)) {
            const gfx::Rect box{p.x, p.baseline - kBoxAbove * p.size, p.endX - p.x,
                                (kBoxAbove + kBoxBelow) * p.size};
            context.strokeRectInside(box, ink.color(0.75), 0.6);
            continue;
        }
        if (m_form.lines != Lines::Underline || listed(m_form.bare, slot.value))
            continue;
        // Values printed over the whole width, or in colour, are not written on a line.
        if (slot.colour != templates::pages::kBlack || (p.x <= 0 && p.endX >= m_table.width))
            continue;
        const double y = p.baseline + std::max(1.5, p.size * 0.16);
        // A slot the page runs out to its edge holds a short value: its line stops in the margin.
        const double end = p.endX >= m_table.width - 0.5 ? m_table.width - kLineMargin * unit() : p.endX;
        context.strokeLine({p.x, y}, {end, y}, ink.color(0.55), 0.5);
    }
}

std::optional<FormPainter::Placed> FormPainter::placedOf(std::string_view value, int row) const {
    if (const Slot* slot = slotOf(value, row))
        return place(*slot);
    // A picture's frame (the licence's category box) takes a caption by its top line.
    if (const auto* frame = m_table.frame(value))
        return Placed{frame->x, frame->x + frame->width, frame->y + frame->height * 0.45, frame->height * 0.5,
                      Align::Left};
    return std::nullopt;
}

bool FormPainter::isBoxed(std::string_view value) const {
    return std::find(m_form.boxed.begin(), m_form.boxed.end(), value) != m_form.boxed.end();
}

FormPainter::MarkPlace FormPainter::placeCaption(const Caption& caption) const {
    const auto placed = placedOf(caption.value, caption.row);
    if (!placed)
        return {};
    const auto p = *placed;
    const Slot* slot = slotOf(caption.value, caption.row);
    const double u = unit();
    double size = std::max(kSmallestCaption, std::min(p.size * kCaptionShare, 8 * u));
    gfx::Font font(std::string(faceName(Face::Regular)), size);

    // What stands left of the slot on its baseline limits a caption placed there, and so does the
    // border's inner line: a caption starts a little inside it.
    double leftLimit = 6 * u;
    if (m_form.border && !m_form.blank) {
        const auto frame = border();
        leftLimit = std::max(leftLimit, frame.outer.origin.x + frame.band + 4 * u);
    }
    for (const auto& other : m_table.slots) {
        const auto q = place(other);
        if (&other != slot && std::abs(q.baseline - p.baseline) < p.size * 0.8 && q.endX <= p.x + 0.5)
            leftLimit = std::max(leftLimit, q.endX + 3 * u);
    }
    for (const auto& frame : m_table.frames) {
        if (frame.y < p.baseline && frame.y + frame.height > p.baseline - p.size &&
            frame.x + frame.width <= p.x)
            leftLimit = std::max(leftLimit, frame.x + frame.width + 3 * u);
    }
    double gap = 2.5 * u;
    // A mark printed before the slot ("«", "№") stands between the caption and the slot.
    for (const auto& mark : m_form.marks) {
        if (mark.value == caption.value && mark.row == caption.row && mark.side == Side::Before) {
            const gfx::Font markFont(std::string(faceName(Face::Regular)), p.size * kMarkShare);
            gap += textWidth(mark.text, markFont) + 1.5 * u;
        }
    }
    auto where = caption.place;
    if (where == Place::Auto || where == Place::Left) {
        while (textWidth(caption.text, font) > p.x - gap - leftLimit && size > kSmallestCaption) {
            size = std::max(kSmallestCaption, size - 0.5);
            font = font.withSize(size);
        }
        const bool fits = textWidth(caption.text, font) <= p.x - gap - leftLimit;
        if (fits || where == Place::Left)
            return {p.x - gap - textWidth(caption.text, font), p.baseline, font};
        size = std::max(kSmallestCaption, p.size * kCaptionShare * 0.85);
        font = font.withSize(size);
        where = Place::Above;
    }
    if (where == Place::Below) {
        size = std::max(kSmallestCaption, p.size * 0.45);
        font = font.withSize(size);
    }
    const double width = textWidth(caption.text, font);
    double x = p.x;
    // Small print under a line stands in its middle, as "(имя, отчество)" does on paper.
    if (p.align == Align::Centre || where == Place::Below)
        x = (p.x + p.endX - width) / 2;
    else if (p.align == Align::Right)
        x = p.endX - width;
    // A caption above a box stands over the box's top line, not on it.
    const double top = isBoxed(caption.value) ? p.baseline - kBoxAbove * p.size - 2 * u
                                              : p.baseline - 0.78 * p.size - 1.5 * u;
    const double baseline = where == Place::Above ? top : p.baseline + size + 2 * u;
    return {x, baseline, font};
}

void FormPainter::paintPlaced(gfx::Context& context, std::string_view text, const MarkPlace& where) const {
    if (where.font)
        context.drawStringAtBaseline(text, {where.x, where.baseline}, *where.font,
                                     m_form.paper.ink.color(0.9));
}

FormPainter::MarkPlace FormPainter::placeMark(const Mark& mark) const {
    const Slot* slot = slotOf(mark.value, mark.row);
    if (!slot)
        return {};
    const auto p = place(*slot);
    gfx::Font font(std::string(faceName(Face::Regular)), p.size * kMarkShare);
    const double gap = 1.5 * unit();
    // A mark after a value stands in the room before the next value on its line, a space's width
    // clear of it; it steps back into its own slot only as far as the mark allows, and shrinks
    // when even that is not enough.
    const auto afterRoom = [&](const Slot& of) -> std::optional<double> {
        const auto q = place(of);
        std::optional<double> limit;
        for (const auto& other : m_table.slots) {
            const auto o = place(other);
            if (&other != &of && std::abs(o.baseline - q.baseline) < 0.5 && o.x >= q.endX - 0.5)
                limit = std::min(limit.value_or(o.x), o.x);
        }
        if (limit)
            *limit -= q.size * kSpaceShare;
        return limit;
    };
    const auto after = [&](const Mark& placed, gfx::Font& markFont) {
        double x = p.endX + gap;
        const auto limit = afterRoom(*slot);
        if (!limit || x + textWidth(placed.text, markFont) <= *limit)
            return x;
        const double earliest = p.endX + gap - placed.inside * unit();
        x = std::max(earliest, *limit - textWidth(placed.text, markFont));
        while (x + textWidth(placed.text, markFont) > *limit && markFont.pointSize() > kSmallestCaption)
            markFont = markFont.withSize(std::max(kSmallestCaption, markFont.pointSize() - 0.25));
        return x;
    };
    if (mark.side == Side::After)
        return {after(mark, font), p.baseline, font};
    // A mark before a value opens what a mark after it closes ("«" and "»"): when the closing one
    // stepped into the slot, the opening one steps in as far, so the pair hugs the value evenly.
    double inset = 0;
    for (const auto& closing : m_form.marks) {
        if (closing.value == mark.value && closing.row == mark.row && closing.side == Side::After) {
            gfx::Font closingFont(std::string(faceName(Face::Regular)), p.size * kMarkShare);
            inset = std::max(0.0, p.endX + gap - after(closing, closingFont));
        }
    }
    return {p.x - gap - textWidth(mark.text, font) + inset, p.baseline, font};
}

void FormPainter::paintRuCategoryTable(gfx::Context& context) const {
    using namespace templates::pages::ru_driving_license_new;
    const auto& table = m_idiom == Idiom::Phone ? kTablePhone : kTablePad;
    const double u = unit();
    const auto line = m_form.paper.ink.color(0.6);
    const double rowHeight = table.rows[1].y - table.rows[0].y;
    const double top = table.rows[0].y - rowHeight;
    const double left = 10 * u;
    const double dateHalf = (table.expirationCentreX - table.deliveryCentreX) / 2;
    const double columns[] = {left, table.deliveryCentreX - dateHalf, table.deliveryCentreX + dateHalf,
                              table.expirationCentreX + dateHalf, table.notesX + table.notesWidth + 2 * u};
    const double bottom = table.rows[8].y;
    for (double x : columns)
        context.strokeLine({x, top - rowHeight}, {x, bottom}, line, 0.5);
    context.strokeLine({left, top - rowHeight}, {columns[4], top - rowHeight}, line, 0.5);
    context.strokeLine({left, top}, {columns[4], top}, line, 0.5);
    for (const auto& row : table.rows)
        context.strokeLine({left, row.y}, {columns[4], row.y}, line, 0.5);
    // Column headings: the field numbers of the card's back.
    const gfx::Font heading(std::string(faceName(Face::Bold)), table.fontSize * 0.9);
    const char* numbers[] = {"9.", "10.", "11.", "12."};
    for (int i = 0; i < 4; ++i) {
        const double w = textWidth(numbers[i], heading);
        context.drawStringAtBaseline(numbers[i], {(columns[i] + columns[i + 1] - w) / 2, top - 3.5 * u},
                                     heading, m_form.paper.ink.color());
    }
    const gfx::Font name(std::string(faceName(Face::Bold)), table.fontSize * 0.95);
    const gfx::Font lower(std::string("HelveticaNeue-Italic"), table.fontSize * 0.85);
    for (const auto& row : table.rows) {
        const bool word = row.typeCode > 6;
        const auto& font = word ? lower : name;
        const std::string text =
            word ? (row.typeCode == 7 ? "трамвай" : "троллейбус") : std::string(row.name);
        context.drawStringAtBaseline(text, {left + 3 * u, row.y - table.baselineAboveBottom}, font,
                                     m_form.paper.ink.color());
    }
}

void FormPainter::paintUkCategoryRows(gfx::Context& context) const {
    using namespace templates::pages::uk_driving_license;
    const auto rows = m_idiom == Idiom::Phone ? std::span<const templates::pages::TableRow>(kRowsPhone)
                                              : std::span<const templates::pages::TableRow>(kRowsPad);
    const auto cells =
        m_idiom == Idiom::Phone ? std::span<const Slot>(kCellsPhone) : std::span<const Slot>(kCellsPad);
    const double u = unit();
    const auto line = m_form.paper.ink.color(0.55);
    const double size = cells[0].font.largest();
    const double left = 10 * u;
    const double right = cells[2].endX.value + 2 * u;
    const double first = rows.front().y - 0.9 * size - 2 * u;
    const double last = rows.back().y + 0.4 * size;
    const double columns[] = {left, cells[0].x.value - 2 * u, (cells[0].endX.value + cells[1].x.value) / 2,
                              (cells[1].endX.value + cells[2].x.value) / 2, right};
    for (double x : columns)
        context.strokeLine({x, first - size * 1.2}, {x, last}, line, 0.5);
    context.strokeLine({left, first - size * 1.2}, {right, first - size * 1.2}, line, 0.5);
    context.strokeLine({left, first}, {right, first}, line, 0.5);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = i + 1 < rows.size() ? (rows[i].y + rows[i + 1].y) / 2 - 0.35 * size : last;
        context.strokeLine({left, y}, {right, y}, line, 0.5);
    }
    const gfx::Font heading(std::string(faceName(Face::Bold)), size * 0.8);
    const char* numbers[] = {"9.", "10.", "11.", "12."};
    for (int i = 0; i < 4; ++i) {
        const double w = textWidth(numbers[i], heading);
        context.drawStringAtBaseline(numbers[i], {(columns[i] + columns[i + 1] - w) / 2, first - size * 0.35},
                                     heading, m_form.paper.ink.color());
    }
    const gfx::Font name(std::string(faceName(Face::Bold)), size * 0.85);
    for (const auto& row : rows)
        context.drawStringAtBaseline(row.name, {left + 4 * u, row.y}, name, m_form.paper.ink.color());
}

} // namespace packages
