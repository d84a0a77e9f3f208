/*
 * Loads, saves and deletes a document together with the scans and holder it owns. Loading reads
 * the base fields, the holder and the scans, then lets the kind read its own, and keeps what
 * remains unread for writing back. Setters only mark dropped pictures for removal, and a save
 * passes the owned objects to its batch. The pending photograph removals are forgotten in didSave,
 * not while the save is being prepared.
 */
#include "model/documents/DDocument.h"

#include "model/documents/StoredFields.h"
#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PStoreError.h"

#include <algorithm>

namespace model {

core::Result<std::shared_ptr<DDocument>> DDocument::loadWithRef(const PRef& ref,
                                                                const std::shared_ptr<DContext>& context) {
    return DDocumentType::loadWithRef(ref, context);
}

// Passing the current holder again changes nothing; passing null marks all the old holder's stored
// pictures.
void DDocument::setPerson(std::shared_ptr<DPerson> person) {
    if (m_person && m_person != person) {
        const auto keeps = [&](const std::shared_ptr<DImage>& image) {
            return person && person->photo() == image;
        };
        // A photograph that was never stored has nothing to remove, and one the new holder shares
        // must stay.
        if (const auto& photo = m_person->photo(); photo && photo->isPersisted() && !keeps(photo))
            deleteAtNextSave(photo);
        // The old holder's own pending removals would be lost with it, so the document takes them
        // over.
        for (const auto& replaced : m_person->photosToDelete())
            if (!keeps(replaced))
                deleteAtNextSave(replaced);
    }
    m_person = std::move(person);
}

void DDocument::setScans(std::vector<std::shared_ptr<DScan>> scans) {
    // Scans are matched by identity, not content: going from A, B to B, C marks only A.
    for (const auto& scan : m_scans)
        if (std::find(scans.begin(), scans.end(), scan) == scans.end())
            deleteAtNextSave(scan);
    m_scans = std::move(scans);
}

std::vector<DPerson> DDocument::persons() const {
    std::vector<DPerson> persons;
    forEachPerson([&persons](const DPerson& person) { persons.push_back(person); });
    return persons;
}

void DDocument::forEachPerson(const std::function<void(const DPerson&)>& visit) const {
    if (m_person)
        visit(*m_person);
    forEachSpecificPerson(visit);
}

void DDocument::forEachSpecificPerson(const std::function<void(const DPerson&)>&) const {}

void DDocument::readKindFields(stored::Reader&) {}

void DDocument::writeKindFields(stored::Writer&) const {}

std::vector<std::shared_ptr<DObject>> DDocument::ownedObjects() const {
    std::vector<std::shared_ptr<DObject>> owned(m_scans.begin(), m_scans.end());
    if (m_person && m_person->photo())
        owned.push_back(m_person->photo());
    return owned;
}

core::Status DDocument::loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context) {
    if (dictionary == nullptr)
        return PProtocol::missingAttributeError(PKey::type);
    // The reader tracks which keys were used; whatever is left unmarked ends up in the extras.
    stored::Reader reader(*dictionary);
    reader.markRead(PKey::type);
    stored::readFields(reader, *this, DDocument::storedFields());

    // The document always has a holder, empty when none is stored.
    const Json* person = reader.value(PKey::person);
    // A holder that is not an object stays unmarked, so it is kept among the extras while the
    // document gets an empty holder.
    if (person == nullptr || person->is_object()) {
        reader.markRead(PKey::person);
        m_person = std::make_shared<DPerson>(person ? DPerson::initWithDictionary(*person, context).value()
                                                    : DPerson{});
    } else {
        m_person = std::make_shared<DPerson>();
    }

    // Damaged scan refs are kept by the base and written back; a list that is no list is kept whole.
    const Json* scans = reader.value(PKey::scans);
    if (scans == nullptr || scans->is_array()) {
        reader.markRead(PKey::scans);
        m_scans = loadOwnedList<DScan>(dictionary, PKey::scans, context);
    }

    readKindFields(reader);
    // Must come after readKindFields, or the kind's own keys would be taken for unread ones.
    m_storedExtras = std::move(reader).extras();
    return core::success();
}

void DDocument::writeStoredFields(Json& dictionary) const {
    stored::Writer writer(dictionary);
    // A kind without a type writes no type code.
    if (const auto kind = documentType())
        writer.write(PKey::type, std::optional<long long>(kind->code()));
    stored::writeFields(writer, *this, DDocument::storedFields());
    writeKindFields(writer);
}

DDocument::Json DDocument::fieldsDictionary() const {
    Json dictionary = Json::object();
    writeStoredFields(dictionary);
    if (m_person)
        PSerializer::serializeValue(m_person->holderDictionary(), PKey::person, dictionary);
    m_storedExtras.mergeInto(dictionary);
    return dictionary;
}

// Saves the scans and the holder through the same batch as the document, and stores the scans as a
// list of refs.
core::Result<bool> DDocument::saveWithRef(const PRef&, Json& dictionary, DSaveBatch& batch) {
    writeStoredFields(dictionary);
    writeOwnedList(PKey::scans, batch.saveAll(m_scans), dictionary);
    if (m_person) {
        Json person = Json::object();
        m_person->saveWithDictionary(person, batch);
        PSerializer::serializeValue(person, PKey::person, dictionary);
        // A copy of what this save removes, so that didSave forgets just these and a photograph
        // replaced in the meantime stays pending.
        m_removedHolderPhotos = m_person->photosToDelete();
    }
    m_storedExtras.mergeInto(dictionary);
    return true;
}

// The holder is no DObject in the owned list, so it adds its own pictures to the batch.
void DDocument::collectDeletion(DSaveBatch& batch) {
    DObject::collectDeletion(batch);
    if (m_person)
        m_person->collectDeletion(batch);
}

void DDocument::didSave() {
    if (m_person)
        m_person->forgetPhotosToDelete(m_removedHolderPhotos);
    m_removedHolderPhotos.clear();
}

void DDocument::didDelete() {
    // The removal took the scans and the holder's photographs with it.
    if (m_person)
        m_person->forgetPhotographs();
    m_scans.clear();
    m_removedHolderPhotos.clear();
}

} // namespace model
