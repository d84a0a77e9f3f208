#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The bubble of the edit menu: items in a row on a dark rounded band with an arrow towards the
// target. Knows nothing of responders: a tap on an item calls onChoose with its action.
class EditMenuView : public View {
public:
    struct Item {
        EditAction action;
        std::string title;
    };

    static std::shared_ptr<EditMenuView> create() { return make<EditMenuView>(); }

    // Sets the items and places the bubble for a target rectangle within the given bounds
    // (window coordinates): above the target when there is room, else below it.
    void configure(std::vector<Item> items, const gfx::Rect& target, const gfx::Rect& within);
    const std::vector<Item>& items() const { return m_items; }
    // The frame of an item in the bubble's coordinates.
    gfx::Rect itemRect(std::size_t index) const;

    std::function<void(EditAction)> onChoose;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesEnded(const Touch& touch) override;
    void touchesBegan(const Touch& /*touch*/) override {}
    void touchesMoved(const Touch& /*touch*/) override {}

    static constexpr double kBubbleHeight = 36;
    static constexpr double kArrow = 8;

protected:
    EditMenuView() = default;

private:
    std::vector<Item> m_items;
    std::vector<double> m_widths;
    bool m_arrowUp{false};
    double m_arrowX{0};
};

} // namespace ui
