#pragma once

#include "platform/ui/BlurView.h"

#include <functional>
#include <memory>

// The blur that a screen or a screen's view switches on over its content: a blur view (radius 25,
// black tint, redrawn only on request) with a tinted overlay above it. Both the base screen
// controller and the base screen view keep one and follow the same rules.
class BlurLayer final {
public:
    // `owner` answers the view the overlay is sized to and added to when it is made again.
    explicit BlurLayer(std::function<std::shared_ptr<ui::View>()> owner) : m_owner(std::move(owner)) {}

    bool isContainBlurView() const { return m_contain; }
    // Yes makes the blur and the overlay in the owner's view when there is none; no removes both.
    // Either way the tint and overlay flags become yes.
    void setContainBlurView(bool contain);
    // Makes the blur (the view's bounds) and the overlay (the owner's bounds) in the view, once.
    void addBlurViewInView(const std::shared_ptr<ui::View>& view);

    // Alpha and frame apply to the blur and the overlay; the zero rectangle while there is none.
    double blurViewAlpha() const;
    void setBlurViewAlpha(double alpha);
    gfx::Rect blurFrame() const;
    void setBlurFrame(const gfx::Rect& frame);
    double blurRadius() const;
    void setBlurRadius(double radius);
    bool blurHasTintColor() const { return m_hasTint; }
    // Yes: a black blur tint and the overlay colour; no: both clear.
    void setBlurHasTintColor(bool has);
    bool blurHasOverlay() const { return m_hasOverlay; }
    // Yes makes an overlay when the blur is in a view and there is none; no removes it.
    void setBlurHasOverlay(bool has);
    // Redraws the blur once after the next layout pass (after a rotation, or when what lies under
    // it changed).
    void redrawAsynchronously();
    // Draws what lies under the blur now, laid out first, for a fade in from nothing: it is blurred
    // after the window's next frame, which does not show it yet.
    void redrawBeforeFadeIn();

    // ColorRGB(160, 128, 64) at alpha 0.4.
    static gfx::Color blurOverlayColor();

    const std::shared_ptr<ui::BlurView>& blurView() const { return m_blur; }
    const std::shared_ptr<ui::View>& overlayView() const { return m_overlay; }

private:
    std::shared_ptr<ui::View> makeOverlay() const;

    std::function<std::shared_ptr<ui::View>()> m_owner;
    std::shared_ptr<ui::BlurView> m_blur;
    std::shared_ptr<ui::View> m_overlay;
    bool m_contain{false};
    bool m_hasTint{false};
    bool m_hasOverlay{false};
};
