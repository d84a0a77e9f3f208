/*
 * Chooses where a start of the program leads. Each appearance looks for accounts in the background
 * and comes back to the UI with the result: an existing account is signed in to, data of an older
 * release is converted, and with neither the first run begins. Signing in can branch off to an
 * update, to an unfinished conversion or to setting a damaged account aside; after an erased or
 * set-aside account a new screen of this class is pushed and the search begins again. Callbacks
 * hold the screen weakly, so an answer that comes after it has gone does nothing to it.
 */
#include "app/AppStartViewController.h"

#include "app/AppDelegate.h"
#include "app/AppStartSequence.h"
#include "app/AppUpdateSequence.h"
#include "app/AskPasswordSequence.h"
#include "app/DorvellaAlerts.h"
#include "app/FirstRunViewControllerOld.h"
#include "app/LegacyAccess.h"
#include "app/PasswordViewController.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/Environment.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PPassword.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>

namespace {

// The cast restores the type that the shared base pointer has lost. It works only for a screen
// owned by a shared pointer, so it cannot be called from the constructor.
std::weak_ptr<AppStartViewController> weakOf(AppStartViewController& screen) {
    return std::static_pointer_cast<AppStartViewController>(screen.shared_from_this());
}

// A missing stack or a screen that could not be made is passed over silently, so callers hand over
// their results untested.
void pushOn(const std::shared_ptr<ui::NavigationController>& navigation,
            std::shared_ptr<ui::ViewController> next, bool animated) {
    if (navigation && next)
        navigation->pushViewController(std::move(next), animated);
}

// The documents list; the empty documents screen while the list is not provided.
std::shared_ptr<ui::ViewController> makeDocumentsList() {
    std::shared_ptr<ui::ViewController> list = DorvellaScreens::shared().makeDocumentsList();
    return list ? list : FirstRunViewControllerOld::create();
}

// The result may be null; didSignIn tests it, and the sign-up for a conversion leaves that to
// pushOn.
std::shared_ptr<ui::ViewController> makeConvertScreen() {
    return LegacyAccess::shared().makeConvertScreen();
}

} // namespace

AppStartViewController::~AppStartViewController() {
    core::logLine("dealloc AppStartViewController");
}

void AppStartViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate(
        std::static_pointer_cast<DorvellaViewController>(shared_from_this()), 0));
}

void AppStartViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
}

std::shared_ptr<AskPasswordSequence> AppStartViewController::askPasswordSequence() const {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->askPasswordSequence() : nullptr;
}

bool AppStartViewController::isPinPassword(const std::string& password) {
    // Exactly four ASCII digits: "0420" passes, "12345" and "12a4" do not. The answer chooses both
    // the entry screen and the kind of password the new account gets.
    return password.size() == 4 &&
           std::all_of(password.begin(), password.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::shared_ptr<model::DAccount>
AppStartViewController::accountToSignIn(const std::vector<std::shared_ptr<model::DAccount>>& accounts) {
    // The choice depends on file names and not on the order of the list, so the same set of
    // accounts gives the same one at each start. Names are compared as text: "a10" comes before
    // "a2".
    const auto first = std::min_element(accounts.begin(), accounts.end(), [](const auto& a, const auto& b) {
        return a->accountURL().filename().string() < b->accountURL().filename().string();
    });
    // An empty list gives the end position, which must not be read.
    return first == accounts.end() ? nullptr : *first;
}

void AppStartViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    popPrecedingViewControllers(*this);
    const auto registry = domain();
    if (!registry)
        return;
    const auto weak = weakOf(*this);
    // The registry is held strongly so that the work on it can finish even if the screen goes; the
    // screen itself is only needed for the answer.
    dispatch::doInBackground([weak, registry] {
        // An erasure cut short by the end of the process is finished before anything is listed.
        if (auto finished = registry->finishInterruptedDeletions(); !finished)
            core::logLine("unfinished account deletion: " + finished.error().describe());
        // No list at all and an empty list are treated alike from here on: there is no account to
        // sign in to.
        auto accounts = registry->accounts();
        bool oldData = false;
        if (!accounts || accounts->empty()) {
            // A fresh installation records its version before the first run.
            Environment::synchronizeAppRunVersion();
            // Older data is looked for only when no account was found, so the flag stays false
            // otherwise and decide does not need it then.
            oldData = LegacyAccess::shared().dataExists();
        }
        // The block is mutable because it moves the list on into decide; a constant copy could not
        // be moved from.
        dispatch::doOnUi([weak, accounts = std::move(accounts), oldData]() mutable {
            if (const auto self = weak.lock())
                self->decide(std::move(accounts), oldData);
        });
    });
}

void AppStartViewController::decide(std::optional<std::vector<std::shared_ptr<model::DAccount>>> accounts,
                                    bool oldDataExists) {
    // The order of the tests is the order of precedence: an account wins over older data, and
    // older data wins over the first run.
    if (accounts && !accounts->empty()) {
        const auto account = accountToSignIn(*accounts);
        const auto weak = weakOf(*this);
        // The account is captured along with the screen, so didSignIn gets the one that was signed
        // in to, without choosing again.
        signInWithAccount(account, [weak, account] {
            if (const auto self = weak.lock())
                self->didSignIn(account);
        });
        return;
    }
    if (oldDataExists) {
        performConvertSequence();
        return;
    }
    // Nothing here keeps the sequence; the handlers of the page it pushes do.
    AppStartSequence::create()->performWithInitiator(shared_from_this(), domain(), false);
}

void AppStartViewController::didSignIn(const std::shared_ptr<model::DAccount>& account) {
    // This comes after signInWithAccount has asked whether an update took place. That question is
    // about the version that ran before, so it has to be put before the present one is recorded.
    Environment::synchronizeAppRunVersion();
    // An unfinished conversion into this account goes on before the documents show.
    if (LegacyAccess::shared().conversionPending(account)) {
        // If the conversion screen cannot be made, the way goes on to the documents and the user
        // is not left on the start screen.
        if (auto convert = makeConvertScreen()) {
            pushOn(navigationController(), std::move(convert), true);
            return;
        }
    }
    pushOn(navigationController(), makeDocumentsList(), true);
}

void AppStartViewController::signInWithAccount(const std::shared_ptr<model::DAccount>& account,
                                               std::function<void()> completion) {
    const auto sequence = askPasswordSequence();
    if (!sequence || !account)
        return;
    sequence->setAnnotation(LocalizedStringForKey("screens.password.annotation.3"));
    sequence->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.5"));
    sequence->setHint(account->passwordHint());
    sequence->setBusyDuringPasswordOperation(true);
    const auto weak = weakOf(*this);
    // Set before the sequence starts, so that it is in place for the first password entered. The
    // error itself is not looked at: the offer is the same for each one reported.
    sequence->setUnreadableStoreHandler([weak, account](const core::Error&) {
        if (const auto self = weak.lock())
            self->offerToSetDamagedAccountAside(account);
    });
    // The sequence gets the operation as a function and runs it with the entered password. Here it
    // signs in, where the resume cover only checks; the account's answer goes back to the
    // sequence, and the last function hears the outcome.
    sequence->performWithInitiator(
        shared_from_this(), account,
        [](const std::shared_ptr<model::DAccount>& account, const std::string& password,
           AskPasswordSequence::Result result) { account->signInWithPassword(password, std::move(result)); },
        false,
        [weak, completion = std::move(completion)](bool success) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!success) {
                // Self-destruction erased the account: a new start screen leads to the first run.
                pushOn(self->navigationController(), AppStartViewController::create(), true);
                return;
            }
            if (Environment::appRunAfterUpdateFromVersionBelow(kUpdateBelowVersion)) {
                // The completion is handed on and not run here, so the documents do not open over
                // the update.
                AppUpdateSequence::performWithInitiator(self, self->packageManager(), completion);
                return;
            }
            if (completion)
                completion();
        });
}

void AppStartViewController::offerToSetDamagedAccountAside(const std::shared_ptr<model::DAccount>& account) {
    const auto registry = domain();
    if (!registry) {
        // Without the registry there is no place to name in the offer, so only the general
        // password error is shown.
        alerts::showErrorAlertView(LocalizedStringForKey("screens.password.error.message"));
        return;
    }
    const auto weak = weakOf(*this);
    // The question names the place the files would go to. Nothing is moved yet: that happens in
    // the handler, once the user has answered.
    alerts::showUnreadableAccountAlertView(registry->damagedAccountPlace(account->accountURL()).string(),
                                           [weak, account] {
                                               if (const auto self = weak.lock())
                                                   self->setDamagedAccountAside(account);
                                           });
}

void AppStartViewController::setDamagedAccountAside(const std::shared_ptr<model::DAccount>& account) {
    const auto registry = domain();
    if (!registry)
        return;
    const auto weak = weakOf(*this);
    // On the account queue, so that no other work on the account's files runs meanwhile.
    registry->queue()->async([weak, registry, accountURL = account->accountURL()] {
        // The location was copied when the work was queued, so the block needs only the path and
        // not the account object. The result is either the new place or an error.
        auto moved = registry->setDamagedAccountAside(accountURL);
        // Alerts and navigation belong to the UI, so the result is carried back there before it is
        // looked at.
        dispatch::doOnUi([weak, moved = std::move(moved)] {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!moved) {
                core::logLine("damaged account not set aside: " + moved.error().describe());
                alerts::showErrorAlertView(LocalizedStringForKey("screens.password.error.setaside.failed"));
                return;
            }
            core::logLine("damaged account set aside whole in " + moved->string());
            // A new start lists what is left: the first run when nothing is.
            pushOn(self->navigationController(), AppStartViewController::create(), true);
        });
    });
}

// -- conversion of the older release's data

void AppStartViewController::performConvertSequence() {
    // Two optional steps: settings that are missing and settings without a password both lead to
    // choosing a new PIN, while a stored password has to be entered again.
    const auto legacy = settings();
    const auto password = legacy ? legacy->password() : std::nullopt;
    if (password)
        performConvertSequenceWithOldPassword(*password);
    else
        performConvertSequenceWithoutOlPassword();
}

void AppStartViewController::signUpForConversion(const std::shared_ptr<PasswordViewController>& screen,
                                                 bool pin, const std::string& password,
                                                 std::optional<std::string> hint) {
    const auto registry = domain();
    // A second tap while the first sign-up is still running is ignored; otherwise it would ask for
    // a second account.
    if (m_convertSignUpRunning || !registry)
        return;
    m_convertSignUpRunning = true;
    screen->setBusy(true);
    const auto weak = weakOf(*this);
    const std::weak_ptr<PasswordViewController> weakScreen = screen;
    // The kind has to match the way the password was entered, as a PIN or as a master password.
    // The hint may be absent, as it is when the old password is carried over.
    const auto value = pin ? model::PPassword::pinPassword(password, std::move(hint))
                           : model::PPassword::masterPassword(password, std::move(hint));
    registry->signUpWithPassword(value, [weak, weakScreen, registry](std::optional<bool> created,
                                                                     std::optional<core::Error> error) {
        const auto self = weak.lock();
        // Cleared before the outcome is looked at, so that each way out, failure included, leaves
        // the screen ready for another try.
        if (self)
            self->m_convertSignUpRunning = false;
        const auto screen = weakScreen.lock();
        // The answer is an optional flag: no value and false both count as failure, and only true
        // goes on.
        if (created == true) {
            // Told first and whether or not the password screen still exists, since the account
            // has been made by now and the conversion belongs to it.
            LegacyAccess::shared().conversionSignedUp(registry->signedInAccount());
            // The screen stays busy on success, because the conversion screen is pushed over it.
            if (screen)
                pushOn(screen->navigationController(), makeConvertScreen(), true);
            return;
        }
        if (screen)
            screen->setBusy(false);
        // The user's own cancelling brings the screen back without a message.
        if (error && error->isUserCancelled())
            return;
        // A failure may come without an error, so the log has words for that case too.
        core::logLine("conversion sign-up failed: " + (error ? error->describe() : std::string("no answer")));
        alerts::showErrorAlertView(errors::failureMessage("screens.signup.error.message", error));
    });
}

void AppStartViewController::performConvertSequenceWithOldPassword(const std::string& oldPassword) {
    // One test settles two things: which keyboard screen is shown, and later which kind of
    // password the new account is signed up with.
    const bool pin = isPinPassword(oldPassword);
    auto screen = pin ? PasswordViewController::pinPasswordViewController()
                      : PasswordViewController::masterPasswordViewController();
    screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.3"));
    screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.5"));
    screen->setNegativeButtonHidden(true);
    const auto weak = weakOf(*this);
    screen->setPositive([weak, pin, oldPassword](const std::shared_ptr<PasswordViewController>& screen) {
        // The entry is compared with the stored password here, before any account is made. A
        // mismatch marks the field and leaves the user on the same screen.
        if (screen->input() != oldPassword) {
            screen->setInvalid(true);
            return;
        }
        // The old password becomes that of the new account, so the user does not choose another;
        // no hint is passed with it.
        if (const auto self = weak.lock())
            self->signUpForConversion(screen, pin, oldPassword, std::nullopt);
    });
    pushOn(navigationController(), std::move(screen), false);
}

void AppStartViewController::performConvertSequenceWithoutOlPassword() {
    // Three screens in a row: choose a PIN, repeat it, give a hint. Each is made when the one
    // before is confirmed, and the sign-up starts only from the last.
    auto pinScreen = PasswordViewController::pinPasswordViewController();
    pinScreen->setNegativeButtonHidden(true);
    // In the interface language, as every other text of the start.
    pinScreen->setPlaceholder(LocalizedStringForKey("screens.convert.password.placeholder"));
    pinScreen->setAnnotation(LocalizedStringForKey("screens.convert.password.annotation"));
    const auto weak = weakOf(*this);
    pinScreen->setPositive([weak](const std::shared_ptr<PasswordViewController>& pin) {
        auto repeat = PasswordViewController::repeatPinPasswordViewController();
        repeat->setNegativeButtonHidden(true);
        repeat->setPositive(
            [weak, first = pin->input()](const std::shared_ptr<PasswordViewController>& repeat) {
                // The first entry was copied when the repeat screen was made, so going back and
                // changing it takes effect only by confirming it again, which makes a new repeat
                // screen. A difference such as 1234 and 1243 marks this screen and goes no
                // further.
                if (repeat->input() != first) {
                    repeat->setInvalid(true);
                    return;
                }
                auto hint = PasswordViewController::hintPasswordViewController();
                hint->setNegativeButtonHidden(true);
                hint->setPositive([weak, first](const std::shared_ptr<PasswordViewController>& hint) {
                    // The start screen is needed only now, for the sign-up; the weak reference has
                    // been passed down through all three handlers. The flag is true because the
                    // password came from the PIN screen.
                    if (const auto self = weak.lock())
                        self->signUpForConversion(hint, true, first, hint->input());
                });
                pushOn(repeat->navigationController(), std::move(hint), true);
            });
        pushOn(pin->navigationController(), std::move(repeat), true);
    });
    // The first screen comes up without animation, as a part of the start; the ones after it are
    // answers to a tap and slide in.
    pushOn(navigationController(), std::move(pinScreen), false);
}
