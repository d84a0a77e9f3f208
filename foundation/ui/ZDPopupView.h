#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Button;
} // namespace ui

// The program's own dialog: a white card of a fixed width per idiom with an optional blue title
// in a band at the top (a titled card shows the "zdPopup" picture behind everything), an optional
// blue spinner, a grey message and up to two buttons: cancel on the left, one more on the right.
class ZDPopupView : public ui::View {
public:
    using Action = std::function<void(const std::shared_ptr<ZDPopupView>&)>;

    static std::shared_ptr<ZDPopupView> create() { return ui::make<ZDPopupView>(); }
    void init() override;

    // An empty title removes the band's picture and makes the card white again.
    void setTitle(const std::string& title);
    std::string title() const { return m_titleLabel->text(); }
    // While the popup is on screen, it is resized and re-centred for the new text.
    void setMessage(const std::string& message);
    void setAttributedMessage(const gfx::AttributedString& message);
    void setAttributedMessage(const std::string& text, double lineSpacing, gfx::TextAlignment alignment);
    std::string message() const { return m_messageLabel->text(); }
    // Yes: a new running blue spinner under the title (an earlier one goes); no: none.
    void setActivityIndicator(bool shown);
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicator() const {
        return m_activityIndicator;
    }
    // A brown button on the left; its tap calls the action with the popup (none: the tap does nothing).
    void setCancelButtonWithTitle(const std::string& title, Action action);
    // The second button, styled by type (0 red, 1 blue, 2 brown).
    void addButtonWithTitle(const std::string& title, int type, Action action);

    const std::shared_ptr<ui::Button>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<ui::Button>& otherButton() const { return m_otherButton; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return m_messageLabel; }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return m_backgroundImage; }

    void layoutSubviews() override;
    // Shown by the popup presenter, it answers keys as an alert does: Escape is its cancel button,
    // Return the button besides it, unless that one is red (it removes something: then Return
    // cancels too) or missing (the cancel button alone answers both).
    bool keyDown(const ui::KeyPress& press) override;
    // The argument is ignored: the width is the idiom's, the height follows the content.
    gfx::Size sizeThatFits(gfx::Size size) const override;

    static gfx::Font titleFont();
    // The title font, made smaller as far as needed for the title to fit the band on one line.
    static gfx::Font titleFontFitting(const std::string& title);
    static gfx::Font messageFont();
    static double titleHeight();
    static double popupWidth();

protected:
    ZDPopupView() = default;

private:
    std::shared_ptr<ui::Button> makeButton(const std::string& title, int type, Action action);
    void contentChanged();
    double messageHeight(double width) const;

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_messageLabel;
    std::shared_ptr<ui::ImageView> m_backgroundImage;
    std::shared_ptr<ui::ActivityIndicatorView> m_activityIndicator;
    std::shared_ptr<ui::Button> m_cancelButton;
    std::shared_ptr<ui::Button> m_otherButton;
    int m_otherButtonType{0};
};
