/*
 * Holds a person's names, dates, places and photograph as a value inside a document. The text
 * fields go through the shared stored helpers, while the photograph is a separate stored object
 * reached by a ref and so needs a context to load and a batch to save. Replaced photographs wait
 * in m_photosToDelete: setPhoto adds them, saving passes them to the batch, and
 * forgetPhotosToDelete takes them off the list afterwards. A photograph that cannot be loaded
 * keeps its stored form in m_storedExtras.
 */
#include "model/documents/DPerson.h"

#include "foundation/core/DateExtensions.h"
#include "foundation/core/StringExtensions.h"
#include "model/documents/DImage.h"
#include "model/documents/StoredFields.h"
#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PStoreError.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <vector>

namespace model {

// The copy shares the photograph but starts with no photographs to delete; that duty stays with
// the original.
DPerson::DPerson(const DPerson& other)
    : m_firstName(other.m_firstName), m_lastName(other.m_lastName), m_firstNameEn(other.m_firstNameEn),
      m_lastNameEn(other.m_lastNameEn), m_middleName(other.m_middleName),
      m_middleNameEn(other.m_middleNameEn), m_birthDate(other.m_birthDate), m_birthPlace(other.m_birthPlace),
      m_birthPlaceEn(other.m_birthPlaceEn), m_livePlace(other.m_livePlace),
      m_livePlaceEn(other.m_livePlaceEn), m_citizenship(other.m_citizenship), m_photo(other.m_photo),
      m_storedExtras(other.m_storedExtras) {}

DPerson& DPerson::operator=(const DPerson& other) {
    if (this != &other) {
        DPerson copy(other);
        // The target's own pending deletions must survive the assignment, or the photographs it
        // replaced earlier would stay in the store. Those of the source are not taken over.
        copy.m_photosToDelete = std::move(m_photosToDelete);
        *this = std::move(copy);
    }
    return *this;
}

DPerson::~DPerson() = default;

core::Result<DPerson> DPerson::initWithDictionary(const nlohmann::json& dictionary) {
    return stored::readValue<DPerson>(dictionary);
}

nlohmann::json DPerson::toDictionary() const {
    return stored::writeValue(*this);
}

std::size_t DPerson::hash() const {
    // The photograph counts by object identity, as in operator==: two persons with equal pictures
    // in separate DImage objects are different.
    return stored::combine(stored::hashValue(*this), std::hash<const DImage*>{}(m_photo.get()));
}

bool operator==(const DPerson& a, const DPerson& b) {
    return stored::equalValues(a, b) && a.m_photo == b.m_photo;
}

core::Result<DPerson> DPerson::initWithDictionary(const nlohmann::json& dictionary,
                                                  const std::shared_ptr<DContext>& context) {
    // Reads the fields first. The photograph is not among them, so its key starts out in the
    // extras and is removed below once it is dealt with.
    DPerson person = stored::readValue<DPerson>(dictionary);
    const nlohmann::json* stored = PSerializer::valueForKey(dictionary, PKey::photo);
    if (stored != nullptr && stored->is_string() && stored->get_ref<const std::string&>().empty()) {
        // "" is no photograph, not a damaged one, and is not written back.
        person.m_storedExtras = person.m_storedExtras.without(PKey::photo);
        return person;
    }
    // Without a context the ref cannot be followed, but it stays in the extras and a later save
    // still writes it.
    if (stored == nullptr || !context)
        return person;
    auto ref = PRef::initWithDictionary(*stored);
    if (!ref) {
        core::Error report(std::string(PStoreError::kDomain), PStoreError::damagedStore,
                           "Kept an unreadable holder photograph: " + stored->dump());
        report.underlying = std::make_shared<const core::Error>(ref.error());
        // Damage is reported rather than returned, so one bad photograph does not stop the person
        // from loading.
        context->reportDamage(std::move(report));
        return person;
    }
    // A missing picture file gives no photograph; the ref stays among the kept members.
    if (auto image = DObject::loadWithRef<DImage>(*ref, context)) {
        person.m_photo = std::move(*image);
        person.m_storedExtras = person.m_storedExtras.without(PKey::photo);
    }
    return person;
}

void DPerson::saveWithDictionary(nlohmann::json& dictionary, DSaveBatch& batch) const {
    stored::Writer writer(dictionary);
    stored::writeFields(writer, *this, storedFields());
    // The list is not cleared here, as this method is const; forgetPhotosToDelete does that with
    // the images that were removed.
    for (const auto& replaced : m_photosToDelete)
        batch.remove(replaced);
    if (m_photo)
        if (const auto ref = batch.save(m_photo))
            dictionary[std::string(PKey::photo)] = ref->toDictionary();
    m_storedExtras.mergeInto(dictionary);
}

// Builds the stored form without a batch, so nothing is saved: a photograph that has no ref yet is
// left out.
nlohmann::json DPerson::holderDictionary() const {
    nlohmann::json dictionary = nlohmann::json::object();
    stored::Writer writer(dictionary);
    stored::writeFields(writer, *this, storedFields());
    if (m_photo && m_photo->ref())
        dictionary[std::string(PKey::photo)] = m_photo->ref()->toDictionary();
    m_storedExtras.mergeInto(dictionary);
    return dictionary;
}

void DPerson::collectDeletion(DSaveBatch& batch) const {
    if (m_photo)
        batch.remove(m_photo);
    for (const auto& replaced : m_photosToDelete)
        batch.remove(replaced);
}

void DPerson::forgetPhotosToDelete(const std::vector<std::shared_ptr<DImage>>& removed) {
    // Matches by pointer, so photographs queued in the meantime stay on the list.
    for (const auto& image : removed)
        std::erase(m_photosToDelete, image);
}

// Lets go of the photographs without queuing them for deletion, unlike setPhoto with null.
void DPerson::forgetPhotographs() {
    m_photo.reset();
    m_photosToDelete.clear();
}

namespace {

std::string joined(std::vector<std::optional<std::string>> parts) {
    return strings::stringWithStringArray(parts);
}

} // namespace

std::string DPerson::firstAndMiddleNameRu() const {
    return joined({m_firstName, m_middleName});
}

std::string DPerson::firstAndMiddleNameEn() const {
    return joined({m_firstNameEn, m_middleNameEn});
}

std::string DPerson::fullNameRu() const {
    return joined({m_lastName, m_firstName, m_middleName});
}

std::string DPerson::fullNameEn() const {
    return joined({m_firstNameEn, m_middleNameEn, m_lastNameEn});
}

std::string DPerson::firstAndLastNameEn() const {
    return joined({m_firstNameEn, m_lastNameEn});
}

// The first piece becomes the first name and the rest the last name: "Anna van Berg" gives "Anna",
// and a last name joined from "van" and "Berg". Both fields are cleared beforehand, so missing or
// blank text leaves them unset; the middle name is not touched.
void DPerson::setFirstAndLastNameEn(const std::optional<std::string>& text) {
    m_firstNameEn.reset();
    m_lastNameEn.reset();
    if (!text)
        return;
    const std::string trimmed = core::text::trimWhitespaceAndNewlines(*text);
    // Split at every single blank, as typed: two blanks in a row give an empty piece between.
    std::vector<std::optional<std::string>> pieces;
    std::size_t start = 0;
    // For "Ann Lee" the blank at 3 gives "Ann" and moves start to 4, where no blank follows and
    // "Lee" ends the loop. Empty text still yields one empty piece, so front() below is valid.
    while (true) {
        const auto blank = trimmed.find(' ', start);
        pieces.emplace_back(
            trimmed.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    // Nothing left of a name is no name: the stored form cannot tell them apart.
    const auto nameOrNone = [](std::string name) {
        return name.empty() ? std::nullopt : std::optional(std::move(name));
    };
    m_firstNameEn = nameOrNone(*pieces.front());
    if (pieces.size() > 1)
        m_lastNameEn = nameOrNone(strings::stringWithStringArray({pieces.begin() + 1, pieces.end()}));
}

std::string DPerson::birthDateAndPlaceWithDateFormat(std::string_view dateFormat, bool uppercase) const {
    std::optional<std::string> date;
    if (m_birthDate)
        date = dates::gmtStringWithFormat(*m_birthDate, dateFormat);
    std::optional<std::string> place = m_birthPlace;
    // Only the place is put in capitals; the date keeps the form its format gave it.
    if (place && uppercase)
        place = core::text::uppercase(*place);
    return joined({date, place});
}

void DPerson::setPhoto(std::shared_ptr<DImage> photo) {
    // Setting the same photograph again must stop here, or the one still in use would be queued
    // for deletion.
    if (photo == m_photo)
        return;
    // A photograph that was not saved has nothing to remove from the store, and one already
    // waiting is not queued twice.
    if (m_photo && m_photo->isPersisted() &&
        std::find(m_photosToDelete.begin(), m_photosToDelete.end(), m_photo) == m_photosToDelete.end())
        m_photosToDelete.push_back(m_photo);
    m_photo = std::move(photo);
    // A photograph kept from the stored form (one that did not load) is replaced too.
    m_storedExtras = m_storedExtras.without(PKey::photo);
}

} // namespace model
