#include "model/documents/DScan.h"

#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PProtocol.h"
#include "model/store/PSerializer.h"
#include "platform/core/RunLoop.h"

#include <nlohmann/json.hpp>

namespace model {

std::vector<std::shared_ptr<DObject>> DScan::ownedObjects() const {
    if (!m_image)
        return {};
    return {m_image};
}

core::Result<DScan::Picture> DScan::fullImageWithError() const {
    if (!m_image)
        return Picture();
    return m_image->fullImageWithError();
}

void DScan::imageWithPreprocessing(Preprocessing preprocessing, DImage::ImageCompletion completion) const {
    const auto shared = context();
    if (!shared || !m_image) {
        core::RunLoop::main().post([completion] {
            if (completion)
                completion(Picture(), std::nullopt);
        });
        return;
    }
    // The held picture (an image not saved yet) is immutable, so it may cross threads as it is.
    Picture held = m_image->image();
    std::optional<PRef> imageRef = m_image->ref();
    shared->queue().async([shared, held = std::move(held), imageRef = std::move(imageRef),
                           preprocessing = std::move(preprocessing), completion = std::move(completion)] {
        core::Result<Picture> picture = held       ? core::Result<Picture>(held)
                                        : imageRef ? DImage::openImage(*shared, *imageRef)
                                                   : core::Result<Picture>(Picture());
        if (picture && *picture && preprocessing)
            picture = preprocessing(*picture);
        core::RunLoop::main().post([completion, picture = std::move(picture)] {
            if (!completion)
                return;
            if (picture)
                completion(*picture, std::nullopt);
            else
                completion(Picture(), picture.error());
        });
    });
}

core::Status DScan::loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context) {
    const Json* stored = dictionary == nullptr ? nullptr : PSerializer::valueForKey(*dictionary, PKey::image);
    if (stored == nullptr)
        return PProtocol::missingAttributeError(PKey::image);
    auto imageRef = PRef::initWithDictionary(*stored);
    if (!imageRef)
        return imageRef.error();
    auto image = loadWithRef<DImage>(*imageRef, context);
    if (!image)
        return image.error();
    m_image = std::move(*image);
    return core::success();
}

core::Result<bool> DScan::saveWithRef(const PRef&, Json& dictionary, DSaveBatch& batch) {
    // A scan is written once; a new picture is a new scan.
    if (isPersisted() || !m_image)
        return false;
    const auto imageRef = batch.save(m_image);
    if (!imageRef)
        return false;
    dictionary[std::string(PKey::image)] = imageRef->toDictionary();
    return true;
}

} // namespace model
