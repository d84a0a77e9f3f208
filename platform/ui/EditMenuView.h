#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The bubble of the edit menu: items in a row on a dark rounded band with an arrow towards the
// target. Items that the bounds cannot hold in one row go on further pages, which a tap on the
// arrow at the band's right end (next) or left end (previous) shows in its place; the band keeps
// its size from page to page. Knows nothing of responders: a tap on an item calls onChoose with
// its action.
class EditMenuView : public View {
public:
    struct Item {
        EditAction action;
        std::string title;
    };

    static std::shared_ptr<EditMenuView> create() { return make<EditMenuView>(); }

    // Sets the items and places the bubble for a target rectangle within the given bounds
    // (window coordinates): above the target when there is room, else below it, else (a target
    // taller than the room) at the top of its shown part. Shows the first page.
    void configure(std::vector<Item> items, const gfx::Rect& target, const gfx::Rect& within);
    const std::vector<Item>& items() const { return m_items; }
    // The frame of an item in the bubble's coordinates; empty while its page is not shown.
    gfx::Rect itemRect(std::size_t index) const;
    std::size_t pageCount() const { return m_pages.size(); }
    std::size_t page() const { return m_page; }
    // The arrows that turn to the next and the previous page; empty where there is none.
    gfx::Rect nextPageRect() const;
    gfx::Rect previousPageRect() const;

    std::function<void(EditAction)> onChoose;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesEnded(const Touch& touch) override;
    void touchesBegan(const Touch& /*touch*/) override {}
    void touchesMoved(const Touch& /*touch*/) override {}

    static constexpr double kBubbleHeight = 36;
    static constexpr double kArrow = 8;
    // The width of a page arrow's cell.
    static constexpr double kPageArrowWidth = 32;

protected:
    EditMenuView() = default;

private:
    // A cell of the page shown: an item, or an arrow that turns the page by `turn`.
    struct Cell {
        std::size_t item{0};
        int turn{0};
        double x{0};
        double width{0};
    };
    // Lays the cells of the shown page out over the bubble's width.
    void layOutPage();
    gfx::Rect cellRect(const Cell& cell) const;

    std::vector<Item> m_items;
    std::vector<double> m_widths;
    // The items of each page, in order.
    std::vector<std::vector<std::size_t>> m_pages;
    std::size_t m_page{0};
    std::vector<Cell> m_cells;
    bool m_arrowUp{false};
    double m_arrowX{0};
};

} // namespace ui
