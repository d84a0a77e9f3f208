#pragma once

#include "platform/gfx/Image.h"

namespace dvtest {

// The largest difference of any byte of the two images' stored (premultiplied) pixels: 0 for the
// same pixels, 255 when the sizes differ.
int largestDifference(const gfx::Image& a, const gfx::Image& b);

} // namespace dvtest
