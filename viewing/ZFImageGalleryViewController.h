/*
 * Declares the gallery that adds bars, a toolbar and delayed hiding to the base gallery. Its
 * switches are plain flags read at different moments: the toolbar flag at load, the hiding flags
 * whenever the matching event comes. Toolbar and bars object therefore exist from viewDidLoad on,
 * and the methods allow for their absence.
 */
#pragma once

#include "foundation/ui/ZFBarsProperties.h"
#include "viewing/BaseZFImageGalleryViewController.h"

#include <memory>
#include <optional>

namespace core {
class Timer;
}
namespace ui {
class Toolbar;
}

// The full-screen gallery: dark translucent bars over the pictures, an optional toolbar at the
// bottom, and a tap that hides and shows the bars. The look of the bars from before is put back
// when the gallery goes away.
class ZFImageGalleryViewController : public BaseZFImageGalleryViewController {
public:
    static constexpr double kHideDelay = 5.0;

    bool showToolbar() const { return m_showToolbar; }
    // Has to be set before the view loads; a later change neither adds nor removes the toolbar.
    void setShowToolbar(bool show) { m_showToolbar = show; }
    const std::shared_ptr<ui::Toolbar>& toolbar() const { return m_toolbar; }
    bool fullScreenTranslucentSryle() const { return m_fullScreenTranslucent; }
    // Also set before loading, since the bars object is made there, though later events read the
    // flag again.
    void setFullScreenTranslucentSryle(bool translucent) { m_fullScreenTranslucent = translucent; }
    bool hideBarsAutomatically() const { return m_hideBarsAutomatically; }
    void setHideBarsAutomatically(bool hide) { m_hideBarsAutomatically = hide; }
    bool hideBarsOnScroll() const { return m_hideBarsOnScroll; }
    void setHideBarsOnScroll(bool hide) { m_hideBarsOnScroll = hide; }
    bool hideBarsOnZoom() const { return m_hideBarsOnZoom; }
    void setHideBarsOnZoom(bool hide) { m_hideBarsOnZoom = hide; }
    // Answers false as long as there is no bars object.
    bool areBarsHidden() const { return m_barsProperties && m_barsProperties->isBarsHidden(); }

    void hideBars();
    void showBars();
    void scheduleHideControls();
    void cancelScheduledHideControls();

    // -- screen
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;

    void didSingleTapOnPage() override;
    void userDidScroll() override;
    void userDidZoom() override;

protected:
    ZFImageGalleryViewController() = default;

private:
    bool m_showToolbar{false};
    bool m_fullScreenTranslucent{true};
    bool m_hideBarsAutomatically{false};
    bool m_hideBarsOnScroll{false};
    bool m_hideBarsOnZoom{false};
    std::shared_ptr<ui::Toolbar> m_toolbar;
    std::unique_ptr<ZFBarsProperties> m_barsProperties;
    // Null after a cancel; a timer that has fired stays here until the next schedule or cancel.
    std::shared_ptr<core::Timer> m_hideTimer;
    // Whether the back swipe was enabled before the gallery turned it off; empty when no such
    // recognizer was found at load.
    std::optional<bool> m_backSwipeEnabled;
};
