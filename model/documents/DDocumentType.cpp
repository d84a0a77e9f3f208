/*
 * Ties a stored document code to its display name and to the function that builds the matching
 * kind of document. One constant table feeds both the list of type objects and the lookup by code,
 * so the two cannot drift apart. Loading goes from the stored entry to its code, from the code to
 * a table row, and from the row to an empty document that then fills itself from the same entry.
 * Creating a new document uses the same row but reads nothing from the store.
 */
#include "model/documents/DDocumentType.h"

#include "model/documents/DBankCard.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuDiploma.h"
#include "model/documents/DRuDrivingLicense.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "model/documents/DRuForeignPassport.h"
#include "model/documents/DRuInnSertificate.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"
#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "model/documents/DRuVehicleSertificate.h"
#include "model/documents/DUkBankCard.h"
#include "model/documents/DUkDrivingLicense.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPassport.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "model/store/DContext.h"
#include "model/store/PSerializer.h"
#include "model/store/PStoreError.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace model {

namespace {

using MakeDocument = std::shared_ptr<DDocument> (*)();

// Whatever the kind, the signature is the same and the result is the base pointer. That lets plain
// function pointers to different kinds sit in one constexpr table.
template <class Kind> std::shared_ptr<DDocument> make() {
    return std::make_shared<Kind>();
}

// The name is a view of a string literal, so it stays valid for the whole run.
struct TypeRow {
    int code;
    std::string_view name;
    MakeDocument makeKind;
};

// In "Iдент. номер" the I, and in "Посвiдчення водiя" both i, are Latin letters.
constexpr TypeRow kTypes[] = {
    {0, "Банковская карта", &make<DBankCard>},
    {1, "Заметки", &make<DNotes>},
    {100, "Свидетельство о рождении", &make<DRuBirthSertificate>},
    {101, "Водительское удостоверение", &make<DRuDrivingLicense>},
    {102, "Загран. паспорт", &make<DRuForeignPassport>},
    {103, "Свидетельство ИНН", &make<DRuInnSertificate>},
    {104, "ОСАГО/КАСКО", &make<DRuVehicleInsurancePolicy>},
    {105, "СНИЛС", &make<DRuPensionInsuranceSertificate>},
    {106, "Медицинский полис", &make<DRuMedicalInsurancePolicyOld>},
    {107, "Медицинский полис", &make<DRuMedicalInsurancePolicyPaper>},
    {108, "Медицинский полис", &make<DRuMedicalInsurancePolicyCard>},
    {109, "Военный билет", &make<DRuMilitaryID>},
    {110, "Паспорт", &make<DRuPassport>},
    {111, "Свидетельство ТС", &make<DRuVehicleSertificate>},
    {112, "Свидетельство о браке", &make<DRuMarriageCertificate>},
    {113, "Диплом", &make<DRuDiploma>},
    {114, "Водительское удостоверение", &make<DRuDrivingLicenseNew>},
    {200, "Паспорт", &make<DUkPassport>},
    {201, "Банківська картка", &make<DUkBankCard>},
    {202, "Страхове свідоцтво", &make<DUkPensionInsuranceCertificate>},
    {203, "Iдент. номер", &make<DUkIdentificationNumberReference>},
    {204, "Посвiдчення водiя", &make<DUkDrivingLicense>},
};

// The parameter is wider than the row's int, so an oversized code is compared as it stands:
// 4294967396 finds no row, while cut to 32 bits it would read as 100. The pointer returned leads
// into the static table and needs no owner.
const TypeRow* rowForCode(long long code) {
    for (const auto& row : kTypes)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace

// Keeps the table's order, and copies each name because a type object takes a std::string rather
// than a view.
std::vector<DDocumentType::Pointer> DDocumentType::createAllObjects() {
    std::vector<Pointer> types;
    for (const auto& row : kTypes)
        types.push_back(std::make_shared<const DDocumentType>(row.code, std::string(row.name)));
    return types;
}

core::Result<std::shared_ptr<DDocument>>
DDocumentType::loadWithRef(const PRef& ref, const std::shared_ptr<DContext>& context) {
    auto dictionary = DObject::openEntry(PStore::kDocuments, ref, context.get());
    if (!dictionary)
        return dictionary.error();
    const nlohmann::json* stored = dictionary->get();
    // A missing value, a type that does not read as an integer and an unknown code such as 115 all
    // end with no row, and so in the one error below. Past that check, stored is known to be
    // non-null.
    const auto code = stored ? PSerializer::deserializeInteger(PSerializer::valueForKey(*stored, PKey::type))
                             : std::nullopt;
    const TypeRow* row = code ? rowForCode(*code) : nullptr;
    if (row == nullptr)
        return PStoreError::damagedStoreError(context->store().storeURL(),
                                              "document " + ref.describe() + " has no known type");
    // The concrete class has to be chosen before anything is read, since the document loads its
    // own fields. If that loading fails, the half-filled object is dropped and the caller gets the
    // error alone.
    std::shared_ptr<DDocument> document = row->makeKind();
    if (auto loaded = document->initWithRef(ref, stored, context); !loaded)
        return loaded.error();
    return document;
}

std::shared_ptr<DDocument> DDocumentType::newDocument() const {
    // Types from createAllObjects take their codes from this table, so they find their row; a type
    // built with another code gives null.
    const TypeRow* row = rowForCode(code());
    if (row == nullptr)
        return nullptr;
    std::shared_ptr<DDocument> document = row->makeKind();
    document->setName(document->documentDefaultName());
    return document;
}

} // namespace model
