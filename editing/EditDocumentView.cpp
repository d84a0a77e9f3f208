/*
 * Hosts a form in a scroll view, with an optional delete button under its last row.
 * setEditorBlocks creates the EditorLayout that builds the rows, and each layout pass asks it to
 * place them again. This view is that layout's delegate and forwards its questions about row
 * height and focus to the edit delegate. Responder and block queries go to the same layout and
 * find nothing until setEditorBlocks has run. The keyboard handlers own the scroll view's bottom
 * inset, which layoutSubviews reads back and keeps.
 */
#include "editing/EditDocumentView.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <algorithm>

void EditDocumentView::init() {
    DorvellaBackgroundView::init();
    m_scrollView = ui::ScrollView::create();
    m_scrollView->setAlwaysBounceVertical(true);
    // Created here but added to the scroll view only when setEditorBlocks asks for it;
    // layoutSubviews tells the two cases apart by its superview.
    m_deleteButton = ui::Button::create(ui::ButtonType::Custom);
    Theme::setUpButton(*m_deleteButton, LocalizedStringForKey("option.to.remove"), 0);
    // shared_from_this needs a shared_ptr that already owns the view, so init cannot run from a
    // constructor. The weak capture avoids a cycle, as the view owns the button.
    std::weak_ptr<EditDocumentView> weak = std::static_pointer_cast<EditDocumentView>(shared_from_this());
    m_deleteButton->addAction(
        [weak](ui::Control&) {
            if (const auto self = weak.lock())
                self->deleteButtonTap();
        },
        ui::ControlEvent::TouchUpInside);
}

void EditDocumentView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    addSubview(m_scrollView);
}

std::shared_ptr<EditDocumentViewDelegate> EditDocumentView::editDelegate() const {
    return m_editDelegate.lock();
}

void EditDocumentView::deleteButtonTap() {
    if (const auto d = editDelegate())
        d->editDocumentViewDidTapDeleteOption(*this);
}

void EditDocumentView::setEditorBlocks(EditorLayout::Blocks blocks, bool addDeleteButton,
                                       bool deleteButtonEnabled) {
    m_layout = std::make_shared<EditorLayout>();
    // The layout needs its blocks before it can build their controls into the scroll view.
    m_layout->setEditorBlocks(std::move(blocks));
    m_layout->buildLayoutWithView(*m_scrollView, *this);
    if (addDeleteButton)
        m_scrollView->addSubview(m_deleteButton);
    m_deleteButton->setEnabled(deleteButtonEnabled);
    setNeedsLayout();
}

void EditDocumentView::updateLayout() {
    if (!m_layout)
        return;
    // The returned bottom edge of the rows decides where the delete button goes. Its x is set
    // later, in layoutSubviews.
    const double bottom = m_layout->updateLayoutWithDelegate(*this);
    m_deleteButton->setBounds({0, 0, kDeleteButtonSize.width, kDeleteButtonSize.height});
    views::setY(*m_deleteButton, bottom + kContentBottomMargin);
}

void EditDocumentView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    m_scrollView->setFrame(bounds());
    updateLayout();
    // The bottom inset belongs to the keyboard band while it shows.
    const gfx::EdgeInsets insets{topLayoutGuideLength(), 0, scrolls::bottomInset(*m_scrollView), 0};
    // A form resting at its top keeps resting there, under the bars rather than behind them.
    const bool atTop = scrolls::contentOffsetY(*m_scrollView) == -m_scrollView->contentInset().top;
    // The test above has to run before this line, as it compares the offset with the old inset. If
    // the top inset grows from 64 to 88, a form resting at -64 moves to -88, while a form scrolled
    // elsewhere keeps its offset.
    m_scrollView->setContentInset(insets);
    if (atTop)
        scrolls::setContentOffsetY(*m_scrollView, -insets.top);
    m_scrollView->setScrollIndicatorInsets(insets);
    const bool hasDeleteButton = m_deleteButton->superview() == m_scrollView;
    // Without the delete button the content ends at the last control; with no controls either,
    // only the bottom margin is left.
    double bottom = hasDeleteButton ? m_deleteButton->frame().maxY() : 0;
    if (!hasDeleteButton)
        if (const auto last = lastEditControl())
            bottom = last->frame().maxY();
    m_scrollView->setContentSize({kContentWidth, bottom + kContentBottomMargin});
    views::setX(*m_deleteButton, (bounds().width() - m_deleteButton->frame().width()) / 2);
}

void EditDocumentView::adjustLayoutContentOffset() {
    std::weak_ptr<ui::ScrollView> weakScroll = m_scrollView;
    const double keyboardHeight = m_keyboardHeight;
    // The scroll runs with the keyboard's own animation properties, so the two move together. The
    // block holds the scroll view weakly and uses the height copied above, so it does not need
    // this view.
    ZFKeyboardObserver::sharedKeyboardObserver().animateWithKeyboardProperties([weakScroll, keyboardHeight] {
        if (const auto scroll = weakScroll.lock())
            scrolls::adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(*scroll, keyboardHeight);
    });
}

void EditDocumentView::adjustLayoutContentOffsetForBottomEditControl(
    const std::shared_ptr<ui::View>& control) {
    if (!control)
        return;
    // The target is worked out before the animation starts. The offset is then set unanimated
    // inside the block, because the surrounding animate call already supplies the movement.
    const auto offset = scrolls::scrollContentOffsetForViewAtBottomPosition(*m_scrollView, *control, 0, true);
    std::weak_ptr<ui::ScrollView> weakScroll = m_scrollView;
    ui::View::animate(kBottomControlScrollDuration, [weakScroll, offset] {
        if (const auto scroll = weakScroll.lock())
            scroll->setContentOffset(offset, false);
    });
}

// Does nothing unless the text view is first responder and reports a caret rectangle.
void EditDocumentView::keepCaretInSight(const ui::TextView& text) {
    const auto caret = text.isFirstResponder() ? text.textInputRect() : std::nullopt;
    if (!caret)
        return;
    const gfx::Point offset =
        scrolls::contentOffsetRevealingRect(*m_scrollView, m_scrollView->convertRectFromView(*caret, nullptr));
    // Typing where the caret is already in sight gives the same y, so the form is not scrolled at
    // every key.
    if (offset.y != scrolls::contentOffsetY(*m_scrollView))
        m_scrollView->setContentOffset(offset, false);
}

EditorLayout::View EditDocumentView::nextResponderAfter(const ui::View* control) {
    return m_layout ? m_layout->nextResponderAfter(control, *this) : nullptr;
}

EditorLayout::View EditDocumentView::previousResponderBefore(const ui::View* control) {
    return m_layout ? m_layout->previousResponderBefore(control, *this) : nullptr;
}

EditorLayout::View EditDocumentView::nextResponderWithDelegate() {
    return m_layout ? m_layout->nextResponderWithDelegate(*this) : nullptr;
}

EditorLayout::View EditDocumentView::previousResponderWithDelegate() {
    return m_layout ? m_layout->previousResponderWithDelegate(*this) : nullptr;
}

std::shared_ptr<EditorBlock> EditDocumentView::editorBlockForEditControl(const ui::View* control) const {
    return m_layout ? m_layout->editorBlockForEditControl(control) : nullptr;
}

void EditDocumentView::updateKeyboardAccessoryInputView(KeyboardAccessoryInputView& view,
                                                        const ui::View* forEditControl) {
    if (m_layout)
        m_layout->updateKeyboardAccessoryInputView(view, forEditControl, *this);
}

EditorLayout::View EditDocumentView::firstResponder() const {
    return m_layout ? m_layout->firstResponder() : nullptr;
}

EditorLayout::View EditDocumentView::bottomResponderWithDelegate() {
    return m_layout ? m_layout->bottomResponderWithDelegate(*this) : nullptr;
}

std::optional<std::size_t> EditDocumentView::indexOfEditorBlock(const EditorBlock& block) const {
    return m_layout ? m_layout->indexOfEditorBlock(block) : std::nullopt;
}

EditorLayout::View EditDocumentView::topResponderWithDelegate() {
    return m_layout ? m_layout->topResponderWithDelegate(*this) : nullptr;
}

EditorLayout::View EditDocumentView::lastEditControl() const {
    return m_layout ? m_layout->lastEditControl() : nullptr;
}

// Without a delegate every row gets the default height.
double EditDocumentView::editorLayout(const EditorLayout&, const EditorBlock& block,
                                      const std::shared_ptr<ui::View>& control, double atY) {
    if (const auto d = editDelegate())
        return d->editDocumentViewPrefferedHeightForEditControl(*this, block, control, atY);
    return EditorBlock::kDefaultControlHeight;
}

// Without a delegate the answer is no, so no control is offered focus.
bool EditDocumentView::editorLayoutEditControlShouldBecomeFirstResponder(
    const EditorLayout&, const EditorBlock& block, const std::shared_ptr<ui::View>& control) {
    const auto d = editDelegate();
    return d && d->editDocumentViewEditControlShouldBecomeFirstResponder(*this, block, control);
}

void EditDocumentView::keyboardWillShow(ZFKeyboardObserver& observer, const ZFKeyboardProperties&, bool) {
    // Stored before adjustLayoutContentOffset, which copies m_keyboardHeight for its animation.
    // The height is measured in this view's coordinates, the ones its scroll view is laid out in.
    m_keyboardHeight = observer.keyboardFrameInViewCoordinates(*this).height();
    // The inset goes in first, so that the last rows have room to scroll above the keyboard.
    scrolls::setBottomInset(*m_scrollView, m_keyboardHeight);
    adjustLayoutContentOffset();
}

void EditDocumentView::keyboardWillHide(ZFKeyboardObserver& observer, const ZFKeyboardProperties&) {
    std::weak_ptr<ui::ScrollView> weakScroll = m_scrollView;
    observer.animateWithKeyboardProperties([weakScroll] {
        const auto scroll = weakScroll.lock();
        if (!scroll)
            return;
        // The inset has to go before the furthest offset is read, or that offset would still count
        // the keyboard's room. With content 1000 high in a view of 600 and a keyboard of 300, the
        // limit falls from 700 to 400, and a form at 700 comes down to 400.
        scrolls::setBottomInset(*scroll, 0);
        // A form scrolled to its end for the keyboard comes down with it, not leaving the room the
        // keyboard took empty under its last row.
        const double lowest = scroll->maximumContentOffset().y;
        // A form within the new limit stays where the user left it.
        if (scrolls::contentOffsetY(*scroll) > lowest)
            scrolls::setContentOffsetY(*scroll, lowest);
    });
}
