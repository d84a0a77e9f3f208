#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>

namespace gfx {
class Image;
}
namespace model {
class DDocument;
}

namespace templates {

// A document read from a file of its stored form (the dictionary an account keeps, with "type"),
// for showing pages without an account: the demo, the page review and the tests. The holder's
// "photo" names a picture instead of a stored image: "portrait" for the drawn sample portrait, or
// a PNG or JPEG file beside the document file; anything else leaves the holder without a photo.
class DocumentSample final {
public:
    static core::Result<std::shared_ptr<model::DDocument>> read(const std::filesystem::path& file);
    // A neutral head-and-shoulders portrait in soft colours, 3:4, drawn (no person), at scale 2.
    static std::shared_ptr<const gfx::Image> portrait();
};

} // namespace templates
