#pragma once

#include "model/documents/DImage.h"
#include "model/store/DObject.h"
#include "model/store/PStore.h"

#include <functional>
#include <memory>

namespace model {

// One photographed page of a document: it owns one picture and is written once. Stored in the
// table "scans" as {"image": <the picture's ref>}.
class DScan final : public DObject {
public:
    using Picture = DImage::Picture;
    // Runs on the account queue with the decrypted picture.
    using Preprocessing = std::function<Picture(const Picture&)>;

    DScan() = default;
    explicit DScan(std::shared_ptr<DImage> image) : m_image(std::move(image)) {}
    static std::shared_ptr<DScan> initWithImage(Picture image) {
        return std::make_shared<DScan>(DImage::initWithImage(std::move(image)));
    }

    const std::shared_ptr<DImage>& image() const { return m_image; }

    core::Result<Picture> fullImageWithError() const;
    // On the account queue: the full picture, through `preprocessing` when both exist; the answer
    // on the main thread.
    void imageWithPreprocessing(Preprocessing preprocessing, DImage::ImageCompletion completion) const;

    std::string_view entityName() const override { return PStore::kScans; }
    std::vector<std::shared_ptr<DObject>> ownedObjects() const override;

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;

private:
    std::shared_ptr<DImage> m_image;
};

} // namespace model
