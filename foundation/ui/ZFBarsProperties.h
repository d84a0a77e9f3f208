#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/StatusBar.h"

#include <memory>

namespace ui {
class BarButtonItem;
class Toolbar;
class ViewController;
} // namespace ui

// The look of the bars around the full-screen picture gallery: it saves the status band's style,
// the navigation bar's translucency, style and background and the previous screen's own back
// item, gives the bars the dark translucent look (the back button as plain text), fades the bars
// out and in, and puts the saved look back. It holds the gallery, its bars and the previous
// screen weakly: whatever has gone away is skipped.
class ZFBarsProperties final {
public:
    // The navigation bar is the gallery's navigation controller's at this moment; the previous
    // screen is the one just below the gallery in its stack (none when the gallery is first).
    ZFBarsProperties(const std::shared_ptr<ui::ViewController>& viewController,
                     const std::shared_ptr<ui::Toolbar>& toolbar);

    // Saves the look (only the first time until it is put back), then the dark translucent look.
    void applyTranslucentProperties();
    // Puts the saved look back; the toolbar's style is left as it is.
    void resporeProperties();
    // Shows the bars when hidden (yes) or hides them (no).
    bool toggleBarsVisibilityAnimated();
    // The status band fades out, the bars fade to nothing over 0.35 s and the navigation bar
    // is then hidden; hidden at once as far as isBarsHidden is concerned. Nothing when hidden.
    void hideBarsAnimated();
    // The status band fades in, the navigation bar comes back under it and the bars fade in over
    // 0.35 s. Nothing when shown.
    void showBarsAnimated();
    bool isBarsHidden() const { return m_hidden; }
    bool isSaved() const { return m_saved; }

    static constexpr double kFadeDuration = 0.35;

private:
    void saveBarsProperties();

    std::weak_ptr<ui::ViewController> m_viewController;
    std::weak_ptr<ui::NavigationBar> m_navigationBar;
    std::weak_ptr<ui::Toolbar> m_toolbar;
    std::weak_ptr<ui::ViewController> m_previousViewController;

    ui::StatusBarStyle m_statusBarStyle{ui::StatusBarStyle::Default};
    bool m_navigationBarTranslucent{true};
    ui::BarStyle m_navigationBarStyle{ui::BarStyle::Default};
    std::shared_ptr<const gfx::Image> m_navigationBarBackgroundImage;
    std::shared_ptr<ui::BarButtonItem> m_navigationBarBackButton;
    bool m_saved{false};
    bool m_hidden{false};
};
