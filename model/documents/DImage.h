#pragma once

#include "model/store/DObject.h"
#include "platform/core/Bytes.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace gfx {
class Image;
}

namespace model {

// One picture: held in memory until its first save, then kept only as an encrypted file of the
// image store named by the image's ref, and decrypted anew on every request. Written once: a
// changed picture is a new DImage. Holder photographs, scans and folder pictures are DImages.
class DImage final : public DObject {
public:
    using Picture = std::shared_ptr<const gfx::Image>;
    using ImageCompletion = std::function<void(Picture image, std::optional<core::Error> error)>;
    // Encoded JPEG bytes, produced anew on each call.
    using JpegSource = std::function<core::Result<core::Bytes>()>;

    DImage() = default;
    explicit DImage(Picture image) : m_image(std::move(image)) {}
    static std::shared_ptr<DImage> initWithImage(Picture image) {
        return std::make_shared<DImage>(std::move(image));
    }

    // A picture given as JPEG bytes that are read only when the image is saved, and stored as
    // they are when they are a whole JPEG of an upright picture (else turned upright and encoded
    // anew): nothing decoded is held, so many pictures can wait for one save.
    static std::shared_ptr<DImage> initWithJpegSource(JpegSource source) {
        auto image = std::make_shared<DImage>();
        image->m_jpegSource = std::move(source);
        return image;
    }

    // The picture held before the first save; empty afterwards, and for a JPEG source.
    const Picture& image() const { return m_image; }
    // Whether a picture waits for the first save (held or as a JPEG source).
    bool hasUnsavedPicture() const { return m_image || m_jpegSource; }

    // The held picture, else the stored one decrypted now, else nothing. On the thread that owns the
    // object, for callers that accept the decryption cost.
    core::Result<Picture> fullImageWithError() const;
    class Opening;
    // With a held picture, or with neither picture nor ref: answers at once on the calling thread,
    // and returns null. Otherwise decrypts on the account queue and answers on the main thread, at
    // a later turn or when the main thread takes the answer earlier through the returned Opening.
    std::shared_ptr<Opening> fullImageWithCompletion(ImageCompletion completion) const;
    // The stored picture of a ref; account queue.
    static core::Result<Picture> openImage(DContext& context, const PRef& ref);

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;
    void collectDeletion(DSaveBatch& batch) override;
    void didSave() override {
        m_image.reset();
        m_jpegSource = nullptr;
    }

private:
    Picture m_image;
    JpegSource m_jpegSource;
};

// A stored picture being decrypted on the account queue for a completion that runs on the main
// thread once: at its turn there, or earlier, when the main thread waits for it (a page about to be
// drawn whole, which should show the picture).
class DImage::Opening final {
public:
    explicit Opening(ImageCompletion completion) : m_completion(std::move(completion)) {}

    // Waits for the picture until `deadline` at most, in seconds of the main run loop's clock; when
    // it has come, runs the completion now. Main thread. Answers whether the completion has run,
    // now or before. A manual clock (tests) does not move meanwhile: the wait lasts until the
    // picture comes.
    bool deliverBy(double deadline);
    // Whether the completion has run. Main thread.
    bool delivered() const { return m_delivered; }

    // The decryption's answer; any thread.
    void arrive(core::Result<Picture> opened);
    // Runs the completion if the answer has come and it has not run yet. Main thread.
    void deliver();

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::optional<core::Result<Picture>> m_opened; // guarded by m_mutex
    ImageCompletion m_completion;
    bool m_delivered{false};
};

} // namespace model
