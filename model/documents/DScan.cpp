/*
 * Ties a scan to the single picture it owns: loading resolves the picture's ref, saving stores the
 * picture and records its ref, and reading is passed on to the picture or to scan_reading. A scan
 * without a picture is a valid state that reads as an empty picture, not as an error.
 */
#include "model/documents/DScan.h"

#include "model/documents/DScanReading.h"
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
    // Use::Any keeps the reading from being dropped at the program's end, and the empty cover asks
    // for the whole picture.
    scan_reading::imageWithPreprocessing(*this, scan_reading::Use::Any, {}, std::move(preprocessing),
                                         std::move(completion));
}

core::Status DScan::loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context) {
    // A null dictionary is treated like one without the key, so both end in the missing attribute
    // error.
    const Json* stored = dictionary == nullptr ? nullptr : PSerializer::valueForKey(*dictionary, PKey::image);
    if (stored == nullptr)
        return PProtocol::missingAttributeError(PKey::image);
    auto imageRef = PRef::initWithDictionary(*stored);
    if (!imageRef)
        return imageRef.error();
    auto image = loadWithRef<DImage>(*imageRef, context);
    if (!image)
        return image.error();
    // Assigned only after the ref was parsed and the picture loaded, so a failed load leaves the
    // former picture in place.
    m_image = std::move(*image);
    return core::success();
}

core::Result<bool> DScan::saveWithRef(const PRef&, Json& dictionary, DSaveBatch& batch) {
    // A scan is written once; a new picture is a new scan.
    if (isPersisted() || !m_image)
        return false;
    // The picture is saved first because the scan's dictionary needs its ref. Until that exists
    // the dictionary stays untouched.
    const auto imageRef = batch.save(m_image);
    if (!imageRef)
        return false;
    dictionary[std::string(PKey::image)] = imageRef->toDictionary();
    return true;
}

} // namespace model
