#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "model/store/PRef.h"
#include "platform/core/Result.h"

#include <memory>
#include <vector>

namespace model {

class DContext;
class DDocument;

// The 22 document types by their stored code: 0 bank card, 1 notes, 100 to 114 Russian documents,
// 200 to 204 Ukrainian ones, listed in code order. Several types share a name, so a type is told by
// its code. Each type names the document kind built for it.
class DDocumentType final : public ZTEnum<DDocumentType> {
public:
    using ZTEnum::ZTEnum;

    static std::vector<Pointer> createAllObjects();

    static Pointer bankCardType() { return objectForCode(0); }
    static Pointer notesType() { return objectForCode(1); }
    static Pointer ruBirthCertificateType() { return objectForCode(100); }
    static Pointer ruDrivingLicenseType() { return objectForCode(101); }
    static Pointer ruForeignPassportType() { return objectForCode(102); }
    static Pointer ruInnCertificateType() { return objectForCode(103); }
    static Pointer ruVehicleInsurancePolicyType() { return objectForCode(104); }
    static Pointer ruPensionInsuranceCertificateType() { return objectForCode(105); }
    static Pointer ruMedicalInsurancePolicyOldType() { return objectForCode(106); }
    static Pointer ruMedicalInsurancePolicyPaperType() { return objectForCode(107); }
    static Pointer ruMedicalInsurancePolicyCardType() { return objectForCode(108); }
    static Pointer ruMilitaryIDType() { return objectForCode(109); }
    static Pointer ruPassportType() { return objectForCode(110); }
    static Pointer ruVehicleCertificateType() { return objectForCode(111); }
    static Pointer ruMarriageCertificateType() { return objectForCode(112); }
    static Pointer ruDiplomaType() { return objectForCode(113); }
    static Pointer ruDrivingLicenseNewType() { return objectForCode(114); }
    static Pointer ukPassportType() { return objectForCode(200); }
    static Pointer ukBankCardType() { return objectForCode(201); }
    static Pointer ukPensionInsuranceCertificateType() { return objectForCode(202); }
    static Pointer ukIdentificationNumberReferenceType() { return objectForCode(203); }
    static Pointer ukDrivingLicense() { return objectForCode(204); }

    // The document stored under the ref, made as the kind of its stored "type" (account queue). A
    // missing or unknown type is an error of its own; a missing entry gives the table's error.
    static core::Result<std::shared_ptr<DDocument>> loadWithRef(const PRef& ref,
                                                                const std::shared_ptr<DContext>& context);

    // A new, empty document of this type's kind, named with the kind's default name.
    std::shared_ptr<DDocument> newDocument() const;
};

} // namespace model
