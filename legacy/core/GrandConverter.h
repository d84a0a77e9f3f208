#pragma once

#include "legacy/core/AppDocument.h"
#include "legacy/core/ConversionReport.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DDocument.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuDrivingLicense.h"
#include "model/documents/DRuForeignPassport.h"
#include "model/documents/DRuInnSertificate.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "model/documents/DRuVehicleSertificate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

// Makes current documents of the old ones: per old kind one current kind, the old values in its
// fields, value objects and holder, the old scans as new scans in their order. Builds in memory
// only, on the caller's thread; adding to a folder and saving is the caller's (ConversionJob).
//
// Nothing is cut: masked values keep every character and lose only the separators "() -№"
// (never a letter). An old scan or photo whose picture cannot be read becomes no scan or no photo
// and is counted in the report.
class GrandConverter final {
public:
    GrandConverter() = delete;

    // The separators a masked or stripped value loses: "(", ")", " ", "-" and "№".
    static constexpr std::string_view kSeparators = "() -\u2116";

    // Every wrapper in order; the report counts what could not be read.
    static std::vector<std::shared_ptr<model::DDocument>>
    convertDocuments(const std::vector<std::shared_ptr<AppDocument>>& documents, ConversionReport& report);
    // One wrapper: the new document of its kind with its scans, not saved.
    static std::shared_ptr<model::DDocument> convertDocument(const AppDocument& document,
                                                             ConversionReport& report);

    // The twelve, without scans; pictures that cannot be read are counted.
    static std::shared_ptr<model::DBankCard> convertBankCard(const AppDocument& document);
    static std::shared_ptr<model::DRuBirthSertificate> convertRuBirthCertificate(const AppDocument& document);
    static std::shared_ptr<model::DRuDrivingLicense> convertRuDrivingLicense(const AppDocument& document,
                                                                             ConversionReport& report);
    static std::shared_ptr<model::DRuForeignPassport> convertRuForeignPassport(const AppDocument& document,
                                                                               ConversionReport& report);
    static std::shared_ptr<model::DRuInnSertificate> convertRuInnCertificate(const AppDocument& document);
    static std::shared_ptr<model::DRuVehicleInsurancePolicy>
    convertRuVehicleInsurancePolicy(const AppDocument& document);
    static std::shared_ptr<model::DRuPensionInsuranceSertificate>
    convertRuPensionInsuranceCertificate(const AppDocument& document);
    static std::shared_ptr<model::DRuMedicalInsurancePolicyOld>
    convertRuMedicalInsurancePolicyOld(const AppDocument& document);
    static std::shared_ptr<model::DRuMilitaryID> convertRuMilitaryID(const AppDocument& document,
                                                                     ConversionReport& report);
    static std::shared_ptr<model::DNotes> convertNotes(const AppDocument& document);
    static std::shared_ptr<model::DRuPassport> convertRuPassport(const AppDocument& document,
                                                                 ConversionReport& report);
    static std::shared_ptr<model::DRuVehicleSertificate>
    convertRuVehicleCertificate(const AppDocument& document);

    // Appends one new scan per old scan whose picture can be read, in the old order.
    static void convertScansForDocument(model::DDocument& newDocument, const AppDocument& sourceDocument,
                                        ConversionReport& report);

    // Every U+00A0 made a plain space; none stays none.
    static std::optional<std::string> nameWithPlainSpaces(const std::optional<std::string>& name);
    // The text without any of kSeparators.
    static std::string withoutSeparators(std::string_view text);
};

} // namespace legacy
