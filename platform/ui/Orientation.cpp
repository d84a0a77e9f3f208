/*
 * Turns an interface orientation into a rotation in radians, a quarter turn either way for
 * landscape and a half turn for upside down.
 */
#include "platform/ui/Orientation.h"

#include <numbers>

namespace ui {

double rotationAngle(InterfaceOrientation orientation) {
    switch (orientation) {
    case InterfaceOrientation::LandscapeRight:
        return std::numbers::pi / 2;
    case InterfaceOrientation::LandscapeLeft:
        return -std::numbers::pi / 2;
    case InterfaceOrientation::PortraitUpsideDown:
        return std::numbers::pi;
    // Unknown is treated as upright.
    case InterfaceOrientation::Portrait:
    case InterfaceOrientation::Unknown:
        break;
    }
    return 0;
}

} // namespace ui
