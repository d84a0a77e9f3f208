/*
 * Shows sixty numbered cards in a grid that can be reordered by dragging. The collection view asks
 * Grid for cells, sizes and permission to move, and reports a finished move back to it. Grid's
 * items vector is the only record of the order, so moveItem has to keep it in step with the
 * screen.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "tools/gallery/GalleryPage.h"

#include <cmath>
#include <vector>

namespace gallery {
namespace {

class NumberCell : public ui::CollectionViewCell {
public:
    std::shared_ptr<ui::Label> label;
    void init() override {
        CollectionViewCell::init();
        contentView()->setCornerRadius(6);
        contentView()->setClipsToBounds(true);
        // Made here and not in cellForItem, so a reused cell keeps its label and only the text
        // changes.
        label = ui::Label::create();
        label->setFont(gfx::Font::boldSystemFont(22));
        label->setTextColor(gfx::Color::white());
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        contentView()->addSubview(label);
        auto shade = ui::View::create();
        shade->setBackgroundColor(gfx::Color::black(0.25));
        setSelectedBackgroundView(shade);
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        // The label starts without a frame, and the card's size is known only at layout.
        label->setFrame(contentView()->bounds());
    }

protected:
    using CollectionViewCell::CollectionViewCell;
};

// Sixty coloured cards, three to a row; a long press (or the right button) lifts one to move it.
class Grid final : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    std::vector<int> items;
    Grid() {
        for (int i = 1; i <= 60; ++i)
            items.push_back(i);
    }
    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override {
        // The unchecked cast relies on gridPage registering "card" with a factory that makes
        // NumberCell.
        auto cell = std::static_pointer_cast<NumberCell>(view.dequeueReusableCell("card", path));
        const int n = items[static_cast<std::size_t>(path.item)];
        cell->label->setText(std::to_string(n));
        // The colour comes from the number and not the position, so a card keeps it when moved.
        // For 2 the product is 1.236 and the hue 0.236.
        const double hue = std::fmod(n * 0.61803398875, 1.0);
        cell->contentView()->setBackgroundColor(gfx::Color::rgb(
            0.35 + 0.5 * std::abs(std::sin(hue * 6.283)), 0.45 + 0.3 * std::abs(std::cos(hue * 4)),
            0.55 + 0.35 * std::abs(std::sin(hue * 3 + 1))));
        return cell;
    }
    bool canMoveItem(ui::CollectionView&, ui::IndexPath) override { return true; }
    void moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) override {
        const int moved = items[static_cast<std::size_t>(from.item)];
        // Removing first makes the target count in the shortened list: moving 0 to 2 in 1, 2, 3, 4
        // gives 2, 3, 1, 4.
        items.erase(items.begin() + from.item);
        items.insert(items.begin() + to.item, moved);
    }
    std::optional<gfx::Size> sizeForItem(ui::CollectionView& view, ui::IndexPath) override {
        // The 40 covers the side insets of 10 each and leaves 20 for the two gaps. A width of 375
        // gives 111.67, rounded down to 111 so that three cards still fit.
        const double w = std::floor((view.bounds().width() - 40) / 3);
        return gfx::Size{w, w * 1.3};
    }
    std::optional<gfx::EdgeInsets> insetForSection(ui::CollectionView&, int) override {
        return gfx::EdgeInsets{10, 10, 10, 10};
    }
};

// The page's view keeps the grid's data alive; the grid holds it only weakly.
class GridPageView : public ui::View {
public:
    std::shared_ptr<Grid> source;

protected:
    using View::View;
};

std::shared_ptr<ui::View> gridPage(const gfx::Rect& frame) {
    auto holder = ui::make<GridPageView>(frame);
    auto grid = ui::CollectionView::create(holder->bounds());
    grid->setBackgroundColor(gfx::Color::white());
    // Registered before the data source is set, so the name is known when the first cell is asked
    // for.
    grid->registerCell("card", [] { return ui::make<NumberCell>(); });
    auto source = std::make_shared<Grid>();
    grid->setCollectionDelegate(source);
    grid->setDataSource(source);
    grid->setReorderingEnabled(true);
    grid->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    holder->source = source;
    holder->addSubview(grid);
    return holder;
}

const GalleryRegistration registration{{"Сетка (перетаскивание)", 20, gridPage}};

} // namespace
} // namespace gallery
