#include "ListTestSupport.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/FileTestSupport.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "viewing/DocumentAttributeCellVertical.h"
#include "viewing/DocumentAttributeGroupDataSource.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentPageContainerView.h"
#include "viewing/DocumentTextPageViewController.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
namespace text_page_rows {

using testing_support::TemporaryDirectory;
using viewingtest::ListHarness;

// Every label with a text in the views under the view.
void collectLabels(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::Label>>& labels) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
        labels.push_back(label);
    for (const auto& child : view->subviews())
        collectLabels(child, labels);
}

// Whether two labels' lines run into each other: their frames overlap by more than the room
// above a capital and below a baseline that a label's frame holds.
bool linesMeet(const gfx::Rect& a, const gfx::Rect& b) {
    constexpr double kLeading = 3;
    const double across = std::min(a.maxX(), b.maxX()) - std::max(a.x(), b.x());
    const double down = std::min(a.maxY(), b.maxY()) - std::max(a.y(), b.y());
    return across > 0 && down > kLeading;
}

// Every row of the table laid out at the height the table gives it; the texts of its labels in
// reading order. Each label is checked as it is met: uncut, inside its row's width, its lines
// clear of every other label's. On the text page (`page`) a label also stays inside its row's
// height and the row is no taller than its lowest label needs.
std::vector<std::string> checkRows(ui::TableView& table, DocumentAttributeGroupDataSource& source,
                                   bool page) {
    const double width = table.bounds().size.width;
    const double valueLine = DocumentAttributeCellVertical1::verticalMetrics().valueFont().lineHeight();
    std::vector<std::string> texts;
    for (int section = 0; section < source.numberOfSections(table); ++section) {
        for (int row = 0; row < source.numberOfRows(table, section); ++row) {
            const auto cell = source.cellForRow(table, {section, row});
            const double height = source.heightForRow(table, {section, row}).value_or(0);
            cell->setFrame({0, 0, width, height});
            cell->layoutIfNeeded();
            std::vector<std::shared_ptr<ui::Label>> labels;
            collectLabels(cell->contentView(), labels);
            const gfx::Rect bounds = cell->contentView()->bounds();
            double lowest = 0;
            for (std::size_t i = 0; i < labels.size(); ++i) {
                const auto& label = *labels[i];
                texts.push_back(label.text());
                const gfx::Rect frame = label.frame();
                lowest = std::max(lowest, frame.maxY());
                EXPECT_FALSE(label.textLayout().isTruncated()) << label.text();
                EXPECT_LE(frame.maxX(), bounds.maxX() + 0.5) << label.text();
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(linesMeet(frame, labels[j]->frame()))
                        << label.text() << " over " << labels[j]->text();
                if (page) {
                    EXPECT_LE(frame.maxY(), bounds.maxY() + 0.5) << label.text() << ": inside its row";
                }
            }
            // Below the last line, the row keeps the margin of a one-line row, not a blank line.
            if (page && !labels.empty()) {
                EXPECT_LT(height - lowest, valueLine) << labels.back()->text() << ": a blank line below";
            }
        }
    }
    return texts;
}

// The document's text page pushed in the window, filled.
std::shared_ptr<DocumentTextPageViewController>
showTextPage(ListHarness& harness, const templates::DocumentTemplate::Pointer& kind,
             const std::shared_ptr<model::DDocument>& document) {
    const auto page = DocumentTextPageViewController::create();
    page->setAttributeGroups(
        [kind](const model::DDocument& shown) { return kind->textDescriptionAttributeGroups(shown, false); });
    harness.push(page);
    page->fillWithDocument(document);
    harness.settle();
    return page;
}

// The document's landscape text view in the window: as wide as the phone's screen is high; the
// tablet shows it in a column of its own width in either orientation.
std::shared_ptr<DocumentLandscapeView> showLandscapeText(ListHarness& harness,
                                                         const templates::DocumentTemplate::Pointer& kind,
                                                         const model::DDocument& document) {
    const auto landscape =
        DocumentLandscapeView::initWithAttributeGroups(kind->textDescriptionAttributeGroups(document, false));
    const auto screen = harness.host().window()->bounds().size;
    if (gfx::Screen::main().idiom() == gfx::Idiom::Pad)
        landscape->setFrame({0, 0, DocumentPageContainerView::kPadTextWidth, screen.height - 64 - 20});
    else
        landscape->setFrame({0, 0, screen.height, screen.width});
    harness.host().window()->addSubview(landscape);
    harness.settle();
    return landscape;
}

// The document's text page in the window, and its landscape text view: the texts both show.
std::vector<std::string> checkTextViews(ListHarness& harness,
                                        const std::shared_ptr<model::DDocument>& document) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*document);
    EXPECT_TRUE(documentTemplate);
    if (!documentTemplate)
        return {};
    const auto page = showTextPage(harness, documentTemplate, document);
    auto texts = checkRows(*page->tableView(), *page->dataSource(), true);
    const auto landscape = showLandscapeText(harness, documentTemplate, *document);
    const auto sideways = checkRows(*landscape->tableView(), *landscape->dataSource(), false);
    landscape->removeFromSuperview();
    texts.insert(texts.end(), sideways.begin(), sideways.end());
    return texts;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The text page is where a value is read whole: two short values share a row, while a pair whose
// values do not both fit side by side takes a row each.
class TextPageRows : public ::testing::TestWithParam<gfx::Idiom> {};

TEST_P(TextPageRows, APairTooWideToShareARowTakesTwo) {
    const struct {
        const char* serial;
        const char* number;
    } cases[] = {
        {"КМЧ 41-ОМС-007", "410512345678901"},
        {"45 06", "123456"},
        {"КМЧ 41-ОМС-007 КМЧ 41-ОМС-007 КМЧ 41", "410512345678901"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        ListHarness harness{GetParam()};
        auto policy = std::make_shared<model::DRuMedicalInsurancePolicyOld>();
        policy->setSerial(std::string(c.serial));
        policy->setNumber(std::string(c.number));
        const auto texts = checkTextViews(harness, policy);
        EXPECT_TRUE(shows(texts, c.serial));
        EXPECT_TRUE(shows(texts, c.number));
    }
}

// The full sample of every type of the table of document types.
TEST_P(TextPageRows, EverySampleShowsEveryValueWhole) {
    for (const auto& type : model::DDocumentType::allObjects()) {
        const std::string name = std::to_string(type->code()) + "-full";
        SCOPED_TRACE(name);
        ListHarness harness{GetParam()};
        const auto document = viewingtest::sample(name + ".json");
        ASSERT_TRUE(document);
        EXPECT_FALSE(checkTextViews(harness, document).empty());
    }
}

// A sample of the test data with its stored form changed by `change`.
std::shared_ptr<model::DDocument> changedSample(const std::string& file, const TemporaryDirectory& dir,
                                                const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(std::string(DV_TEST_DATA_DIR) + "/documents/samples/" + file);
    nlohmann::json stored = nlohmann::json::parse(in);
    change(stored);
    const auto path = dir / file;
    std::ofstream(path) << stored.dump();
    auto document = templates::DocumentSample::read(path);
    EXPECT_TRUE(document.ok()) << file;
    return document.ok() ? *document : nullptr;
}

// A sample with every person's names at the editor's limit of 30 letters, of wide letters.
std::shared_ptr<model::DDocument> withLongestNames(const std::string& file, const TemporaryDirectory& dir) {
    return changedSample(file, dir, [](nlohmann::json& stored) {
        const std::function<void(nlohmann::json&)> lengthen = [&lengthen](nlohmann::json& node) {
            if (node.is_object() && node.contains("lastName")) {
                node["lastName"] = "Голенищева-Кутузова-Смоленская";
                node["firstName"] = "Мария-Магдалина-Шарлотта-Жанна";
                node["middleName"] = "Щербакова-Шишмарёва-Жмышенкова";
            }
            if (node.is_structured())
                for (auto& child : node)
                    lengthen(child);
        };
        lengthen(stored);
    });
}

// A person's three names stand in one cell of three rows: at 30 letters each, in either language
// (whose titles take their own width), every name is shown whole.
TEST_P(TextPageRows, NamesAtTheEditorsLimitShowWhole) {
    const TemporaryDirectory dir;
    for (const char* language : {"ru", "uk"}) {
        // The Russian passport, the birth certificate (a child and both parents), the Ukrainian
        // tax-number certificate.
        for (const char* name : {"110-full.json", "100-full.json", "203-full.json"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            ListHarness harness{GetParam(), language};
            const auto document = withLongestNames(name, dir);
            ASSERT_TRUE(document);
            const auto texts = checkTextViews(harness, document);
            EXPECT_TRUE(shows(texts, "ГОЛЕНИЩЕВА-КУТУЗОВА-СМОЛЕНСКАЯ") ||
                        shows(texts, "Голенищева-Кутузова-Смоленская"));
        }
    }
}

// The view (a label or a text view) whose text holds `part`, or none while its row is not shown.
std::shared_ptr<ui::View> viewHolding(ListHarness& harness, const std::string& part) {
    const auto found = harness.find().all([&part](const ui::View& view) {
        return (dynamic_cast<const ui::Label*>(&view) || dynamic_cast<const ui::TextView*>(&view)) &&
               dvtest::shownText(view).find(part) != std::string::npos;
    });
    return found.empty() ? nullptr : found.front();
}

// The height of the whole of the view's text: a text view may hold more than its frame shows.
double wholeTextHeight(const ui::View& view) {
    if (const auto* text = dynamic_cast<const ui::TextView*>(&view))
        return text->contentHeight();
    return view.bounds().height();
}

gfx::Rect inWindow(const ui::View& view) {
    return view.convertRectToView(view.bounds(), nullptr);
}

// The table row the view stands in.
std::shared_ptr<ui::View> rowOf(const ui::View& view) {
    for (auto up = view.superview(); up; up = up->superview())
        if (std::dynamic_pointer_cast<ui::TableViewCell>(up))
            return up;
    return nullptr;
}

// Drags the table up, a finger's sweep at a time, letting it come to rest after each (an
// overshoot springs back), until the bottom of the value holding `part` is in sight or the table
// goes no further.
void scrollToTheEndOf(ListHarness& harness, ui::TableView& table, const std::string& part) {
    const double midX = table.bounds().width() / 2;
    const gfx::Rect sight = inWindow(table);
    for (int sweep = 0; sweep < 60; ++sweep) {
        if (const auto value = viewHolding(harness, part); value && inWindow(*value).maxY() <= sight.maxY())
            break;
        const double before = table.contentOffset().y;
        const gfx::Point from =
            table.convertPointToView({midX, table.contentOffset().y + table.bounds().height() - 30}, nullptr);
        const gfx::Point to = table.convertPointToView({midX, table.contentOffset().y + 30}, nullptr);
        harness.host().drag(from, to, 0.3, 10, 0.2);
        harness.settle(3);
        if (table.contentOffset().y <= before + 0.5)
            break;
    }
}

// A value taller than the table shows its last line when the table is scrolled to its end and
// at rest, on the text page and in the landscape text view, where rows were once cut at the
// table's own height: a long note, an issuing authority and a company's address.
TEST_P(TextPageRows, AValueTallerThanTheTableReachesItsEndAtRest) {
    std::string note;
    for (int line = 1; line <= 20; ++line)
        note += "Строка " + std::to_string(line) +
                ": что взять с собой в дорогу, кому позвонить по приезде и где лежат ключи от дачи\n";
    note += "END OF NOTE";
    for (int line = 1; line <= 12; ++line)
        note += "\nконец " + std::to_string(line);
    const auto repeated = [](const std::string& part, int times, const std::string& end) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text + end;
    };
    const struct {
        const char* what;
        const char* file;
        std::vector<std::string> path;
        std::string value;
        std::string end;
    } cases[] = {
        {"note", "1-full.json", {"notes"}, note, "конец 12"},
        {"authority",
         "110-full.json",
         {"deliveredBy"},
         repeated("Отделом УФМС России по городу Москве в районе Замоскворечье, ", 30, "конец органа"),
         "конец органа"},
        {"address",
         "104-full.json",
         {"company", "address"},
         repeated("119991, г. Москва, ул. Большая Ордынка, д. 40, стр. 3, офис 1507, ", 30, "конец адреса"),
         "конец адреса"},
    };
    const TemporaryDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = changedSample(c.file, dir, [&c](nlohmann::json& stored) {
            nlohmann::json* node = &stored;
            for (const auto& key : c.path)
                node = &(*node)[key];
            *node = c.value;
        });
        ASSERT_TRUE(document);
        const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*document);
        ASSERT_TRUE(documentTemplate);
        const auto expectEndInSight = [&](ListHarness& harness, ui::TableView& table, const char* where) {
            SCOPED_TRACE(where);
            const auto first = viewHolding(harness, c.end);
            ASSERT_TRUE(first) << "the value is shown";
            const gfx::Rect sight = inWindow(table);
            ASSERT_GT(wholeTextHeight(*first), sight.height()) << "the value is taller than the table";
            scrollToTheEndOf(harness, table, c.end);
            EXPECT_LE(table.contentOffset().y, table.maximumContentOffset().y + 1) << "at rest";
            // Rows are reused as they scroll: the value is looked for again.
            const auto value = viewHolding(harness, c.end);
            ASSERT_TRUE(value) << "the value is shown";
            const gfx::Rect rest = inWindow(*value);
            EXPECT_GE(rest.height(), wholeTextHeight(*value) - 0.5) << "the whole text in its frame";
            EXPECT_LE(rest.maxY(), sight.maxY() + 0.5) << "the value's last line is in sight";
            EXPECT_GE(rest.maxY(), sight.y() + 20) << "and not scrolled past";
            const auto row = rowOf(*value);
            ASSERT_TRUE(row);
            EXPECT_LE(rest.maxY(), inWindow(*row).maxY() + 0.5) << "inside its own row, clear of the next";
            if (const auto* label = dynamic_cast<const ui::Label*>(value.get())) {
                EXPECT_FALSE(label->textLayout().isTruncated());
            }
        };
        {
            ListHarness harness{GetParam()};
            const auto page = showTextPage(harness, documentTemplate, document);
            expectEndInSight(harness, *page->tableView(), "the text page");
        }
        {
            ListHarness harness{GetParam()};
            const auto landscape = showLandscapeText(harness, documentTemplate, *document);
            expectEndInSight(harness, *landscape->tableView(), "the landscape text");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, TextPageRows, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad));

} // namespace text_page_rows
} // namespace
