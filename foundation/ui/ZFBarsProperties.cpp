/*
 * Swaps the look of the status band, a navigation bar and the previous screen's back item for a
 * dark one, puts the earlier look back, and fades the bars out and in. The constructor looks up
 * the navigation bar and the previous screen once; later methods lock those weak references and
 * skip what has gone. applyTranslucentProperties has to run before resporeProperties, which writes
 * back whatever the fields hold. Fading depends on m_hidden alone and leaves the saved look
 * untouched.
 */
#include "foundation/ui/ZFBarsProperties.h"

#include "foundation/ui/DorvellaNavigationController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

ZFBarsProperties::ZFBarsProperties(const std::shared_ptr<ui::ViewController>& viewController,
                                   const std::shared_ptr<ui::Toolbar>& toolbar)
    : m_viewController(viewController), m_toolbar(toolbar) {
    // Without a controller only the toolbar and the status band are left to work on.
    if (!viewController)
        return;
    if (const auto navigation = viewController->navigationController()) {
        m_navigationBar = navigation->navigationBar();
        m_previousViewController = previousViewController(*navigation);
    }
}

void ZFBarsProperties::saveBarsProperties() {
    m_statusBarStyle = ui::Application::shared().statusBarStyle();
    if (const auto bar = m_navigationBar.lock()) {
        m_navigationBarTranslucent = bar->isTranslucent();
        m_navigationBarStyle = bar->barStyle();
        m_navigationBarBackgroundImage = bar->backgroundImage(ui::BarMetrics::Default);
    }
    if (const auto previous = m_previousViewController.lock())
        m_navigationBarBackButton = previous->navigationItem()->backBarButtonItem();
}

void ZFBarsProperties::applyTranslucentProperties() {
    // A second call before the look is put back must not save again, or the dark look would be
    // recorded as the one to return to.
    if (!m_saved) {
        saveBarsProperties();
        m_saved = true;
    }
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    if (const auto bar = m_navigationBar.lock()) {
        bar->setTranslucent(true);
        bar->setBarStyle(ui::BarStyle::Black);
        bar->setBackgroundImage(nullptr, ui::BarMetrics::Default);
    }
    // The gallery's view lies under the bars already: a screen's view fills its container.
    if (const auto previous = m_previousViewController.lock()) {
        // The back button as plain text on the dark bar: the previous screen's own back title,
        // else its title.
        const auto& own = previous->navigationItem()->backBarButtonItem();
        // Taken as a copy, so the title does not depend on the item that the next statement
        // replaces.
        const std::string title = own ? own->title() : previous->title();
        previous->navigationItem()->setBackBarButtonItem(
            ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain));
    }
    if (const auto toolbar = m_toolbar.lock())
        toolbar->setBarStyle(ui::BarStyle::Black);
}

void ZFBarsProperties::resporeProperties() {
    ui::Application::shared().setStatusBarStyle(m_statusBarStyle);
    if (const auto bar = m_navigationBar.lock()) {
        bar->setTranslucent(m_navigationBarTranslucent);
        bar->setBarStyle(m_navigationBarStyle);
        bar->setBackgroundImage(m_navigationBarBackgroundImage, ui::BarMetrics::Default);
    }
    // The next applyTranslucentProperties saves afresh and so picks up any look set in between.
    m_saved = false;
    // A null saved item is written back too, which removes the plain-text item from a screen that
    // had none of its own.
    if (const auto previous = m_previousViewController.lock())
        previous->navigationItem()->setBackBarButtonItem(m_navigationBarBackButton);
}

void ZFBarsProperties::hideBarsAnimated() {
    if (m_hidden)
        return;
    ui::Application::shared().setStatusBarHidden(true, true);
    const auto toolbar = m_toolbar.lock();
    const auto bar = m_navigationBar.lock();
    std::weak_ptr<ui::ViewController> weakController = m_viewController;
    // The first block captures locals by reference, so it has to run before this method returns.
    // The completion runs later and holds weak copies instead, never this object.
    ui::View::animate(
        kFadeDuration, 0, ui::AnimationOption::CurveEaseOut,
        [&] {
            if (toolbar)
                toolbar->setAlpha(0);
            if (bar)
                bar->setAlpha(0);
        },
        [weakController, weakBar = m_navigationBar](bool) {
            // Shown again before the fade ended (a panel came and went meanwhile): the bar stays.
            if (const auto faded = weakBar.lock(); faded && faded->alpha() > 0)
                return;
            const auto controller = weakController.lock();
            if (const auto navigation = controller ? controller->navigationController() : nullptr)
                navigation->setNavigationBarHidden(true, false);
        });
    // Set here and not in the completion, so a toggle 0.1 s into the 0.35 s fade already takes the
    // show path; the alpha of 1 set there makes the pending completion leave the bar alone.
    m_hidden = true;
}

void ZFBarsProperties::showBarsAnimated() {
    if (!m_hidden)
        return;
    ui::Application::shared().setStatusBarHidden(false, true);
    const auto toolbar = m_toolbar.lock();
    const auto bar = m_navigationBar.lock();
    // Moved outside the animation, so the bar does not slide into place under the status band but
    // only fades.
    if (bar) {
        const gfx::Rect frame = bar->frame();
        bar->setFrame(gfx::Rect(frame.x(), ui::StatusBar::kHeight, frame.width(), frame.height()));
    }
    // The bar has to be unhidden before the fade starts, or its rising alpha would not be seen.
    if (const auto controller = m_viewController.lock())
        if (const auto navigation = controller->navigationController())
            navigation->setNavigationBarHidden(false, false);
    ui::View::animate(kFadeDuration, 0, ui::AnimationOption::CurveEaseIn, [&] {
        if (toolbar)
            toolbar->setAlpha(1);
        if (bar)
            bar->setAlpha(1);
    });
    m_hidden = false;
}

bool ZFBarsProperties::toggleBarsVisibilityAnimated() {
    if (m_hidden) {
        showBarsAnimated();
        return true;
    }
    hideBarsAnimated();
    return false;
}
