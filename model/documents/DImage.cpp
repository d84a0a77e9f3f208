#include "model/documents/DImage.h"

#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PJpegData.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

#include <nlohmann/json.hpp>

namespace model {

core::Result<DImage::Picture> DImage::openImage(DContext& context, const PRef& ref) {
    return context.imageStore().openImageWithRef(ref);
}

core::Result<DImage::Picture> DImage::fullImageWithError() const {
    if (m_image)
        return m_image;
    if (m_jpegSource) {
        auto bytes = m_jpegSource();
        if (!bytes)
            return bytes.error();
        return PJpegData::uprightPicture(*bytes);
    }
    if (!ref() || !context())
        return Picture();
    return openImage(*context(), *ref());
}

void DImage::fullImageWithCompletion(ImageCompletion completion) const {
    if (!completion)
        return;
    if (m_jpegSource) {
        auto picture = fullImageWithError();
        if (picture)
            completion(*picture, std::nullopt);
        else
            completion(Picture(), picture.error());
        return;
    }
    if (m_image || !ref() || !context()) {
        completion(m_image, std::nullopt);
        return;
    }
    // Only values cross to the queue: the context and the ref, never this object.
    auto shared = context();
    shared->queue().async([shared, ref = *ref(), completion = std::move(completion)] {
        auto opened = openImage(*shared, ref);
        core::RunLoop::main().post([completion, opened = std::move(opened)] {
            if (opened)
                completion(*opened, std::nullopt);
            else
                completion(Picture(), opened.error());
        });
    });
}

core::Status DImage::loadWithDictionary(const Json*, const std::shared_ptr<DContext>& context) {
    return context->imageStore().checkImageExistsAtRef(*ref());
}

core::Result<bool> DImage::saveWithRef(const PRef& ref, Json&, DSaveBatch& batch) {
    // A stored picture is never rewritten; an image without a picture has nothing to write.
    if (isPersisted() || (!m_image && !m_jpegSource))
        return false;
    if (m_jpegSource)
        batch.writeImageData(ref, m_jpegSource);
    else
        batch.writeImage(ref, m_image);
    return true;
}

void DImage::collectDeletion(DSaveBatch& batch) {
    if (ref())
        batch.removeImage(*ref());
}

} // namespace model
