#pragma once

#include "platform/gfx/Image.h"
#include "tools/art/Catalogue.h"

#include <memory>
#include <string>

namespace art {

// The scales every image is written at: "name.png" and "name@2x.png".
inline constexpr double kScales[] = {1.0, 2.0};

// How far a redrawn picture may differ from the committed one, per channel of 255, before it
// counts as changed: a library update moves antialiased edges by a few levels.
inline constexpr int kPictureTolerance = 8;

// The entry drawn at its size at the scale.
std::shared_ptr<gfx::Image> render(const Entry& entry, double scale);

// The file name of the entry at the scale: "name.png", "name@2x.png", "name~ipad@2x.png".
std::string fileName(const Entry& entry, double scale);

// The largest difference of any channel of any pixel (un-premultiplied); -1 when the pixel sizes
// differ.
int pictureDifference(const gfx::Image& a, const gfx::Image& b);

} // namespace art
