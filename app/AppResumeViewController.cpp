/*
 * Hides the screens while the program is away and settles, on return, whether they come back at
 * once or after the password. The return takes the decision, waits a moment, then either asks or
 * uncovers; a correct password also ends in uncovering, while a self-destruction leads to the
 * first run on this screen's own stack. Two pieces of state tie the steps together: the counter
 * that makes old decisions void, and the seal on the clipboard, which is taken at most once and
 * let go on both ways out.
 */
#include "app/AppResumeViewController.h"

#include "app/AppDelegate.h"
#include "app/AppResumeView.h"
#include "app/AppStartSequence.h"
#include "app/AskPasswordSequence.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WeakSelf.h"
#include "platform/ui/Window.h"

void AppResumeViewController::init() {
    DorvellaViewController::init();
    // Meanwhile another program asking for the clipboard would still be given the scan.
    if (isPasswordDue())
        sealCopies();
}

void AppResumeViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<AppResumeView>(
        std::static_pointer_cast<DorvellaViewController>(shared_from_this()), 0));
}

void AppResumeViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    const auto environment = Environment::sharedEnvironment();
    setTitle(environment ? environment->appName() : std::string());
    navigationItem()->setHidesBackButton(true);
}

std::shared_ptr<AskPasswordSequence> AppResumeViewController::askPasswordSequence() const {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->askPasswordSequence() : nullptr;
}

std::shared_ptr<AppStartSequence> AppResumeViewController::appStartSequence() const {
    const auto delegate = AppDelegate::shared();
    return delegate ? delegate->appStartSequence() : nullptr;
}

bool AppResumeViewController::isPasswordDue() const {
    const auto registry = domain();
    const auto account = registry ? registry->signedInAccount() : nullptr;
    // With nobody signed in there is nothing to lock, so this test comes before the ones that
    // answer "due" when something is missing.
    if (!account)
        return false;
    const auto environment = Environment::sharedEnvironment();
    // The interval is measured against the environment; without it the answer falls on the side of
    // asking.
    if (!environment)
        return true;
    const auto settings = account->settings();
    const auto interval = settings ? settings->passwordGuardInterval() : nullptr;
    // A stored interval that matches none of ours is taken as the shortest, not as "never".
    if (!interval)
        return true;
    return interval->isExpiredSinceLastBackground(*environment);
}

void AppResumeViewController::didReturnFromBackground() {
    DorvellaViewController::didReturnFromBackground();
    // Taken now and carried through the delay, so the wait itself does not count towards the
    // interval.
    const bool ask = shouldAskPasswordOnResume() && isPasswordDue();
    const auto weak = ui::weakSelf(this);
    // Each block remembers its own number. A return makes it 1, leaving again makes it 2 and the
    // next return 3; the block holding 1 then finds another number and does nothing, so one cover
    // never acts twice.
    dispatch::afterDelay(kReturnDelay, [weak, ask, round = ++m_returns] {
        const auto self = weak.lock();
        if (!self || self->m_returns != round)
            return;
        if (ask)
            self->askPassword();
        else
            self->uncover();
    });
}

void AppResumeViewController::didEnterIntoBackground() {
    ++m_returns;
}

void AppResumeViewController::sealCopies() {
    // The seal may be held since init. Asking first keeps that one instead of taking a second when
    // the password prompt comes.
    if (!m_copiesSeal.seals())
        m_copiesSeal = services::Pasteboard::general().sealOwnCopies();
}

void AppResumeViewController::uncover() {
    m_copiesSeal.release();
    const auto weak = ui::weakSelf(this);
    // The cards wait for the dismissal's completion; released earlier they would come up while the
    // cover still stands.
    dismissViewController(false, [weak] {
        // The covered screens are back: what they showed meanwhile shows over them now.
        if (const auto self = weak.lock())
            self->releaseCoveredCards();
    });
}

void AppResumeViewController::askPassword() {
    const auto sequence = askPasswordSequence();
    const auto registry = domain();
    const auto account = registry ? registry->signedInAccount() : nullptr;
    // With no way to ask, or no account to ask for, the cover leaves rather than stay up for good.
    if (!sequence || !account) {
        uncover();
        return;
    }
    // The account locks: what the program copied from it (a scan, a value) goes with it.
    sealCopies();
    sequence->setAnnotation(LocalizedStringForKey("screens.password.annotation.3"));
    sequence->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.4"));
    sequence->setHint(account->passwordHint());
    sequence->setBusyDuringPasswordOperation(false);
    const auto weak = ui::weakSelf(this);
    // The account is still signed in here, so the entered password is only checked, and the
    // account's answer goes straight to the sequence.
    sequence->performWithInitiator(
        shared_from_this(), account,
        [](const std::shared_ptr<model::DAccount>& account, const std::string& password,
           AskPasswordSequence::Result result) { account->checkPassword(password, std::move(result)); },
        false,
        [weak](bool success) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (success) {
                self->uncover();
                return;
            }
            // Self-destruction: what the erased account's screens showed meanwhile is never seen,
            // and the first run starts over the cover, whose stack became the root.
            self->dropCoveredCards();
            // This way out does not pass through uncover, so the seal has to be let go here as
            // well.
            self->m_copiesSeal.release();
            const auto navigation = self->navigationController();
            const auto window = ui::Window::keyWindow();
            // The root is replaced only when it is another one: the first run is pushed on the
            // cover's stack, and that stack has to be what the window shows.
            if (navigation && window && window->rootViewController() != navigation)
                window->setRootViewController(navigation);
            if (const auto start = self->appStartSequence())
                start->performWithInitiator(self, self->domain(), true);
        });
}
