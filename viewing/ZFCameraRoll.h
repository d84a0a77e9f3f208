#pragma once

#include "platform/core/Error.h"

#include <functional>
#include <memory>
#include <optional>

namespace gfx {
class Image;
}

// Saving into the saved-photos album (the album folder of the desktop).
namespace camera_roll {

// Writes the picture as a new file of the album; the completion runs once, on the main thread,
// with the error or none.
void zf_addPhoto(std::shared_ptr<const gfx::Image> image,
                 std::function<void(std::optional<core::Error>)> completion);

} // namespace camera_roll
