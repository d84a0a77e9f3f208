/*
 * Runs the screen shown while there are no documents, with its bar buttons and the help bubble.
 * The bubble is created when the view loads, shown in the window on each appearance and hidden
 * when the screen goes away. m_popup is the state these steps share: it stays set until the user
 * taps the screen, and once it is null they skip the bubble. The controller also gives the view
 * its landscape offset, before each appearance and on each rotation.
 */
#include "app/FirstRunViewControllerOld.h"

#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

// Callbacks stored in the view and the bar buttons capture this weak pointer; a shared one would
// form a cycle and keep the controller alive.
template <typename T> std::weak_ptr<T> weakOf(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}

} // namespace

void FirstRunViewControllerOld::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<FirstRunViewOld>(
        std::static_pointer_cast<DorvellaViewController>(shared_from_this()), 0));
}

std::shared_ptr<FirstRunViewOld> FirstRunViewControllerOld::firstRunView() const {
    return std::dynamic_pointer_cast<FirstRunViewOld>(viewIfLoaded());
}

void FirstRunViewControllerOld::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    const auto environment = Environment::sharedEnvironment();
    setTitle(environment ? environment->appName() : std::string());
    navigationItem()->setBackBarButtonItem(Theme::backButton());
    // Only created here; showing it needs a window, so that waits for viewDidAppear.
    m_popup = AddDocumentHelpPopupView::create();
    const auto weak = weakOf<FirstRunViewControllerOld>(*this);
    view()->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        // The recognizer also reports other states, and only a finished tap may dismiss the
        // bubble.
        if (recognizer.state() != ui::GestureRecognizer::State::Ended)
            return;
        if (const auto self = weak.lock())
            self->didTap();
    }));
}

// The phone puts settings on the left and the add button on the right, while the tablet groups
// both on the left, settings first. The bubble's target point differs between the two for the same
// button.
void FirstRunViewControllerOld::viewDidLoadIphone() {
    setLeftBarButtonItems(settingsButton(), false);
    setRightBarButtonItems(addDocumentButton(), false);
}

void FirstRunViewControllerOld::viewDidLoadIpad() {
    auto items = settingsButton();
    for (auto& item : addDocumentButton())
        items.push_back(std::move(item));
    setLeftBarButtonItems(std::move(items), false);
}

std::vector<std::shared_ptr<ui::BarButtonItem>> FirstRunViewControllerOld::addDocumentButton() {
    const auto weak = weakOf<FirstRunViewControllerOld>(*this);
    return Theme::barCreateButton([weak] {
        if (const auto self = weak.lock())
            self->addDocumentButtonTap();
    });
}

void FirstRunViewControllerOld::addDocumentButtonTap() {
    const auto navigation = navigationController();
    if (!navigation)
        return;
    // Without a navigation controller, or when no screen is made, the tap has no effect.
    if (auto create = DorvellaScreens::shared().makeCreateDocument())
        navigation->pushViewController(std::move(create), true);
}

gfx::Point FirstRunViewControllerOld::popupPortraitUserInterfaceOrientationPoint() const {
    return IsIpad() ? gfx::Point{86, 59} : gfx::Point{126, 54};
}

// Landscape lets the photo rise by up to 120 points; portrait resets the offset to 0. Does nothing
// before the view has loaded.
void FirstRunViewControllerOld::updateTopLayoutGuideOffsetForInterfaceOrientation(
    ui::InterfaceOrientation orientation) {
    if (const auto view = firstRunView())
        view->setTopLayoutGuideOffset(ui::isLandscape(orientation) ? kLandscapeTopLayoutGuideOffset : 0);
}

void FirstRunViewControllerOld::viewWillAppear(bool animated) {
    // The view starts with offset 0 and viewDidLoad doesn't change it, so a screen opened in
    // landscape gets its -120 here.
    updateTopLayoutGuideOffsetForInterfaceOrientation(interfaceOrientation());
    DorvellaViewController::viewWillAppear(animated);
}

void FirstRunViewControllerOld::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    if (m_popup) {
        // With no window the bubble is skipped but kept, so the next appearance can show it.
        if (auto* window = view()->window())
            m_popup->showInWindow(*window, popupPortraitUserInterfaceOrientationPoint(),
                                  interfaceOrientation());
    }
    // Runs once this screen is on display, so the user can't go back to the screens before it.
    popPrecedingViewControllers(*this);
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackViewDidAppear("FirstRunView");
}

void FirstRunViewControllerOld::viewWillDisappear(bool animated) {
    DorvellaViewController::viewWillDisappear(animated);
    // The bubble was shown in the window, not in this view, so it has to be hidden separately.
    // m_popup stays set, and coming back shows the bubble again.
    if (m_popup && m_popup->superview())
        m_popup->hide();
}

void FirstRunViewControllerOld::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                 double duration) {
    DorvellaViewController::willRotateToInterfaceOrientation(orientation, duration);
    // Stored before the rotation animates; the view marks itself for layout when the value
    // changes.
    updateTopLayoutGuideOffsetForInterfaceOrientation(orientation);
}

void FirstRunViewControllerOld::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    DorvellaViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    if (m_popup)
        m_popup->setInterfaceOrientation(orientation);
}

void FirstRunViewControllerOld::prepareForAskPassword() {
    // Takes the bubble out of the view tree before the base class prepares for the password. The
    // object is kept, so a later viewDidAppear can show it again.
    if (m_popup)
        m_popup->removeFromSuperview();
    DorvellaViewController::prepareForAskPassword();
}

void FirstRunViewControllerOld::didTap() {
    if (!m_popup)
        return;
    m_popup->hide();
    // Dropping the object makes the dismissal last: later appearances and rotations find null, and
    // a second tap returns early.
    m_popup.reset();
}
