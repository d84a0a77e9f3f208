#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Window;
}

// The speech bubble over the empty documents screen that points at the add button. It lives in
// the window, above the navigation bar and below whatever is presented later, and is placed by a point given
// in portrait coordinates, turned with the interface on the tablet. On the tablet the tip of the bubble's
// arrow (37 across, 4 down) is its anchor point and lands on the given point; on the phone the point is its
// top-left corner.
class AddDocumentHelpPopupView : public ui::View {
public:
    static std::shared_ptr<AddDocumentHelpPopupView> create() { return ui::make<AddDocumentHelpPopupView>(); }
    void init() override;

    // Adds the popup to the window, places it for the orientation and fades it in (0.25 s, ease in).
    void showInWindow(ui::Window& window, gfx::Point pointInPortraitInterfaceOrientation,
                      ui::InterfaceOrientation interfaceOrientation);
    // Fades it out (0.25 s, ease out) and takes it out of its superview at the end.
    void hide();
    // Turns and places the popup by the stored point: identity in portrait, a quarter turn with the
    // interface in landscape (the arrow's tip on the point as the turned interface shows it);
    // other values are only stored.
    void setInterfaceOrientation(ui::InterfaceOrientation orientation);
    ui::InterfaceOrientation interfaceOrientation() const { return m_interfaceOrientation; }
    gfx::Point point() const { return m_point; }
    // Moves the frame's origin; on the tablet the arrow tip's offset is taken off first.
    void setXY(double x, double y);
    // Moves the popup so that the tip of its arrow (its top-left corner on the phone) lands on
    // the point of the superview, whatever the popup's turn.
    void placeTip(gfx::Point target);

    void layoutSubviews() override;

    static gfx::Font labelFont();
    static gfx::Size popupSize();
    static constexpr double kFadeDuration = 0.25;
    static constexpr double kArrowBand = 14;
    static constexpr gfx::Point kIpadArrowTip{37, 4};

    const std::shared_ptr<ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

protected:
    AddDocumentHelpPopupView() = default;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Label> m_label;
    gfx::Point m_point;
    ui::InterfaceOrientation m_interfaceOrientation{ui::InterfaceOrientation::Unknown};
};
