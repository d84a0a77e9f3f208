#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

#include <memory>

namespace ui {

// A row of a table view: the collection cell's content, background and selected-background
// views, plus the default style's text label (made on first use) inset from the left.
class TableViewCell : public CollectionViewCell {
public:
    static constexpr double kTextInset = 15;

    static std::shared_ptr<TableViewCell> create() { return make<TableViewCell>(); }
    const std::shared_ptr<Label>& textLabel();
    // No selected background at all while off (the row only tells its delegate).
    bool showsSelection() const { return m_showsSelection; }
    void setShowsSelection(bool shows);

    void layoutSubviews() override;

protected:
    using CollectionViewCell::CollectionViewCell;
    void stateDidChange() override;

private:
    std::shared_ptr<Label> m_textLabel;
    bool m_showsSelection{true};
};

} // namespace ui
