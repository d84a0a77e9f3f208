/*
 * Presents a record of the old store under the value names the converter uses. create() finds the
 * kind from the record's entity name, and the kind then selects a table that maps each value name
 * to an attribute and a form, text or as stored. The plain getters go through entry(), which
 * throws std::logic_error when the name or the form does not fit the kind. Masked numbers, the
 * cost and the categories have no rows; their methods check the kind themselves and read the
 * record directly. Scans come from the repository, looked up by the record's timestamp.
 */
#include "legacy/core/AppDocument.h"

#include "foundation/core/InputMask.h"
#include "model/documents/DBankCard.h"

#include <array>
#include <span>
#include <stdexcept>

namespace legacy {

// Both strings are views, which is fine for the literals in the tables below; a row must not be
// given text with a shorter life.
struct AppDocument::Entry {
    std::string_view operation;
    std::string_view attribute;
    bool text; // else as stored
};

namespace {

using E = AppDocument::Entry;
using Kind = AppDocumentKind;

// T rows are reached through text(), S rows through storedText(), date(), number() or photo(). The
// table does not record which of those four fits an S row, so the caller has to know the stored
// type.
constexpr bool T = true;
constexpr bool S = false;

// Per kind: every value the converter reads, the record's attribute behind it and its form.
constexpr E kBankCard[] = {
    {"monthCode", "monthCode", S},
    {"year", "year", S},
    {"paymentSystemCode", "paymentSystemCode", S},
    {"colorCode", "colorCode", S},
    {"cvc", "cvc", S},
    {"firstName", "firstName", T},
    {"lastName", "lastName", T},
    {"pin", "pin", T},
    {"bankName", "bankName", T},
    {"bik", "bik", T},
    {"inn", "inn", T},
    {"secretWord", "secretWord", T},
    {"phoneNumber", "phoneNumber", T},
    {"internetBankURL", "internetBankURL", T},
    {"internetBankLogin", "internetBankLogin", T},
    {"internetBankPassword", "internetBankPassword", T},
    {"notes", "notes", T},
};
// The two columns can differ: number("fatherCitizenshipCode") reads the attribute
// "fatherCitizenshipCountryCode". The left name belongs to the converter, the right one to the
// record.
constexpr E kBirthSertificate[] = {
    {"childBirthDate", "childBirthDate", S},
    {"birthActDate", "birthActDate", S},
    {"deliveryDate", "deliveryDate", S},
    {"fatherCitizenshipCode", "fatherCitizenshipCountryCode", S},
    {"motherCitizenshipCode", "motherCitizenshipCountryCode", S},
    {"serial", "serial", T},
    {"number", "number", T},
    {"childLastName", "childLastName", T},
    {"childFirstName", "childFirstName", T},
    {"childMiddleName", "childMiddleName", T},
    {"childBirthPlace", "childBirthPlace", T},
    {"birthActRecordNumber", "birthActRecordNumber", T},
    {"fatherLastName", "fatherLastName", T},
    {"fatherFirstName", "fatherFirstName", T},
    {"fatherMiddleName", "fatherMiddleName", T},
    {"motherLastName", "motherLastName", T},
    {"motherFirstName", "motherFirstName", T},
    {"motherMiddleName", "motherMiddleName", T},
    {"registrationPlace", "registrationPlace", T},
};
// The categories have no row here because hasCategory() asks the record for them by letter.
constexpr E kDrivingLicense[] = {
    {"birthDate", "birthDate", S},
    {"deliveryDate", "deliveryDate", S},
    {"expireDate", "expireDate", S},
    {"photo", "photo", S},
    {"serial", "serial", T},
    {"number", "number", T},
    {"lastNameRu", "lastNameRus", T},
    {"lastNameEn", "lastNameEng", T},
    {"firstNameRu", "firstNameRus", T},
    {"firstNameEn", "firstNameEng", T},
    {"middleName", "middleName", T},
    {"birthPlace", "birthPlace", T},
    {"livePlace", "livePlace", T},
    {"deliveryDepartment", "deliveryDepartment", T},
    {"notes", "notes", T},
};
// The number is left out on purpose of the table's lookup: numberWithMask() reads it, and
// text("number") throws for this kind.
constexpr E kForeignPassport[] = {
    {"citizenshipCode", "citizenshipCountryCode", S},
    {"birthDate", "birthDate", S},
    {"deliveryDate", "deliveryDate", S},
    {"endDate", "endDate", S},
    {"photo", "photo", S},
    {"lastNameRu", "lastNameRus", T},
    {"lastNameEn", "lastNameEng", T},
    {"firstNameRu", "firstNameRus", T},
    {"firstNameEn", "firstNameEng", T},
    {"birthPlace", "birthPlace", T},
    {"deliveryDepartment", "deliveryDepartment", T},
};
constexpr E kInn[] = {
    {"deliveryDate", "deliveryDate", S},
    {"firstName", "firstName", T},
    {"lastName", "lastName", T},
    {"middleName", "middleName", T},
    {"inn", "inn", T},
    {"deliveryDepartment", "deliveryDepartment", T},
    {"serial", "serial", T},
    {"number", "number", T},
};
// The cost has no row; costAsString() reads it as a number.
constexpr E kInsurancePolicy[] = {
    {"startDate", "startDate", S},
    {"endDate", "endDate", S},
    {"serial", "serial", T},
    {"number", "number", T},
    {"companyName", "companyName", T},
    {"companyAddress", "companyAddress", T},
    {"companyPhone", "companyPhone", T},
    {"companyAgent", "companyAgent", T},
};
constexpr E kInsuranceSertificate[] = {
    {"birthDate", "birthDate", S},   {"registrationDate", "registrationDate", S},
    {"firstName", "firstName", T},   {"lastName", "lastName", T},
    {"middleName", "middleName", T}, {"birthPlace", "birthPlace", T},
};
// The same value name can stand for different attributes: "companyName" reads "company" here but
// "companyName" for an insurance policy.
constexpr E kMedicalInsurancePolicy[] = {
    {"birthDate", "birthDate", S}, {"contractDate", "contractDate", S},
    {"startDate", "startDate", S}, {"endDate", "endDate", S},
    {"companyName", "company", T}, {"serial", "serial", T},
    {"number", "number", T},       {"firstName", "firstName", T},
    {"lastName", "lastName", T},   {"middleName", "middleName", T},
    {"address", "address", T},     {"contractNumber", "contractNumber", T},
};
// The right column is the key handed to the record, so its spelling matters: text("deliveryPlace")
// reads "delivaryPlace", and changing that string would ask for a different attribute.
constexpr E kMilitaryID[] = {
    {"birthDate", "birthDate", S},
    {"deliveryDate", "deliveryDate", S},
    {"orderDate", "orderDate", S},
    {"photo", "photo", S},
    {"reserveCategoryCode", "reserveCategoryCode", S},
    {"registrationGroupCode", "registrationGroupCode", S},
    {"suitabilityCode", "suitabilityCode", S},
    {"lastName", "lastName", T},
    {"firstName", "firstName", T},
    {"middleName", "middleName", T},
    {"deliveryPlace", "delivaryPlace", T},
    {"serial", "serial", T},
    {"number", "number", T},
    {"vusNumber", "vusNumber", T},
    {"vusCode", "vusCode", T},
    {"rank", "rank", T},
    {"awarded", "awarded", T},
    {"orderNumber", "orderNumber", T},
    {"staff", "staff", T},
    {"commissariat", "commissariat", T},
};
constexpr E kNotes[] = {
    {"notes", "notes", T},
};
// The code has no row, since it is only given out in its mask by codeWithMask().
constexpr E kPassport[] = {
    {"birthDate", "birthDate", S},
    {"deliveryDate", "deliveryDate", S},
    {"registrationDate", "registrationDate", S},
    {"photo", "photo", S},
    {"serial", "serial", T},
    {"number", "number", T},
    {"firstName", "firstName", T},
    {"lastName", "lastName", T},
    {"middleName", "middleName", T},
    {"birthPlace", "birthPlace", T},
    {"deliveryPlace", "deliveryPlace", T},
    {"region", "region", T},
    {"point", "point", T},
    {"street", "street", T},
    {"house", "house", T},
    {"building", "building", T},
    {"apartment", "apartment", T},
    {"registrationDepartment", "registrationDepartment", T},
};
constexpr E kVehicleSertificate[] = {
    {"year", "year", S},
    {"serialAndNumber", "serieAndNumber", T},
    {"registrationSign", "registrationSign", T},
    {"engineModel", "engineModel", T},
    {"carBodyNumber", "bodyNumber", T},
    {"carMakeAndModel", "makeAndModel", T},
    {"chassis", "chassis", T},
    {"vinCode", "vin", T},
};

// Ties a kind to its entity name, its wrapper's class name and its table. The span refers to a
// static array, so copying a KindInfo copies no rows.
struct KindInfo {
    Kind kind;
    std::string_view entity;
    std::string_view className;
    std::span<const E> entries;
};

// In the order the converter tests the wrapper classes.
constexpr std::array<KindInfo, 12> kKinds{{
    {Kind::bankCard, "BankCard", "AppBankCard", kBankCard},
    {Kind::birthSertificate, "BirthSertificate", "AppBirthSertificate", kBirthSertificate},
    {Kind::drivingLicense, "DrivingLicense", "AppDrivingLicense", kDrivingLicense},
    {Kind::foreignPassport, "ForeignPassport", "AppForeignPassport", kForeignPassport},
    {Kind::inn, "Inn", "AppInn", kInn},
    {Kind::insurancePolicy, "InsurancePolicy", "AppInsurancePolicy", kInsurancePolicy},
    {Kind::insuranceSertificate, "InsuranceSertificate", "AppInsuranceSertificate", kInsuranceSertificate},
    {Kind::medicalInsurancePolicy, "MedicalInsurancePolicy", "AppMedicalInsurancePolicy",
     kMedicalInsurancePolicy},
    {Kind::militaryID, "MilitaryID", "AppMilitaryID", kMilitaryID},
    {Kind::notes, "Notes", "AppNotes", kNotes},
    {Kind::passport, "Passport", "AppPassport", kPassport},
    {Kind::vehicleSertificate, "Pts", "AppVehicleSertificate", kVehicleSertificate},
}};

// The enumerator's value is the index, so kKinds must keep the order of AppDocumentKind:
// foreignPassport is 3 and has to be the fourth row. A swapped pair would give a kind the wrong
// table; an index past the end makes at() throw.
const KindInfo& info(Kind kind) {
    return kKinds.at(static_cast<std::size_t>(kind));
}

} // namespace

std::shared_ptr<AppDocument> AppDocument::create(Document document,
                                                 std::shared_ptr<DocumentScanRepository> scanRepository) {
    const auto kind = kindForEntity(document.entityName());
    if (!kind)
        return nullptr;
    // Dropped for a note, so hasScanRepository() answers false and scans() gives an empty listing.
    if (*kind == Kind::notes)
        scanRepository = nullptr;
    return std::make_shared<AppDocument>(*kind, std::move(document), std::move(scanRepository));
}

// The entity name must match exactly and need not resemble the kind: "Pts" gives
// vehicleSertificate. An unlisted name gives nullopt, which create() turns into null.
std::optional<AppDocumentKind> AppDocument::kindForEntity(std::string_view entityName) {
    for (const auto& kind : kKinds)
        if (kind.entity == entityName)
            return kind.kind;
    return std::nullopt;
}

std::string_view AppDocument::className(AppDocumentKind kind) {
    return info(kind).className;
}

AppDocument::AppDocument(AppDocumentKind kind, Document document,
                         std::shared_ptr<DocumentScanRepository> scanRepository)
    : m_kind(kind), m_document(std::move(document)), m_scanRepository(std::move(scanRepository)) {
    // The constructor is public, so a kind that does not fit the record is caught here too. The
    // test uses m_document because the parameter has already been moved from.
    if (info(kind).entity != m_document.entityName())
        throw std::logic_error("a " + std::string(m_document.entityName()) + " record in a " +
                               std::string(className(kind)));
}

// Name and form must both match. For a bank card text("cvc") throws although a "cvc" row exists,
// because that row is marked as stored. The returned reference points into a static table and
// stays valid.
const AppDocument::Entry& AppDocument::entry(std::string_view operation, bool text) const {
    for (const auto& entry : info(m_kind).entries)
        if (entry.operation == operation && entry.text == text)
            return entry;
    throw std::logic_error(std::string(className(m_kind)) + " has no " + (text ? "text" : "stored") +
                           " value " + std::string(operation));
}

void AppDocument::expectKind(AppDocumentKind kind, std::string_view operation) const {
    if (m_kind != kind)
        throw std::logic_error(std::string(className(m_kind)) + " has no " + std::string(operation));
}

std::string AppDocument::text(std::string_view operation) const {
    // The empty text stands in for a missing attribute, so a caller can't tell the two apart;
    // storedText() keeps the difference.
    return m_document.text(entry(operation, true).attribute).value_or(std::string());
}

std::optional<std::string> AppDocument::storedText(std::string_view operation) const {
    return m_document.text(entry(operation, false).attribute);
}

std::optional<core::Date> AppDocument::date(std::string_view operation) const {
    return m_document.date(entry(operation, false).attribute);
}

std::optional<std::int64_t> AppDocument::number(std::string_view operation) const {
    return m_document.number(entry(operation, false).attribute);
}

std::optional<LegacyImage> AppDocument::photo() const {
    return m_document.image(entry("photo", false).attribute);
}

bool AppDocument::hasCategory(std::string_view letter) const {
    // No table lookup guards this value, so the kind is checked by hand before the record is
    // asked.
    expectKind(Kind::drivingLicense, "categories");
    return m_document.hasCategory(letter);
}

std::string AppDocument::editMaskForRawNumber(const std::optional<std::string>& rawNumber) {
    // The card mask of the current documents, whose longest form has a place for every digit of
    // a 19-digit number.
    return model::DBankCard::maskForRawNumber(rawNumber.value_or(std::string()));
}

std::string AppDocument::layIntoMask(std::string_view value, std::string_view mask) {
    return strings::stringWithInputMask(value, mask, 0);
}

std::optional<std::string> AppDocument::numberWithMask() const {
    switch (m_kind) {
    case Kind::bankCard: {
        const auto number = m_document.text("number");
        // A card without a number gives nullopt, unlike the two kinds below, which lay an empty
        // text into their masks.
        if (!number)
            return std::nullopt;
        // The stored number both selects the mask and is laid into it, so the mask follows the
        // number's own length.
        return layIntoMask(*number, editMaskForRawNumber(number));
    }
    case Kind::foreignPassport:
        // This mask has 2 + 7 = 9 places; the one for the insurance certificate has 3 + 3 + 3 + 2
        // = 11.
        return layIntoMask(m_document.text("number").value_or(std::string()), foreignPassportNumberMask());
    case Kind::insuranceSertificate:
        return layIntoMask(m_document.text("number").value_or(std::string()),
                           insuranceSertificateNumberMask());
    default:
        // Throws each time, since a bank card has its own case above; the return after it only
        // completes the function.
        expectKind(Kind::bankCard, "numberWithMask");
        return std::nullopt;
    }
}

std::string AppDocument::accountWithMask() const {
    expectKind(Kind::bankCard, "accountWithMask");
    // Five groups of four make 20 places, and the correspondent account shares this mask.
    return layIntoMask(m_document.text("account").value_or(std::string()), editMaskForAccounts());
}

std::string AppDocument::correspondentAccountWithMask() const {
    expectKind(Kind::bankCard, "correspondentAccountWithMask");
    return layIntoMask(m_document.text("correspondentAccount").value_or(std::string()),
                       editMaskForAccounts());
}

std::string AppDocument::codeWithMask() const {
    expectKind(Kind::passport, "codeWithMask");
    return layIntoMask(m_document.text("code").value_or(std::string()), editMaskForCode());
}

std::string AppDocument::costAsString() const {
    expectKind(Kind::insurancePolicy, "costAsString");
    const auto cost = m_document.number("cost");
    // The test is for presence, not for value: a stored cost of 0 is still converted to text.
    return cost ? strings::stringWithLongLong(*cost) : std::string();
}

core::Result<ScanListing> AppDocument::scans() const {
    if (m_kind == Kind::notes || !m_scanRepository)
        return ScanListing{};
    // The timestamp serves as the document's id in the scan directories. If the repository has not
    // finished its first load, its error is passed on rather than an empty listing, so load before
    // reading scans.
    return m_scanRepository->fetchScansForDocumentId(m_document.timestamp().value_or(0));
}

} // namespace legacy
