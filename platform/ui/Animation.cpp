/*
 * Maps a fraction of elapsed time to eased progress, and blends two values by a given progress.
 * interpolate() picks the blend by the type the values hold. The functions keep no state between
 * calls, so a result depends on the arguments alone.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

struct Bezier {
    double x1, y1, x2, y2;
};

// The phone's named curves as cubic Béziers; the keyboard's is the one its band slides with.
constexpr Bezier kEaseInOut{0.42, 0, 0.58, 1};
constexpr Bezier kEaseIn{0.42, 0, 1, 1};
constexpr Bezier kEaseOut{0, 0, 0.58, 1};
constexpr Bezier kKeyboard{0.38, 0.7, 0.125, 1};

// One coordinate of a cubic curve whose ends are fixed at 0 and 1: the first end's term vanishes
// and the last is t cubed.
double bezierAt(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// y at x on the curve: x(t) is monotonic for these control points, so bisection finds t.
double solve(const Bezier& curve, double x) {
    // Forty halvings narrow t to less than a millionth of a millionth. On the ease-in-out curve x
    // = 0.5 leads to t = 0.5 and y = 0.5.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (bezierAt(curve.x1, curve.x2, t) < x)
            lo = t;
        else
            hi = t;
    }
    return bezierAt(curve.y1, curve.y2, t);
}

double lerp(double a, double b, double p) {
    return a + (b - a) * p;
}

struct Decomposed {
    double sx, sy, shear, angle, tx, ty;
};

// Splits off the rotation so that a turn is blended as an angle; blending the matrix entries
// directly would shrink the view midway. The second column, turned back by the angle, gives shear
// and sy, and sy is negative for a mirrored transform.
Decomposed decompose(const gfx::AffineTransform& m) {
    const double sx = std::hypot(m.a, m.b);
    const double angle = sx > 0 ? std::atan2(m.b, m.a) : 0;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    return {sx, -sinA * m.c + cosA * m.d, cosA * m.c + sinA * m.d, angle, m.tx, m.ty};
}

// The exact inverse of decompose(); the two must keep the same order of rotation, shear and scale.
gfx::AffineTransform recompose(const Decomposed& d) {
    const double cosA = std::cos(d.angle), sinA = std::sin(d.angle);
    return {cosA * d.sx, sinA * d.sx, cosA * d.shear - sinA * d.sy, sinA * d.shear + cosA * d.sy, d.tx, d.ty};
}

// Holds the target by reference, so it must not outlive that value. Each std::get needs both ends
// to hold the same type, which interpolate() checks first.
struct Interpolator {
    const AnimatedValue& to;
    double p;

    AnimatedValue operator()(double from) const { return lerp(from, std::get<double>(to), p); }
    AnimatedValue operator()(gfx::Point from) const {
        const auto& t = std::get<gfx::Point>(to);
        return gfx::Point{lerp(from.x, t.x, p), lerp(from.y, t.y, p)};
    }
    AnimatedValue operator()(const gfx::Rect& from) const {
        const auto& t = std::get<gfx::Rect>(to);
        return gfx::Rect(lerp(from.x(), t.x(), p), lerp(from.y(), t.y(), p), lerp(from.width(), t.width(), p),
                         lerp(from.height(), t.height(), p));
    }
    AnimatedValue operator()(const gfx::AffineTransform& from) const {
        const Decomposed a = decompose(from), b = decompose(std::get<gfx::AffineTransform>(to));
        // From 170 to -170 degrees the plain difference is -340; adding a full turn makes it 20,
        // so the view passes through 180.
        double turn = b.angle - a.angle; // the shorter way round
        if (turn > std::numbers::pi)
            turn -= 2 * std::numbers::pi;
        else if (turn < -std::numbers::pi)
            turn += 2 * std::numbers::pi;
        return recompose({lerp(a.sx, b.sx, p), lerp(a.sy, b.sy, p), lerp(a.shear, b.shear, p),
                          a.angle + turn * p, lerp(a.tx, b.tx, p), lerp(a.ty, b.ty, p)});
    }
    AnimatedValue operator()(const gfx::Color& from) const {
        const auto& t = std::get<gfx::Color>(to);
        // A clear end keeps the other end's hue, so a fade to clear does not pass through grey.
        const gfx::Color a = from.isClear() ? t.withAlpha(0) : from;
        const gfx::Color b = t.isClear() ? from.withAlpha(0) : t;
        return gfx::Color::rgb(lerp(a.red, b.red, p), lerp(a.green, b.green, p), lerp(a.blue, b.blue, p),
                               lerp(a.alpha, b.alpha, p));
    }
};

} // namespace

AnimationCurve curveFromOptions(unsigned options) {
    // The curve is a number held from bit 16 upwards; values other than 0 to 3 select the keyboard
    // curve.
    switch ((options & AnimationOption::CurveMask) >> 16) {
    case 0:
        return AnimationCurve::EaseInOut;
    case 1:
        return AnimationCurve::EaseIn;
    case 2:
        return AnimationCurve::EaseOut;
    case 3:
        return AnimationCurve::Linear;
    default:
        return AnimationCurve::Keyboard;
    }
}

double curveProgress(AnimationCurve curve, double fraction) {
    const double x = std::clamp(fraction, 0.0, 1.0);
    // The ends are returned as they are, so an animation starts and finishes exactly, without the
    // small error of the search.
    if (x == 0 || x == 1)
        return x;
    switch (curve) {
    case AnimationCurve::Linear:
        return x;
    case AnimationCurve::EaseIn:
        return solve(kEaseIn, x);
    case AnimationCurve::EaseOut:
        return solve(kEaseOut, x);
    case AnimationCurve::Keyboard:
        return solve(kKeyboard, x);
    case AnimationCurve::EaseInOut:
        break;
    }
    return solve(kEaseInOut, x);
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double progress) {
    // Values of different types cannot be blended: the old one stays until progress reaches 1,
    // then the new one takes its place.
    if (from.index() != to.index())
        return progress < 1 ? from : to;
    return std::visit(Interpolator{to, progress}, from);
}

} // namespace ui
