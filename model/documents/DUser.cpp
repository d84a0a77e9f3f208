/*
 * Keeps the user's folder list in step with the store: replacing the list schedules removals,
 * loading demands a non-empty folder array, and saving writes the folder refs before the unread
 * members are added back.
 */
#include "model/documents/DUser.h"

#include "model/documents/StoredFields.h"
#include "model/store/DSaveBatch.h"

#include <algorithm>

namespace model {

// Folders are compared by pointer, so an equal folder in a new object counts as a replacement and
// the old one is deleted. The comparison has to come before the old list is overwritten.
void DUser::setFolders(std::vector<std::shared_ptr<DFolder>> folders) {
    for (const auto& folder : m_folders)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            deleteAtNextSave(folder);
    m_folders = std::move(folders);
}

std::vector<std::shared_ptr<DObject>> DUser::ownedObjects() const {
    return {m_folders.begin(), m_folders.end()};
}

core::Status DUser::loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context) {
    const Json* folders = dictionary ? PSerializer::valueForKey(*dictionary, PKey::folders) : nullptr;
    if (folders == nullptr || !folders->is_array() || folders->empty())
        return PProtocol::missingAttributeError(PKey::folders);
    stored::Reader reader(*dictionary);
    // Marked by hand because the list is loaded outside the reader; otherwise the folder refs
    // would also be kept among the extras.
    reader.markRead(PKey::folders);
    m_folders = loadOwnedList<DFolder>(dictionary, PKey::folders, context);
    m_storedExtras = std::move(reader).extras();
    return core::success();
}

core::Result<bool> DUser::saveWithRef(const PRef&, Json& dictionary, DSaveBatch& batch) {
    writeOwnedList(PKey::folders, batch.saveAll(m_folders), dictionary);
    m_storedExtras.mergeInto(dictionary);
    return true;
}

} // namespace model
