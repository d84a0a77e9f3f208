#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

// Colours and sizes for the screens' hand-written layout.

// Each of red, green and blue reads on two scales at once: above 1 it is a 0-255 value, 1 or
// less a 0-1 value. The alpha likewise: above 1 a percentage, 1 or less a 0-1 value.
gfx::Color ColorRGBA(double red, double green, double blue, double alpha);
// Opaque: ColorRGBA with alpha 1.
gfx::Color ColorRGB(double red, double green, double blue);

// The size with width and height each multiplied by the factor.
gfx::Size SizeScale(gfx::Size size, double factor);
