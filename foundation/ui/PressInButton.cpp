/*
 * Flips the state on a tap released inside and puts that state's images and title colour on the
 * button.
 */
#include "foundation/ui/PressInButton.h"

#include "platform/ui/WeakSelf.h"

PressInButton::PressInButton(const gfx::Rect& frame) : Button(ui::ButtonType::Custom, frame) {}

void PressInButton::init() {
    Button::init();
    const auto weak = ui::weakSelf(this);
    addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->touchUp();
        },
        ui::ControlEvent::TouchUpInside);
}

void PressInButton::touchUp() {
    setPressedIn(!m_pressedIn);
}

// Does not stop when the state is unchanged, so a repeated call also puts newly stored images and
// colours on the button.
void PressInButton::setPressedIn(bool pressedIn) {
    setBackgroundImage(pressedIn ? m_onNormal : m_offNormal, ui::ControlState::Normal);
    setBackgroundImage(pressedIn ? m_onHighlighted : m_offHighlighted, ui::ControlState::Highlighted);
    setTitleColor(pressedIn ? m_onTitleColor : m_offTitleColor, ui::ControlState::Normal);
    m_pressedIn = pressedIn;
}
