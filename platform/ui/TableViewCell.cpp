/*
 * Adds to the collection cell a text label made on first request and a setting that keeps the
 * selected background hidden.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = Label::create();
        m_textLabel->setFont(gfx::Font::systemFont(17));
        contentView()->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

void TableViewCell::setShowsSelection(bool shows) {
    if (shows == m_showsSelection)
        return;
    m_showsSelection = shows;
    stateDidChange();
}

void TableViewCell::stateDidChange() {
    CollectionViewCell::stateDidChange();
    // The base class runs first because it may show the selected background again; hiding it has
    // to come last.
    if (const auto& selected = selectedBackgroundView(); selected && !m_showsSelection)
        selected->setHidden(true);
}

void TableViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    if (m_textLabel) {
        const gfx::Rect b = contentView()->bounds();
        // A content view 320 wide gives a label 290 wide; under 30 the width stays 0.
        m_textLabel->setFrame(
            gfx::Rect(kTextInset, 0, std::max(0.0, b.width() - 2 * kTextInset), b.height()));
    }
}

} // namespace ui
