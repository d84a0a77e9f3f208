/*
 * Builds a list of action buttons and turns it into a card view whose layout depends on the device
 * idiom. create fixes the button order and the special indices; makeView later reads them, and the
 * card's callbacks carry the chosen index back to the sheet.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/gfx/Screen.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<ActionSheet> ActionSheet::create(std::string title,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    // make_shared cannot reach the protected constructor, hence the plain new.
    std::shared_ptr<ActionSheet> sheet(new ActionSheet(std::move(title)));
    if (destructiveButtonTitle) {
        sheet->m_buttons.push_back(std::move(*destructiveButtonTitle));
        sheet->m_destructiveIndex = 0;
    }
    for (auto& other : otherButtonTitles)
        sheet->m_buttons.push_back(std::move(other));
    if (cancelButtonTitle) {
        sheet->m_buttons.push_back(std::move(*cancelButtonTitle));
        // Read after the push, so it names the last button: one destructive, two others and cancel
        // give cancel index 3, and firstOtherButtonIndex then gives 1.
        sheet->m_cancelIndex = sheet->numberOfButtons() - 1;
    }
    return sheet;
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != m_destructiveIndex && i != m_cancelIndex)
            return i;
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& /*view*/) {
    show();
}

std::shared_ptr<View> ActionSheet::makeView(Window& /*window*/) {
    const bool pad = gfx::Screen::main().idiom() == gfx::Idiom::Pad;
    AlertCardView::Content content;
    content.title = title();
    content.message = m_message;
    content.placement = pad ? AlertCardView::Placement::Centre : AlertCardView::Placement::Bottom;
    content.cardWidth = 320;
    content.spansWidth = !pad;
    // No default: Return must not choose among actions (one may destroy); Escape cancels.
    content.cancelButton = m_cancelIndex;
    for (int i = 0; i < numberOfButtons(); ++i) {
        const bool cancel = i == m_cancelIndex;
        // Each button carries its index in the sheet's full list, so leaving cancel out on the pad
        // does not renumber the others.
        if (cancel && pad)
            continue;
        content.buttons.push_back({buttonTitleAtIndex(i), i, cancel, i == m_destructiveIndex, cancel});
    }
    auto card = AlertCardView::create(std::move(content));
    // The callbacks hold the sheet weakly, so the card neither keeps it alive nor reaches it once
    // it is gone.
    std::weak_ptr<AlertBase> weak = weak_from_this();
    card->onButton = [weak](int index) {
        if (const auto self = weak.lock())
            self->pressButton(index);
    };
    if (pad) {
        card->setBackgroundColor(gfx::Color::black(0.1));
        card->onBackdrop = [weak] {
            if (const auto self = weak.lock())
                self->dismissWithClickedButtonIndex(self->cancelButtonIndex(), true);
        };
    }
    return card;
}

} // namespace ui
