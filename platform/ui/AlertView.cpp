/*
 * Turns a title, a message and button titles into the content of a card view, and sends its
 * presses back to pressButton(). An index is a place in m_buttons; makeView() changes only the
 * order of drawing, so an index means the same button wherever it stands. The content is copied
 * when the card is presented, so a button added later is not on it.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/AlertCardView.h"

namespace ui {

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    std::shared_ptr<AlertView> alert(new AlertView(std::move(title), std::move(message)));
    if (cancelButtonTitle) {
        alert->m_buttons.push_back(std::move(*cancelButtonTitle));
        alert->m_cancelIndex = 0;
    }
    for (auto& other : otherButtonTitles)
        alert->m_buttons.push_back(std::move(other));
    return alert;
}

int AlertView::addButtonWithTitle(std::string title) {
    m_buttons.push_back(std::move(title));
    return numberOfButtons() - 1;
}

int AlertView::firstOtherButtonIndex() const {
    // With only a cancel button first is 1, which is past the end, so the answer is -1.
    const int first = m_cancelIndex == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

int AlertView::defaultButtonIndex() const {
    // A preferred index out of range is passed over and the plain rules decide: cancel and one
    // other give 1, two buttons without a cancel give -1.
    if (m_preferredIndex >= 0 && m_preferredIndex < numberOfButtons())
        return m_preferredIndex;
    if (numberOfButtons() == 1)
        return 0;
    const bool hasCancel = m_cancelIndex >= 0;
    return hasCancel && numberOfButtons() == 2 ? firstOtherButtonIndex() : -1;
}

std::shared_ptr<View> AlertView::makeView(Window& /*window*/) {
    AlertCardView::Content content;
    content.title = title();
    content.message = m_message;
    content.twoAcross = numberOfButtons() == 2;
    content.defaultButton = defaultButtonIndex();
    content.cancelButton = m_cancelIndex;
    content.keepClearOf = m_keepClearOf;
    // Cancel at 0 with others at 1 and 2 is drawn as 1, 2, 0; with a single other it is drawn as
    // 0, 1.
    std::vector<AlertCardView::Button> buttons;
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == m_cancelIndex)
            continue;
        buttons.push_back({buttonTitleAtIndex(i), i, false, false, false});
    }
    if (m_cancelIndex >= 0) {
        // Cancel stands first of two side by side, last in a column; it is the bold one.
        const AlertCardView::Button cancel{buttonTitleAtIndex(m_cancelIndex), m_cancelIndex, true, false,
                                           false};
        if (content.twoAcross)
            buttons.insert(buttons.begin(), cancel);
        else
            buttons.push_back(cancel);
    }
    content.buttons = std::move(buttons);
    auto card = AlertCardView::create(std::move(content));
    // The alert owns this view, so a strong pointer in the callback would close a cycle and
    // neither would be freed.
    std::weak_ptr<AlertBase> weak = weak_from_this();
    card->onButton = [weak](int index) {
        if (const auto self = weak.lock())
            self->pressButton(index);
    };
    return card;
}

} // namespace ui
