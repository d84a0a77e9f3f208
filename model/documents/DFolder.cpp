/*
 * Keeps a folder's documents and picture in memory and moves them to and from the store. Changes
 * take effect in memory at once, while stored objects that were taken out are only marked, and go
 * with the next save. Loading tolerates damaged parts: what could not be read stays in
 * m_storedExtras, and saving merges it back, so a load followed by a save does not lose it.
 */
#include "model/documents/DFolder.h"

#include "model/documents/StoredFields.h"
#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PStoreError.h"

#include <algorithm>

namespace model {

void DFolder::setImage(DImage::Picture picture) {
    // The old picture must be marked before the pointer is overwritten. One that was not yet saved
    // has nothing in the store and is simply released.
    if (m_image && m_image->isPersisted())
        deleteAtNextSave(m_image);
    m_image = picture ? DImage::initWithImage(std::move(picture)) : nullptr;
    // A ref kept from a picture that failed to load is dropped as well, or the next save would
    // write it back.
    m_storedExtras = m_storedExtras.without(PKey::image);
}

void DFolder::addDocuments(const std::vector<std::shared_ptr<DDocument>>& documents) {
    for (const auto& document : documents)
        if (document)
            m_documents.push_back(document);
}

void DFolder::deleteDocuments(const std::vector<std::shared_ptr<DDocument>>& documents) {
    for (const auto& document : documents) {
        // Documents that are not in the folder, including repeats already erased by an earlier
        // pass, are skipped and so not marked for deletion.
        if (std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
            continue;
        deleteAtNextSave(document);
        std::erase(m_documents, document);
    }
}

core::Status DFolder::reorderDocumentWithIndexes(std::size_t from, std::size_t to) {
    if (from >= m_documents.size() || to >= m_documents.size())
        return core::Error(std::string(kErrorDomain), indexOutOfRange,
                           "Cannot move document " + std::to_string(from) + " to " + std::to_string(to) +
                               " in a folder of " + std::to_string(m_documents.size()));
    auto moved = std::move(m_documents[from]);
    m_documents.erase(m_documents.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts after the removal: in A B C D, moving 0 to 2 first leaves B C D and then
    // gives B C A D. The largest allowed index equals the shortened list's size, which inserts at
    // the end.
    m_documents.insert(m_documents.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    return core::success();
}

std::vector<std::shared_ptr<DObject>> DFolder::ownedObjects() const {
    std::vector<std::shared_ptr<DObject>> owned(m_documents.begin(), m_documents.end());
    if (m_image)
        owned.push_back(m_image);
    return owned;
}

core::Status DFolder::loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context) {
    if (dictionary == nullptr)
        return PProtocol::missingAttributeError(PKey::documents);
    stored::Reader reader(*dictionary);
    stored::readFields(reader, *this, storedFields());

    // A picture that does not load leaves the folder without one; its stored ref is kept.
    if (const Json* stored = reader.value(PKey::image); stored == nullptr) {
        reader.markRead(PKey::image);
    } else {
        auto ref = PRef::initWithDictionary(*stored);
        if (!ref) {
            // The key is not marked as read on this path, which is what keeps the unreadable ref
            // among the extras.
            reportDamage(context, PKey::image, *stored, ref.error());
        } else if (auto image = loadWithRef<DImage>(*ref, context)) {
            m_image = std::move(*image);
            reader.markRead(PKey::image);
        }
    }

    // Documents that do not load are left out here and kept for the next save by the base.
    const Json* documents = reader.value(PKey::documents);
    // A value of some other type is left unread, so it is kept as it was found and the document
    // list is not touched.
    if (documents == nullptr || documents->is_array()) {
        reader.markRead(PKey::documents);
        m_documents = loadOwnedList<DDocument>(dictionary, PKey::documents, context, &DDocument::loadWithRef);
    }
    // Has to come last, because the extras are whatever has not been marked as read by now.
    m_storedExtras = std::move(reader).extras();
    return core::success();
}

core::Result<bool> DFolder::saveWithRef(const PRef&, Json& dictionary, DSaveBatch& batch) {
    stored::Writer writer(dictionary);
    stored::writeFields(writer, *this, storedFields());
    // Without a ref from the batch, no picture key is written here.
    if (m_image)
        if (const auto ref = batch.save(m_image))
            dictionary[std::string(PKey::image)] = ref->toDictionary();
    writeOwnedList(PKey::documents, batch.saveAll(m_documents), dictionary);
    m_storedExtras.mergeInto(dictionary);
    return true;
}

} // namespace model
