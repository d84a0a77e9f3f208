/*
 * Builds and lays out the rows of the security screen and passes the user's actions to the
 * delegate. buildLayout creates the controls and ties each to a callback, which looks the delegate
 * up at the moment of the event and does nothing if there is none. The settings live in the
 * controls alone: the owner writes them in and reads them back from there. PIN switch turns take a
 * longer way, through a delayed task guarded by m_ignoreUIEvent.
 */
#include "app/SecuritySettingsView.h"

#include "app/SettingsGroups.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DisplayNames.h"
#include "platform/ui/WeakSelf.h"

namespace {

using model::PasswordGuardInterval;

// Gives the text for a picker value, in the accusative or the short form. A value without an
// object, or an object without a name, gives an empty string.
std::string intervalName(const PickerValue& value, bool accusative) {
    const auto object = value.enumObject();
    if (!object)
        return {};
    const auto name =
        accusative ? PasswordGuardIntervalAccusativeName(*object) : PasswordGuardIntervalShortName(*object);
    return name.value_or(std::string());
}

std::shared_ptr<SettingsButton> makeRow(const char* titleKey) {
    return settingsgroups::makeRow(LocalizedStringForKey(titleKey));
}

} // namespace

// Null when no delegate is set, when it is gone or when it is of another type, so every caller
// checks. The returned pointer keeps the delegate alive during the call made on it.
std::shared_ptr<SecuritySettingsViewDelegate> SecuritySettingsView::securityDelegate() const {
    return std::dynamic_pointer_cast<SecuritySettingsViewDelegate>(delegate().lock());
}

// For callbacks stored in the view's own controls: the view owns the controls, so a strong pointer
// in them would form a cycle and the view would never be released.
std::weak_ptr<SecuritySettingsView> SecuritySettingsView::weakSelf() {
    return ui::sharedSelf(this);
}

void SecuritySettingsView::buildLayout() {
    DorvellaBackgroundView::buildLayout();
    const auto weak = weakSelf();
    m_scrollView = settingsgroups::makeScrollView();

    m_changePasswordButton = makeRow("screens.settings.security.option.password.change");
    m_changePasswordButton->addTarget([weak] {
        const auto self = weak.lock();
        if (const auto delegate = self ? self->securityDelegate() : nullptr)
            delegate->securitySettingsViewDidTapChangePasswordOption(*self);
    });

    m_askPasswordIntervalButton = makeRow("screens.settings.security.option.password.interval");
    std::vector<PickerValue> intervals;
    for (const auto& interval : PasswordGuardInterval::allObjects())
        intervals.emplace_back(interval);
    // The first function gives the short name and the second the accusative one; the third handles
    // a newly picked value.
    m_askPasswordIntervalButton->addDetailPicker(
        std::move(intervals), [](const PickerValue& value) { return intervalName(value, false); },
        [](const PickerValue& value) { return intervalName(value, true); },
        [weak](const PickerValue& value) {
            const auto self = weak.lock();
            // The row is laid out again even when there is no delegate to tell, since the new name
            // may have another width.
            if (self)
                self->m_askPasswordIntervalButton->setNeedsLayout();
            const auto delegate = self ? self->securityDelegate() : nullptr;
            // The picker hands back a general value. The cast gives null for anything but a guard
            // interval, and then nothing is reported.
            const auto interval = std::dynamic_pointer_cast<const PasswordGuardInterval>(value.enumObject());
            if (delegate && interval)
                delegate->securitySettingsViewDidChangePasswordGuardInterval(*self, interval);
        });

    m_pinPasswordSwitchButton = makeRow("screens.settings.security.option.password.type");
    m_pinPasswordSwitchButton->setHighlightColorDisabled(true);
    // The switch passed in is not used, because its state is read only when the wait is over.
    m_pinPasswordSwitchButton->addSwitch([weak](ui::Switch&) {
        if (const auto self = weak.lock())
            self->pinPasswordSwitchChanged();
    });

    m_removeDataOnPasswordFailsSwitchButton =
        makeRow("screens.settings.security.option.selfdestruction.title");
    m_removeDataOnPasswordFailsSwitchButton->setHighlightColorDisabled(true);
    m_removeDataOnPasswordFailsSwitchButton->addSwitch([weak](ui::Switch&) {
        if (const auto self = weak.lock())
            self->removeDataOnPasswordSwitchChanged();
    });

    m_removeDataOnPasswordFailsFooterLabel = settingsgroups::makeFootnote(
        LocalizedStringForKey("screens.settings.security.option.selfdestruction.subtitle"),
        isUserInterfaceIdiomIphone() ? 11 : 13, 2);

    m_removeDataButton = ui::Button::create(ui::ButtonType::Custom);
    Theme::setUpButton(*m_removeDataButton, LocalizedStringForKey("screens.settings.security.option.remove"),
                       0);
    m_removeDataButton->addTarget(ui::sharedSelf(this), &SecuritySettingsView::removeDataButtonTap,
                                  ui::ControlEvent::TouchUpInside);

    addSubview(m_scrollView);
    m_scrollView->addSubview(m_changePasswordButton);
    m_scrollView->addSubview(m_askPasswordIntervalButton);
    m_scrollView->addSubview(m_pinPasswordSwitchButton);
    m_scrollView->addSubview(m_removeDataOnPasswordFailsSwitchButton);
    m_scrollView->addSubview(m_removeDataOnPasswordFailsFooterLabel);
    m_scrollView->addSubview(m_removeDataButton);
}

// The cast gives null when the row holds no value or one of another type.
model::PasswordGuardInterval::Pointer SecuritySettingsView::passwordGuardInterval() const {
    return std::dynamic_pointer_cast<const PasswordGuardInterval>(
        m_askPasswordIntervalButton->detailObject().enumObject());
}

void SecuritySettingsView::setPasswordGuardInterval(const model::PasswordGuardInterval::Pointer& interval) {
    // A null interval becomes an empty picker value, which clears the row's detail.
    m_askPasswordIntervalButton->setDetailObject(interval ? PickerValue(interval) : PickerValue());
    // The name's width changes with the value.
    m_askPasswordIntervalButton->setNeedsLayout();
}

// The first turn starts the wait and later ones return at once without extending it. Turned on at
// 0 s, off at 0.05 s and on at 0.1 s, the switch gives one report of "on" at about 0.15 s. Turned
// on and back off within the wait, it still gives a report, with the value it had before.
void SecuritySettingsView::pinPasswordSwitchChanged() {
    if (m_ignoreUIEvent)
        return;
    m_ignoreUIEvent = true;
    // The view may be gone before the delay ends, so the task holds it weakly.
    dispatch::afterDelay(kPinSwitchDebounce, [weak = weakSelf()] {
        const auto self = weak.lock();
        if (!self)
            return;
        // Cleared before the delegate is looked up: without a delegate the switch must not stay
        // blocked, and a turn made during the report starts a new wait.
        self->m_ignoreUIEvent = false;
        if (const auto delegate = self->securityDelegate())
            delegate->securitySettingsViewDidChangePinPasswordOption(*self,
                                                                     self->isPinPasswordOptionSwitchOn());
    });
}

void SecuritySettingsView::removeDataButtonTap() {
    if (const auto delegate = securityDelegate())
        delegate->securitySettingsViewDidTapRemoveDataOption(*this);
}

// Reported at once, unlike the PIN switch, with the state the switch has at this moment.
void SecuritySettingsView::removeDataOnPasswordSwitchChanged() {
    if (const auto delegate = securityDelegate())
        delegate->securitySettingsViewDidChangeDataSelfDestructionOption(
            *this, isDataSelfDestruvtionOptionSwitchOn());
}

// Works in the scroll view's coordinates: the groups and the note go down from the top, the delete
// button is counted up from the lower edge of the visible height.
void SecuritySettingsView::layoutSubviews() {
    DorvellaBackgroundView::layoutSubviews();
    // The scroll view stands for all the controls, which buildLayout makes together; before that
    // there is nothing to place.
    if (!m_scrollView)
        return;
    const auto page = settingsgroups::layOutScrollView(*m_scrollView, bounds(), topLayoutGuideLength());
    const double width = page.width;
    // The returned y is taken as the lower edge of the group, and the next group starts one
    // padding below it.
    double y = settingsgroups::placeGroup({m_changePasswordButton.get(), m_askPasswordIntervalButton.get()},
                                          page.padding, width);
    y = settingsgroups::placeGroup({m_pinPasswordSwitchButton.get()}, y + page.padding, width);
    y = settingsgroups::placeGroup({m_removeDataOnPasswordFailsSwitchButton.get()}, y + page.padding, width);
    // Measured at the page width, since the height of the note depends on how its text wraps.
    const double footerHeight = m_removeDataOnPasswordFailsFooterLabel->sizeThatFits({width, 0}).height;
    m_removeDataOnPasswordFailsFooterLabel->setFrame({0, y + 5, width, footerHeight});
    // With a visible height of 500 the top is at 500 - 44 - 20 = 436 and the lower edge at 480.
    // With a width of 320 the left edge is at (320 - 268) / 2 = 26.
    const double buttonY = page.visibleHeight - kRemoveButtonHeight - kBottomGap;
    m_removeDataButton->setFrame(
        {(width - kRemoveButtonWidth) / 2, buttonY, kRemoveButtonWidth, kRemoveButtonHeight});
    // The button's lower edge plus the gap comes back to the visible height: 480 + 20 = 500 in the
    // same example.
    m_scrollView->setContentSize({width, m_removeDataButton->frame().maxY() + kBottomGap});
}
