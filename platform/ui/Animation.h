#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <variant>

namespace ui {

// Option bits of a block animation, with the phone's values: callers pass the keyboard's curve
// code shifted left by 16 straight through.
namespace AnimationOption {
inline constexpr unsigned AllowUserInteraction = 1u << 1;
inline constexpr unsigned BeginFromCurrentState = 1u << 2;
inline constexpr unsigned CurveEaseInOut = 0u << 16;
inline constexpr unsigned CurveEaseIn = 1u << 16;
inline constexpr unsigned CurveEaseOut = 2u << 16;
inline constexpr unsigned CurveLinear = 3u << 16;
inline constexpr unsigned CurveMask = 0xFu << 16;
} // namespace AnimationOption

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3, Keyboard = 7 };

// The curve named by option bits; codes the phone does not name move like the keyboard.
AnimationCurve curveFromOptions(unsigned options);
// Progress along the curve (0..1) at a fraction of the duration (0..1).
double curveProgress(AnimationCurve curve, double fraction);

using AnimationCompletion = std::function<void(bool finished)>;

// What an animation block asked for; the instant switch records one per block.
struct AnimationTiming {
    double duration{0};
    double delay{0};
    AnimationCurve curve{AnimationCurve::EaseInOut};
    unsigned options{0};
    friend bool operator==(const AnimationTiming&, const AnimationTiming&) = default;
};

// The drawn properties of a view that block animations move.
enum class AnimatedProperty { Center, Bounds, Transform, Alpha, BackgroundColor };

using AnimatedValue = std::variant<double, gfx::Point, gfx::Rect, gfx::AffineTransform, gfx::Color>;

// The value `progress` of the way from `from` to `to` (both of one alternative). Transforms move
// through their scale, rotation and translation, so a turn stays a turn half way.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double progress);

} // namespace ui
