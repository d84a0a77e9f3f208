#pragma once

#include "platform/ui/AlertBase.h"

#include <optional>

namespace ui {

enum class ActionSheetStyle { Default, BlackTranslucent };

// A choice of actions: the destructive button (index 0 when there is one), the others in order,
// the cancel button last. On the phone the buttons rise from the bottom edge with cancel apart
// below them; on the tablet they float in the middle without the cancel button, and a tap outside
// dismisses with the cancel index. Escape does what the cancel button (or the tap outside) does;
// Return chooses nothing.
class ActionSheet final : public AlertBase {
public:
    static std::shared_ptr<ActionSheet> create(std::string title,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});

    int destructiveButtonIndex() const { return m_destructiveIndex; }
    // The first button that is neither destructive nor cancel (-1 when none).
    int firstOtherButtonIndex() const;
    // A line under the title that says more (why a choice is missing); empty: none.
    const std::string& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    ActionSheetStyle style() const { return m_style; }
    void setStyle(ActionSheetStyle style) { m_style = style; }

    // Shows the sheet in the key window; the view only says where the phone's sheet belongs.
    void showInView(const std::shared_ptr<View>& view);

protected:
    explicit ActionSheet(std::string title) : AlertBase(std::move(title)) {}
    std::shared_ptr<View> makeView(Window& window) override;

private:
    int m_destructiveIndex{-1};
    std::string m_message;
    ActionSheetStyle m_style{ActionSheetStyle::Default};
};

} // namespace ui
