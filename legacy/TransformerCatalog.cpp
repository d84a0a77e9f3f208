/*
 * Turns the class name of an old value transformer into a working transformer. The table gives
 * each name an encoding, a value kind and, for some, a password family. The make() that takes a
 * name finds the row, fetches the family's password and hands both to the other make(), which
 * picks the class from the encoding. An unknown name or a password that is not configured ends in
 * an error before anything is built.
 */
#include "legacy/TransformerCatalog.h"

#include "legacy/CryptTransformer.h"
#include "legacy/EncryptionTransformer.h"
#include "legacy/ImageTransformer.h"

#include <array>

namespace legacy {
namespace {

using Encoding = TransformerCatalog::Encoding;
using Entry = TransformerCatalog::Entry;
using F = PasswordFamily;
using K = ValueKind;

// Keep the size in step with the rows: an extra row does not compile, but a missing one silently
// leaves a value-initialised entry at the end. The names are lookup keys, so spellings such as
// "Sertificate" have to stay.
constexpr std::array<Entry, 25> kEntries{{
    {"EncryptionTransformer", Encoding::encryption, K::text, std::nullopt},
    {"StringEncryptionTransformer", Encoding::encryption, K::text, std::nullopt},
    {"JPGImageEncryptionTransformer", Encoding::encryption, K::jpegImage, std::nullopt},
    {"ImageEncryptionTransformer", Encoding::encryption, K::archivedImage, std::nullopt},
    {"DateEncryptionTransformer", Encoding::encryption, K::date, std::nullopt},
    {"LongLongEncryptionTransformer", Encoding::encryption, K::longLong, std::nullopt},
    {"MilitaryIDStringEncryptionTransformer", Encoding::encryption, K::text, F::militaryID},
    {"MilitaryIDDateEncryptionTransformer", Encoding::encryption, K::date, F::militaryID},
    {"MilitaryIDImageEncryptionTransformer", Encoding::encryption, K::archivedImage, F::militaryID},
    {"MilitaryIDLongLongEncryptionTransformer", Encoding::encryption, K::longLong, F::militaryID},
    {"MedicalInsurancePolicyStringEncryptionTransformer", Encoding::encryption, K::text,
     F::medicalInsurancePolicy},
    {"MedicalInsurancePolicyDateEncryptionTransformer", Encoding::encryption, K::date,
     F::medicalInsurancePolicy},
    {"NotesStringEncryptionTransformer", Encoding::encryption, K::text, F::notes},
    {"BirthSertificateStringEncryptionTransformer", Encoding::encryption, K::text, F::birthSertificate},
    {"BirthSertificateDateEncryptionTransformer", Encoding::encryption, K::date, F::birthSertificate},
    {"BirthSertificateLongLongEncryptionTransformer", Encoding::encryption, K::longLong, F::birthSertificate},
    {"DrivingLicenseStringEncryptionTransformer", Encoding::encryption, K::text, F::drivingLicense},
    {"DrivingLicenseDateEncryptionTransformer", Encoding::encryption, K::date, F::drivingLicense},
    {"DrivingLicenseImageEncryptionTransformer", Encoding::encryption, K::archivedImage, F::drivingLicense},
    {"ScanImageEncryptionTransformer", Encoding::encryption, K::jpegImage, F::scanImage},
    {"CryptTransformer", Encoding::crypt, K::text, std::nullopt},
    {"StringTransformer", Encoding::crypt, K::text, F::shared},
    {"DateTransformer", Encoding::crypt, K::date, F::shared},
    {"LongLongTransformer", Encoding::crypt, K::longLong, F::shared},
    {"ImageTransformer", Encoding::image, K::archivedImage, F::shared},
}};

} // namespace

std::span<const Entry> TransformerCatalog::entries() {
    return kEntries;
}

const Entry* TransformerCatalog::find(std::string_view className) {
    // The match is exact, including case. The pointer leads into the static table, so it stays
    // valid for the whole run and the caller must not delete it.
    for (const auto& entry : kEntries)
        if (entry.className == className)
            return &entry;
    return nullptr;
}

std::unique_ptr<ValueTransformer> TransformerCatalog::make(const Entry& entry, std::string password) {
    switch (entry.encoding) {
    case Encoding::encryption:
        return std::make_unique<EncryptionTransformer>(entry.kind, std::move(password));
    case Encoding::crypt:
        return std::make_unique<CryptTransformer>(entry.kind, std::move(password));
    case Encoding::image:
        // The row's kind is not passed on here; this transformer takes only the password.
        return std::make_unique<ImageTransformer>(std::move(password));
    }
    // Reached only if the encoding holds a value outside the cases above. Without a default label,
    // compilers can warn when a new enumerator has no case.
    return nullptr;
}

core::Result<std::unique_ptr<ValueTransformer>> TransformerCatalog::make(std::string_view className,
                                                                         const LegacyPasswords& passwords) {
    const Entry* entry = find(className);
    if (!entry)
        return core::Error(std::string(kErrorDomain), unknownClass,
                           "no transformer class \"" + std::string(className) + "\"");
    std::string password;
    // Only a row with a family needs a configured password: "StringTransformer" asks for the
    // shared one and fails without it, while "CryptTransformer" names no family and skips the
    // lookup.
    if (entry->password) {
        const auto configured = passwords.find(*entry->password);
        if (!configured)
            return core::Error(std::string(kErrorDomain), missingPassword,
                               "the legacy " + std::string(passwordFamilyDescription(*entry->password)) +
                                   " password is not configured");
        password = std::string(*configured);
    }
    return make(*entry, std::move(password));
}

} // namespace legacy
