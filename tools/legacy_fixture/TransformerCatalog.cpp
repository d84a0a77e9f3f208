/*
 * Turns the class name of an older transformer into a ready transformer object. A constant table
 * gives each name its encoding, value kind and password family; the lookup by name finds the row,
 * takes the family's password from the caller's set and hands both to the second make, which picks
 * the C++ class from the encoding alone. The table has static storage, so the pointers and spans
 * handed out stay valid and need no freeing.
 */
#include "tools/legacy_fixture/TransformerCatalog.h"

#include "legacy/core/CryptTransformer.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/ImageTransformer.h"

#include <array>

namespace legacy_fixture {
namespace {

using Encoding = TransformerCatalog::Encoding;
using Entry = TransformerCatalog::Entry;
using F = legacy::PasswordFamily;
using VK = legacy::ValueKind;

// The size is written out, so a new row means raising 25 as well: too many rows do not compile,
// while too few leave blank rows with an empty class name at the end. Names must stay unique,
// because the lookup stops at the first match.
constexpr std::array<Entry, 25> kEntries{{
    {"EncryptionTransformer", Encoding::encryption, VK::text, std::nullopt},
    {"StringEncryptionTransformer", Encoding::encryption, VK::text, std::nullopt},
    {"JPGImageEncryptionTransformer", Encoding::encryption, VK::jpegImage, std::nullopt},
    {"ImageEncryptionTransformer", Encoding::encryption, VK::archivedImage, std::nullopt},
    {"DateEncryptionTransformer", Encoding::encryption, VK::date, std::nullopt},
    {"LongLongEncryptionTransformer", Encoding::encryption, VK::longLong, std::nullopt},
    {"MilitaryIDStringEncryptionTransformer", Encoding::encryption, VK::text, F::militaryID},
    {"MilitaryIDDateEncryptionTransformer", Encoding::encryption, VK::date, F::militaryID},
    {"MilitaryIDImageEncryptionTransformer", Encoding::encryption, VK::archivedImage, F::militaryID},
    {"MilitaryIDLongLongEncryptionTransformer", Encoding::encryption, VK::longLong, F::militaryID},
    {"MedicalInsurancePolicyStringEncryptionTransformer", Encoding::encryption, VK::text,
     F::medicalInsurancePolicy},
    {"MedicalInsurancePolicyDateEncryptionTransformer", Encoding::encryption, VK::date,
     F::medicalInsurancePolicy},
    {"NotesStringEncryptionTransformer", Encoding::encryption, VK::text, F::notes},
    {"BirthSertificateStringEncryptionTransformer", Encoding::encryption, VK::text, F::birthSertificate},
    {"BirthSertificateDateEncryptionTransformer", Encoding::encryption, VK::date, F::birthSertificate},
    {"BirthSertificateLongLongEncryptionTransformer", Encoding::encryption, VK::longLong,
     F::birthSertificate},
    {"DrivingLicenseStringEncryptionTransformer", Encoding::encryption, VK::text, F::drivingLicense},
    {"DrivingLicenseDateEncryptionTransformer", Encoding::encryption, VK::date, F::drivingLicense},
    {"DrivingLicenseImageEncryptionTransformer", Encoding::encryption, VK::archivedImage, F::drivingLicense},
    {"ScanImageEncryptionTransformer", Encoding::encryption, VK::jpegImage, F::scanImage},
    {"CryptTransformer", Encoding::crypt, VK::text, std::nullopt},
    {"StringTransformer", Encoding::crypt, VK::text, F::shared},
    {"DateTransformer", Encoding::crypt, VK::date, F::shared},
    {"LongLongTransformer", Encoding::crypt, VK::longLong, F::shared},
    {"ImageTransformer", Encoding::image, VK::archivedImage, F::shared},
}};

} // namespace

std::span<const Entry> TransformerCatalog::entries() {
    return kEntries;
}

// Compares exactly, case included, in table order. The result points into kEntries, or is null for
// an unknown name, which callers must check.
const Entry* TransformerCatalog::find(std::string_view className) {
    for (const auto& entry : kEntries)
        if (entry.className == className)
            return &entry;
    return nullptr;
}

// Does not read entry.password: the caller has already turned the family into text, so nothing
// here can report a missing password.
std::unique_ptr<legacy::ValueTransformer> TransformerCatalog::make(const Entry& entry, std::string password) {
    switch (entry.encoding) {
    case Encoding::encryption:
        return std::make_unique<legacy::EncryptionTransformer>(entry.kind, std::move(password));
    case Encoding::crypt:
        return std::make_unique<legacy::CryptTransformer>(entry.kind, std::move(password));
    // This class takes no kind, so entry.kind is dropped; the one row with this encoding is an
    // archivedImage.
    case Encoding::image:
        return std::make_unique<legacy::ImageTransformer>(std::move(password));
    }
    // Reached only with an Encoding value outside the three enumerators.
    return nullptr;
}

core::Result<std::unique_ptr<legacy::ValueTransformer>>
TransformerCatalog::make(std::string_view className, const legacy::LegacyPasswords& passwords) {
    const Entry* entry = find(className);
    if (!entry)
        return core::Error(std::string(kErrorDomain), unknownClass,
                           "no transformer class \"" + std::string(className) + "\"");
    std::string password;
    // A row without a family skips this block and so cannot fail with missingPassword:
    // "DateEncryptionTransformer" is made even when nothing is configured, while
    // "StringTransformer" needs the shared password.
    if (entry->password) {
        const auto configured = passwords.find(*entry->password);
        if (!configured)
            return core::Error(std::string(kErrorDomain), missingPassword,
                               "the legacy " +
                                   std::string(legacy::passwordFamilyDescription(*entry->password)) +
                                   " password is not configured");
        password = std::string(*configured);
    }
    return make(*entry, std::move(password));
}

} // namespace legacy_fixture
