/*
 * Renders a card grid and a settings table, each with one selected entry, and compares the result
 * with stored pictures. Small data source classes feed the views, which ask them for counts, sizes
 * and cells during the window's layout pass. Cells come from factories registered under a name, so
 * registration has to precede layout. A manual clock and a reset animator keep timing out of the
 * pictures: each test selects without animation, runs the loop for half a second and then renders
 * at scale 2.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Color;
using gfx::Rect;
using ui::IndexPath;

// Cards pick a tint by number modulo 4, so the length of this array and the 4 in cellForItem must
// change together.
const Color kTints[] = {Color::hex(0x1F5FBF), Color::hex(0xD0021B), Color::hex(0x2E9E44),
                        Color::hex(0xB8860B)};

// A document-like card: a coloured picture that lightens when highlighted, and its number.
class CardCell : public ui::CollectionViewCell {
public:
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> label;
    // The base class is initialised first because the lines below add to contentView(). Picture
    // and label are null until this has run.
    void init() override {
        CollectionViewCell::init();
        setBackgroundColor(Color::white());
        setCornerRadius(6);
        setClipsToBounds(true);
        picture = ui::ImageView::create();
        // With the 90 by 120 item size given by Cards, this leaves 8 points on either side (8 + 74
        // + 8 = 90), and the label below ends at 112.
        picture->setFrame(Rect(8, 8, 74, 80));
        contentView()->addSubview(picture);
        label = ui::Label::create(Rect(8, 92, 74, 20));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setFont(gfx::Font("HelveticaNeue", 13));
        contentView()->addSubview(label);
        auto selected = ui::View::create();
        selected->setBackgroundColor(Color::hex(0xF3EEE6));
        setSelectedBackgroundView(selected);
    }

protected:
    using CollectionViewCell::CollectionViewCell;
};

// Holds the card numbers in display order and answers for both data and layout. The position in
// `items` is the item index, while the value decides tint and title, so a moved card keeps its
// look.
class Cards : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::vector<int> items;
    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, IndexPath path) override {
        // The unchecked cast holds only because "card" is registered with a factory that makes
        // CardCell; another class under that name would be undefined behaviour.
        auto cell = std::static_pointer_cast<CardCell>(view.dequeueReusableCell("card", path));
        const int n = items[static_cast<std::size_t>(path.item)];
        const Color tint = kTints[n % 4];
        // A dequeued cell may have shown another card, so both images and the text are set on each
        // call. Over the white cell the 45% tint looks lighter than the full one.
        cell->picture->setImage(gfx::Image::solid(tint, {74, 80}, 2));
        cell->picture->setHighlightedImage(gfx::Image::solid(tint.withAlpha(0.45), {74, 80}, 2));
        cell->label->setText("Документ " + std::to_string(n + 1));
        return cell;
    }
    bool canMoveItem(ui::CollectionView&, IndexPath) override { return true; }
    void moveItem(ui::CollectionView&, IndexPath from, IndexPath to) override {
        const int moved = items[static_cast<std::size_t>(from.item)];
        // The item is removed before it is inserted, so `to` counts positions in the shortened
        // list. Moving 0 to 2 in a, b, c, d gives b, c, d and then b, c, a, d, with the card at
        // index 2 as asked.
        items.erase(items.begin() + from.item);
        items.insert(items.begin() + to.item, moved);
    }
    // With the 10 point insets below, 300 of the 320 points remain: room for three cards (270)
    // with 30 left for gaps, but not for a fourth.
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, IndexPath) override {
        return gfx::Size{90, 120};
    }
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override {
        return gfx::EdgeInsets{10, 10, 10, 10};
    }
};

class GridAndTable : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::Animator::main().resetForTesting();
    }
    // The animator and the loop are shared by the process, so both are reset, and the manual clock
    // is replaced so that it does not reach later tests.
    void TearDown() override {
        ui::Animator::main().resetForTesting();
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    core::RunLoop& loop = core::RunLoop::main();
};

// The grid at rest with one card selected.
TEST_F(GridAndTable, TheGridWithASelectedCard) {
    auto window = ui::Window::create(Rect(0, 0, 320, 400));
    window->setBackgroundColor(Color::hex(0xEDEAE7));
    auto grid = ui::CollectionView::create(Rect(0, 0, 320, 400));
    grid->registerCell("card", [] { return ui::make<CardCell>(); });
    auto cards = std::make_shared<Cards>();
    for (int i = 0; i < 12; ++i)
        cards->items.push_back(i);
    grid->setCollectionDelegate(cards);
    grid->setDataSource(cards);
    window->addSubview(grid);
    window->runLayoutPass();
    // Section 0, item 4 is the fifth card: its value 4 gives tint 4 % 4 = 0, the first one, and
    // the title number 5.
    grid->selectItem({0, 4}, false);
    loop.runFor(0.5);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2, std::nullopt), "grid-selected"));
}

class Settings : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 3 : 4; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view, IndexPath path) override {
        // The empty fourth title only fills out the array: section 0 reports three rows, so index
        // 3 is not asked for there.
        static const char* const kTitles[2][4] = {{"Пароль", "Подсказка", "Время блокировки", ""},
                                                  {"Резервная копия", "Шаблоны", "Язык", "О программе"}};
        auto cell = view.dequeueReusableCell("row");
        cell->textLabel()->setText(kTitles[path.section][path.row()]);
        return cell;
    }
    // Seven rows of 44 and two headers of 36 make 380 points in a 360 point table, so at rest the
    // last row starts at 336 and is cut off at the bottom.
    std::optional<double> heightForRow(ui::TableView&, IndexPath) override { return 44; }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 36; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override {
        auto header = ui::View::create(Rect(0, 0, 320, 36));
        header->setBackgroundColor(Color::hex(0xEDEAE7));
        auto label = ui::Label::create(Rect(15, 14, 290, 18));
        label->setText(section == 0 ? "БЕЗОПАСНОСТЬ" : "ДАННЫЕ");
        label->setFont(gfx::Font("HelveticaNeue", 12));
        label->setTextColor(Color::hex(0x606366));
        header->addSubview(label);
        return header;
    }
};

// Two sections under their headers, one row selected.
TEST_F(GridAndTable, TheTableWithASelectedRow) {
    auto window = ui::Window::create(Rect(0, 0, 320, 360));
    auto table = ui::TableView::create(Rect(0, 0, 320, 360));
    // Each cell gets its own selected background, since a view can sit in only one superview at a
    // time.
    table->registerCell("row", [] {
        auto cell = ui::TableViewCell::create();
        auto selected = ui::View::create();
        selected->setBackgroundColor(Color::hex(0xF3EEE6));
        cell->setSelectedBackgroundView(selected);
        return cell;
    });
    auto rows = std::make_shared<Settings>();
    table->setTableDelegate(rows);
    table->setDataSource(rows);
    window->addSubview(table);
    window->runLayoutPass();
    // Section 1, row 1 is the second row under the second header.
    table->selectRow({1, 1}, false);
    loop.runFor(0.5);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2, std::nullopt), "table-selected"));
}

} // namespace
