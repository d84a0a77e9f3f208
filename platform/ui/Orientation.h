#pragma once

namespace ui {

// The interface's orientation, with the phone's values: 3 has the interface's top at the portrait
// screen's right edge, 4 at its left edge.
enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};

// Sets of orientations, one bit per orientation value.
namespace OrientationMask {
inline constexpr unsigned Portrait = 1u << 1;
inline constexpr unsigned PortraitUpsideDown = 1u << 2;
inline constexpr unsigned LandscapeRight = 1u << 3;
inline constexpr unsigned LandscapeLeft = 1u << 4;
inline constexpr unsigned Landscape = LandscapeLeft | LandscapeRight;
inline constexpr unsigned All = Portrait | PortraitUpsideDown | Landscape;
inline constexpr unsigned AllButUpsideDown = Portrait | Landscape;
} // namespace OrientationMask

constexpr unsigned orientationBit(InterfaceOrientation orientation) {
    return 1u << static_cast<unsigned>(orientation);
}

constexpr bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft ||
           orientation == InterfaceOrientation::LandscapeRight;
}

// The angle (radians) by which the portrait screen's content is turned to show the orientation.
double rotationAngle(InterfaceOrientation orientation);

} // namespace ui
