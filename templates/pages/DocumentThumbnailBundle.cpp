/*
 * Finds the card for a document or a type by looking up the type's code in a table that the first
 * lookup builds. The templates are given one shared image cache while the table is built; a memory
 * warning empties that cache but leaves the table and its thumbnails in place.
 */
#include "templates/pages/DocumentThumbnailBundle.h"

#include "model/documents/DDocument.h"
#include "platform/ui/Application.h"
#include "templates/pages/DocumentThumbnail.h"

namespace templates {

std::shared_ptr<DocumentThumbnailBundle> DocumentThumbnailBundle::create() {
    auto bundle = std::shared_ptr<DocumentThumbnailBundle>(new DocumentThumbnailBundle());
    // The observer holds the cache weakly, so it neither depends on the bundle's lifetime nor
    // prolongs the cache's.
    std::weak_ptr<ImageCache> cache = bundle->m_cache;
    bundle->m_memoryWarning = core::NotificationCenter::defaultCenter().addObserver(
        bundle.get(), ui::Application::kDidReceiveMemoryWarningNotification, nullptr,
        [cache](const core::Notification&) {
            if (const auto held = cache.lock())
                held->clear();
        });
    return bundle;
}

DocumentThumbnailBundle::~DocumentThumbnailBundle() {
    if (m_memoryWarning)
        core::NotificationCenter::defaultCenter().removeObservation(*m_memoryWarning);
}

void DocumentThumbnailBundle::didReceiveMemoryWarning() {
    m_cache->clear();
}

void DocumentThumbnailBundle::loadTableIfNeeded() {
    if (m_table)
        return;
    // Each type is paired with its own template, so a type without one leaves only its own gap.
    std::map<std::int64_t, Pointer> table;
    for (const auto& type : model::DDocumentType::allObjects()) {
        if (const auto documentTemplate = DocumentTemplateManager::templateForDocumentType(type))
            table[type->code()] = documentTemplate->thumbnailWithCache(m_cache);
    }
    // Set even when no type had a template, so an empty table still counts as loaded. Types and
    // templates are read once; later changes to them do not reach this table.
    m_table = std::move(table);
}

DocumentThumbnailBundle::Pointer
DocumentThumbnailBundle::thumbnailFor(const DocumentTemplateManager::Subject& subject) {
    // A null document has to stop here because the next step takes a reference; a null type is
    // caught in thumbnailForDocumentType.
    if (const auto* document = std::get_if<std::shared_ptr<const model::DDocument>>(&subject))
        return *document ? thumbnailForDocument(**document) : nullptr;
    return thumbnailForDocumentType(std::get<model::DDocumentType::Pointer>(subject));
}

DocumentThumbnailBundle::Pointer
DocumentThumbnailBundle::thumbnailForDocument(const model::DDocument& document) {
    return thumbnailForDocumentType(document.documentType());
}

DocumentThumbnailBundle::Pointer
DocumentThumbnailBundle::thumbnailForDocumentType(const model::DDocumentType::Pointer& type) {
    if (!type)
        return nullptr;
    loadTableIfNeeded();
    const auto found = m_table->find(type->code());
    // Using find rather than operator[] keeps a type without a template from gaining a null entry.
    return found == m_table->end() ? nullptr : found->second;
}

} // namespace templates
