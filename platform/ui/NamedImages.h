#pragma once

#include "platform/gfx/Image.h"

#include <memory>
#include <string>

namespace ui {

// A resource image by name, as screens ask for their icons and backgrounds: "name@2x.png" at
// screen scale 2 when there is one, else "name.png", searched in the "images" directory of the
// main bundle and then at its top. Each image is read once and shared; null when there is none.
std::shared_ptr<const gfx::Image> imageNamed(const std::string& name);

// Forgets the images read so far (tests that change the bundle or the scale).
void forgetNamedImages();

} // namespace ui
