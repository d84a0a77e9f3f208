/*
 * Adds to a text view a background that lives beside it in the same parent, just below it, and
 * reports finished edit actions to a delegate. The outer frame is the background's rectangle, and
 * the insets turn it into the text's own frame and back. Layout and changes of parent bring the
 * background along.
 */
#include "foundation/ui/ZTTextView.h"

gfx::Rect ZTTextView::frameWithBackgroundInsets(const gfx::Rect& r, const gfx::EdgeInsets& i) {
    // Right and bottom insets move their edges by their signed value, so negative ones shrink.
    // Left 5, top 3, right -5, bottom -3 turn 100 by 40 at 0, 0 into 90 by 34 at 5, 3.
    return {r.x() + i.left, r.y() + i.top, r.width() + i.right - i.left, r.height() + i.bottom - i.top};
}

gfx::Rect ZTTextView::frameWithoutBackgroundInsets(const gfx::Rect& r, const gfx::EdgeInsets& i) {
    return {r.x() - i.left, r.y() - i.top, r.width() - i.right + i.left, r.height() - i.bottom + i.top};
}

void ZTTextView::setBackgroundView(std::shared_ptr<ui::View> view) {
    // didMoveToSuperview passes the current view in again, so only a different one is taken out.
    if (m_backgroundView && m_backgroundView != view)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (!m_backgroundView)
        return;
    if (auto parent = superview()) {
        parent->insertSubviewBelow(m_backgroundView, *this);
        placeBackground();
    }
}

void ZTTextView::setBackgroundViewInsets(const gfx::EdgeInsets& insets) {
    // Read with the old insets, so the background stays put and the text's frame takes up the
    // change.
    const gfx::Rect outer = outerFrame();
    m_backgroundInsets = insets;
    if (superview())
        setOuterFrame(outer);
}

void ZTTextView::setOuterFrame(const gfx::Rect& rect) {
    setFrame(frameWithBackgroundInsets(rect, m_backgroundInsets));
    if (m_backgroundView)
        m_backgroundView->setFrame(rect);
}

gfx::Rect ZTTextView::outerFrame() const {
    return frameWithoutBackgroundInsets(frame(), m_backgroundInsets);
}

void ZTTextView::placeBackground() {
    // Both frames are in parent coordinates, so they match only under the same parent.
    if (m_backgroundView && m_backgroundView->superview() == superview())
        m_backgroundView->setFrame(outerFrame());
}

void ZTTextView::layoutSubviews() {
    TextView::layoutSubviews();
    placeBackground();
}

void ZTTextView::boundsSizeDidChange() {
    TextView::boundsSizeDidChange();
    // A new size asks for layout, which places the background again.
    setNeedsLayout();
}

void ZTTextView::didMoveToSuperview() {
    TextView::didMoveToSuperview();
    if (!m_backgroundView)
        return;
    if (superview())
        setBackgroundView(m_backgroundView);
    else
        m_backgroundView->removeFromSuperview();
}

bool ZTTextView::canPerformAction(ui::EditAction action) const {
    if (m_canPerformAction)
        return m_canPerformAction(*this, action);
    return TextView::canPerformAction(action);
}

void ZTTextView::performAction(ui::EditAction action) {
    // The action runs first, so the delegate hears of it afterwards. A delegate of another type is
    // told nothing here.
    TextView::performAction(action);
    auto delegate = std::dynamic_pointer_cast<ZTTextViewDelegate>(this->delegate().lock());
    if (!delegate)
        return;
    switch (action) {
    case ui::EditAction::Copy:
        delegate->textViewDidCopy(*this);
        break;
    case ui::EditAction::Cut:
        delegate->textViewDidCut(*this);
        break;
    case ui::EditAction::Delete:
        delegate->textViewDidDelete(*this);
        break;
    case ui::EditAction::Paste:
        delegate->textViewDidPaste(*this);
        break;
    case ui::EditAction::Select:
        delegate->textViewDidSelect(*this);
        break;
    case ui::EditAction::SelectAll:
        delegate->textViewDidSelectAll(*this);
        break;
    case ui::EditAction::Undo:
    case ui::EditAction::Redo:
        break;
    }
}
