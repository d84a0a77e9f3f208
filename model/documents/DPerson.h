#pragma once

#include "model/documents/DCountry.h"
#include "model/documents/StoredField.h"
#include "model/store/PProtocol.h"
#include "platform/core/Dates.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

class DContext;
class DImage;
class DSaveBatch;

// A person: the holder of a document, or a parent or spouse that a document names. A value: copies
// are independent, except that a copy shares the photograph (the image is never duplicated).
//
// Two stored forms: the value form (twelve fields, no photograph) for persons nested in a
// document's own keys, and the holder form (the same plus "photo", the image's ref) for the
// document's holder, whose photograph lives in the image store.
class DPerson final {
public:
    DPerson() = default;
    // Copies every field and shares the photograph; a replaced photograph stays with the original.
    DPerson(const DPerson& other);
    DPerson& operator=(const DPerson& other);
    DPerson(DPerson&&) noexcept = default;
    DPerson& operator=(DPerson&&) noexcept = default;
    ~DPerson();

    // -- value form
    // Never fails: missing, empty or unreadable keys leave their fields unset.
    static core::Result<DPerson> initWithDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;

    // -- holder form
    // The value form plus the photograph named under "photo", loaded from the context's image
    // store. A photograph that does not load (a missing file, a damaged ref) leaves the person
    // without one; its stored ref is kept and written back, and a damaged one is reported to the
    // context.
    static core::Result<DPerson> initWithDictionary(const nlohmann::json& dictionary,
                                                    const std::shared_ptr<DContext>& context);
    // Writes the holder form as part of a save: the twelve keys and the photograph's ref, saving a
    // new photograph through the batch and handing a replaced one to it for removal.
    void saveWithDictionary(nlohmann::json& dictionary, DSaveBatch& batch) const;
    // The holder form as it stands: the photograph's ref only once it is stored.
    nlohmann::json holderDictionary() const;
    // Hands the photograph and a replaced one to a removal.
    void collectDeletion(DSaveBatch& batch) const;
    // After a save removed replaced photographs: forgets them.
    void forgetPhotosToDelete(const std::vector<std::shared_ptr<DImage>>& removed);
    // After a removal took the photograph and the replaced ones: forgets them all.
    void forgetPhotographs();

    // Equal when every field is, the photograph by identity (the same image object, or both none).
    std::size_t hash() const;
    friend bool operator==(const DPerson& a, const DPerson& b);

    // -- names joined by single blanks, missing parts skipped, every part trimmed
    std::string firstAndMiddleNameRu() const;
    std::string firstAndMiddleNameEn() const;
    std::string fullNameRu() const;
    std::string fullNameEn() const;
    std::string firstAndLastNameEn() const;
    // Splits "First Last Names": the first word becomes firstNameEn, the rest lastNameEn; both are
    // cleared first, and a missing text leaves them so.
    void setFirstAndLastNameEn(const std::optional<std::string>& text);
    // The birth date in a GMT date format and the birth place (upper-cased on request), joined.
    std::string birthDateAndPlaceWithDateFormat(std::string_view dateFormat, bool uppercase) const;

    // -- fields
    const std::optional<std::string>& firstName() const { return m_firstName; }
    void setFirstName(std::optional<std::string> value) { m_firstName = std::move(value); }
    const std::optional<std::string>& lastName() const { return m_lastName; }
    void setLastName(std::optional<std::string> value) { m_lastName = std::move(value); }
    const std::optional<std::string>& firstNameEn() const { return m_firstNameEn; }
    void setFirstNameEn(std::optional<std::string> value) { m_firstNameEn = std::move(value); }
    const std::optional<std::string>& lastNameEn() const { return m_lastNameEn; }
    void setLastNameEn(std::optional<std::string> value) { m_lastNameEn = std::move(value); }
    const std::optional<std::string>& middleName() const { return m_middleName; }
    void setMiddleName(std::optional<std::string> value) { m_middleName = std::move(value); }
    const std::optional<std::string>& middleNameEn() const { return m_middleNameEn; }
    void setMiddleNameEn(std::optional<std::string> value) { m_middleNameEn = std::move(value); }
    const std::optional<core::Date>& birthDate() const { return m_birthDate; }
    void setBirthDate(std::optional<core::Date> value) { m_birthDate = value; }
    const std::optional<std::string>& birthPlace() const { return m_birthPlace; }
    void setBirthPlace(std::optional<std::string> value) { m_birthPlace = std::move(value); }
    const std::optional<std::string>& birthPlaceEn() const { return m_birthPlaceEn; }
    void setBirthPlaceEn(std::optional<std::string> value) { m_birthPlaceEn = std::move(value); }
    const std::optional<std::string>& livePlace() const { return m_livePlace; }
    void setLivePlace(std::optional<std::string> value) { m_livePlace = std::move(value); }
    const std::optional<std::string>& livePlaceEn() const { return m_livePlaceEn; }
    void setLivePlaceEn(std::optional<std::string> value) { m_livePlaceEn = std::move(value); }
    const DCountry::Pointer& citizenship() const { return m_citizenship; }
    void setCitizenship(DCountry::Pointer value) { m_citizenship = std::move(value); }

    const std::shared_ptr<DImage>& photo() const { return m_photo; }
    // A different image replaces the photograph; the old one, when it is stored, is remembered
    // and removed by the next save of the person as a holder.
    void setPhoto(std::shared_ptr<DImage> photo);
    // The stored photographs that setPhoto replaced since the last save, oldest first.
    const std::vector<std::shared_ptr<DImage>>& photosToDelete() const { return m_photosToDelete; }

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::firstName, &DPerson::m_firstName),
            storedField(PKey::lastName, &DPerson::m_lastName),
            storedField(PKey::firstNameEn, &DPerson::m_firstNameEn),
            storedField(PKey::lastNameEn, &DPerson::m_lastNameEn),
            storedField(PKey::middleName, &DPerson::m_middleName),
            storedField(PKey::middleNameEn, &DPerson::m_middleNameEn),
            storedField(PKey::birthDate, &DPerson::m_birthDate),
            storedField(PKey::birthPlace, &DPerson::m_birthPlace),
            storedField(PKey::birthPlaceEn, &DPerson::m_birthPlaceEn),
            storedField(PKey::livePlace, &DPerson::m_livePlace),
            storedField(PKey::livePlaceEn, &DPerson::m_livePlaceEn),
            storedField(PKey::citizenshipCountryCode, &DPerson::m_citizenship),
        };
    }

    std::optional<std::string> m_firstName;
    std::optional<std::string> m_lastName;
    std::optional<std::string> m_firstNameEn;
    std::optional<std::string> m_lastNameEn;
    std::optional<std::string> m_middleName;
    std::optional<std::string> m_middleNameEn;
    std::optional<core::Date> m_birthDate;
    std::optional<std::string> m_birthPlace;
    std::optional<std::string> m_birthPlaceEn;
    std::optional<std::string> m_livePlace;
    std::optional<std::string> m_livePlaceEn;
    DCountry::Pointer m_citizenship;
    std::shared_ptr<DImage> m_photo;
    std::vector<std::shared_ptr<DImage>> m_photosToDelete;
    StoredExtras m_storedExtras;
};

} // namespace model

template <> struct std::hash<model::DPerson> : model::ValueHasher<model::DPerson> {};
