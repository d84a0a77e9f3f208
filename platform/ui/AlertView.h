#pragma once

#include "platform/ui/AlertBase.h"

#include <functional>
#include <optional>

namespace ui {

// An alert: a card in the middle of the key window with a title (may be empty), a message and
// buttons. The cancel button has index 0 when there is one; the others follow in order. Two
// buttons stand side by side (cancel on the left), more stand in a column (cancel last). Return
// presses the default button and Escape the cancel button.
class AlertView final : public AlertBase {
public:
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::optional<std::string> cancelButtonTitle = std::nullopt,
                                             std::vector<std::string> otherButtonTitles = {});

    const std::string& message() const { return m_message; }
    // Adds a button after the others; answers its index.
    int addButtonWithTitle(std::string title);
    // The first button after the cancel button (-1 when none).
    int firstOtherButtonIndex() const;
    // The button Return presses: the preferred button when one is set, else the only button, or the
    // only one besides cancel; -1 when the choice is not that plain.
    int defaultButtonIndex() const;
    // Makes Return press this button. A confirmation of something that cannot be undone prefers
    // its cancel button, so that a stray Return erases nothing.
    void setPreferredButtonIndex(int index) { m_preferredIndex = index; }
    // What the card keeps in sight when there is room beside it (AlertCardView::Content), such as
    // the field the alert is about; set before show.
    void setKeepClearOf(std::function<gfx::Rect(const View& card)> area) { m_keepClearOf = std::move(area); }

protected:
    AlertView(std::string title, std::string message)
        : AlertBase(std::move(title)), m_message(std::move(message)) {}
    std::shared_ptr<View> makeView(Window& window) override;

private:
    std::string m_message;
    int m_preferredIndex{-1};
    std::function<gfx::Rect(const View& card)> m_keepClearOf;
};

} // namespace ui
