#pragma once

#include <cstdint>

namespace gfx {

// An RGBA colour with components from 0 to 1 (not premultiplied). Values outside that range are
// kept as given and clamped only when drawing.
struct Color {
    double red{0};
    double green{0};
    double blue{0};
    double alpha{0};

    static constexpr Color rgb(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    // A grey level with an alpha, as the phone's "white 0.702".
    static constexpr Color white(double level = 1.0, double alpha = 1.0) {
        return {level, level, level, alpha};
    }
    static constexpr Color black(double alpha = 1.0) { return {0, 0, 0, alpha}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB, opaque.
    static constexpr Color hex(std::uint32_t rgb) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
    }

    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    constexpr bool isClear() const { return alpha <= 0; }
    // 0xAARRGGBB with each component clamped and rounded, as Image::pixel reports pixels.
    std::uint32_t argb() const;

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace gfx
