/*
 * Holds the fixed rules for choosing a package, listing its document types and splitting some
 * types into variations. The functions keep no state and feed one another: the chosen package type
 * selects a list, and a type from that list may have variations. Having nothing to offer is an
 * ordinary result, returned as nullopt or an empty list.
 */
#include "editing/CreateDocumentPackages.h"

#include <algorithm>

namespace createdocument {

std::optional<long> documentPackageToSelect(const std::vector<long>& installedPackageTypes,
                                            std::optional<long> lastSelectedPackageType) {
    if (installedPackageTypes.empty())
        return std::nullopt;
    // With {0, 1} installed and 1 selected last, the answer is 1; with only {0} installed it falls
    // back to 0. The empty check above is what makes front() valid.
    if (lastSelectedPackageType && std::find(installedPackageTypes.begin(), installedPackageTypes.end(),
                                             *lastSelectedPackageType) != installedPackageTypes.end())
        return lastSelectedPackageType;
    return installedPackageTypes.front();
}

std::vector<model::DDocumentType::Pointer> documentItemsForPackage(std::optional<long> packageType) {
    using T = model::DDocumentType;
    // An empty optional equals no number, so it passes both tests and reaches the empty list.
    if (packageType == 0)
        return {T::ruPassportType(),
                T::bankCardType(),
                T::ruPensionInsuranceCertificateType(),
                T::ruDrivingLicenseNewType(),
                T::ruForeignPassportType(),
                T::ruInnCertificateType(),
                T::ruVehicleCertificateType(),
                T::ruMedicalInsurancePolicyPaperType(),
                T::ruMilitaryIDType(),
                T::ruBirthCertificateType(),
                T::ruVehicleInsurancePolicyType(),
                T::ruMarriageCertificateType(),
                T::notesType(),
                T::ruDiplomaType()};
    if (packageType == 1)
        return {T::ukPassportType(),
                T::ukBankCardType(),
                T::ukPensionInsuranceCertificateType(),
                T::ukIdentificationNumberReferenceType(),
                T::ukDrivingLicense(),
                T::notesType()};
    return {};
}

std::optional<DocumentVariations> variationsForDocumentType(const model::DDocumentType::Pointer& type) {
    using T = model::DDocumentType;
    if (!type)
        return std::nullopt;
    // Only the new licence type is listed by package 0; the old one is reached through these
    // variations and has none itself. The key is also one of its own variations, so looking up a
    // picked new licence gives the same choice again.
    if (type == T::ruDrivingLicenseNewType())
        return DocumentVariations{"Выберите образец своего\nводительского удостоверения",
                                  "Водительское уд-ие",
                                  {T::ruDrivingLicenseType(), T::ruDrivingLicenseNewType()},
                                  {"Старый образец", "Новый образец"}};
    // The types and titles run in parallel, so both must keep the same order and length: index 1
    // is the paper policy in each.
    if (type == T::ruMedicalInsurancePolicyPaperType())
        return DocumentVariations{
            "Выберите образец своего\nполиса",
            "ОМС",
            {T::ruMedicalInsurancePolicyOldType(), T::ruMedicalInsurancePolicyPaperType(),
             T::ruMedicalInsurancePolicyCardType()},
            {"Старый образец", "Новый образец (бумажный)", "Новый образец (электронный)"}};
    return std::nullopt;
}

} // namespace createdocument
