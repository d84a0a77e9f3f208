/*
 * Reads a scan's picture without blocking the caller: the account queue fixes the order and takes
 * what the reading needs, the shared pool decrypts and decodes, and the main run loop gets the
 * answer. A held picture skips the store and goes straight to preprocessing on the pool. A reading
 * that fails on the pool is repeated once on the account queue, unless the program's end dropped
 * it. openImage() is the direct form, doing all its work on the calling thread.
 */
#include "model/documents/DScanReading.h"

#include "model/store/DContext.h"
#include "model/store/PImageStore.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"

#include <openssl/crypto.h>

namespace model::scan_reading {

namespace {

using Picture = DScan::Picture;

core::Result<Picture> decodeAndPrepare(core::Result<core::Bytes> data, const gfx::DecodeCover& cover,
                                       const DScan::Preprocessing& preprocessing,
                                       const core::StopCheck& stopped = {}) {
    if (!data)
        return data.error();
    auto picture = gfx::decodeCovering(*data, 1.0, cover, stopped);
    // Wiped whether or not decoding succeeded, and before preprocessing runs. OPENSSL_cleanse is
    // used because a compiler may remove a plain memset on memory that is about to be freed.
    OPENSSL_cleanse(data->data(), data->size());
    // Preprocessing never sees a failed or empty picture, so it need not check for one.
    if (picture && *picture && preprocessing)
        picture = preprocessing(*picture);
    return picture;
}

// The completion gets either a picture and no error, or an empty picture and the error. An empty
// completion is allowed and ignored.
void answerOnMain(DImage::ImageCompletion completion, core::Result<Picture> picture) {
    core::RunLoop::main().post([completion = std::move(completion), picture = std::move(picture)] {
        if (!completion)
            return;
        if (picture)
            completion(*picture, std::nullopt);
        else
            completion(Picture(), picture.error());
    });
}

} // namespace

core::Result<DImage::Picture> openImage(DContext& context, const PRef& ref, const gfx::DecodeCover& cover) {
    return decodeAndPrepare(context.imageStore().openImageDataWithRef(ref), cover, nullptr);
}

void imageWithPreprocessing(const DScan& scan, Use use, gfx::DecodeCover cover,
                            DScan::Preprocessing preprocessing, DImage::ImageCompletion completion) {
    const auto shared = scan.context();
    // With no context or no image there is nothing to read, which is answered as an empty picture
    // without an error.
    if (!shared || !scan.image()) {
        core::RunLoop::main().post([completion] {
            if (completion)
                completion(DScan::Picture(), std::nullopt);
        });
        return;
    }
    // The held picture (an image not saved yet) is immutable, so it may cross threads as it is.
    Picture held = scan.image()->image();
    // Copied out now because the queued blocks run later, when the scan passed by reference may be
    // gone.
    std::optional<PRef> imageRef = scan.image()->ref();
    // A picture only shown need not be read once the program ends.
    const auto onPool = [use](core::BackgroundPool::Block block) {
        if (use == Use::ShownOnly)
            core::BackgroundPool::shared().asyncDiscardable(std::move(block));
        else
            core::BackgroundPool::shared().async(std::move(block));
    };
    // Nor need one under way go on: the pool's workers run low, and a whole decode of a camera
    // photograph would hold the program's end for long on busy processors.
    const auto dropped = [use] { return use == Use::ShownOnly && core::BackgroundPool::shared().isDiscarding(); };
    shared->queue().async([shared, onPool, dropped, held = std::move(held), imageRef = std::move(imageRef),
                           preprocessing = std::move(preprocessing), completion = std::move(completion),
                           cover = std::move(cover)]() mutable {
        // A held picture wins even when a ref exists, and cover is not applied to it. With
        // neither, the empty picture is passed on and answered without an error.
        if (held || !imageRef) {
            onPool([held = std::move(held), preprocessing = std::move(preprocessing),
                    completion = std::move(completion)] {
                core::Result<Picture> picture(held);
                if (held && preprocessing)
                    picture = preprocessing(held);
                answerOnMain(completion, std::move(picture));
            });
            return;
        }
        auto reading = shared->imageStore().readingForRef(*imageRef);
        // A failure to get the file and password is final and answered at once; only failures on
        // the pool are tried again.
        if (!reading) {
            answerOnMain(std::move(completion), reading.error());
            return;
        }
        onPool([shared, dropped, reading = std::move(*reading), preprocessing = std::move(preprocessing),
                completion = std::move(completion), cover = std::move(cover)]() mutable {
            // Checked before decrypting so that dropped work does not start. The cancelled error
            // only marks the result as failed; the check further down then returns without calling
            // the completion.
            auto picture = dropped() ? core::Result<Picture>(core::Error::userCancelled())
                                     : decodeAndPrepare(PImageStore::openImageData(reading, dropped), cover,
                                                        preprocessing, dropped);
            // Must follow the decrypting, which uses the password, and comes before the result is
            // examined so that every path wipes it. The second attempt carries only the ref.
            OPENSSL_cleanse(reading.password.data(), reading.password.size());
            if (picture) {
                answerOnMain(std::move(completion), std::move(picture));
                return;
            }
            if (dropped())
                return; // the program ends: nobody will see it
            // Again in the account's order, with what the store holds now.
            shared->queue().async([shared, ref = std::move(reading.ref),
                                   preprocessing = std::move(preprocessing),
                                   completion = std::move(completion), cover = std::move(cover)] {
                // No stop check is passed here, so this attempt runs to its end on the account
                // queue, and its result is answered even if it is an error.
                answerOnMain(completion, decodeAndPrepare(shared->imageStore().openImageDataWithRef(ref),
                                                          cover, preprocessing));
            });
        });
    });
}

} // namespace model::scan_reading
