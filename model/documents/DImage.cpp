/*
 * Gives access to one picture that is held in memory, supplied as a JPEG source, or kept in the
 * image store. Requests try those places in that order. A stored picture can be opened in the
 * background: the account queue puts the result into an Opening, and the main thread hands it to
 * the completion, either at its posted turn or earlier through deliverBy. The mutex covers the
 * result alone; the completion and the delivered flag belong to the main thread.
 */
#include "model/documents/DImage.h"

#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PJpegData.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"

#include <chrono>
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
    // Having neither a picture nor a place to read one from is not an error: the answer is a
    // success holding an empty picture.
    if (!ref() || !context())
        return Picture();
    return openImage(*context(), *ref());
}

std::shared_ptr<DImage::Opening> DImage::fullImageWithCompletion(ImageCompletion completion) const {
    if (!completion)
        return nullptr;
    // A JPEG source is read and decoded on the calling thread, so the completion has already run
    // when this returns null.
    if (m_jpegSource) {
        auto picture = fullImageWithError();
        if (picture)
            completion(*picture, std::nullopt);
        else
            completion(Picture(), picture.error());
        return nullptr;
    }
    if (m_image || !ref() || !context()) {
        completion(m_image, std::nullopt);
        return nullptr;
    }
    // Only values cross to the queue: the context and the ref, never this object.
    auto opening = std::make_shared<Opening>(std::move(completion));
    auto shared = context();
    shared->queue().async([shared, ref = *ref(), opening] {
        opening->arrive(openImage(*shared, ref));
        // Posted after arrive, so the main thread's turn finds the result in place.
        core::RunLoop::main().post([opening] { opening->deliver(); });
    });
    return opening;
}

void DImage::Opening::arrive(core::Result<Picture> opened) {
    {
        const std::lock_guard lock(m_mutex);
        m_opened = std::move(opened);
    }
    m_arrived.notify_all();
}

bool DImage::Opening::deliverBy(double deadline) {
    if (!m_delivered) {
        std::unique_lock lock(m_mutex);
        const auto& loop = core::RunLoop::main();
        // The time left is worked out anew after each wake, since a wait may end without a
        // picture: with a deadline of 10.0 and a wake at 9.4, it waits 0.6 more. The lock's scope
        // must end before deliver, which takes the same mutex.
        for (double left = deadline - loop.now(); !m_opened && left > 0; left = deadline - loop.now())
            m_arrived.wait_for(lock, std::chrono::duration<double>(left));
    }
    deliver();
    return m_delivered;
}

void DImage::Opening::deliver() {
    std::optional<core::Result<Picture>> opened;
    {
        const std::lock_guard lock(m_mutex);
        // Makes the second call harmless: after an early delivery through deliverBy, the posted
        // turn returns here.
        if (m_delivered || !m_opened)
            return;
        opened = std::move(m_opened);
        m_opened.reset();
    }
    // Set before the completion runs, and outside the lock, so a completion that calls back into
    // this object neither runs twice nor deadlocks.
    m_delivered = true;
    // Whatever the completion holds goes with it.
    const auto completion = std::move(m_completion);
    m_completion = nullptr;
    if (*opened)
        completion(**opened, std::nullopt);
    else
        completion(Picture(), opened->error());
}

core::Status DImage::loadWithDictionary(const Json*, const std::shared_ptr<DContext>& context) {
    // Checks that the file is there without decrypting it; the picture itself is opened on
    // request.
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
