/*
 * Draws table-driven pages in two stages. The with... calls collect strings, value sources,
 * completions, rows and a placeholder, and makePage then copies the whole drawing into blocks set
 * on a page controller. The load blocks draw the printed form through drawForm; the fill blocks
 * ask the value sources for the document's texts and draw them through drawValues. Tables are held
 * by address, and that address also tells phone from pad, so the same table objects must be used
 * throughout.
 */
#include "templates/pages/UkPageDrawing.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DDocument.h"
#include "model/documents/DPerson.h"
#include "platform/core/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "templates/core/UkPassportTemplate.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/TextParam.h"
#include "templates/pages/ZTTextDraw.h"

#include <algorithm>
#include <utility>

namespace templates {

namespace {

// Rules and titles of a page are drawn in one colour.
const gfx::Color& formColour() {
    static const gfx::Color black = gfx::Color::black();
    return black;
}

// The baseline is passed apart from the slot because a cell of a row table takes the baseline of
// its row, not its own.
ZTTextLine lineOf(const pages::Slot& slot, double width, double baseline) {
    return TextLineMakeAligned(slot.x.resolve(width), slot.endX.resolve(width), baseline,
                               textAlignmentOf(slot.align));
}

// Returns a reference into the map, or to a static empty value when the name is missing, so the
// result is valid as long as the map is.
const std::optional<std::string>& textOf(const UkPageDrawing::Values& values, std::string_view name) {
    static const std::optional<std::string> none;
    const auto found = values.find(name);
    return found == values.end() ? none : found->second;
}

} // namespace

// The tables are not copied: they must outlive this object and every page made from it. They must
// also be two separate objects, since isPad compares addresses.
UkPageDrawing::UkPageDrawing(const pages::PageTable& phone, const pages::PageTable& pad)
    : m_phone(&phone), m_pad(&pad) {}

UkPageDrawing& UkPageDrawing::withTitles(std::shared_ptr<const ZTLocalizedStrings> uk,
                                         std::shared_ptr<const ZTLocalizedStrings> ru) {
    m_uk = std::move(uk);
    m_ru = std::move(ru);
    return *this;
}

UkPageDrawing& UkPageDrawing::withValues(ValuesOf values) {
    m_values = std::move(values);
    return *this;
}

// A second call for the same value replaces its earlier completions in both idioms.
UkPageDrawing& UkPageDrawing::withCompletion(std::string_view value, ZTTextLineDraw::TextCompletion phone,
                                             ZTTextLineDraw::TextCompletion pad) {
    m_phoneCompletions.insert_or_assign(std::string(value), std::move(phone));
    m_padCompletions.insert_or_assign(std::string(value), std::move(pad));
    return *this;
}

UkPageDrawing& UkPageDrawing::withPhoto(std::string placeholderPath) {
    m_placeholderPath = std::move(placeholderPath);
    return *this;
}

// The spans view the caller's arrays, which must live as long as the pages do; constants at
// namespace scope meet this.
UkPageDrawing& UkPageDrawing::withRows(std::span<const pages::TableRow> phoneRows,
                                       std::span<const pages::Slot> phoneCells,
                                       std::span<const pages::TableRow> padRows,
                                       std::span<const pages::Slot> padCells, RowEntriesOf entries) {
    m_phoneRows = {phoneRows, phoneCells};
    m_padRows = {padRows, padCells};
    m_rowEntries = std::move(entries);
    return *this;
}

std::shared_ptr<DocumentPageViewController> UkPageDrawing::makePage(ImagePointer background) const {
    auto page = DocumentPageViewController::create(std::move(background));
    // Each block keeps its own copy of the drawing: the page outlives this object.
    const auto drawing = std::make_shared<const UkPageDrawing>(*this);
    // A rule or title in either idiom installs both load blocks; for a table with neither,
    // drawForm simply draws nothing.
    const bool hasForm = !m_phone->rules.empty() || !m_phone->titles.empty() || !m_pad->rules.empty() ||
                         !m_pad->titles.empty();
    if (hasForm) {
        const auto loadBlock = [drawing](const pages::PageTable& table) {
            return [drawing, &table](const std::shared_ptr<ui::ImageView>& imageView,
                                     ZTTextDraw& drawer) -> std::shared_ptr<ui::View> {
                drawing->drawForm(drawer, table);
                return imageView;
            };
        };
        page->setLoadPageViewBlockIphone(loadBlock(*m_phone));
        page->setLoadPageViewBlockIpad(loadBlock(*m_pad));
    }
    // The table is captured by reference on purpose: a copy would have another address, and isPad
    // would no longer recognise the pad's table.
    const auto fillBlock = [drawing](const pages::PageTable& table) {
        return [drawing, &table](ZTTextDraw& drawer, const model::DDocument& document) {
            drawing->drawValues(drawer, table, document);
        };
    };
    page->setFillBlockIphone(fillBlock(*m_phone));
    page->setFillBlockIpad(fillBlock(*m_pad));
    return page;
}

void UkPageDrawing::drawForm(ZTTextDraw& drawer, const pages::PageTable& table) const {
    drawer.draw([&](ZTTextDraw& draw, double width, double) {
        drawRules(draw, table, width);
        drawTitles(draw, table, width);
    });
}

void UkPageDrawing::drawRules(ZTTextDraw& drawer, const pages::PageTable& table, double width) const {
    if (table.rules.empty())
        return;
    ZTTextLineDraw::Lines lines;
    lines.reserve(table.rules.size());
    for (const auto& rule : table.rules)
        lines.push_back(TextLineMake(rule.x.resolve(width), rule.endX.resolve(width), rule.y));
    // The form's rules are all one thickness and alpha; one call draws them.
    const auto& first = table.rules.front();
    const double alpha = first.alpha;
    drawer.drawLines(lines, first.thickness, first.colour.color(),
                     [alpha](ui::View& rule, std::size_t, bool) { rule.setAlpha(alpha); });
}

void UkPageDrawing::drawTitles(ZTTextDraw& drawer, const pages::PageTable& table, double width) const {
    for (const auto& title : table.titles) {
        drawer.setFont(fontOf(title.face)).setColor(formColour()).setFontRange(title.font);
        if (title.fitted) {
            // A mark sized to its text standing against the given edge, at half alpha.
            const bool endsAtEdge = title.align == pages::Align::Right;
            const double edge = endsAtEdge ? title.endX.resolve(width) : title.x.resolve(width);
            // The line starts with no width because the completion sizes the label to its text and
            // only then places it. The order matters: setting the end edge needs the final width.
            // A 6-point-wide mark with its edge at 100 would span 94 to 100 when right-aligned,
            // and 100 to 106 otherwise.
            drawer.drawText(std::string(title.text), {TextLineMake(0, 0, title.baseline)},
                            [endsAtEdge, edge](ui::Label& label, std::size_t, std::size_t) {
                                label.sizeToFit();
                                if (endsAtEdge)
                                    views::setEndX(label, edge);
                                else
                                    views::setX(label, edge);
                                label.setAlpha(0.5);
                            });
            continue;
        }
        drawer.drawText(titleText(title, m_uk.get(), m_ru.get()),
                        {TextLineMakeAligned(title.x.resolve(width), title.endX.resolve(width),
                                             title.baseline, textAlignmentOf(title.align))});
    }
}

void UkPageDrawing::drawValues(ZTTextDraw& drawer, const pages::PageTable& table,
                               const model::DDocument& document) const {
    // Both sources are asked once per fill, before drawing starts. The checks are needed because
    // calling an empty std::function throws; without a source the slots get no text and no rows
    // are drawn.
    const Values values = m_values ? m_values(document) : Values{};
    const auto entries = m_rowEntries ? m_rowEntries(document) : std::vector<RowEntry>{};
    drawer.draw([&](ZTTextDraw& draw, double width, double height) {
        drawRows(draw, isPad(table) ? m_padRows : m_phoneRows, entries);
        drawSlots(draw, table, values, width, height);
        drawPhoto(draw, table, document);
    });
}

// Walks the table in runs of adjacent slots with the same value, handing each run's text to the
// drawer once with all its lines. Slots at baselines 46 and 53 that both name "deliveredBy" give
// one text over two lines; were another value between them, the whole text would be started twice.
// Font, colour and range come from the first slot of the run.
void UkPageDrawing::drawSlots(ZTTextDraw& drawer, const pages::PageTable& table, const Values& values,
                              double width, double height) const {
    const auto& completions = isPad(table) ? m_padCompletions : m_phoneCompletions;
    auto first = table.slots.begin();
    while (first != table.slots.end()) {
        // The rows of one value follow each other; its text flows over them.
        const auto last = std::find_if(first, table.slots.end(),
                                       [&](const pages::Slot& slot) { return slot.value != first->value; });
        ZTTextLineDraw::Lines lines;
        for (auto slot = first; slot != last; ++slot)
            lines.push_back(lineOf(*slot, width, slot->baseline.resolve(height)));
        drawer.setFont(fontOf(first->face)).setColor(first->colour.color()).setFontRange(first->font);
        const auto completion = completions.find(first->value);
        drawer.drawText(textOf(values, first->value), lines,
                        completion == completions.end() ? ZTTextLineDraw::TextCompletion{}
                                                        : completion->second);
        first = last;
    }
}

// Draws each entry's cells on the row of its type code and skips entries without a row. With two
// medium date cells of font {8, 3} and a regular notes cell of {10, 0}, the first run draws both
// dates for every entry and the second run the notes. A run takes its colour from its first cell,
// as colour does not split runs.
void UkPageDrawing::drawRows(ZTTextDraw& drawer, const Rows& rows,
                             const std::vector<RowEntry>& entries) const {
    auto first = rows.cells.begin();
    while (first != rows.cells.end()) {
        // Cells of one face and size are drawn as one run over every entry.
        const auto last = std::find_if(first, rows.cells.end(), [&](const pages::Slot& cell) {
            return cell.face != first->face || cell.font != first->font;
        });
        drawer.setFont(fontOf(first->face)).setColor(first->colour.color()).setFontRange(first->font);
        for (const auto& entry : entries) {
            const auto* row = rowOf(rows.rows, entry.typeCode);
            if (!row)
                continue;
            // Each cell is a text of its own and does not flow into the next. The width passed is
            // 0, so cell coordinates must be counted from the left edge, not from the page's end.
            for (auto cell = first; cell != last; ++cell)
                drawer.drawText(textOf(entry.cells, cell->value), {lineOf(*cell, 0, row->y)});
        }
        first = last;
    }
}

// Needs both a placeholder path and a "person.photo" frame in the table; without either nothing is
// drawn. A document without a person is handled like one without a photo.
void UkPageDrawing::drawPhoto(ZTTextDraw& drawer, const pages::PageTable& table,
                              const model::DDocument& document) const {
    if (!m_placeholderPath)
        return;
    const auto* frame = table.frame("person.photo");
    if (!frame)
        return;
    const auto& person = document.person();
    drawer.drawImage(person ? person->photo() : nullptr,
                     gfx::Rect{frame->x, frame->y, frame->width, frame->height},
                     images::imageWithContentsOfFile(*m_placeholderPath, 2.0), frame->cornerRadius);
}

// A bilingual key with no second set of strings falls back to the first language alone, and a key
// with no strings at all shows as the key itself. The case is applied last, so it covers both
// languages of a joined title.
std::string UkPageDrawing::titleText(const pages::Title& title, const ZTLocalizedStrings* uk,
                                     const ZTLocalizedStrings* ru) {
    std::string text(title.text);
    if (title.isKey && title.bilingual && uk && ru)
        text = UkPassportTemplate::formatPageLineTitleWithKey(title.text, *uk, *ru);
    else if (title.isKey && uk)
        text = uk->stringWithKey(title.text);
    switch (title.textCase) {
    case pages::TextCase::Lower:
        return core::text::lowercase(text);
    case pages::TextCase::Upper:
        return core::text::uppercase(text);
    case pages::TextCase::AsIs:
        break;
    }
    return text;
}

// Goes through a throwaway slot so that the mapping from face to font stays in TextParamFromSlot
// alone; the zero page size affects the coordinates, which are not used here.
gfx::Font UkPageDrawing::fontOf(pages::Face face) {
    pages::Slot slot;
    slot.face = face;
    return TextParamFromSlot(slot, 0, 0).fontWithSize(1.0);
}

const pages::TableRow* UkPageDrawing::rowOf(std::span<const pages::TableRow> rows,
                                            std::optional<long> typeCode) {
    if (!typeCode)
        return nullptr;
    // Searched by code because row order need not follow the codes: a table may start with code 9
    // and continue with 0. The pointer returned leads into the caller's rows.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const pages::TableRow& row) { return row.typeCode == *typeCode; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace templates
