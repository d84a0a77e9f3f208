#include "ListTestSupport.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/FileTestSupport.h"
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

// The document's text page in the window, and its landscape text view: the texts both show.
std::vector<std::string> checkTextViews(ListHarness& harness,
                                        const std::shared_ptr<model::DDocument>& document) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*document);
    EXPECT_TRUE(documentTemplate);
    if (!documentTemplate)
        return {};
    const auto page = DocumentTextPageViewController::create();
    page->setAttributeGroups([documentTemplate](const model::DDocument& shown) {
        return documentTemplate->textDescriptionAttributeGroups(shown, false);
    });
    harness.push(page);
    page->fillWithDocument(document);
    harness.settle();
    auto texts = checkRows(*page->tableView(), *page->dataSource(), true);

    // The landscape view is as wide as the phone's screen is high; the tablet shows it in a column
    // of its own width in either orientation.
    const auto landscape = DocumentLandscapeView::initWithAttributeGroups(
        documentTemplate->textDescriptionAttributeGroups(*document, false));
    const auto screen = harness.host().window()->bounds().size;
    if (gfx::Screen::main().idiom() == gfx::Idiom::Pad)
        landscape->setFrame({0, 0, DocumentPageContainerView::kPadTextWidth, screen.height - 64 - 20});
    else
        landscape->setFrame({0, 0, screen.height, screen.width});
    harness.host().window()->addSubview(landscape);
    harness.settle();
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

// A sample with every person's names at the editor's limit of 30 letters, of wide letters.
std::shared_ptr<model::DDocument> withLongestNames(const std::string& file, const TemporaryDirectory& dir) {
    std::ifstream in(std::string(DV_TEST_DATA_DIR) + "/documents/samples/" + file);
    nlohmann::json stored = nlohmann::json::parse(in);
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
    const auto path = dir / file;
    std::ofstream(path) << stored.dump();
    auto document = templates::DocumentSample::read(path);
    EXPECT_TRUE(document.ok()) << file;
    return document.ok() ? *document : nullptr;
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

INSTANTIATE_TEST_SUITE_P(Idioms, TextPageRows, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad));

} // namespace text_page_rows
} // namespace
