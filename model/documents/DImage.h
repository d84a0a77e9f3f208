#pragma once

#include "model/store/DObject.h"

#include <functional>
#include <memory>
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

    DImage() = default;
    explicit DImage(Picture image) : m_image(std::move(image)) {}
    static std::shared_ptr<DImage> initWithImage(Picture image) {
        return std::make_shared<DImage>(std::move(image));
    }

    // The picture held before the first save; empty afterwards.
    const Picture& image() const { return m_image; }

    // The held picture, else the stored one decrypted now, else nothing. On the thread that owns the
    // object, for callers that accept the decryption cost.
    core::Result<Picture> fullImageWithError() const;
    // With a held picture, or with neither picture nor ref: answers at once on the calling thread.
    // Otherwise decrypts on the account queue and answers on the main thread.
    void fullImageWithCompletion(ImageCompletion completion) const;
    // The stored picture of a ref; account queue.
    static core::Result<Picture> openImage(DContext& context, const PRef& ref);

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;
    void collectDeletion(DSaveBatch& batch) override;
    void didSave() override { m_image.reset(); }

private:
    Picture m_image;
};

} // namespace model
