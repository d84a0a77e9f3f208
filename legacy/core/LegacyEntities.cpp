/*
 * Holds the data model as constant tables and answers lookups in it. Attribute tables and date
 * lists stand alone, and one entity table ties them together through spans, so the rows own
 * nothing and copy nothing. All of it has static storage and is never written after
 * initialization, so the spans and pointers handed out stay valid for the whole program. A caller
 * first finds an entity by name, then passes it back to look up an attribute, which also covers
 * the shared ones. Names are compared byte for byte, so their spelling is part of the data.
 */
#include "legacy/core/LegacyEntities.h"

#include <array>

namespace legacy {
namespace {

using K = AttributeKind;
using F = PasswordFamily;
using A = AttributeInfo;
using D = std::string_view;

// Kept out of the tables below, so the attributes span of an entity does not show these: code that
// walks everything a record can hold has to take documentAttributes() as well.
constexpr A kDocument[] = {
    {"name", K::text}, {"position", K::number}, {"timestamp", K::number}, {"synchronized", K::number}};

// The kind cannot be read off the name: "code" is text here, while "citizenshipCountryCode" in the
// next table is a number.
constexpr A kPassportAttributes[] = {{"apartment", K::text},
                                     {"birthPlace", K::text},
                                     {"building", K::text},
                                     {"code", K::text},
                                     {"deliveryPlace", K::text},
                                     {"number", K::text},
                                     {"firstName", K::text},
                                     {"house", K::text},
                                     {"lastName", K::text},
                                     {"middleName", K::text},
                                     {"point", K::text},
                                     {"region", K::text},
                                     {"registrationDepartment", K::text},
                                     {"serial", K::text},
                                     {"street", K::text},
                                     {"birthDate", K::date},
                                     {"deliveryDate", K::date},
                                     {"registrationDate", K::date},
                                     {"photo", K::image}};
// Each name has to match a date entry of the table above. The compiler does not check this, so
// renaming an attribute means changing both places.
constexpr D kPassportDates[] = {"birthDate", "deliveryDate", "registrationDate"};

constexpr A kForeignPassportAttributes[] = {{"birthPlace", K::text},
                                            {"deliveryDepartment", K::text},
                                            {"firstNameEng", K::text},
                                            {"firstNameRus", K::text},
                                            {"lastNameEng", K::text},
                                            {"lastNameRus", K::text},
                                            {"number", K::text},
                                            {"birthDate", K::date},
                                            {"deliveryDate", K::date},
                                            {"endDate", K::date},
                                            {"citizenshipCountryCode", K::number},
                                            {"photo", K::image}};
// The order differs from the attribute table, where "birthDate" comes first. The order of this
// list carries meaning of its own, so it is not to be sorted to match.
constexpr D kForeignPassportDates[] = {"deliveryDate", "endDate", "birthDate"};

// "cost" is the one number here; the attribute called "number" is text, as it is in the other
// tables that have it.
constexpr A kInsurancePolicyAttributes[] = {
    {"companyAddress", K::text}, {"companyAgent", K::text}, {"companyName", K::text},
    {"companyPhone", K::text},   {"number", K::text},       {"serial", K::text},
    {"startDate", K::date},      {"endDate", K::date},      {"cost", K::number}};
// The end comes before the start, the reverse of the attribute table.
constexpr D kInsurancePolicyDates[] = {"endDate", "startDate"};

// "monthCode" and "year" are two separate numbers and no attribute is a date, so this entity has
// no date list and its row in kEntities carries an empty span.
constexpr A kBankCardAttributes[] = {{"account", K::text},
                                     {"bankName", K::text},
                                     {"bik", K::text},
                                     {"correspondentAccount", K::text},
                                     {"cvc", K::text},
                                     {"firstName", K::text},
                                     {"inn", K::text},
                                     {"internetBankLogin", K::text},
                                     {"internetBankPassword", K::text},
                                     {"internetBankURL", K::text},
                                     {"lastName", K::text},
                                     {"notes", K::text},
                                     {"number", K::text},
                                     {"phoneNumber", K::text},
                                     {"pin", K::text},
                                     {"secretWord", K::text},
                                     {"colorCode", K::number},
                                     {"monthCode", K::number},
                                     {"paymentSystemCode", K::number},
                                     {"year", K::number}};

// The matching entity name is spelled "BirthSertificate": find("BirthCertificate") gives nullptr.
constexpr A kBirthSertificateAttributes[] = {{"serial", K::text},
                                             {"number", K::text},
                                             {"childLastName", K::text},
                                             {"childFirstName", K::text},
                                             {"childMiddleName", K::text},
                                             {"childBirthPlace", K::text},
                                             {"birthActRecordNumber", K::text},
                                             {"fatherLastName", K::text},
                                             {"fatherFirstName", K::text},
                                             {"fatherMiddleName", K::text},
                                             {"motherLastName", K::text},
                                             {"motherFirstName", K::text},
                                             {"motherMiddleName", K::text},
                                             {"registrationPlace", K::text},
                                             {"childBirthDate", K::date},
                                             {"birthActDate", K::date},
                                             {"deliveryDate", K::date},
                                             {"fatherCitizenshipCountryCode", K::number},
                                             {"motherCitizenshipCountryCode", K::number}};
constexpr D kBirthSertificateDates[] = {"childBirthDate", "birthActDate", "deliveryDate"};

// "delivaryPlace" and the passport's "deliveryPlace" are different names to the lookup. "vusCode"
// is text, though the three other names ending in "Code" here are numbers.
constexpr A kMilitaryIDAttributes[] = {{"serial", K::text},
                                       {"number", K::text},
                                       {"lastName", K::text},
                                       {"firstName", K::text},
                                       {"middleName", K::text},
                                       {"delivaryPlace", K::text},
                                       {"vusNumber", K::text},
                                       {"vusCode", K::text},
                                       {"rank", K::text},
                                       {"awarded", K::text},
                                       {"orderNumber", K::text},
                                       {"staff", K::text},
                                       {"commissariat", K::text},
                                       {"birthDate", K::date},
                                       {"deliveryDate", K::date},
                                       {"orderDate", K::date},
                                       {"reserveCategoryCode", K::number},
                                       {"registrationGroupCode", K::number},
                                       {"suitabilityCode", K::number},
                                       {"photo", K::image}};
constexpr D kMilitaryIDDates[] = {"birthDate", "deliveryDate", "orderDate"};

constexpr A kMedicalInsurancePolicyAttributes[] = {
    {"address", K::text},   {"serial", K::text},       {"number", K::text},     {"company", K::text},
    {"lastName", K::text},  {"firstName", K::text},    {"middleName", K::text}, {"contractNumber", K::text},
    {"birthDate", K::date}, {"contractDate", K::date}, {"startDate", K::date},  {"endDate", K::date}};
// Covers all four date attributes, in the order of the table above.
constexpr D kMedicalInsurancePolicyDates[] = {"birthDate", "contractDate", "startDate", "endDate"};

// With the four shared attributes a record of this entity has five in all.
constexpr A kNotesAttributes[] = {{"notes", K::text}};

// "year" is a plain number and not a date, so there is no date list here either.
constexpr A kPtsAttributes[] = {{"bodyNumber", K::text},
                                {"chassis", K::text},
                                {"makeAndModel", K::text},
                                {"engineModel", K::text},
                                {"registrationSign", K::text},
                                {"serieAndNumber", K::text},
                                {"vin", K::text},
                                {"year", K::number}};

// One of the four tables with an image attribute, besides the two passports and the military ID.
constexpr A kDrivingLicenseAttributes[] = {{"serial", K::text},       {"number", K::text},
                                           {"lastNameRus", K::text},  {"lastNameEng", K::text},
                                           {"firstNameRus", K::text}, {"firstNameEng", K::text},
                                           {"middleName", K::text},   {"birthPlace", K::text},
                                           {"livePlace", K::text},    {"deliveryDepartment", K::text},
                                           {"notes", K::text},        {"categories", K::text},
                                           {"birthDate", K::date},    {"deliveryDate", K::date},
                                           {"expireDate", K::date},   {"photo", K::image}};
constexpr D kDrivingLicenseDates[] = {"birthDate", "deliveryDate", "expireDate"};

constexpr A kInnAttributes[] = {
    {"deliveryDepartment", K::text}, {"firstName", K::text}, {"inn", K::text},    {"lastName", K::text},
    {"middleName", K::text},         {"number", K::text},    {"serial", K::text}, {"deliveryDate", K::date}};
constexpr D kInnDates[] = {"deliveryDate"};

// Has no "serial", unlike the table before it, so asking for one on this entity gives nullptr.
constexpr A kInsuranceSertificateAttributes[] = {
    {"birthPlace", K::text}, {"firstName", K::text}, {"lastName", K::text},        {"middleName", K::text},
    {"number", K::text},     {"birthDate", K::date}, {"registrationDate", K::date}};
constexpr D kInsuranceSertificateDates[] = {"birthDate", "registrationDate"};

// Each row joins a name, its attribute table, its date list and its password family. Empty braces
// stand for an entity without date attributes, as for "BankCard", "Notes" and "Pts". The size is
// written out: a thirteenth row does not compile until it is raised, while raising it without
// adding a row leaves a last entry with an empty name and no attributes, which entities() would
// hand out and find("") would match.
const std::array<EntityInfo, 12> kEntities{{
    {"Passport", kPassportAttributes, kPassportDates, std::nullopt},
    {"ForeignPassport", kForeignPassportAttributes, kForeignPassportDates, std::nullopt},
    {"InsurancePolicy", kInsurancePolicyAttributes, kInsurancePolicyDates, std::nullopt},
    {"BankCard", kBankCardAttributes, {}, std::nullopt},
    {"BirthSertificate", kBirthSertificateAttributes, kBirthSertificateDates, F::birthSertificate},
    {"MilitaryID", kMilitaryIDAttributes, kMilitaryIDDates, F::militaryID},
    {"MedicalInsurancePolicy", kMedicalInsurancePolicyAttributes, kMedicalInsurancePolicyDates,
     F::medicalInsurancePolicy},
    {"Notes", kNotesAttributes, {}, F::notes},
    {"Pts", kPtsAttributes, {}, std::nullopt},
    {"DrivingLicense", kDrivingLicenseAttributes, kDrivingLicenseDates, F::drivingLicense},
    {"Inn", kInnAttributes, kInnDates, std::nullopt},
    {"InsuranceSertificate", kInsuranceSertificateAttributes, kInsuranceSertificateDates, std::nullopt},
}};

} // namespace

// The span takes its length from the array, so a new shared attribute needs no change here.
std::span<const AttributeInfo> LegacyEntities::documentAttributes() {
    return kDocument;
}

std::span<const EntityInfo> LegacyEntities::entities() {
    return kEntities;
}

// A linear scan, case-sensitive. The parent is not a row of the table, so find("Document") gives
// nullptr; its attributes come from documentAttributes().
const EntityInfo* LegacyEntities::find(std::string_view entityName) {
    // Bound by reference because the address is returned: a copy would be gone once the loop moves
    // on.
    for (const auto& entity : kEntities)
        if (entity.name == entityName)
            return &entity;
    return nullptr;
}

const AttributeInfo* LegacyEntities::attribute(const EntityInfo& entity, std::string_view attributeName) {
    // The shared attributes are tried first and would hide an entity's own attribute of the same
    // name; at present no entity table repeats one of the four. For "Notes", "position" is found
    // here, "notes" in the second loop, and "photo" in neither.
    for (const auto& attribute : kDocument)
        if (attribute.name == attributeName)
            return &attribute;
    // The pointer leads to the element the span refers to, not into `entity` itself, so for a row
    // of kEntities it stays valid even when the caller passed a temporary copy of that row.
    for (const auto& attribute : entity.attributes)
        if (attribute.name == attributeName)
            return &attribute;
    return nullptr;
}

} // namespace legacy
