#pragma once

#include "foundation/core/ImageHelpers.h"
#include "model/documents/DDocumentType.h"
#include "platform/core/NotificationCenter.h"
#include "templates/core/DocumentTemplateManager.h"

#include <map>
#include <memory>
#include <optional>

namespace templates {

class DocumentThumbnail;

// The cards of all document types with one image cache: the documents list owns one (the
// create-document screen may share it). The table of thumbnails is built per type on first use,
// by whichever question comes first; the cache holds thumbnail pictures by file path and is
// emptied on a memory warning (the next use reads them again). Main thread only.
class DocumentThumbnailBundle final {
public:
    using Pointer = std::shared_ptr<DocumentThumbnail>;

    static std::shared_ptr<DocumentThumbnailBundle> create();
    ~DocumentThumbnailBundle();
    DocumentThumbnailBundle(const DocumentThumbnailBundle&) = delete;
    DocumentThumbnailBundle& operator=(const DocumentThumbnailBundle&) = delete;

    // The thumbnail of the document's or the type's type; none for a null subject.
    Pointer thumbnailFor(const DocumentTemplateManager::Subject& subject);
    Pointer thumbnailForDocument(const model::DDocument& document);
    // None for a type without a template.
    Pointer thumbnailForDocumentType(const model::DDocumentType::Pointer& type);

    const std::shared_ptr<ImageCache>& imageCache() const { return m_cache; }
    // Empties the image cache (the memory-warning notification does this too).
    void didReceiveMemoryWarning();

private:
    DocumentThumbnailBundle() = default;
    void loadTableIfNeeded();

    std::shared_ptr<ImageCache> m_cache{std::make_shared<ImageCache>()};
    std::optional<std::map<std::int64_t, Pointer>> m_table;
    std::optional<core::ObservationToken> m_memoryWarning;
};

} // namespace templates
