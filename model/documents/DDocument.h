#pragma once

#include "model/documents/DAct.h"
#include "model/documents/DCompany.h"
#include "model/documents/DContract.h"
#include "model/documents/DDates.h"
#include "model/documents/DDocumentType.h"
#include "model/documents/DPerson.h"
#include "model/documents/DScan.h"
#include "model/documents/StoredField.h"
#include "model/store/DObject.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

namespace stored {
class Reader;
class Writer;
} // namespace stored

// The base of every document: the fields most paper documents share, the holder and the ordered
// scans of its pages. Each document type is a kind derived from it (DRuPassport, DBankCard, ...),
// which adds its own stored fields; DDocumentType maps the stored type code to the kind.
//
// Stored in the table "documents" as a dictionary of "type", the base keys, "scans" (the refs in
// order), "person" (the holder, with its photograph's ref under "photo") and the kind's own keys.
// Members of the stored dictionary that this version does not read are kept and written back.
//
// Ownership: a document owns its scans and its holder's photograph. A scan taken out of the list,
// or a stored photograph replaced, is removed by the next save that goes through, never before:
// a failed save leaves every picture in place and the removal pending.
class DDocument : public DObject {
public:
    DDocument() = default;

    // -- the kind
    // The type of the kind; none for the base and for DUkDocument, which have no type of their own.
    static DDocumentType::Pointer type() { return nullptr; }
    // The name a new document of the kind gets: its type's name, unless the kind says otherwise.
    static std::optional<std::string> defaultName() { return std::nullopt; }
    // The same, of this object's kind.
    virtual DDocumentType::Pointer documentType() const { return type(); }
    virtual std::optional<std::string> documentDefaultName() const { return defaultName(); }

    // The document stored under the ref, as an object of its stored kind (account queue). A stored
    // type that is missing or unknown gives an error; the document is then left out of its folder
    // (and kept there for later saves).
    static core::Result<std::shared_ptr<DDocument>> loadWithRef(const PRef& ref,
                                                                const std::shared_ptr<DContext>& context);

    // -- fields
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }
    // The holder, held (not copied): an editor changes it in place.
    const std::shared_ptr<DPerson>& person() const { return m_person; }
    // A new holder whose photograph is not the stored photograph of the current one marks that
    // photograph for removal at the next save.
    void setPerson(std::shared_ptr<DPerson> person);
    const std::optional<DDates>& dates() const { return m_dates; }
    void setDates(std::optional<DDates> value) { m_dates = std::move(value); }
    const std::optional<std::string>& deliveredBy() const { return m_deliveredBy; }
    void setDeliveredBy(std::optional<std::string> value) { m_deliveredBy = std::move(value); }
    const std::optional<std::string>& deliveredByEn() const { return m_deliveredByEn; }
    void setDeliveredByEn(std::optional<std::string> value) { m_deliveredByEn = std::move(value); }
    const std::optional<std::string>& serial() const { return m_serial; }
    void setSerial(std::optional<std::string> value) { m_serial = std::move(value); }
    const std::optional<std::string>& number() const { return m_number; }
    void setNumber(std::optional<std::string> value) { m_number = std::move(value); }
    const std::optional<DCompany>& company() const { return m_company; }
    void setCompany(std::optional<DCompany> value) { m_company = std::move(value); }
    const std::optional<DContract>& contract() const { return m_contract; }
    void setContract(std::optional<DContract> value) { m_contract = std::move(value); }
    const std::optional<DAct>& act() const { return m_act; }
    void setAct(std::optional<DAct> value) { m_act = std::move(value); }
    const std::optional<std::string>& notes() const { return m_notes; }
    void setNotes(std::optional<std::string> value) { m_notes = std::move(value); }
    const std::optional<std::string>& registrationPlace() const { return m_registrationPlace; }
    void setRegistrationPlace(std::optional<std::string> value) { m_registrationPlace = std::move(value); }

    // The scans in order, held (not copied).
    const std::vector<std::shared_ptr<DScan>>& scans() const { return m_scans; }
    // Scans of the old list missing from the new one are removed by the next save (unless they are
    // back in the list by then).
    void setScans(std::vector<std::shared_ptr<DScan>> scans);

    // The holder (when set), then the persons the kind adds (parents, spouses), as values.
    std::vector<DPerson> persons() const;
    // The same persons in the same order, each passed to `visit` as held (not copied).
    void forEachPerson(const std::function<void(const DPerson&)>& visit) const;

    // The stored form of the fields (without the scans), as a save writes it.
    nlohmann::json fieldsDictionary() const;
    // Whether every stored member was read into a field (nothing kept for a later version).
    bool readEveryStoredMember() const { return m_storedExtras.empty(); }

    std::string_view entityName() const override { return PStore::kDocuments; }
    std::vector<std::shared_ptr<DObject>> ownedObjects() const override;

protected:
    // Passes the kind's further persons to `visit`, in the order the kind gives.
    virtual void forEachSpecificPerson(const std::function<void(const DPerson&)>& visit) const;
    // A kind reads and writes its own fields here, after its base's.
    virtual void readKindFields(stored::Reader& reader);
    virtual void writeKindFields(stored::Writer& writer) const;

    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;
    void collectDeletion(DSaveBatch& batch) override;
    void didSave() override;
    void didDelete() override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::name, &DDocument::m_name),
            storedField(PKey::dates, &DDocument::m_dates),
            storedField(PKey::deliveredBy, &DDocument::m_deliveredBy),
            storedField(PKey::deliveredByEn, &DDocument::m_deliveredByEn),
            storedField(PKey::serial, &DDocument::m_serial),
            storedField(PKey::number, &DDocument::m_number),
            storedField(PKey::company, &DDocument::m_company),
            storedField(PKey::contract, &DDocument::m_contract),
            storedField(PKey::act, &DDocument::m_act),
            storedField(PKey::notes, &DDocument::m_notes),
            storedField(PKey::registrationPlace, &DDocument::m_registrationPlace),
        };
    }
    // "type", the base keys and the kind's keys.
    void writeStoredFields(Json& dictionary) const;

    std::optional<std::string> m_name;
    std::shared_ptr<DPerson> m_person;
    std::optional<DDates> m_dates;
    std::optional<std::string> m_deliveredBy;
    std::optional<std::string> m_deliveredByEn;
    std::optional<std::string> m_serial;
    std::optional<std::string> m_number;
    std::optional<DCompany> m_company;
    std::optional<DContract> m_contract;
    std::optional<DAct> m_act;
    std::optional<std::string> m_notes;
    std::optional<std::string> m_registrationPlace;
    std::vector<std::shared_ptr<DScan>> m_scans;
    StoredExtras m_storedExtras;
    // The holder's replaced photographs handed to the save in flight; forgotten once it went through.
    std::vector<std::shared_ptr<DImage>> m_removedHolderPhotos;
};

} // namespace model
