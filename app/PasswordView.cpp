/*
 * Places an annotation, an edit view and an optional digit pad, with one arrangement for the phone
 * and another for the tablet. The setters for edit view and pad may run in either order: each
 * swaps its subview, passes the pad on to the edit view and asks for a new layout. Both layouts
 * measure what the keyboard or pad covers and position the edit view by its centre line. init must
 * have made the label and the block before they run.
 */
#include "app/PasswordView.h"

#include "app/DorvellaInput.h"
#include "app/PasswordEdit.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "platform/ui/Label.h"

#include <algorithm>

void PasswordView::init() {
    DorvellaBackgroundView::init();
    m_annotationLabel = ui::Label::create();
    m_annotationLabel->setBackgroundColor(gfx::Color::clear());
    m_annotationLabel->setTextColor(Theme::grayTextColor());
    m_annotationLabel->setFont(Theme::fontWithSize(15));
    m_annotationLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_annotationLabel->setNumberOfLines(0);
    m_inputBlockView = ui::View::create();
    m_inputBlockView->setBackgroundColor(gfx::Color::white(1, 0.3));
}

void PasswordView::buildLayoutIphone() {
    addSubview(m_annotationLabel);
    addSubview(m_inputBlockView);
}

void PasswordView::buildLayoutIpad() {
    addSubview(m_annotationLabel);
}

void PasswordView::setAnnotation(const std::string& annotation) {
    m_annotationLabel->setText(annotation);
    setNeedsLayout();
}

void PasswordView::setEditView(std::shared_ptr<PasswordEdit> editView) {
    if (m_editView)
        m_editView->removeFromSuperview();
    m_editView = std::move(editView);
    if (m_editView) {
        // The phone nests the edit view in the block, which only buildLayoutIphone adds to the
        // view.
        if (isUserInterfaceIdiomIphone())
            m_inputBlockView->addSubview(m_editView);
        else
            addSubview(m_editView);
        m_editView->setInputView(m_inputView);
    }
    setNeedsLayout();
}

void PasswordView::setInputView(std::shared_ptr<DorvellaInput> inputView) {
    if (m_inputView)
        m_inputView->removeFromSuperview();
    m_inputView = std::move(inputView);
    if (m_inputView)
        addSubview(m_inputView);
    if (m_editView)
        m_editView->setInputView(m_inputView);
    setNeedsLayout();
}

gfx::Rect PasswordView::questionFrame() const {
    // A null rectangle stands for a missing annotation, so an empty label does not widen the
    // result. The field is converted because its parent on the phone is the block, not this view.
    gfx::Rect frame = m_annotationLabel->text().empty() ? gfx::Rect::null() : m_annotationLabel->frame();
    if (m_editView) {
        const gfx::Rect field = m_editView->convertRectToView(m_editView->readableFrame(), this);
        frame = frame.isNull() ? field : frame.unionWith(field);
    }
    return frame;
}

double PasswordView::keyboardCoverHeight() const {
    return ZFKeyboardObserver::sharedKeyboardObserver().keyboardFrameInViewCoordinates(*this).height();
}

double PasswordView::keyboardHeight() const {
    // In a view 1000 high, a pad at y 600 with a top inset of 10 gives 390.
    if (m_inputView)
        return bounds().height() - m_inputView->frame().y() - m_inputView->contentOffset().top;
    return keyboardCoverHeight();
}

void PasswordView::layoutSubviewsIphone() {
    const auto size = bounds().size;
    const double top = topLayoutGuideLength();
    m_annotationLabel->setFrame({kSideMargin, top, size.width - 2 * kSideMargin, kAnnotationHeightIphone});
    const double blockY = top + kAnnotationHeightIphone;
    m_inputBlockView->setFrame({0, blockY, size.width, size.height - blockY});
    if (!m_editView)
        return;
    const auto block = m_inputBlockView->bounds().size;
    const double free = block.height - keyboardCoverHeight();
    // With 284 free and a centre line at 40, centring gives 102, so the limit of 27.5 wins. The
    // height of 256.5 then ends the edit view where the keyboard begins.
    const double y = std::min(free * 0.5 - m_editView->editCenterLineY(), kEditTopLimitIphone);
    m_editView->setFrame({kEditInsetIphone, y, block.width - 2 * kEditInsetIphone, free - y});
}

void PasswordView::layoutSubviewsIpad() {
    const auto size = bounds().size;
    const double labelWidth = size.width - 2 * kSideMargin;
    const double labelHeight =
        m_annotationLabel->text().empty() ? 0 : m_annotationLabel->sizeThatFits({labelWidth, 1e6}).height;
    // The pad is placed before the margin is worked out, because keyboardHeight reads its frame.
    // In a height of 1000, a pad 450 high ends at 1000, while one 300 high ends at 820.
    if (m_inputView) {
        const auto pad = m_inputView->sizeThatFits(size);
        const double bottom =
            pad.height >= 0.4 * size.height ? size.height : size.height - 0.18 * size.height;
        m_inputView->setFrame({(size.width - pad.width) / 2, bottom - pad.height, pad.width, pad.height});
    }
    const double top = topLayoutGuideLength();
    const double bottomGuide = bottomLayoutGuideLength();
    const double center = m_editView ? m_editView->editCenterLineY() : 0;
    // Counts the edit view as twice its centre line. With height 1024, top 64, no bottom guide,
    // 400 covered, label 40 and centre 30, the block is 152 and the margin 204, so the label
    // starts at 268 and the edit view at 360.
    const double block = labelHeight + kAnnotationToEditIpad + 2 * center;
    const double margin = (size.height - top - bottomGuide - keyboardHeight() - block) / 2;
    m_annotationLabel->setFrame({kSideMargin, top + margin, labelWidth, labelHeight});
    if (m_editView)
        m_editView->setFrame({(size.width - kEditWidthIpad) / 2,
                              top + margin + labelHeight + kAnnotationToEditIpad, kEditWidthIpad,
                              block + margin - bottomGuide});
}
