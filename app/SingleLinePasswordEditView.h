#pragma once

#include "app/AbsPasswordEditView.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>

class EditTextField;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The master password's one-line edit field, transparent, in its bordered frame, with a caret
// shorter than the line. While busy the typed bullets stay in sight, greyed, in a label over the
// field, and go back into it when busy ends. The field offers no edit menu at all: no copy, cut,
// paste or select, neither from the menu nor from the keyboard's shortcuts.
class SingleLinePasswordEditView : public AbsPasswordEditView, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SingleLinePasswordEditView> create() {
        return ui::make<SingleLinePasswordEditView>();
    }
    void init() override;

    static constexpr double kFieldHeight = 44;
    static constexpr double kTextInset = 11;
    static constexpr double kCaretHeight = 22;

    void layoutSubviews() override;
    gfx::Rect readableFrame() const override { return {0, 0, bounds().width(), kFieldHeight}; }

    void setBusy(bool busy) override;
    void setInvalidStyle(bool invalid) override;
    void setText(const std::string& text) override;
    void setPlaceholder(const std::string& placeholder) override;
    void setKeyboardType(ui::KeyboardType type) override;
    void setReturnKeyType(ui::ReturnKeyType type) override;
    void setAutocapitalizationType(ui::Capitalization type) override;
    void setEnablesReturnKeyAutomatically(bool enables) override;
    void setFont(const gfx::Font& font) override;
    void setTextColor(const gfx::Color& color) override;
    void setPlaceholderColor(const gfx::Color& color) override;

    const std::shared_ptr<EditTextField>& textField() const { return m_textField; }
    const std::shared_ptr<ui::ImageView>& fieldBackground() const { return m_background; }
    // Only while busy with a non-empty text.
    const std::shared_ptr<ui::Label>& busyLabel() const { return m_busyLabel; }

    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    SingleLinePasswordEditView() = default;
    void didMoveToWindow() override;

private:
    std::shared_ptr<ui::ImageView> m_background;
    std::shared_ptr<EditTextField> m_textField;
    std::shared_ptr<ui::Label> m_busyLabel;
};
