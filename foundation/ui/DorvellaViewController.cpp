/*
 * Carries the behaviour that screens share: first-appearance flags, the password cover, rotation,
 * titles and bar buttons, the settings sheet and the progress overlay. Sized titles, title views
 * and bar items climb through parents of this class to the outermost one, whose navigation item is
 * changed. Settings open in a navigation controller of their own and report back through the
 * delegate methods, which close the sheet or make its stack the window's root. Work that ends late
 * holds the screen weakly and, where a password cover may be standing, waits on the window's modal
 * hold.
 */
#include "foundation/ui/DorvellaViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/PageControlTitleView.h"
#include "foundation/ui/Theme.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ModalHold.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/WeakSelf.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kTitleFadeIn = 0.3;
constexpr double kTitleFadeStart = 0.6;
// Used twice: as the wait before a completion message and as the delay given to the hide that ends
// it.
constexpr double kCompletionDelay = 0.7;

// The settings stack the screen's navigation controller belongs to.
std::shared_ptr<ui::NavigationController> stackOf(const std::shared_ptr<DorvellaViewController>& settings) {
    return settings ? settings->navigationController() : nullptr;
}

} // namespace

bool DorvellaViewController::isPhone() const {
    return Environment::isPhoneIdiom();
}

std::shared_ptr<DorvellaViewController> DorvellaViewController::dorvellaParent() const {
    // Null without a parent and also when the parent is of another class, such as a navigation
    // controller; that null is what ends the climb of the title and bar item setters.
    return std::dynamic_pointer_cast<DorvellaViewController>(parentViewController());
}

// -- the application's objects

std::shared_ptr<model::Domain> DorvellaViewController::domain() const {
    // This and the next accessors ask their slot at every call and keep nothing, so a slot filled
    // later is seen at once. An empty slot gives null, which callers have to expect.
    return DorvellaServices::shared().domain();
}

std::shared_ptr<model::DFolder> DorvellaViewController::defaultFolder() const {
    return DorvellaServices::shared().defaultFolder();
}

std::shared_ptr<templates::DocumentPackageManager> DorvellaViewController::packageManager() const {
    return DorvellaServices::shared().packageManager();
}

std::shared_ptr<LegacySettings> DorvellaViewController::settings() const {
    return DorvellaServices::shared().settings();
}

std::shared_ptr<ScreenTransition> DorvellaViewController::transitions() {
    return DorvellaServices::shared().transitions(ui::sharedSelf(this));
}

// -- life cycle

void DorvellaViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The title may have been set before there was a navigation bar. Setting it again runs this
    // class's own setTitle, which also gives the bar its text colour and font.
    if (!title().empty())
        setTitle(title());
    m_willAppearFirstTime = true;
    m_didAppearFirstTime = true;
    if (isPhone())
        viewDidLoadIphone();
    else
        viewDidLoadIpad();
    // The view's hook runs after the controller's, and only when the root view is a
    // DorvellaBackgroundView; a screen with another kind of view skips it.
    if (auto background = std::dynamic_pointer_cast<DorvellaBackgroundView>(viewIfLoaded()))
        background->viewDidLoad();
}

void DorvellaViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    m_willDisappear = false;
}

void DorvellaViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The first-time flags fall as the screen leaves, not as it appears, so they stay true through
    // the whole first appearance. This one falls before the screen goes, and m_didAppearFirstTime
    // once it has gone.
    m_willAppearFirstTime = false;
    m_willDisappear = true;
}

void DorvellaViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    m_didAppearFirstTime = false;
    // A screen covered by a push still has its navigation controller as parent and is not closed;
    // one taken out of its stack has none, and this is where it hears of its closing.
    if (!parentViewController())
        didClose();
}

void DorvellaViewController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    // Asks only for a view that is already there, so that placing the blur does not itself load
    // one.
    if (const auto view = viewIfLoaded())
        m_blur.setBlurFrame(view->frame());
}

namespace {

// The new title goes in at once, and animated it fades up from kTitleFadeStart: the bar never
// shows one screen's title beside the buttons of another, which callers put in beside it.
void putTitleView(ui::NavigationItem& item, std::shared_ptr<ui::View> view, bool animated) {
    // A null view takes the title view away, which leaves nothing to fade.
    if (!animated || !view) {
        item.setTitleView(std::move(view));
        return;
    }
    view->setAlpha(kTitleFadeStart);
    item.setTitleView(view);
    // The block refers to the local view by reference, so it has to run before this function
    // returns.
    ui::runTransition(true, kTitleFadeIn, [&] { view->setAlpha(1); }, {});
}

// The screens shown inside this one (an open document in the list, its pages) close what they
// hold before the screen itself does: a sheet of theirs must not stay over the cover.
void prepareShownScreensForAskPassword(DorvellaViewController& screen) {
    // A copy of the list, so that a child closing what it holds cannot upset the loop.
    const auto children = screen.childViewControllers();
    for (const auto& child : children) {
        const auto shown = std::dynamic_pointer_cast<DorvellaViewController>(child);
        const auto view = shown ? shown->viewIfLoaded() : nullptr;
        // A child that is not in a window is skipped together with its own children. For those on
        // screen the deepest goes first, as the call for a child comes before the screen's own
        // step below.
        if (view && view->window())
            prepareShownScreensForAskPassword(*shown);
    }
    screen.prepareForAskPassword();
}

} // namespace

void DorvellaViewController::didEnterIntoBackground() {
    coverForPassword({});
}

void DorvellaViewController::coverForPassword(std::function<void()> shown) {
    // The callback travels with the presentation: it is not called when no password is asked, when
    // no cover is made, or when the window or its root is gone by the cover's turn.
    if (!shouldAskPasswordOnResume())
        return;
    // Decided once for every card, whoever showed it: nothing stays over the cover or is answered
    // behind it, and nothing shown until the cover goes stands over the password.
    const auto window = ui::Window::keyWindow();
    auto hold = window ? window->modalHold().hold() : ui::ModalHold::Token();
    prepareShownScreensForAskPassword(*this);
    const auto resume = DorvellaScreens::shared().makeResumeScreen();
    if (!resume)
        return;
    // The cover screen takes over the token, so the hold no longer ends with this function. On the
    // return just above, the token is still local and goes with the call.
    resume->m_coveredCardsHold = std::move(hold);
    auto navigation = DorvellaNavigationController::create(resume);
    Theme::setNavigationControllerStyleDefault(*navigation);
    if (!window) {
        // Without a key window there is no transition queue to wait in, so this screen presents
        // the cover directly.
        presentViewController(navigation, false, std::move(shown));
        return;
    }
    // Over whatever is on top when the cover's turn comes, not over this screen: this screen may
    // be leaving (its sheet closing as its save ended just before), and a cover presented from a
    // screen gone from the window would never show.
    const std::weak_ptr<ui::Window> weakWindow = window;
    window->transitions().enqueue(
        [weakWindow, navigation, shown = std::move(shown)](ui::TransitionQueue::Done done) mutable {
            const auto window = weakWindow.lock();
            const auto root = window ? window->rootViewController() : nullptr;
            if (root)
                root->topPresentedController()->presentViewController(navigation, false, std::move(shown));
            // Called with or without a root: a queued step that never reports its end would keep
            // the later ones waiting.
            done();
        });
}

void DorvellaViewController::prepareForAskPassword() {
    HideModalPopup(false);
}

void DorvellaViewController::cancel() {
    // A screen outside a navigation stack has nothing to go back to, and the call does nothing.
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// -- orientation

ui::ViewController::RotationPolicy DorvellaViewController::rotationPolicy() {
    // Shared with DorvellaNavigationController, which falls back on it when its top screen is not
    // of this class.
    return Environment::isPhoneIdiom() ? RotationPolicy{false, ui::OrientationMask::Portrait}
                                       : RotationPolicy{true, ui::OrientationMask::AllButUpsideDown};
}

bool DorvellaViewController::shouldAutorotate() const {
    return rotationPolicy().autorotates;
}

unsigned DorvellaViewController::supportedInterfaceOrientations() const {
    return rotationPolicy().orientations;
}

void DorvellaViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                       double duration) {
    ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    if (isPhone()) {
        willAnimateRotationToInterfaceOrientationIphone(orientation, duration);
        return;
    }
    // Reached off the phone only, as is the settings blur. A blur that is up is redrawn because
    // the turn changes the content behind it.
    if (m_blur.isContainBlurView())
        m_blur.redrawAsynchronously();
    willAnimateRotationToInterfaceOrientationIpad(orientation, duration);
}

// -- title and bar items

void DorvellaViewController::setTitle(const std::string& title) {
    // A title view would stand in place of the plain title, so it is removed first. Unlike the
    // overload with a font size, this one changes the screen's own item and does not climb to the
    // parent.
    navigationItem()->setTitleView(nullptr);
    ViewController::setTitle(title);
    if (const auto navigation = navigationController()) {
        const auto& bar = navigation->navigationBar();
        ui::TitleTextAttributes attributes;
        // The title takes the bar's tint, so it matches the buttons beside it.
        attributes.color = bar->tintColor();
        attributes.font = Theme::fontWithSize(Theme::navigationBarDefaultFontSize());
        bar->setTitleTextAttributes(attributes);
    }
}

void DorvellaViewController::setTitle(const std::string& title, double fontSize, bool animated) {
    // For a page inside a document inside a list, all of this class and each the direct parent of
    // the next, the call ends at the list, and the list's item gets the title.
    if (const auto parent = dorvellaParent()) {
        parent->setTitle(title, fontSize, animated);
        return;
    }
    const auto navigation = navigationController();
    // The colour is read from the bar the title will stand in; a screen outside a stack has no bar
    // and uses white.
    const gfx::Color colour = navigation ? navigation->navigationBar()->tintColor() : gfx::Color::white();
    auto view = Theme::navigationBarTitleViewWithTitle(title, fontSize, colour);
    putTitleView(*navigationItem(), std::move(view), animated);
}

void DorvellaViewController::setTitleView(std::shared_ptr<ui::View> view, bool animated) {
    if (const auto parent = dorvellaParent()) {
        parent->setTitleView(std::move(view), animated);
        return;
    }
    putTitleView(*navigationItem(), std::move(view), animated);
}

void DorvellaViewController::setLeftBarButtonItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items,
                                                   bool animated) {
    if (const auto parent = dorvellaParent()) {
        parent->setLeftBarButtonItems(std::move(items), animated);
        return;
    }
    navigationItem()->setLeftBarButtonItems(std::move(items), animated);
}

void DorvellaViewController::setRightBarButtonItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items,
                                                    bool animated) {
    if (const auto parent = dorvellaParent()) {
        parent->setRightBarButtonItems(std::move(items), animated);
        return;
    }
    navigationItem()->setRightBarButtonItems(std::move(items), animated);
}

void DorvellaViewController::setRightBarButtonItemsEnabled(bool enabled) {
    for (const auto& item : navigationItem()->rightBarButtonItems())
        item->setEnabled(enabled);
}

std::shared_ptr<ui::BarButtonItem> DorvellaViewController::backButton() const {
    return Theme::backButton();
}

std::vector<std::shared_ptr<ui::BarButtonItem>> DorvellaViewController::settingsButton() {
    // The button can end up in this screen's own navigation item, so a strong pointer in its
    // action would keep the screen alive for good.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return Theme::barSettingsButton([weak] {
        if (const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weak.lock()))
            self->toSettings();
    });
}

// -- settings

void DorvellaViewController::toSettings() {
    // The cast is needed because shared_from_this gives a pointer of a base type. The settings get
    // the delegate weakly and do not keep this screen alive; if no settings screen is made,
    // nothing is presented.
    if (auto settings = DorvellaScreens::shared().makeSettings(
            std::dynamic_pointer_cast<SettingsViewControllerDelegate>(shared_from_this())))
        presentSettingsViewController(settings);
}

void DorvellaViewController::presentSyncSettingsViewController() {
    if (auto settings = DorvellaScreens::shared().makeSyncSettings(
            std::dynamic_pointer_cast<SettingsViewControllerDelegate>(shared_from_this())))
        presentSettingsViewController(settings);
}

void DorvellaViewController::presentPackageSettingsViewController() {
    if (auto settings = DorvellaScreens::shared().makePackageSettings())
        presentSettingsViewController(settings);
}

void DorvellaViewController::presentSettingsViewController(
    const std::shared_ptr<DorvellaViewController>& settings) {
    if (!settings)
        return;
    auto navigation = DorvellaNavigationController::create(settings);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);

    // The closure below is stored in the settings' own button and escape action, so a strong
    // pointer to the settings would be a cycle.
    std::weak_ptr<DorvellaViewController> weakSettings = settings;
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto close = [weakSettings, weakSelf] {
        const auto s = weakSettings.lock();
        const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weakSelf.lock());
        if (!s)
            return;
        // The settings hear of their closing first, while they still sit in their sheet; the next
        // step dismisses the stack.
        s->didClose();
        if (self)
            self->settingsViewControllerDidComplete(s);
    };
    settings->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        LocalizedStringForKey("option.done"), ui::BarButtonItemStyle::Plain,
        [close](ui::BarButtonItem&) { close(); }));
    // Escape closes the sheet as its Done does.
    settings->setEscapeAction(close);

    if (isPhone())
        Theme::setNavigationControllerStyleDefault(*navigation);
    else
        Theme::setNavigationControllerStyleWhite(*navigation);
    presentViewController(navigation, true);

    if (!isPhone()) {
        // A form sheet leaves this screen visible around it, so the content behind is blurred. The
        // blur is made first, then set to 0 and faded to 1, so that it does not appear at full
        // strength at once.
        setContainBlurView(true);
        setBlurViewAlpha(0);
        ui::runTransition(true, kBlurFadeDuration, [&] { setBlurViewAlpha(1); }, {});
    }
}

void DorvellaViewController::fadeOutBlur() {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    ui::runTransition(
        true, kBlurFadeDuration, [&] { setBlurViewAlpha(0); },
        [weak] {
            // The blur is taken away only when the fade has ended; removing it together with the
            // start of the fade would make it vanish in one step.
            if (const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weak.lock()))
                self->setContainBlurView(false);
        });
}

void DorvellaViewController::settingsViewControllerDidComplete(
    const std::shared_ptr<DorvellaViewController>& settings) {
    // Settings that are null or no longer in a stack leave nothing to dismiss, but the blur still
    // has to go.
    if (const auto stack = stackOf(settings))
        stack->dismissViewController(true);
    if (!isPhone())
        fadeOutBlur();
}

namespace {

using SettingsEnd = void (DorvellaViewController::*)(const std::shared_ptr<DorvellaViewController>&);

// Runs the screen's step after the settings' end now, or, while the password cover stands over the
// screens, once the person is past it: work that ended behind the cover must not put a screen in
// the cover's place.
void whenUncovered(DorvellaViewController& screen, const std::shared_ptr<DorvellaViewController>& settings,
                   SettingsEnd step) {
    const std::weak_ptr<DorvellaViewController> weakSettings = settings;
    // The wait may outlast either screen, so both are held weakly, and the step is dropped if one
    // of them is gone.
    auto block = [weak = ui::weakSelf(&screen), weakSettings, step] {
        const auto self = weak.lock();
        if (const auto settings = weakSettings.lock(); self && settings)
            ((*self).*step)(settings);
    };
    if (const auto window = ui::Window::keyWindow())
        window->modalHold().afterHold(std::move(block));
    else
        block();
}

} // namespace

void DorvellaViewController::settingsViewControllerDidDeleteAllData(
    const std::shared_ptr<DorvellaViewController>& settings) {
    whenUncovered(*this, settings, &DorvellaViewController::startOverAfterDeletion);
}

void DorvellaViewController::startOverAfterDeletion(const std::shared_ptr<DorvellaViewController>& settings) {
    const auto& start = DorvellaScreens::shared().performStartSequence;
    if (isPhone()) {
        const auto stack = stackOf(settings);
        const auto window = ui::Window::keyWindow();
        // On the phone the settings' stack becomes the window's root, which takes the screens of
        // the deleted data out of the window. This comes before the start sequence, because the
        // sequence runs in the stack of the settings it is given.
        if (stack && window)
            window->setRootViewController(stack);
        start(settings, true);
        return;
    }
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // On the tablet the sequence starts from this screen, and only after the sheet has gone, so
    // that it does not meet a sheet still closing.
    if (const auto stack = stackOf(settings))
        stack->dismissViewController(true, [weak] {
            if (const auto self = weak.lock())
                DorvellaScreens::shared().performStartSequence(self, true);
        });
}

void DorvellaViewController::settingsViewControllerDidRestorefromBackup(
    const std::shared_ptr<DorvellaViewController>& settings) {
    whenUncovered(*this, settings, &DorvellaViewController::showRestoredDocuments);
}

void DorvellaViewController::showRestoredDocuments(const std::shared_ptr<DorvellaViewController>& settings) {
    const auto& screens = DorvellaScreens::shared();
    if (isPhone()) {
        const auto stack = stackOf(settings);
        const auto window = ui::Window::keyWindow();
        // The phone keeps the settings' stack as the new root and pushes a fresh documents list on
        // it, instead of returning to screens made before the restore.
        if (stack && window)
            window->setRootViewController(stack);
        if (stack)
            if (auto list = screens.makeDocumentsList())
                stack->pushViewController(list, true);
        return;
    }
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const auto stack = stackOf(settings);
    if (!stack)
        return;
    // The rest waits for the end of the dismissal. The screen may have gone by then, so it is
    // looked up again and not assumed.
    stack->dismissViewController(true, [weak] {
        const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weak.lock());
        if (!self)
            return;
        self->fadeOutBlur();
        const auto& screens = DorvellaScreens::shared();
        // The documents list reloads itself; any other screen shows a new list.
        if (screens.reloadIfDocumentsList(*self))
            return;
        // A new list needs a stack to be pushed on; without a navigation controller none is made.
        if (const auto navigation = self->navigationController())
            if (auto list = screens.makeDocumentsList())
                navigation->pushViewController(list, true);
    });
}

// -- progress overlay

const std::shared_ptr<ui::ProgressOverlay>& DorvellaViewController::progressHUD() {
    // Made at first use and kept until hideProgressHUD drops it, so the size, the shortest showing
    // time and the font are set once for each overlay.
    if (!m_progressHUD) {
        m_progressHUD = ui::ProgressOverlay::createInView(view());
        m_progressHUD->setMinSize({120, 120});
        m_progressHUD->setMinShowTime(1.0);
        // The texts of running work go into the details label, so it gets the font of the main
        // one.
        m_progressHUD->setDetailsLabelFont(m_progressHUD->labelFont());
    } else if (const auto& into = view(); m_progressHUD->superview() != into) {
        // A hidden overlay takes itself off the screen: the next use puts it back, or its show
        // would show nothing.
        into->addSubview(m_progressHUD);
    }
    return m_progressHUD;
}

void DorvellaViewController::showProgressHUD() {
    showProgressHUDWithText("");
}

void DorvellaViewController::showProgressHUDWithText(const std::string& text) {
    const auto& hud = progressHUD();
    // A kept overlay may still carry a completion message in its main label and another mode, so
    // label, details and mode are all set again before the show.
    hud->setLabelText("");
    hud->setDetailsLabelText(text);
    hud->setMode(ui::ProgressOverlayMode::Indeterminate);
    hud->show(true);
}

void DorvellaViewController::setProgressHUDProgress(double progress) {
    const auto& hud = progressHUD();
    // Only changes the overlay and does not show it: the caller shows it first, for example with
    // showProgressHUD. A later showProgressHUDWithText turns the bar back into the indeterminate
    // form.
    hud->setMode(ui::ProgressOverlayMode::HorizontalBar);
    hud->setProgress(progress);
}

void DorvellaViewController::showCompleteProgressHUDWithMessage(const std::string& message) {
    // The step is handed the live screen as an argument and does not capture this, since the
    // screen may close during the wait.
    sayCompletionWhenSeen([message](DorvellaViewController& self) { self.showCompletionMessageNow(message); });
}

void DorvellaViewController::sayCompletionWhenSeen(std::function<void(DorvellaViewController&)> say) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Waits 0.7 seconds, then looks whether a hold stands. If one does, the whole wait starts
    // again after it ends: with a cover gone at 10 seconds the message comes at about 10.7, unless
    // a new hold stands by then.
    core::RunLoop::main().postAfter(kCompletionDelay, [weak, say = std::move(say)] {
        const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weak.lock());
        if (!self)
            return;
        // Behind the password cover the message would come and go unseen (a backup that ended
        // while the program was away): it is said once the person is past the cover.
        const auto window = ui::Window::keyWindow();
        if (window && window->modalHold().holdsBack()) {
            // The screen is looked up weakly once more, as it may close while the cover is up; its
            // message is then dropped.
            window->modalHold().afterHold([weak, say] {
                if (const auto self = std::dynamic_pointer_cast<DorvellaViewController>(weak.lock()))
                    self->sayCompletionWhenSeen(say);
            });
            return;
        }
        say(*self);
    });
}

void DorvellaViewController::showCompletionMessageNow(const std::string& message) {
    const auto& hud = progressHUD();
    hud->setMode(ui::ProgressOverlayMode::Text);
    // In text mode the message goes into the main label; the details are emptied because running
    // work may have left its text there.
    hud->setLabelText(message);
    hud->setDetailsLabelText("");
    // The hide carries its own delay of 0.7 seconds, so the message ends without another call from
    // the screen.
    hud->hide(true, kCompletionDelay);
    hud->show(true);
}

std::shared_ptr<ui::AlertView> DorvellaViewController::showFailureAlert(const std::string& message) {
    // The overlay goes first, so that the failure is not told over a display of work still
    // running.
    hideProgressHUD();
    auto alert = ui::AlertView::create(std::string(), message, LocalizedStringForKey("option.ok"));
    alert->show();
    return alert;
}

void DorvellaViewController::hideProgressHUD() {
    // Tests the field and does not ask progressHUD(), which would make an overlay just to hide it.
    if (!m_progressHUD)
        return;
    m_progressHUD->hide(true);
    m_progressHUD->removeFromSuperview();
    // Dropping the overlay makes the next use build a new one, with no text, mode or progress left
    // from this one.
    m_progressHUD.reset();
}

// -- layout guides

double DorvellaViewController::mainViewTopLayoutGuide(const DorvellaBackgroundView&) const {
    // Every background view that asks gets this screen's own guide, whichever view it is;
    // DorvellaBackgroundView places its top line by this length at each layout.
    return topLayoutGuideLength();
}

double DorvellaViewController::mainViewBottomLayoutGuide(const DorvellaBackgroundView&) const {
    return bottomLayoutGuideLength();
}
