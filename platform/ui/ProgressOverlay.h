#pragma once

#include "platform/ui/SpinnerTurns.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

enum class ProgressOverlayMode { Indeterminate, HorizontalBar, Text };

// A rounded dark panel in the middle of a view with a spinner, a progress bar or text only, a
// main label and a detail label. It covers its superview and takes its touches while shown. It
// stays up at least the minimum display time: a hide asked for earlier waits until that time
// after the show. Shown and hidden with a fade.
class ProgressOverlay : public View {
public:
    // Made to cover the view, added as its topmost subview, hidden until shown.
    static std::shared_ptr<ProgressOverlay> createInView(const std::shared_ptr<View>& view);
    void init() override;

    ProgressOverlayMode mode() const { return m_mode; }
    void setMode(ProgressOverlayMode mode);
    const std::string& labelText() const { return m_label; }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return m_details; }
    void setDetailsLabelText(std::string text);
    const gfx::Font& labelFont() const { return m_labelFont; }
    void setLabelFont(const gfx::Font& font);
    const gfx::Font& detailsLabelFont() const { return m_detailsFont; }
    void setDetailsLabelFont(const gfx::Font& font);
    // 0 to 1, for the bar.
    double progress() const { return m_progress; }
    void setProgress(double progress);
    gfx::Size minSize() const { return m_minSize; }
    void setMinSize(gfx::Size size);
    double minShowTime() const { return m_minShowTime; }
    void setMinShowTime(double seconds) { m_minShowTime = seconds; }
    bool removesFromSuperviewOnHide() const { return m_removeOnHide; }
    void setRemovesFromSuperviewOnHide(bool removes) { m_removeOnHide = removes; }

    void show(bool animated);
    void hide(bool animated);
    // Hides after the delay (the minimum display time still holds); a show meanwhile does not
    // cancel it, while a show does cancel a hide that waits for the minimum time.
    void hide(bool animated, double afterDelay);
    // Shown, or fading in (a hide that waits for the minimum time still counts as shown).
    bool isShown() const { return m_shown; }
    // After a hide has ended.
    std::function<void()> onHidden;

    // The panel's rectangle in the overlay (after layout).
    gfx::Rect panelFrame() const;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch&) override {}
    void touchesCancelled(const Touch&) override {}

    static constexpr double kFadeDuration = 0.3;

protected:
    using View::View;

private:
    void hideNow(bool animated);
    void startSpinner();
    void stopSpinner();
    gfx::Size contentSize() const;

    ProgressOverlayMode m_mode{ProgressOverlayMode::Indeterminate};
    std::string m_label;
    std::string m_details;
    gfx::Font m_labelFont{"HelveticaNeue-Bold", 16};
    gfx::Font m_detailsFont{"HelveticaNeue-Bold", 12};
    double m_progress{0};
    gfx::Size m_minSize;
    double m_minShowTime{0};
    bool m_removeOnHide{true};
    bool m_shown{false};
    double m_shownAt{0};
    unsigned m_generation{0};
    SpinnerTurns m_spinner{*this};
};

} // namespace ui
