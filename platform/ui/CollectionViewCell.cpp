/*
 * Keeps a cell's looks in step with its highlighted and selected flags. Either setter, on a real
 * change, stores the flag, has showState update the selected background and the images, then calls
 * stateDidChange, so an override finds the looks already updated. init must run first, since
 * showState and layoutSubviews use the content view it makes.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/ImageView.h"

namespace ui {
namespace {

void highlightImages(View& view, bool highlighted) {
    for (const auto& child : view.subviews()) {
        if (auto* image = dynamic_cast<ImageView*>(child.get()))
            image->setHighlighted(highlighted);
        highlightImages(*child, highlighted);
    }
}

} // namespace

void CollectionViewCell::init() {
    View::init();
    m_contentView = View::create(bounds());
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    // Index 0 puts it behind the content view and the selected background alike.
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    if (m_selectedBackgroundView) {
        insertSubviewBelow(m_selectedBackgroundView, *m_contentView);
        m_selectedBackgroundView->setClipsToBounds(true);
    }
    // A view set while the cell is already selected or highlighted shows at once; otherwise it
    // starts hidden.
    showState();
    setNeedsLayout();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    showState();
    stateDidChange();
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    showState();
    stateDidChange();
}

void CollectionViewCell::showState() {
    // Either flag is enough: a selected cell whose highlight ends keeps its selected look.
    const bool on = m_highlighted || m_selected;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!on);
    highlightImages(*m_contentView, on);
}

void CollectionViewCell::layoutSubviews() {
    const gfx::Rect b = bounds();
    m_contentView->setFrame(b);
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(b);
}

} // namespace ui
