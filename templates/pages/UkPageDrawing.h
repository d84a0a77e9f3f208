#pragma once

#include "templates/core/UkPageTexts.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/ZTTextLineDraw.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZTLocalizedStrings;
namespace gfx {
class Font;
class Image;
} // namespace gfx
namespace model {
class DDocument;
class DImage;
} // namespace model

namespace templates {

class DocumentPageViewController;
class ZTTextDraw;

// The pages of the Ukrainian templates are plain page controllers drawn by blocks from their slot
// tables: when the page view loads, its printed part (rules at half alpha, titles in Arial italic,
// "uk / ru" titles, the quote marks around a date's day); at every fill, the values of the
// document over their slots, the rows of a category table and the holder's photo. One drawing
// serves every such page; a template says which tables, strings and values its page has and gets
// a configured controller from makePage.
class UkPageDrawing final {
public:
    // The texts of one fill by the slot names of the table ("person.lastName", ...). A name the
    // map lacks, or maps to none, leaves its slots empty.
    using Values = UkPageTexts::Values;
    using ValuesOf = std::function<Values(const model::DDocument&)>;
    using RowEntry = UkPageTexts::RowEntry;
    using RowEntriesOf = std::function<std::vector<RowEntry>(const model::DDocument&)>;
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    // A page of the two idioms' tables (they name the same values).
    UkPageDrawing(const pages::PageTable& phone, const pages::PageTable& pad);

    // -- what the page has
    // Titles of the table are the keys' texts of `uk`; bilingual ones add those of `ru`.
    UkPageDrawing& withTitles(std::shared_ptr<const ZTLocalizedStrings> uk,
                              std::shared_ptr<const ZTLocalizedStrings> ru = nullptr);
    UkPageDrawing& withValues(ValuesOf values);
    // Called for each label of the value's text, per idiom.
    UkPageDrawing& withCompletion(std::string_view value, ZTTextLineDraw::TextCompletion phone,
                                  ZTTextLineDraw::TextCompletion pad);
    // The holder's photo in the table's "person.photo" frame; the placeholder file (read at scale
    // 2 at every fill) shows while there is no photo, or when it does not load.
    UkPageDrawing& withPhoto(std::string placeholderPath);
    // A table of rows by type code, each with the same cells at the row's baseline.
    UkPageDrawing& withRows(std::span<const pages::TableRow> phoneRows,
                            std::span<const pages::Slot> phoneCells, std::span<const pages::TableRow> padRows,
                            std::span<const pages::Slot> padCells, RowEntriesOf entries);

    // A page controller over the background with the load blocks (when the page has a printed
    // part) and the fill blocks of both idioms.
    std::shared_ptr<DocumentPageViewController> makePage(ImagePointer background) const;

    // -- the drawing itself, for one idiom's table
    // Rules, then titles, then quote marks.
    void drawForm(ZTTextDraw& drawer, const pages::PageTable& table) const;
    // Rows, then the values slot by slot in table order, then the photo.
    void drawValues(ZTTextDraw& drawer, const pages::PageTable& table,
                    const model::DDocument& document) const;

    // The text of a title: its key's text ("uk / ru" when bilingual) or its fixed text, in its case.
    static std::string titleText(const pages::Title& title, const ZTLocalizedStrings* uk,
                                 const ZTLocalizedStrings* ru);
    // The face at size 1 (a drawer's font range sets the size drawn).
    static gfx::Font fontOf(pages::Face face);
    // The row of a type code; none for a code without a row.
    static const pages::TableRow* rowOf(std::span<const pages::TableRow> rows, std::optional<long> typeCode);

private:
    struct Rows {
        std::span<const pages::TableRow> rows;
        std::span<const pages::Slot> cells;
    };
    bool isPad(const pages::PageTable& table) const { return &table == m_pad; }
    void drawRules(ZTTextDraw& drawer, const pages::PageTable& table, double width) const;
    void drawTitles(ZTTextDraw& drawer, const pages::PageTable& table, double width) const;
    void drawSlots(ZTTextDraw& drawer, const pages::PageTable& table, const Values& values, double width,
                   double height) const;
    void drawRows(ZTTextDraw& drawer, const Rows& rows, const std::vector<RowEntry>& entries) const;
    void drawPhoto(ZTTextDraw& drawer, const pages::PageTable& table, const model::DDocument& document) const;

    const pages::PageTable* m_phone{nullptr};
    const pages::PageTable* m_pad{nullptr};
    std::shared_ptr<const ZTLocalizedStrings> m_uk;
    std::shared_ptr<const ZTLocalizedStrings> m_ru;
    ValuesOf m_values;
    std::map<std::string, ZTTextLineDraw::TextCompletion, std::less<>> m_phoneCompletions;
    std::map<std::string, ZTTextLineDraw::TextCompletion, std::less<>> m_padCompletions;
    std::optional<std::string> m_placeholderPath;
    Rows m_phoneRows;
    Rows m_padRows;
    RowEntriesOf m_rowEntries;
};

} // namespace templates
