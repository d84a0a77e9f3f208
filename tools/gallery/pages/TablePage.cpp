/*
 * Shows a table of four titled sections whose rows are generated from their index path. Rows
 * answers as both data source and delegate, and the holder view owns it for as long as the page
 * exists.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tools/gallery/GalleryPage.h"

#include <array>
#include <string>

namespace gallery {
namespace {

// Both the section count and the titles come from this array, so a section index is always a valid
// index here.
constexpr std::array<const char*, 4> kSections{"Паспорта", "Удостоверения", "Карты", "Заметки"};

class Rows final : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfSections(ui::TableView&) override { return static_cast<int>(kSections.size()); }
    // Sections 0 to 3 get 6, 9, 12 and 15 rows.
    int numberOfRows(ui::TableView&, int section) override { return 6 + section * 3; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
        auto cell = table.dequeueReusableCell("row");
        // Row indexes start at 0 and the shown numbers at 1. The text is set on each request
        // because a reused cell still carries its old one.
        cell->textLabel()->setText(std::string(kSections[static_cast<std::size_t>(path.section)]) + " — " +
                                   std::to_string(path.row() + 1));
        return cell;
    }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 28; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override {
        auto header = ui::Label::create();
        header->setText(std::string("   ") + kSections[static_cast<std::size_t>(section)]);
        header->setFont(gfx::Font::boldSystemFont(14));
        header->setBackgroundColor(gfx::Color::white(0.93));
        return header;
    }
};

class TablePageView : public ui::View {
public:
    std::shared_ptr<Rows> rows;

protected:
    using View::View;
};

std::shared_ptr<ui::View> tablePage(const gfx::Rect& frame) {
    auto holder = ui::make<TablePageView>(frame);
    auto table = ui::TableView::create(holder->bounds());
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Selection colour is set once per cell made, so cellForRow has only the text to fill in.
    table->registerCell("row", [] {
        auto cell = ui::TableViewCell::create();
        auto selected = ui::View::create();
        selected->setBackgroundColor(gfx::Color::white(0.85));
        cell->setSelectedBackgroundView(selected);
        return cell;
    });
    // Stored in the holder first, so that ownership doesn't end with this function.
    holder->rows = std::make_shared<Rows>();
    table->setTableDelegate(holder->rows);
    table->setDataSource(holder->rows);
    holder->addSubview(table);
    return holder;
}

const GalleryRegistration registration{{"Таблица", 40, tablePage}};

} // namespace
} // namespace gallery
