/*
 * Switches a panel between its buttons and its progress row by building the wanted views at zero
 * alpha, cross-fading, then removing the old ones. The view pointers double as state: a non-null
 * pointer means that row stands, so asking for it again changes nothing. While the animating flag
 * is up, a request is only noted; the end of the fade lowers the flag and replays it. Taps go the
 * other way, from the controls through the panel to a weakly held delegate.
 */
#include "app/FirstRunButtonPanelView.h"

#include "app/FirstRunButtonPanelDelegate.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WeakSelf.h"

#include <array>

std::shared_ptr<FirstRunButtonPanelView> FirstRunButtonPanelView::self() {
    return ui::sharedSelf(this);
}

// With no properties, or without the running flag in them, the buttons are shown. If the row asked
// for already stands it is not rebuilt, so new texts and icons reach it only when it is next
// built.
void FirstRunButtonPanelView::setProperties(std::shared_ptr<FirstRunProperties> properties) {
    m_properties = std::move(properties);
    setProgress(m_properties
                    ? m_properties->boolean(FirstRunScreen::kWelcomeProgressRunningBool).value_or(false)
                    : false);
}

void FirstRunButtonPanelView::setProgress(bool progress) {
    // The latest value overwrites an earlier held one. For example, if false and then true arrive
    // while the progress row fades in, the replay asks for true, finds the row standing and does
    // nothing.
    if (m_setProgressIsAnimating) {
        m_needsUpdateProgress = true;
        m_updatedProgress = progress;
        return;
    }
    if (progress)
        showProgressRow();
    else
        showButtons();
}

void FirstRunButtonPanelView::showProgressRow() {
    // The row is built and dropped as a whole, so one remaining view is enough to show that it
    // still stands.
    if (m_progressIndicator || m_progressTitleLabel || m_progressCancelButton)
        return;
    m_progressIndicator = Theme::blueActivityIndicatorView();
    m_progressTitleLabel = ui::Label::create();
    m_progressTitleLabel->setBackgroundColor(gfx::Color::clear());
    m_progressTitleLabel->setFont(Theme::lightFontWithSize(15));
    m_progressTitleLabel->setTextColor(Theme::grayTextColor());
    m_progressTitleLabel->setText(
        m_properties ? m_properties->string(FirstRunScreen::kWelcomeProgressTitleString).value_or("") : "");
    m_progressCancelButton = ui::Button::create(ui::ButtonType::Custom);
    Theme::setUpButton(*m_progressCancelButton, LocalizedStringForKey("option.cancel"), 0);
    m_progressCancelButton->addTarget(self(), &FirstRunButtonPanelView::progressCancelButtonAction,
                                      ui::ControlEvent::TouchUpInside);
    // All three views start invisible, the spinner included; the spinner is left out of the fade
    // below and gets its alpha only in the delayed block.
    for (const auto& view : progressRow()) {
        view->setAlpha(0);
        addSubview(view);
    }
    // The spinner comes in a moment after the rest of the row.
    crossFade({m_progressTitleLabel, m_progressCancelButton}, {m_topButton, m_bottomButton},
              [](FirstRunButtonPanelView& panel) {
                  panel.removeButtons();
                  // The animating flag stays up through this extra delay. A switch to progress
                  // therefore holds other requests for about 0.05 + 0.25 + 0.15 = 0.45 seconds,
                  // against 0.3 for a switch to the buttons. The weak pointer lets the panel go
                  // away in the meantime.
                  dispatch::afterDelay(kSpinnerDelay, [weak = std::weak_ptr(panel.self())] {
                      const auto later = weak.lock();
                      if (!later)
                          return;
                      if (later->m_progressIndicator)
                          later->m_progressIndicator->setAlpha(1);
                      // Must follow the spinner's alpha: a held request for the buttons starts
                      // fading the spinner out from here, and setting the alpha afterwards would
                      // undo that.
                      later->fadeDidEnd();
                  });
              });
}

std::shared_ptr<SettingsButton>
FirstRunButtonPanelView::makeButton(const char* iconKey, const char* titleKey, const char* fontKey,
                                    void (FirstRunButtonPanelView::*action)()) {
    auto button = SettingsButton::create();
    if (m_properties) {
        if (auto icon = m_properties->image(iconKey))
            button->setIcon(std::move(icon));
        // The title may be stored as attributed or as plain text; a value of another type leaves
        // the button without a title.
        if (auto title = m_properties->valueForKey(titleKey)) {
            if (const auto* attributed = std::get_if<gfx::AttributedString>(&*title))
                button->setAttributedTitle(*attributed);
            else if (const auto* text = std::get_if<std::string>(&*title))
                button->setTitle(*text);
        }
    }
    const auto font = m_properties ? m_properties->font(fontKey) : std::nullopt;
    button->setTitleFont(font.value_or(Theme::lightFontWithSize(kDefaultTitleFontSize)));
    // Longer translations give up a few points rather than lose their end.
    button->setMinimumTitleFontSize(kMinimumTitleFontSize);
    button->setTopSeparatorHidden(false);
    button->setBottomSeparatorHidden(false);
    button->setDisclosureIndicatorVisible(true);
    button->addTarget(self(), action, ui::ControlEvent::TouchUpInside);
    return button;
}

// Also makes the first row of a new panel: the progress pointers are then all null, and the fade
// has nothing to hide.
void FirstRunButtonPanelView::showButtons() {
    if (m_topButton || m_bottomButton)
        return;
    m_topButton =
        makeButton(FirstRunScreen::kWelcomeTopButtonIconImage, FirstRunScreen::kWelcomeTopButtonTitleString,
                   FirstRunScreen::kWelcomeTopButtonFont, &FirstRunButtonPanelView::topButtonAction);
    m_bottomButton = makeButton(
        FirstRunScreen::kWelcomeBottomButtonIconImage, FirstRunScreen::kWelcomeBottomTitleButtonString,
        FirstRunScreen::kWelcomeBottomButtonFont, &FirstRunButtonPanelView::bottomButtonAction);
    // The two rows share the top row's bottom separator.
    m_bottomButton->setTopSeparatorHidden(true);
    m_topButton->setAlpha(0);
    m_bottomButton->setAlpha(0);
    addSubview(m_topButton);
    addSubview(m_bottomButton);
    // A copy of the pointers as they are now; the fade works on these views, while the members are
    // cleared once it has ended.
    const auto row = progressRow();
    crossFade({m_topButton, m_bottomButton}, {row.begin(), row.end()}, [](FirstRunButtonPanelView& panel) {
        panel.removeProgressRow();
        panel.fadeDidEnd();
    });
}

// Works for both directions; what differs, the clean-up and the moment the panel counts as idle,
// is left to `ended`. Each `ended` has to lead to fadeDidEnd, or the flag stays up and later
// requests are held without being made.
void FirstRunButtonPanelView::crossFade(std::vector<std::shared_ptr<ui::View>> shown,
                                        std::vector<std::shared_ptr<ui::View>> hidden,
                                        std::function<void(FirstRunButtonPanelView&)> ended) {
    // The views just added have no frames yet, so a layout pass is needed for them to appear in
    // place.
    setNeedsLayout();
    m_setProgressIsAnimating = true;
    ui::View::animate(
        kFadeDuration, kFadeDelay, ui::AnimationOption::CurveEaseIn,
        [shown = std::move(shown), hidden = std::move(hidden)] {
            for (const auto& view : shown)
                if (view)
                    view->setAlpha(1);
            for (const auto& view : hidden)
                if (view)
                    view->setAlpha(0);
        },
        [weak = std::weak_ptr(self()), ended = std::move(ended)](bool) {
            // Whether the animation ran to its end is ignored, since the old row has to be removed
            // and the flag lowered either way.
            if (const auto panel = weak.lock())
                ended(*panel);
        });
}

void FirstRunButtonPanelView::removeButtons() {
    // Goes over the addresses of the members, so that reset clears the members themselves and not
    // copies. Null members are what lets showButtons build the row again.
    for (auto* button : {&m_topButton, &m_bottomButton})
        if (*button) {
            (*button)->removeFromSuperview();
            button->reset();
        }
}

std::array<std::shared_ptr<ui::View>, 3> FirstRunButtonPanelView::progressRow() const {
    return {m_progressIndicator, m_progressTitleLabel, m_progressCancelButton};
}

void FirstRunButtonPanelView::removeProgressRow() {
    for (const auto& view : progressRow())
        if (view)
            view->removeFromSuperview();
    m_progressIndicator.reset();
    m_progressTitleLabel.reset();
    m_progressCancelButton.reset();
}

void FirstRunButtonPanelView::fadeDidEnd() {
    // Both flags are lowered before the replay. With the animating flag still up, setProgress
    // would just hold the request again; and the replay may start a new fade, whose own held
    // request must not be wiped afterwards.
    m_setProgressIsAnimating = false;
    if (m_needsUpdateProgress) {
        m_needsUpdateProgress = false;
        setProgress(m_updatedProgress);
    }
}

void FirstRunButtonPanelView::topButtonAction() {
    if (const auto delegate = m_delegate.lock())
        delegate->buttonPanelViewDidTapTopButton(*this);
}

void FirstRunButtonPanelView::bottomButtonAction() {
    if (const auto delegate = m_delegate.lock())
        delegate->buttonPanelViewDidTapBottomButton(*this);
}

void FirstRunButtonPanelView::progressCancelButtonAction() {
    if (const auto delegate = m_delegate.lock())
        delegate->buttonPanelViewDidTapProgressCancelButton(*this);
}

void FirstRunButtonPanelView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    // Each part is placed on its own, because during a fade both rows exist and between fades just
    // one does. In a panel 110 high the top button lies at y 0 and the bottom one at y 55.
    if (m_bottomButton)
        m_bottomButton->setFrame({0, height - kButtonHeight, width, kButtonHeight});
    if (m_topButton)
        m_topButton->setFrame({0, height - 2 * kButtonHeight, width, kButtonHeight});
    // Centred, 44 high and 21 above the bottom edge: in a 320 by 110 panel it lies at x 69, y 45.
    const gfx::Rect cancel{(width - 182) / 2, height - 21 - 44, 182, 44};
    if (m_progressCancelButton)
        m_progressCancelButton->setFrame(cancel);
    if (m_progressIndicator && m_progressTitleLabel) {
        const auto spinner = m_progressIndicator->sizeThatFits({});
        const auto label = m_progressTitleLabel->sizeThatFits({width, 1e6});
        // Spinner, gap of 11 and label are centred as one group. At width 320, a 20-wide spinner
        // and a 100-wide label take 131, so the spinner starts at 94.5 and the label at 125.5.
        const double spinnerX = (width - (spinner.width + 11 + label.width)) / 2;
        // The label's bottom stays 11 above the cancel button, so a taller text grows upwards; the
        // spinner is then centred on the label's height.
        const double labelY = cancel.y() - 11 - label.height;
        m_progressTitleLabel->setFrame({spinnerX + spinner.width + 11, labelY, label.width, label.height});
        m_progressIndicator->setFrame(
            {spinnerX, labelY + label.height / 2 - spinner.height / 2, spinner.width, spinner.height});
    }
}
