/*
 * Holds one titled group of form controls: it puts the title and controls into a view, stacks them
 * vertically, and finds the neighbour of a focused control. Layout runs block by block, each
 * updateAtY call returning the position to pass to the next block, with 0 marking the first. The
 * focus searches work within one block and return null at its end, which lets the caller carry on
 * in the adjoining block.
 */
#include "editing/EditorBlock.h"

#include "foundation/ui/DorvellaRowLook.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZTTextView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <algorithm>

// Controls of neither kind are left as they are, so a block may hold controls that draw no
// separators.
void SetEditControlSeparatorsHidden(ui::View& control, bool topHidden, bool bottomHidden) {
    if (auto* row = dynamic_cast<DorvellaRowLook*>(&control)) {
        row->setTopSeparatorHidden(topHidden);
        row->setBottomSeparatorHidden(bottomHidden);
        control.setNeedsDisplay();
    } else if (auto* button = dynamic_cast<SettingsButton*>(&control)) {
        button->setTopSeparatorHidden(topHidden);
        button->setBottomSeparatorHidden(bottomHidden);
    }
}

EditorBlock::EditorBlock(std::string title, Controls editControls)
    : m_title(std::move(title)), m_editControls(std::move(editControls)) {}

std::shared_ptr<EditorBlock> EditorBlock::initWithTitle(std::string title, Controls editControls) {
    return std::make_shared<EditorBlock>(std::move(title), std::move(editControls));
}

void EditorBlock::setTitle(std::string title) {
    m_title = std::move(title);
    // Before the block is added to a view there is no label; the stored text is then used when
    // addToSuperView makes it.
    if (m_titleLabel) {
        m_titleLabel->setText(m_title);
        m_titleLabel->sizeToFit();
    }
}

// Null is never held, even if the list had a null entry. The focus searches rely on this test
// before stepping past the control they find.
bool EditorBlock::holds(const ui::View* control) const {
    return control && std::any_of(m_editControls.begin(), m_editControls.end(),
                                  [control](const auto& c) { return c.get() == control; });
}

void EditorBlock::addToSuperView(ui::View& view) {
    m_titleLabel = ui::Label::create();
    m_titleLabel->setFont(Theme::lightFontWithSize(kTitleFontSize));
    m_titleLabel->setTextColor(Theme::grayTextColor());
    m_titleLabel->setBackgroundColor(gfx::Color::clear());
    m_titleLabel->setText(m_title);
    view.addSubview(m_titleLabel);
    for (const auto& control : m_editControls) {
        control->setAutoresizingMask(ui::FlexibleWidth);
        view.addSubview(control);
    }
}

double EditorBlock::updateAtY(double y, const HeightBlock& heightForEditControl) {
    bool first = true;
    for (const auto& control : m_editControls) {
        // A block's controls read as one bordered group: only the first shows its top line.
        SetEditControlSeparatorsHidden(*control, !first, false);
        first = false;
        if (auto* field = dynamic_cast<EditTextField*>(control.get())) {
            field->setReturnKeyType(ui::ReturnKeyType::Next);
            field->reloadInputViews();
        }
    }
    double titleHeight = 0;
    if (m_titleLabel) {
        m_titleLabel->sizeToFit();
        titleHeight = m_titleLabel->frame().height();
        // At y 0 the title is placed upwards from the controls, so that these start exactly
        // kBlockGap down. With a gap of 40, a title 16 high and a title gap of 6, the title sits
        // at 18 and the controls at 40.
        const double titleY = y == 0 ? kBlockGap - titleHeight - kTitleGap : y;
        m_titleLabel->setFrame({kTitleX, titleY, m_titleLabel->frame().width(), titleHeight});
        y = titleY + titleHeight + kTitleGap;
    } else {
        y = y == 0 ? kBlockGap : y + kTitleGap;
    }
    for (const auto& control : m_editControls) {
        const auto superview = control->superview();
        // A control not yet in a view has no parent to fill and keeps its own width.
        const double width = superview ? superview->bounds().width() : control->frame().width();
        const double height = heightForEditControl ? heightForEditControl(control, y) : kDefaultControlHeight;
        // A text view's rectangle is that of its row background; the text sits inset in it.
        if (auto* textView = dynamic_cast<ZTTextView*>(control.get()))
            textView->setOuterFrame({0, y, width, height});
        else
            control->setFrame({0, y, width, height});
        y += height;
    }
    // Takes off the room the next title will need, assuming it is as high as this one, so that
    // controls of adjoining blocks lie kBlockGap apart. With the same numbers, controls ending at
    // 84 return 84 + 40 - 16 - 6 = 102; the next title ends at 118 and its controls start at 124.
    return y + kBlockGap - titleHeight - kTitleGap;
}

// A responder outside this block, or null, starts the search at the first control, which is how
// focus enters from the block before. In a block of A, B and C, starting from A with B refused
// gives C. An empty predicate accepts every control.
std::shared_ptr<ui::View>
EditorBlock::findNextResponderAfterResponder(const ui::View* responder,
                                             const ResponderPredicate& shouldBecomeFirstResponder) const {
    auto it = m_editControls.begin();
    if (holds(responder)) {
        it = std::find_if(m_editControls.begin(), m_editControls.end(),
                          [responder](const auto& c) { return c.get() == responder; });
        ++it;
    }
    for (; it != m_editControls.end(); ++it)
        if (!shouldBecomeFirstResponder || shouldBecomeFirstResponder(*it))
            return *it;
    return nullptr;
}

// The mirror search: from C with B refused it gives A, and a responder from elsewhere starts it at
// the last control.
std::shared_ptr<ui::View> EditorBlock::findPrevioiusResponderBeforeResponder(
    const ui::View* responder, const ResponderPredicate& shouldBecomeFirstResponder) const {
    auto it = m_editControls.rbegin();
    if (holds(responder)) {
        it = std::find_if(m_editControls.rbegin(), m_editControls.rend(),
                          [responder](const auto& c) { return c.get() == responder; });
        ++it;
    }
    for (; it != m_editControls.rend(); ++it)
        if (!shouldBecomeFirstResponder || shouldBecomeFirstResponder(*it))
            return *it;
    return nullptr;
}
