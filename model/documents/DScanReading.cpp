#include "model/documents/DScanReading.h"

#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "platform/core/RunLoop.h"

#include <openssl/crypto.h>

namespace model::scan_reading {

core::Result<DImage::Picture> openImage(DContext& context, const PRef& ref, const gfx::DecodeCover& cover) {
    auto data = context.imageStore().openImageDataWithRef(ref);
    if (!data)
        return data.error();
    auto image = gfx::decodeCovering(*data, 1.0, cover);
    OPENSSL_cleanse(data->data(), data->size());
    return image;
}

void imageWithPreprocessing(const DScan& scan, gfx::DecodeCover cover, DScan::Preprocessing preprocessing,
                            DImage::ImageCompletion completion) {
    const auto shared = scan.context();
    if (!shared || !scan.image()) {
        core::RunLoop::main().post([completion] {
            if (completion)
                completion(DScan::Picture(), std::nullopt);
        });
        return;
    }
    // The held picture (an image not saved yet) is immutable, so it may cross threads as it is.
    DScan::Picture held = scan.image()->image();
    std::optional<PRef> imageRef = scan.image()->ref();
    shared->queue().async([shared, held = std::move(held), imageRef = std::move(imageRef),
                           preprocessing = std::move(preprocessing), completion = std::move(completion),
                           cover = std::move(cover)] {
        core::Result<DScan::Picture> picture = held       ? core::Result<DScan::Picture>(held)
                                               : imageRef ? openImage(*shared, *imageRef, cover)
                                                          : core::Result<DScan::Picture>(DScan::Picture());
        if (picture && *picture && preprocessing)
            picture = preprocessing(*picture);
        core::RunLoop::main().post([completion, picture = std::move(picture)] {
            if (!completion)
                return;
            if (picture)
                completion(*picture, std::nullopt);
            else
                completion(DScan::Picture(), picture.error());
        });
    });
}

} // namespace model::scan_reading
