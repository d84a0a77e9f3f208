#pragma once

#include "app/PasswordEdit.h"
#include "app/PasswordInputFilter.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

// The common part of the three password edit views: the delegate, the lengths, the busy flag and
// the hint button (a 44-point "passwordHintIcon" button that tells the delegate). The kinds place
// the button and override what they show.
class AbsPasswordEditView : public PasswordEdit {
public:
    static constexpr double kHintButtonSize = 44;

    void layoutSubviews() override;

    double editCenterLineY() const override { return 22; }
    void setInputView(const std::shared_ptr<DorvellaInput>& /*inputView*/) override {}
    void setDelegate(std::weak_ptr<PasswordEditDelegate> delegate) override {
        m_delegate = std::move(delegate);
    }
    void setMinimumInputLength(int length) override { m_minimumInputLength = length; }
    void setMaximumInputLength(int length) override { m_maximumInputLength = length; }
    void setBusy(bool busy) override { m_busy = busy; }
    void setInvalidStyle(bool /*invalid*/) override {}
    void setText(const std::string& /*text*/) override {}
    void setPlaceholder(const std::string& /*placeholder*/) override {}
    void setKeyboardType(ui::KeyboardType /*type*/) override {}
    void setReturnKeyType(ui::ReturnKeyType /*type*/) override {}
    void setAutocapitalizationType(ui::Capitalization /*type*/) override {}
    void setEnablesReturnKeyAutomatically(bool /*enables*/) override {}
    void setHintButtonHidden(bool hidden) override;
    void setFont(const gfx::Font& /*font*/) override {}
    void setTextColor(const gfx::Color& /*color*/) override {}
    void setPlaceholderColor(const gfx::Color& /*color*/) override {}

    std::shared_ptr<PasswordEditDelegate> delegate() const { return m_delegate.lock(); }
    int minimumInputLength() const { return m_minimumInputLength; }
    int maximumInputLength() const { return m_maximumInputLength; }
    bool busy() const { return m_busy; }
    // Null while hidden.
    const std::shared_ptr<ui::Button>& hintButton() const { return m_hintButton; }
    void hintButtonTap();

    // A 44-point button with the hint icon that calls hintButtonTap on this view.
    std::shared_ptr<ui::Button> makeHintButton();

protected:
    using PasswordEdit::PasswordEdit;

    // The filter in front of every proposed change of the shown text: what passes goes to the
    // delegate as a replacement; the view's text is never changed here.
    void offerChange(const std::string& currentText, core::text::Range range, const std::string& replacement);
    virtual bool acceptsDigitsOnly() const { return false; }
    void tellReturnKey();

private:
    std::weak_ptr<PasswordEditDelegate> m_delegate;
    int m_minimumInputLength{0};
    int m_maximumInputLength{0};
    bool m_busy{false};
    std::shared_ptr<ui::Button> m_hintButton;
};
