#pragma once

#include "app/FirstRunProperties.h"
#include "platform/ui/View.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class FirstRunButtonPanelDelegate;
class SettingsButton;

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
} // namespace ui

// The bottom panel of a first-run screen: two large row buttons, or a progress row (spinner, text
// and a red cancel button), cross-faded into each other. A switch asked for while a fade runs is
// held (only the last request counts) and made when the fade is over, so the two rows never fade
// at once. The rows are built when their state is entered and dropped when it is left; their
// texts, icons and fonts are read only then.
class FirstRunButtonPanelView : public ui::View {
public:
    static std::shared_ptr<FirstRunButtonPanelView> create() { return ui::make<FirstRunButtonPanelView>(); }

    static constexpr double kFadeDuration = 0.25;
    static constexpr double kFadeDelay = 0.05;
    // After a fade to the progress row, before the spinner shows.
    static constexpr double kSpinnerDelay = 0.15;
    static constexpr double kButtonHeight = 55;
    static constexpr double kPanelHeight = 110;
    static constexpr double kDefaultTitleFontSize = 16;
    static constexpr double kMinimumTitleFontSize = 12;

    void setDelegate(std::weak_ptr<FirstRunButtonPanelDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const std::shared_ptr<FirstRunProperties>& properties() const { return m_properties; }
    // Stores the properties and shows the row the running flag asks for.
    void setProperties(std::shared_ptr<FirstRunProperties> properties);
    // Yes: the progress row; no: the buttons.
    void setProgress(bool progress);

    // -- rows; each exists only while its state is shown or fading
    const std::shared_ptr<SettingsButton>& topButton() const { return m_topButton; }
    const std::shared_ptr<SettingsButton>& bottomButton() const { return m_bottomButton; }
    const std::shared_ptr<ui::ActivityIndicatorView>& progressIndicatorView() const {
        return m_progressIndicator;
    }
    const std::shared_ptr<ui::Label>& progressTitleLabel() const { return m_progressTitleLabel; }
    const std::shared_ptr<ui::Button>& progressCancelButton() const { return m_progressCancelButton; }
    bool isFading() const { return m_setProgressIsAnimating; }

    void topButtonAction();
    void bottomButtonAction();
    void progressCancelButtonAction();

    void layoutSubviews() override;

protected:
    using ui::View::View;

private:
    std::shared_ptr<FirstRunButtonPanelView> self();
    void showProgressRow();
    void showButtons();
    std::shared_ptr<SettingsButton> makeButton(const char* iconKey, const char* titleKey, const char* fontKey,
                                               void (FirstRunButtonPanelView::*action)());
    // Fades `shown` in and `hidden` out together (nulls skipped); `ended` runs if the panel is still there.
    void crossFade(std::vector<std::shared_ptr<ui::View>> shown,
                   std::vector<std::shared_ptr<ui::View>> hidden,
                   std::function<void(FirstRunButtonPanelView&)> ended);
    void removeButtons();
    void removeProgressRow();
    // Spinner, text and cancel button; null where missing.
    std::array<std::shared_ptr<ui::View>, 3> progressRow() const;
    // The fade is over: a held request goes ahead.
    void fadeDidEnd();

    std::weak_ptr<FirstRunButtonPanelDelegate> m_delegate;
    std::shared_ptr<FirstRunProperties> m_properties;
    std::shared_ptr<SettingsButton> m_topButton;
    std::shared_ptr<SettingsButton> m_bottomButton;
    std::shared_ptr<ui::ActivityIndicatorView> m_progressIndicator;
    std::shared_ptr<ui::Label> m_progressTitleLabel;
    std::shared_ptr<ui::Button> m_progressCancelButton;
    bool m_setProgressIsAnimating{false};
    bool m_needsUpdateProgress{false};
    bool m_updatedProgress{false};
};
