/*
 * Builds the program's long-lived objects at launch and steers the screens when the program goes
 * to the background and returns. The environment is in place before the rating prompt, the
 * analytics and the Dropbox setup, which take their values from it, and the service slots are
 * filled before the first screen is made. Leaving and returning share a flag that marks a real
 * stay in the background and a counter that ties a delayed check to one stay. Both ways first
 * dismiss outside controllers, so that the message goes to a screen of our own.
 */
#include "app/AppDelegate.h"

#include "app/AppResumeViewController.h"
#include "app/AppStartSequence.h"
#include "app/AppStartViewController.h"
#include "app/AskPasswordSequence.h"
#include "app/ChangePasswordSequence.h"
#include "app/DropboxLinkViewController.h"
#include "app/LegacyAccess.h"
#include "app/ScreenTransition.h"
#include "app/SyncInSequence.h"
#include "foundation/core/Dispatch.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/DropboxAccountLinker.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"
#include "platform/core/Log.h"
#include "platform/gfx/Screen.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/DropboxAccountManager.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/UsageSession.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/RatingPrompt.h"
#include "templates/core/DocumentPackageManager.h"

namespace {

// Bounds the dismissal of outside controllers: a chain deeper than this is not one we made.
constexpr int kMaxExternalDismissals = 16;

constexpr services::RatingPromptSettings kRatingPromptSettings{.useAllAvailableLanguages = false,
                                                               .daysUntilPrompt = 10,
                                                               .usesUntilPrompt = 3,
                                                               .promptAgainForEachNewVersion = true};

} // namespace

AppDelegate::AppDelegate(Options options) : m_options(std::move(options)) {}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    // The cast gives null when the application has no delegate or one of another type, so callers
    // must check.
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunching() {
    // 1
    Theme::setUpAppearance();
    // The screens the program does not make (composers, the photo picker) turn by its rule too.
    ui::ViewController::setAppearanceRotationPolicy(&DorvellaViewController::rotationPolicy);
    // 2
    m_domain = m_options.domain ? m_options.domain : model::Domain::sharedDomain();
    // 3
    const auto environment = m_options.environment ? m_options.environment : std::make_shared<Environment>();
    // Must be shared before any screen or life cycle call needs it: the rating prompt's texts and
    // the background date look it up through sharedEnvironment.
    Environment::setSharedEnvironment(environment);
    // The environment resource is read once: the later steps take their keys from it.
    const EnvironmentSettings& keys = environment->settings();
    setUpRatingPrompt(*environment);
    // 4: the older release's settings read its password now, once.
    m_settings = LegacyAccess::shared().makeSettings();
    // 5
    ZFKeyboardObserver::sharedKeyboardObserver().start();
    // 6
    m_didReturnFromBackground = false;
    // 7
    DorvellaAnalytics::setSharedAnalytics(std::make_shared<DorvellaAnalytics>(keys.analyticsTrackingId));
    // 8, 9
    setUpDropbox(keys);
    // 10
    m_transitions = std::make_shared<ScreenTransition>();
    m_askPasswordSequence = std::make_shared<AskPasswordSequence>();
    m_changePasswordSequence = ChangePasswordSequence::create();
    m_syncInSequence = SyncInSequence::create();
    m_appStartSequence = AppStartSequence::create();
    m_packageManager =
        m_options.packageManager ? m_options.packageManager : templates::DocumentPackageManager::create();
    // Comes after the domain, the settings, the transition and the package manager are set, and
    // before the start screen is created, so a screen that asks a slot finds them ready.
    fillServiceSlots();
    // 11, 12: the ids come from the environment resource, never from the code.
    services::CrashReporter::shared().enableWithAppId(keys.crashReporterAppId);
    services::UsageSession::shared().startSessionWithKey(keys.usageSessionKey);
    // 13
    if (!m_window)
        m_window = m_options.window ? m_options.window : ui::Window::create(gfx::Screen::main().bounds());
    // 14
    auto navigation = DorvellaNavigationController::create(AppStartViewController::create());
    Theme::setNavigationControllerStyleDefault(*navigation);
    // The window takes over the navigation controller; from here on it is reached through
    // rootViewController.
    m_window->setRootViewController(std::move(navigation));
    // 15
    m_window->setBackgroundColor(gfx::Color::white());
    m_window->makeKeyAndVisible();
    // 16
    return true;
}

// Asks for a rating after 10 days and 3 uses, again for each new version, in our own texts. A
// launch is a use; so is each return to the foreground.
void AppDelegate::setUpRatingPrompt(const Environment& environment) {
    services::RatingPrompt::setShared(services::RatingPrompt::create(
        core::Defaults::standard(), environment.version(), kRatingPromptSettings));
    // Counts the launch itself. Later uses are counted in willEnterForeground, so a launch
    // followed by two returns makes the three uses.
    services::RatingPrompt::shared()->recordUse();
}

void AppDelegate::showRatingPromptIfDue() {
    const auto prompt = services::RatingPrompt::shared();
    const auto environment = Environment::sharedEnvironment();
    if (!prompt || !environment)
        return;
    prompt->showIfDue(
        {LocalizedStringForKey("rating.prompt.title"), LocalizedStringForKey("rating.prompt.message"),
         LocalizedStringForKey("rating.prompt.rate"), LocalizedStringForKey("rating.prompt.later"),
         LocalizedStringForKey("rating.prompt.never")},
        environment->appItemsLink());
}

void AppDelegate::setUpDropbox(const EnvironmentSettings& keys) {
    using services::dropbox::DropboxAccountManager;
    auto manager = DropboxAccountManager::createFromSettings(core::Defaults::standard(),
                                                             {keys.dropboxAppKey, keys.dropboxAppSecret});
    // A failed setup is logged and the launch goes on; the shared manager and file system are then
    // left unset by this method.
    if (!manager) {
        core::logLine("Dropbox not set up: " + manager.error().describe());
        return;
    }
    DropboxAccountManager::setShared(*manager);
    // Linking shows our link page over whatever screen asked for it.
    (*manager)->setLinkPresenter(&DropboxLinkViewController::presentOverTopScreen);
    // Without a linked account the linker makes the file system when a link completes.
    const auto account = (*manager)->linkedAccount();
    services::dropbox::DropboxFileSystem::setShared(
        account ? services::dropbox::DropboxFileSystem::create(account) : nullptr);
}

void AppDelegate::fillServiceSlots() {
    // The slots sit in process-wide objects that can outlive this delegate. Each one locks the
    // weak pointer when called and answers null once the delegate is gone.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto& services = DorvellaServices::shared();
    services.domain = [weak] {
        const auto self = weak.lock();
        return self ? self->m_domain : nullptr;
    };
    // Answers the first folder of the signed-in user. A missing domain, account or user, or an
    // empty folder list, gives null, so front is not called on an empty list.
    services.defaultFolder = [weak]() -> std::shared_ptr<model::DFolder> {
        const auto self = weak.lock();
        const auto account = self && self->m_domain ? self->m_domain->signedInAccount() : nullptr;
        const auto user = account ? account->user() : nullptr;
        if (!user || user->folders().empty())
            return nullptr;
        return user->folders().front();
    };
    services.packageManager = [weak] {
        const auto self = weak.lock();
        return self ? self->m_packageManager : nullptr;
    };
    services.settings = [weak] {
        const auto self = weak.lock();
        return self ? self->m_settings : nullptr;
    };
    // Hands every caller the same transition object with its source replaced, so the source of the
    // latest call is the one in force.
    services.transitions = [weak](const std::shared_ptr<DorvellaViewController>& source) {
        const auto self = weak.lock();
        if (!self)
            return std::shared_ptr<ScreenTransition>();
        self->m_transitions->setSourceViewController(source);
        return self->m_transitions;
    };
    auto& screens = DorvellaScreens::shared();
    // A maker that is already set is kept; only an empty slot gets the default. The same goes for
    // the start sequence below.
    if (!screens.makeResumeScreen)
        screens.makeResumeScreen = [] {
            return std::static_pointer_cast<DorvellaViewController>(AppResumeViewController::create());
        };
    if (!screens.performStartSequence)
        screens.performStartSequence = [weak](const std::shared_ptr<ui::ViewController>& initiator,
                                              bool animated) {
            const auto self = weak.lock();
            // Each call runs a new sequence of its own. If the delegate is gone, the sequence gets
            // a null domain.
            AppStartSequence::create()->performWithInitiator(initiator, self ? self->m_domain : nullptr,
                                                             animated);
        };
}

// -- background and return

void AppDelegate::didEnterBackground() {
    // Lets didBecomeActive tell a return from the background from an activation without one, such
    // as the first after launch.
    m_didReturnFromBackground = true;
    if (const auto environment = Environment::sharedEnvironment())
        environment->setLastBackgroundDate(core::WallClock::now());
    // Both sequences are cancelled before the top screen is looked up, so the lookup works on the
    // screens as they stand after the cancelling. Nothing is animated, as the program is already
    // leaving.
    if (m_changePasswordSequence && m_changePasswordSequence->active())
        m_changePasswordSequence->cancelAnimated(false);
    if (m_syncInSequence && m_syncInSequence->active())
        m_syncInSequence->cancelAnimated(false);
    if (const auto top = dismissExternalViewControllers())
        top->didEnterIntoBackground();
    // Counting up first gives this stay its own number. The check is scheduled last, after the top
    // screen has had the chance to put up its cover.
    withdrawCopyOnceLocked(++m_backgroundEpisode);
}

void AppDelegate::withdrawCopyOnceLocked(std::uint64_t episode) {
    const auto account = m_domain ? m_domain->signedInAccount() : nullptr;
    if (!account)
        return;
    const auto settings = account->settings();
    const auto interval = settings ? settings->passwordGuardInterval() : nullptr;
    // A moment past the interval, so that the cover's own reckoning finds it passed.
    constexpr double kPastTheInterval = 0.1;
    // With an interval of 60 seconds the check runs after 60.1; without one it runs after 0.1.
    const double delay = (interval ? interval->toSeconds() : 0.0) + kPastTheInterval;
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    dispatch::afterDelay(delay, [weak, episode] {
        const auto self = weak.lock();
        // A check left over from an earlier stay must do nothing. Say the program leaves as
        // episode 1 with a 60 second interval, returns after 20 seconds and leaves again as
        // episode 2: the first check fires while the flag is set once more, and only the number 1
        // against 2 stops it.
        if (!self || !self->m_didReturnFromBackground || self->m_backgroundEpisode != episode)
            return;
        // The top screen is looked up when the check fires, since it may have changed during the
        // wait. Copies are sealed only if the cover is on top and finds its password due.
        const auto cover = std::dynamic_pointer_cast<AppResumeViewController>(self->topViewController());
        if (cover && cover->isPasswordDue())
            cover->sealCopies();
    });
}

void AppDelegate::willEnterForeground() {
    Theme::restoreStatusBar();
    if (const auto prompt = services::RatingPrompt::shared())
        prompt->recordUse();
}

void AppDelegate::didBecomeActive() {
    // Runs on each activation, before the background flag is looked at, so the prompt can also
    // appear after a launch.
    showRatingPromptIfDue();
    if (!m_didReturnFromBackground)
        return;
    // Just one screen is told of the return. If a cover had to be put up, top is not told here,
    // and the cover gets the call once it is up.
    if (const auto top = dismissExternalViewControllers(); top && !coverWhatCameOnTopWhileAway(top))
        top->didReturnFromBackground();
    // Cleared even when no screen of ours was found. This also disarms a pending copy check, which
    // needs the flag set.
    m_didReturnFromBackground = false;
}

bool AppDelegate::coverWhatCameOnTopWhileAway(const std::shared_ptr<DorvellaViewController>& top) {
    // No new cover is needed when the top is already one, when the screen does not ask for a
    // password on resume, or when nobody is signed in. The caller then tells the screen itself.
    if (std::dynamic_pointer_cast<AppResumeViewController>(top) || !top->shouldAskPasswordOnResume() ||
        !m_domain || !m_domain->signedInAccount())
        return false;
    // Once up, the cover decides as at any return: the password if it is due, else it goes.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    // The cover does not exist yet when this closure is made, so it is looked up as the top screen
    // when the closure runs. If something else is on top by then, nothing is told.
    top->coverForPassword([weak] {
        const auto self = weak.lock();
        if (const auto cover =
                self ? std::dynamic_pointer_cast<AppResumeViewController>(self->topViewController())
                     : nullptr)
            cover->didReturnFromBackground();
    });
    return true;
}

bool AppDelegate::openURL(const std::string& url) {
    // Only the Dropbox link's callback is ours to take; any other URL is refused unread.
    const auto manager = services::dropbox::DropboxAccountManager::shared();
    if (!manager)
        return false;
    // The colon makes the whole scheme count: for a scheme "abc" the prefix is "abc:", so "abcd:x"
    // is refused. A URL shorter than the prefix compares unequal as well.
    const auto prefix = manager->callbackScheme() + ":";
    if (url.compare(0, prefix.size(), prefix) != 0)
        return false;
    return model::DropboxAccountLinker::sharedLinker().didReceiveAccountLinkResultURL(url);
}

// -- the screens

std::shared_ptr<ui::ViewController> AppDelegate::rootViewController() const {
    return m_window ? m_window->rootViewController() : nullptr;
}

std::shared_ptr<ui::ViewController> AppDelegate::topViewController() const {
    return topViewControllerWithRootViewController(rootViewController());
}

std::shared_ptr<ui::ViewController>
AppDelegate::topViewControllerWithRootViewController(const std::shared_ptr<ui::ViewController>& root) {
    // A root that is not a navigation stack, null included, is answered as it is, and what it
    // presents is not followed.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root);
    if (!navigation)
        return root;
    auto top = navigation->topViewController();
    // Each round goes one presented stack deeper. An empty stack ends the walk with null, and the
    // bound ends it on a very long chain.
    for (int depth = 0; top && depth < kMaxExternalDismissals; ++depth) {
        // A screen of a stack presents through its stack.
        auto presented = top->presentedViewController();
        if (!presented)
            presented = navigation->presentedViewController();
        if (!presented)
            break;
        // With a stack A, B presenting a stack C, D, the walk moves from B to D and then looks at
        // what D or its stack presents.
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
            navigation = std::move(stack);
            top = navigation->topViewController();
            continue;
        }
        // Another kind of presented controller is entered only when it is not one of ours (an
        // outside screen such as a composer, which must be dismissed).
        if (!std::dynamic_pointer_cast<DorvellaViewController>(presented))
            return presented;
        // A screen of ours presented without a stack is not entered, so the answer is the screen
        // beneath it.
        break;
    }
    return top;
}

std::shared_ptr<DorvellaViewController> AppDelegate::dismissExternalViewControllers() {
    auto top = topViewController();
    // Each round either finds a screen of ours, gives up, or dismisses one controller and moves to
    // what lay under it.
    for (int round = 0; top && round < kMaxExternalDismissals; ++round) {
        if (auto ours = std::dynamic_pointer_cast<DorvellaViewController>(top))
            return ours;
        // A controller without a presenter (pushed, or the root) would stay on top after a
        // dismissal and hold the loop for ever.
        const auto presenter = top->presentingViewController();
        if (!presenter)
            return nullptr;
        // Dismissals are carried out in order, before anything asked after them.
        top->dismissViewController(false);
        // A presenter that is a stack stands for its top screen; the type test in the next round
        // has to see that screen, not the stack.
        const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presenter);
        auto next = stack ? stack->topViewController() : presenter;
        // The dismissal led back to the same controller, so another round would change nothing.
        if (next == top)
            return nullptr;
        top = std::move(next);
    }
    // Reached when there is no controller left to look at or the rounds are used up. Callers take
    // null as nobody to tell.
    return nullptr;
}
