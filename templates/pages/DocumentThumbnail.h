#pragma once

#include <functional>
#include <memory>

namespace gfx {
class Image;
}
namespace model {
class DDocument;
}

namespace templates {

class DocumentThumbnailView;

// What a document type shows as its card: a back image, an optional front image over it and an
// optional icon, each given by a block of the document (none in the create-document gallery).
// A new thumbnail's blocks answer its fixed images whatever the document; templates replace the
// blocks they need.
class DocumentThumbnail final : public std::enable_shared_from_this<DocumentThumbnail> {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    using ImageBlock = std::function<ImagePointer(const model::DDocument* document)>;

    static std::shared_ptr<DocumentThumbnail> create();

    const ImageBlock& getBackImage() const { return m_getBackImage; }
    void setGetBackImage(ImageBlock block) { m_getBackImage = std::move(block); }
    const ImageBlock& getFrontImage() const { return m_getFrontImage; }
    void setGetFrontImage(ImageBlock block) { m_getFrontImage = std::move(block); }
    const ImageBlock& getIconImage() const { return m_getIconImage; }
    void setGetIconImage(ImageBlock block) { m_getIconImage = std::move(block); }

    const ImagePointer& backImage() const { return m_backImage; }
    void setBackImage(ImagePointer image) { m_backImage = std::move(image); }
    const ImagePointer& frontImage() const { return m_frontImage; }
    void setFrontImage(ImagePointer image) { m_frontImage = std::move(image); }
    const ImagePointer& iconImage() const { return m_iconImage; }
    void setIconImage(ImagePointer image) { m_iconImage = std::move(image); }

    // Sets the view's back, front and icon images to the blocks' answers for the document.
    void updateThumbnailViewForDisplayExistingDocumentAction(DocumentThumbnailView& view,
                                                             const model::DDocument* document) const;
    // The same without a document (the create-document gallery).
    void updateThumbnailViewForCreateNewDocumentAction(DocumentThumbnailView& view) const;

private:
    DocumentThumbnail() = default;
    void useOwnImages();

    ImageBlock m_getBackImage;
    ImageBlock m_getFrontImage;
    ImageBlock m_getIconImage;
    ImagePointer m_backImage;
    ImagePointer m_frontImage;
    ImagePointer m_iconImage;
};

} // namespace templates
