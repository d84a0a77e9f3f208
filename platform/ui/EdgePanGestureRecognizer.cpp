/*
 * Narrows a pan to touches that start at a window x of at most 20 and move more rightwards than
 * vertically.
 */
#include "platform/ui/EdgePanGestureRecognizer.h"

#include <cmath>

namespace ui {

void EdgePanGestureRecognizer::touchBegan(const Touch& touch) {
    PanGestureRecognizer::touchBegan(touch);
    if (touch.windowLocation.x > kEdgeWidth)
        setState(State::Failed);
}

bool EdgePanGestureRecognizer::movementBegins(gfx::Point delta) const {
    return delta.x > kMinimumMovement && std::abs(delta.x) > std::abs(delta.y);
}

} // namespace ui
