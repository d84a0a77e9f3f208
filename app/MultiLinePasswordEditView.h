#pragma once

#include "app/AbsPasswordEditView.h"
#include "foundation/ui/ZTTextView.h"

#include <memory>

class EditTextView;

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The hint's multi-line edit field, transparent, in its bordered frame, with a hint button of its
// own centred on the text. The field draws its own placeholder. Return confirms instead of
// breaking the line, and the keyboard shows the screen's return key and capitals.
class MultiLinePasswordEditView : public AbsPasswordEditView, public ZTTextViewDelegate {
public:
    static std::shared_ptr<MultiLinePasswordEditView> create() {
        return ui::make<MultiLinePasswordEditView>();
    }
    void init() override;

    static constexpr double kTextViewPreferredHeight = 60;
    static constexpr double kBackgroundPreferredHeight = kTextViewPreferredHeight + 18;

    void layoutSubviews() override;

    double editCenterLineY() const override { return kBackgroundPreferredHeight / 2; }
    gfx::Rect readableFrame() const override { return {0, 0, bounds().width(), kBackgroundPreferredHeight}; }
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
    void setHintButtonHidden(bool hidden) override;

    const std::shared_ptr<EditTextView>& textView() const { return m_textView; }
    const std::shared_ptr<ui::ImageView>& textViewBackground() const { return m_background; }
    // This kind's own hint button (null while hidden).
    const std::shared_ptr<ui::Button>& ownHintButton() const { return m_ownHintButton; }

    bool textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                  const std::string& replacement) override;

protected:
    MultiLinePasswordEditView() = default;
    void didMoveToWindow() override;

private:
    std::shared_ptr<ui::ImageView> m_background;
    std::shared_ptr<EditTextView> m_textView;
    std::shared_ptr<ui::Button> m_ownHintButton;
};
