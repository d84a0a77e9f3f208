/*
 * Runs the bars of the full-screen gallery through a ZFBarsProperties object that is made at load
 * when the translucent style is on. The look is applied when the screen is about to appear and
 * undone when it is about to disappear, together with the navigation controller's back swipe. One
 * timer can hide the bars after a delay: appearing and certain taps start it, while scrolling,
 * zooming and leaving cancel it.
 */
#include "viewing/ZFImageGalleryViewController.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/EdgePanGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"

void ZFImageGalleryViewController::viewDidLoad() {
    BaseZFImageGalleryViewController::viewDidLoad();
    if (m_showToolbar) {
        m_toolbar = ui::Toolbar::create();
        m_toolbar->setTranslucent(true);
        view()->addSubview(m_toolbar);
    }
    if (m_fullScreenTranslucent) {
        // Made after the toolbar, since it is handed the toolbar pointer, which is null when none
        // was asked for.
        m_barsProperties = std::make_unique<ZFBarsProperties>(shared_from_this(), m_toolbar);
        if (const auto navigation = navigationController())
            if (const auto& swipe = navigation->interactivePopGestureRecognizer()) {
                // The earlier setting is remembered before the swipe is turned off, so that
                // viewWillDisappear can put back that value and not simply enable it.
                m_backSwipeEnabled = swipe->isEnabled();
                swipe->setEnabled(false);
            }
    }
}

void ZFImageGalleryViewController::viewWillAppear(bool animated) {
    BaseZFImageGalleryViewController::viewWillAppear(animated);
    if (m_fullScreenTranslucent && m_barsProperties)
        m_barsProperties->applyTranslucentProperties();
}

void ZFImageGalleryViewController::viewDidAppear(bool animated) {
    BaseZFImageGalleryViewController::viewDidAppear(animated);
    if (m_hideBarsAutomatically)
        scheduleHideControls();
}

void ZFImageGalleryViewController::viewWillDisappear(bool animated) {
    BaseZFImageGalleryViewController::viewWillDisappear(animated);
    if (m_fullScreenTranslucent && m_barsProperties) {
        m_barsProperties->resporeProperties();
        // Bars hidden by the gallery are shown again, so the next screen does not inherit them
        // hidden.
        m_barsProperties->showBarsAnimated();
        // Touched only when a setting was remembered at load; without one there is nothing to put
        // back.
        if (const auto navigation = navigationController())
            if (const auto& swipe = navigation->interactivePopGestureRecognizer();
                swipe && m_backSwipeEnabled)
                swipe->setEnabled(*m_backSwipeEnabled);
    }
    if (m_hideBarsAutomatically)
        cancelScheduledHideControls();
}

void ZFImageGalleryViewController::viewWillLayoutSubviews() {
    const auto root = view();
    const bool landscape = ui::isLandscape(interfaceOrientation());
    const double height = landscape ? ui::Toolbar::kLandscapePhoneHeight : ui::Toolbar::kHeight;
    const gfx::Rect box = root->bounds();
    if (m_toolbar) {
        m_toolbar->setFrame(gfx::Rect(0, box.height() - height, box.width(), height));
        // Translucent bars lie over the pictures. Otherwise the scroll view ends where the toolbar
        // begins, so a root 480 high with a toolbar of 44 leaves 436.
        if (!m_fullScreenTranslucent && scrollView()) {
            gfx::Rect frame = scrollView()->frame();
            frame.size.height = box.height() - height;
            scrollView()->setFrame(frame);
            // The content is as high as the frame, which leaves no room for vertical scrolling
            // between pages.
            scrollView()->setContentSize({scrollView()->contentSize().width, box.height() - height});
        }
    }
    // Called last, so the base class finds the scroll view already at its new height.
    BaseZFImageGalleryViewController::viewWillLayoutSubviews();
}

void ZFImageGalleryViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                    double duration) {
    BaseZFImageGalleryViewController::willRotateToInterfaceOrientation(orientation, duration);
    // Sets the hidden state again without animation, so that it holds through the turn.
    if (areBarsHidden())
        if (const auto navigation = navigationController())
            navigation->setNavigationBarHidden(true, false);
}

// Does nothing without the translucent style at load, because the bars object is missing then;
// showBars follows the same rule.
void ZFImageGalleryViewController::hideBars() {
    if (m_barsProperties)
        m_barsProperties->hideBarsAnimated();
}

void ZFImageGalleryViewController::showBars() {
    if (m_barsProperties)
        m_barsProperties->showBarsAnimated();
}

void ZFImageGalleryViewController::scheduleHideControls() {
    // Drops a pending timer first, so there is at most one and the delay counts from the latest
    // call.
    cancelScheduledHideControls();
    // A strong pointer would let the pending timer keep a closed gallery alive.
    const std::weak_ptr<ZFImageGalleryViewController> weak =
        std::static_pointer_cast<ZFImageGalleryViewController>(shared_from_this());
    m_hideTimer = core::RunLoop::main().scheduleTimer(kHideDelay, false, [weak](core::Timer&) {
        if (auto gallery = weak.lock())
            gallery->hideBars();
    });
}

void ZFImageGalleryViewController::cancelScheduledHideControls() {
    if (m_hideTimer)
        m_hideTimer->invalidate();
    m_hideTimer = nullptr;
}

void ZFImageGalleryViewController::didSingleTapOnPage() {
    if (!m_fullScreenTranslucent || !m_barsProperties)
        return;
    // The toggle always runs; its answer decides whether the countdown starts again.
    if (m_barsProperties->toggleBarsVisibilityAnimated() && m_hideBarsAutomatically)
        scheduleHideControls();
}

void ZFImageGalleryViewController::userDidScroll() {
    if (!m_fullScreenTranslucent)
        return;
    // Cancelled even when scrolling does not hide the bars: bars still visible then stay until a
    // tap or another call changes them.
    cancelScheduledHideControls();
    if (m_hideBarsOnScroll)
        hideBars();
}

// Follows the rule of userDidScroll, with its own flag for hiding.
void ZFImageGalleryViewController::userDidZoom() {
    if (!m_fullScreenTranslucent)
        return;
    cancelScheduledHideControls();
    if (m_hideBarsOnZoom)
        hideBars();
}
