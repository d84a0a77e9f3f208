/*
 * Carries a password prompt from its preset to the caller's action. A preset stores texts, limits
 * and mostly an edit view; viewDidLoad hands the views over, repeats the stored settings and
 * installs the empty state last. From then on each edit changes m_input and is reported to the
 * current state, and the right button, the return key or a full input leads to positiveButtonTap.
 * Keyboard settings and length limits go straight to the edit view, while input, placeholders,
 * secure, invalid and busy are passed to the state. Until a state exists, withState does nothing.
 */
#include "app/PasswordViewController.h"

#include "app/DigitPasswordEditView.h"
#include "app/DorvellaInput.h"
#include "app/DorvellaNumberPadInputView.h"
#include "app/MultiLinePasswordEditView.h"
#include "app/PasswordEdit.h"
#include "app/PasswordEditViews.h"
#include "app/PasswordView.h"
#include "app/PasswordViewControllerEmptyState.h"
#include "app/PasswordViewControllerState.h"
#include "app/SingleLinePasswordEditView.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WeakSelf.h"

#include <utility>

namespace {

// The program's environment decides; without one (a screen tested alone) the screen's idiom.
bool isPad() {
    if (const auto environment = Environment::sharedEnvironment())
        return environment->isUserInterfaceIdiomIpad();
    return gfx::Screen::main().idiom() == gfx::Idiom::Pad;
}

} // namespace

// -- presets ----------------------------------------------------------------------------------

std::shared_ptr<PasswordViewController> PasswordViewController::defaultPasswordViewController() {
    // No edit view or state exists yet, so these setters store their values and, for the two
    // titles, build the bar buttons.
    auto screen = ui::make<PasswordViewController>();
    screen->setNegativeButtonTitle(LocalizedStringForKey("option.cancel"));
    screen->setPositiveButtonTitle(LocalizedStringForKey("option.next"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.1"));
    screen->setInvalidPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.invalid"));
    screen->setSecure(true);
    screen->setReturnKeyType(ui::ReturnKeyType::Next);
    return screen;
}

// Works on a screen that already exists, so the default and the repeat preset can share it. It
// leaves annotation and placeholder alone, which lets the repeat texts survive.
void PasswordViewController::setUpMasterPasswordViewController(PasswordViewController& screen) {
    screen.setEditView(PasswordEditViews::singleLineEditView());
    screen.setMinimumInputLength(1);
}

// Equal minimum and maximum let only a full PIN through: with 3 of 4 digits the return key stops
// at the minimum, and the automatic action waits for the fourth. With the right button hidden,
// that action takes the place of a tap.
void PasswordViewController::setUpPinPasswordViewController(PasswordViewController& screen) {
    screen.setEditView(PasswordEditViews::digitEditView());
    screen.setMinimumInputLength(4);
    screen.setMaximumInputLength(4);
    screen.setPositiveButtonHidden(true);
    screen.setAutomaticPositiveActionWhenMaximumInput(true);
    // Where no pad is made, m_inputView stays null, and viewDidLoad then hides the field until the
    // keyboard comes up.
    if (isPad()) {
        auto pad = DorvellaNumberPadInputView::create();
        pad->setBackgroundColor(gfx::Color::clear());
        screen.setInputView(std::move(pad));
    }
}

std::shared_ptr<PasswordViewController> PasswordViewController::masterPasswordViewController() {
    auto screen = defaultPasswordViewController();
    setUpMasterPasswordViewController(*screen);
    return screen;
}

std::shared_ptr<PasswordViewController> PasswordViewController::pinPasswordViewController() {
    auto screen = defaultPasswordViewController();
    setUpPinPasswordViewController(*screen);
    return screen;
}

std::shared_ptr<PasswordViewController>
PasswordViewController::passwordViewControllerWithPasswordType(int type) {
    switch (type) {
    case 0:
        return masterPasswordViewController();
    case 1:
        return pinPasswordViewController();
    default:
        return nullptr;
    }
}

std::shared_ptr<PasswordViewController> PasswordViewController::repeatPasswordViewController() {
    auto screen = defaultPasswordViewController();
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.1"));
    // Overwrites the placeholder that the default preset has just stored.
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.2"));
    return screen;
}

std::shared_ptr<PasswordViewController> PasswordViewController::repeatMasterPasswordViewController() {
    auto screen = repeatPasswordViewController();
    setUpMasterPasswordViewController(*screen);
    return screen;
}

std::shared_ptr<PasswordViewController> PasswordViewController::repeatPinPasswordViewController() {
    auto screen = repeatPasswordViewController();
    setUpPinPasswordViewController(*screen);
    return screen;
}

std::shared_ptr<PasswordViewController>
PasswordViewController::repeatPasswordViewControllerWithPasswordType(int type) {
    switch (type) {
    case 0:
        return repeatMasterPasswordViewController();
    case 1:
        return repeatPinPasswordViewController();
    default:
        return nullptr;
    }
}

// Builds on the default preset and overwrites what differs, so a setting added to that preset
// reaches the hint screen too unless it is replaced here.
std::shared_ptr<PasswordViewController> PasswordViewController::hintPasswordViewController() {
    auto screen = defaultPasswordViewController();
    screen->setEditView(PasswordEditViews::multiLineEditView());
    screen->setPositiveButtonTitle(LocalizedStringForKey("option.done"));
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.2"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.3"));
    screen->setSecure(false);
    screen->setReturnKeyType(ui::ReturnKeyType::Done);
    screen->setAutoCapitalizationType(ui::Capitalization::Sentences);
    // A minimum of 0 lets the return key submit an empty hint, since a length of 0 is not below 0.
    screen->setMinimumInputLength(0);
    screen->setMaximumInputLength(kHintMaximumLength);
    return screen;
}

PasswordViewController::~PasswordViewController() {
    core::logLine("dealloc + " + m_annotation);
}

std::shared_ptr<PasswordViewController> PasswordViewController::self() {
    return ui::sharedSelf(this);
}

// Gives null before the view is loaded, so the setters that use it must test the result.
std::shared_ptr<PasswordView> PasswordViewController::passwordView() const {
    return std::dynamic_pointer_cast<PasswordView>(viewIfLoaded());
}

// -- bar buttons ------------------------------------------------------------------------------

void PasswordViewController::setNegativeButtonHidden(bool hidden) {
    m_negativeButtonHidden = hidden;
    rebuildNegativeButton();
}

void PasswordViewController::setPositiveButtonHidden(bool hidden) {
    m_positiveButtonHidden = hidden;
    rebuildPositiveButton();
}

void PasswordViewController::setNegativeButtonTitle(const std::string& title) {
    m_negativeButtonTitle = title;
    rebuildNegativeButton();
}

void PasswordViewController::setPositiveButtonTitle(const std::string& title) {
    m_positiveButtonTitle = title;
    rebuildPositiveButton();
}

void PasswordViewController::rebuildNegativeButton() {
    if (m_negativeButtonHidden) {
        navigationItem()->setLeftBarButtonItems({});
        // Hiding the button takes Escape away too; otherwise the key would still run an action
        // that no button shows.
        setEscapeAction({});
        return;
    }
    // Both handlers hold the screen weakly: the button sits in the screen's own navigation item,
    // and a strong pointer there would make the screen keep itself alive. weak_from_this yields
    // the base type, hence the casts.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Escape is the left button, also while the field holds the keys.
    setEscapeAction([weak] {
        if (auto screen = std::static_pointer_cast<PasswordViewController>(weak.lock()))
            screen->negativeButtonTap();
    });
    navigationItem()->setLeftBarButtonItems(Theme::barButtonWithTitle(m_negativeButtonTitle, [weak] {
        if (auto screen = std::static_pointer_cast<PasswordViewController>(weak.lock()))
            screen->negativeButtonTap();
    }));
}

void PasswordViewController::rebuildPositiveButton() {
    if (m_positiveButtonHidden) {
        navigationItem()->setRightBarButtonItems({});
        return;
    }
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // setBusy puts its activity indicator in this same slot and comes back through here when busy
    // ends.
    navigationItem()->setRightBarButtonItems(Theme::barButtonWithTitle(m_positiveButtonTitle, [weak] {
        if (auto screen = std::static_pointer_cast<PasswordViewController>(weak.lock()))
            screen->positiveButtonTap();
    }));
}

// -- settings that the state shows ------------------------------------------------------------

void PasswordViewController::withState(const std::function<void(PasswordViewControllerState&)>& operation) {
    // A state may replace itself while it runs: the copy keeps it alive until it returns.
    if (const auto state = m_state)
        operation(*state);
}

void PasswordViewController::setState(std::shared_ptr<PasswordViewControllerState> state) {
    // Stored before update runs, so code that asks the screen for its state during the update
    // already gets the new one.
    m_state = std::move(state);
    withState([this](PasswordViewControllerState& s) { s.update(*this); });
}

void PasswordViewController::setAnnotation(const std::string& annotation) {
    m_annotation = annotation;
    if (const auto view = passwordView())
        view->setAnnotation(annotation);
}

void PasswordViewController::setInput(const std::string& input) {
    // A text set here is not cut to the maximum and does not start the automatic positive action,
    // even at full length.
    m_input = input;
    withState([&](PasswordViewControllerState& s) { s.updateInput(m_input, *this); });
}

// The limits live in two places: the return key and the automatic action read the screen's copies,
// and the edit view is given its own. Changing a member without its setter would let the two
// differ.
void PasswordViewController::setMinimumInputLength(int length) {
    m_minimumInputLength = length;
    if (m_editView)
        m_editView->setMinimumInputLength(length);
}

void PasswordViewController::setMaximumInputLength(int length) {
    m_maximumInputLength = length;
    if (m_editView)
        m_editView->setMaximumInputLength(length);
}

// Passed to the state and not to the edit view, because what the field shows depends on whether
// the input is empty, typed or rejected.
void PasswordViewController::setPlaceholder(const std::string& placeholder) {
    m_placeholder = placeholder;
    withState([&](PasswordViewControllerState& s) { s.updatePlaceholder(m_placeholder, *this); });
}

void PasswordViewController::setInvalidPlaceholder(const std::string& placeholder) {
    m_invalidPlaceholder = placeholder;
    withState(
        [&](PasswordViewControllerState& s) { s.updateInvalidPlaceholder(m_invalidPlaceholder, *this); });
}

void PasswordViewController::setInvalidHint(const std::string& hint) {
    m_invalidHint = hint;
    withState([&](PasswordViewControllerState& s) { s.updateInvalidHint(m_invalidHint, *this); });
}

void PasswordViewController::setKeyboardType(ui::KeyboardType type) {
    m_keyboardType = type;
    if (m_editView)
        m_editView->setKeyboardType(type);
}

void PasswordViewController::setReturnKeyType(ui::ReturnKeyType type) {
    m_returnKeyType = type;
    if (m_editView)
        m_editView->setReturnKeyType(type);
}

void PasswordViewController::setAutoCapitalizationType(ui::Capitalization type) {
    m_capitalization = type;
    if (m_editView)
        m_editView->setAutocapitalizationType(type);
}

void PasswordViewController::setSecure(bool secure) {
    m_secure = secure;
    withState([&](PasswordViewControllerState& s) { s.updateSecure(secure, *this); });
}

// Empties m_input directly instead of calling setInput, so the state gets no updateInput right
// after the rejection. Passing false leaves the input as it is.
void PasswordViewController::setInvalid(bool invalid) {
    m_invalid = invalid;
    withState([&](PasswordViewControllerState& s) { s.updateInvalid(invalid, *this); });
    if (invalid)
        m_input.clear();
}

void PasswordViewController::setBusy(bool busy) {
    // The flag changes first, so positiveButtonTap already refuses a second run while the state
    // and the edit view are being told.
    m_busy = busy;
    if (busy) {
        navigationItem()->setRightBarButtonItems({Theme::barActivityButtonWithStyle(style())});
    } else {
        // Passing the stored title back rebuilds the right button over the indicator; assigning
        // the string to itself leaves it unchanged. A hidden button stays hidden, so a PIN screen
        // ends with an empty slot.
        setPositiveButtonTitle(m_positiveButtonTitle);
    }
    withState([&](PasswordViewControllerState& s) { s.updateBusy(busy, *this); });
    if (m_editView)
        m_editView->setBusy(busy);
}

void PasswordViewController::showInvalidHint() {
    // The password screen stands over the cover: its hint is not held back with the covered ones.
    const ui::ModalHold::Exemption overTheCover;
    auto alert = ui::AlertView::create(LocalizedStringForKey("screens.password.hint.alert.title"),
                                       m_invalidHint, LocalizedStringForKey("option.ok"));
    // On the tablet the hint stands beside the question, so the annotation, the field and its
    // rejection line stay in sight; the phone's keyboard leaves no room for it there.
    if (isPad()) {
        // The rectangle is worked out at each call, so it follows the current layout, and is
        // converted to the card's coordinates. The view is held weakly, as the alert may outlive
        // it; with the view gone or out of its window, there is nothing to keep clear of.
        alert->setKeepClearOf([weakView = std::weak_ptr<PasswordView>(passwordView())](const ui::View& card) {
            const auto view = weakView.lock();
            if (!view || !view->window())
                return gfx::Rect::null();
            return view->convertRectToView(view->questionFrame(), &card);
        });
    }
    alert->show();
    // Held weakly, so the screen can take the hint down in viewWillDisappear without prolonging
    // the alert's life after it is closed.
    m_hintAlert = alert;
}

// -- actions ----------------------------------------------------------------------------------

void PasswordViewController::positiveButtonTap() {
    // A check already running is not started again by a second tap or return key.
    if (m_busy || !m_positive)
        return;
    // Runs a copy, because the action may call setPositive on the screen, and replacing a
    // std::function while it runs would destroy its captures.
    auto positive = m_positive;
    positive(self());
}

void PasswordViewController::negativeButtonTap() {
    if (!m_negative)
        return;
    // Copied for the same reason as the positive action: setNegative could replace it in the
    // middle of the call.
    auto negative = m_negative;
    negative(self());
}

void PasswordViewController::scheduleAutomaticPositiveAction() {
    // Keeps the screen until the call; a deletion in between leaves the input short, and a short
    // input is not submitted.
    auto screen = self();
    dispatch::afterDelay(kAutomaticPositiveActionDelay, [screen] {
        // Only from the top of its stack: a screen taken away meanwhile (going to the background
        // calls a PIN change or a restore off) must not start its work behind the lock, and one that
        // a Return already took to the next screen must not submit a second time.
        const auto navigation = screen->navigationController();
        // A screen that has left its stack may have no navigation controller, hence the null test
        // before the comparison.
        if (!navigation || navigation->topViewController() != screen)
            return;
        // Both numbers are read when the delay ends: if the fourth PIN digit was deleted
        // meanwhile, 3 does not equal 4. The busy test in positiveButtonTap still applies after
        // this one.
        if (static_cast<long>(core::text::length(screen->m_input)) == screen->m_maximumInputLength)
            screen->positiveButtonTap();
    });
}

// -- edit view --------------------------------------------------------------------------------

void PasswordViewController::passwordEditDidReceiveInput(PasswordEdit&, const std::string& replacement,
                                                         core::text::Range range) {
    // Fits the range to the stored input, which setInvalid and setInput can change between edits.
    // With "123" stored, a range at 2 of length 5 shrinks to length 1, and one at 9 becomes an
    // insertion at 3. Since start is at most length, the unsigned subtraction below cannot wrap.
    const auto length = core::text::length(m_input);
    const auto start = std::min(range.location, length);
    const core::text::Range clamped{start, std::min(range.length, length - start)};
    m_input = core::text::replaceRange(m_input, clamped, replacement);
    withState([&](PasswordViewControllerState& s) { s.updateInput(m_input, *this); });
    // The test for at least 1 matters because a maximum of 0 means no limit: deleting the last
    // character would otherwise make 0 equal 0 and schedule a submission of nothing.
    if (m_automaticPositiveAction && m_maximumInputLength >= 1 &&
        static_cast<long>(core::text::length(m_input)) == m_maximumInputLength)
        scheduleAutomaticPositiveAction();
}

void PasswordViewController::passwordEditDidTapReturnKey(PasswordEdit&) {
    // Below the minimum (an empty master password) the return key submits nothing, as the
    // disabled button does; an empty try must not count against the account.
    if (static_cast<long>(core::text::length(m_input)) < m_minimumInputLength)
        return;
    // Takes the button's path, so the tests for busy and for a missing action hold for the return
    // key as well.
    positiveButtonTap();
}

void PasswordViewController::passwordEditDidTapHintButton(PasswordEdit&) {
    showInvalidHint();
}

// Only asks for a new layout, because PasswordView reads the keyboard's height itself while it
// places its subviews.
void PasswordViewController::keyboardWillShow(ZFKeyboardObserver&, const ZFKeyboardProperties&, bool) {
    if (const auto view = viewIfLoaded())
        view->setNeedsLayout();
}

// Ends the hiding that viewDidLoad began, whether or not viewDidAppear has already shown the
// field.
void PasswordViewController::keyboardDidShow(ZFKeyboardObserver&, const ZFKeyboardProperties&) {
    if (m_editView)
        m_editView->setAlpha(1);
}

// -- screen -----------------------------------------------------------------------------------

void PasswordViewController::loadView() {
    // The type made here must be the one passwordView casts to. With another class that cast gives
    // null, and viewDidLoad uses the result without a test.
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<PasswordView>(
        std::static_pointer_cast<DorvellaMainViewDelegate>(self()), style()));
}

void PasswordViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    navigationItem()->setHidesBackButton(true);
    ZFKeyboardObserver::sharedKeyboardObserver().addDelegate(
        std::static_pointer_cast<ZFKeyboardObserverDelegate>(self()));

    const auto view = passwordView();
    // Edit view and pad may each be null here; PasswordView lays itself out without them.
    view->setEditView(m_editView);
    view->setInputView(m_inputView);
    if (m_editView) {
        // Without the pad the field shows once the keyboard has come up.
        if (!m_inputView)
            m_editView->setAlpha(0);
        m_editView->setDelegate(std::static_pointer_cast<PasswordEditDelegate>(self()));
    }
    // Comes before setBusy below, so a stored busy flag can still put the indicator in place of
    // the rebuilt button.
    rebuildNegativeButton();
    rebuildPositiveButton();
    setTitle(LocalizedStringForKey("screens.password.title"));

    // Every stored setting once more, now that there is a view (no state yet).
    setAnnotation(m_annotation);
    setPlaceholder(m_placeholder);
    setSecure(m_secure);
    setInvalid(m_invalid);
    setBusy(m_busy);
    setKeyboardType(m_keyboardType);
    setReturnKeyType(m_returnKeyType);
    setAutoCapitalizationType(m_capitalization);
    setMinimumInputLength(m_minimumInputLength);
    setMaximumInputLength(m_maximumInputLength);
    if (m_editView)
        m_editView->setTextColor(Theme::blueTintColor());
    // An input set before the view loads is dropped here, so the screen begins with an empty text
    // and the empty state together.
    m_input.clear();
    // Comes last, since setState calls update at once, and update is given a screen whose
    // settings, edit view and delegate are already in place.
    setState(std::make_shared<PasswordViewControllerEmptyState>());
}

void PasswordViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    // Acts on the first appearance only; on a return from a later screen the field keeps the alpha
    // it has.
    if (!didAppearFirstTime() || !m_editView)
        return;
    auto& keyboard = ZFKeyboardObserver::sharedKeyboardObserver();
    // While the keyboard is on its way up, the field appears along with it, through a weak pointer
    // in case the edit view goes first. With the keyboard already up, or none coming, the field is
    // shown at once; it could otherwise stay at alpha 0.
    if (keyboard.keyboardWillShow() && !keyboard.keyboardDidShow()) {
        std::weak_ptr<PasswordEdit> weak = m_editView;
        keyboard.animateWithKeyboardProperties([weak] {
            if (auto edit = weak.lock())
                edit->setAlpha(1);
        });
    } else {
        m_editView->setAlpha(1);
    }
}

// std::exchange empties m_hintAlert before the dismissal, so a later call finds nothing to
// dismiss. If the alert no longer exists, lock gives null and the step is skipped.
void PasswordViewController::viewWillDisappear(bool animated) {
    DorvellaViewController::viewWillDisappear(animated);
    // The hint speaks of this screen's password; the next screen must not open under it.
    if (const auto hint = std::exchange(m_hintAlert, {}).lock())
        hint->dismissWithClickedButtonIndex(hint->cancelButtonIndex(), animated);
}

void PasswordViewController::didEnterIntoBackground() {
    DorvellaViewController::didEnterIntoBackground();
    // Goes through setInput so that the state hears of the change as well. An automatic action
    // still pending then finds length 0 where the PIN needs 4, and submits nothing.
    setInput("");
}
