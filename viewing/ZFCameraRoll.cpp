/*
 * Moves an image and its completion handler straight on to the shared photo album, adding no
 * checks.
 */
#include "viewing/ZFCameraRoll.h"

#include "platform/services/PhotoAlbum.h"

namespace camera_roll {

void zf_addPhoto(std::shared_ptr<const gfx::Image> image,
                 std::function<void(std::optional<core::Error>)> completion) {
    services::PhotoAlbum::shared().addPhoto(std::move(image), std::move(completion));
}

} // namespace camera_roll
