/*
 * Builds colours from components given on either of two scales, and scales sizes.
 */
#include "foundation/core/SharedGraphics.h"

namespace {

// The comparison is strict: exactly 1 is full intensity (or opaque), not 1/255.
double component(double value, double wholeScale) {
    return value > 1 ? value / wholeScale : value;
}

} // namespace

gfx::Color ColorRGBA(double red, double green, double blue, double alpha) {
    // For example, (255, 51, 0, 40) becomes red 1, green 0.2, blue 0 and alpha 0.4.
    return gfx::Color::rgb(component(red, 255), component(green, 255), component(blue, 255),
                           component(alpha, 100));
}

gfx::Color ColorRGB(double red, double green, double blue) {
    // Alpha 1 is not above 1, so it means opaque and not one percent.
    return ColorRGBA(red, green, blue, 1);
}

gfx::Size SizeScale(gfx::Size size, double factor) {
    return {size.width * factor, size.height * factor};
}
