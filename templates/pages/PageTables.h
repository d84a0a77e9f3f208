/*
 * Gathers the page tables of the separate template headers into one list that can be walked by
 * template id. pageFonts reads it to find the faces and sizes of a kind: it compares each row's id
 * with the type code, takes the phone or the tablet table and goes through its slots and titles. A
 * page drawn from a table without a row here contributes nothing to that result, so a new page
 * needs both its header above and its row below.
 */
#pragma once

#include "templates/pages/BankCardPages.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/RuBirthCertificatePages.h"
#include "templates/pages/RuDiplomaPages.h"
#include "templates/pages/RuDrivingLicenseNewPages.h"
#include "templates/pages/RuDrivingLicensePages.h"
#include "templates/pages/RuForeignPassportPages.h"
#include "templates/pages/RuInnCertificatePages.h"
#include "templates/pages/RuMarriageCertificatePages.h"
#include "templates/pages/RuMedicalInsurancePolicyPages.h"
#include "templates/pages/RuMilitaryIdPages.h"
#include "templates/pages/RuPassportPages.h"
#include "templates/pages/RuPensionInsuranceCertificatePages.h"
#include "templates/pages/RuVehicleCertificatePages.h"
#include "templates/pages/RuVehicleInsurancePolicyPages.h"
#include "templates/pages/UkDrivingLicensePages.h"
#include "templates/pages/UkIdentificationNumberReferencePages.h"
#include "templates/pages/UkPassportPages.h"
#include "templates/pages/UkPensionInsuranceCertificatePages.h"

// Every drawn page of every template, with its iPhone and iPad table.
namespace templates::pages {

// One page in both idioms. The pointers refer to the constexpr tables of the included headers and
// own nothing. pageFonts skips a row whose pointer for the wanted idiom is null, so a page may
// exist in one idiom only.
struct PagePair {
    int templateId{0};
    const PageTable* phone{nullptr};
    const PageTable* pad{nullptr};
};

// One row per page, so an id repeats for a kind with several pages: pageFonts(110, true) passes
// over the other ids and reads kPage1Pad, then kPage2Pad. Row order decides the order in which
// fonts are first added. An id without a row, such as 201, matches nothing here. Id 0 belongs to
// the bank card and is also PagePair's default, so a row must state its id.
inline constexpr PagePair kAllPages[] = {
    {0, &bank_card::kFrontPhone, &bank_card::kFrontPad},
    {0, &bank_card::kBackPhone, &bank_card::kBackPad},
    {100, &ru_birth_certificate::kPhone, &ru_birth_certificate::kPad},
    {101, &ru_driving_license::kPhone, &ru_driving_license::kPad},
    {102, &ru_foreign_passport::kPhone, &ru_foreign_passport::kPad},
    {103, &ru_inn_certificate::kPhone, &ru_inn_certificate::kPad},
    {104, &ru_vehicle_insurance_policy::kPhone, &ru_vehicle_insurance_policy::kPad},
    {105, &ru_pension_insurance_certificate::kPhone, &ru_pension_insurance_certificate::kPad},
    {106, &ru_medical_insurance_policy::kOldPhone, &ru_medical_insurance_policy::kOldPad},
    {107, &ru_medical_insurance_policy::kPaperPhone, &ru_medical_insurance_policy::kPaperPad},
    {108, &ru_medical_insurance_policy::kCardFrontPhone, &ru_medical_insurance_policy::kCardFrontPad},
    {108, &ru_medical_insurance_policy::kCardBackPhone, &ru_medical_insurance_policy::kCardBackPad},
    {109, &ru_military_id::kPage1Phone, &ru_military_id::kPage1Pad},
    {109, &ru_military_id::kPage2Phone, &ru_military_id::kPage2Pad},
    {110, &ru_passport::kPage1Phone, &ru_passport::kPage1Pad},
    {110, &ru_passport::kPage2Phone, &ru_passport::kPage2Pad},
    {111, &ru_vehicle_certificate::kPage1Phone, &ru_vehicle_certificate::kPage1Pad},
    {111, &ru_vehicle_certificate::kPage2Phone, &ru_vehicle_certificate::kPage2Pad},
    {112, &ru_marriage_certificate::kPhone, &ru_marriage_certificate::kPad},
    {113, &ru_diploma::kPhone, &ru_diploma::kPad},
    {114, &ru_driving_license_new::kPage1Phone, &ru_driving_license_new::kPage1Pad},
    {114, &ru_driving_license_new::kPage2Phone, &ru_driving_license_new::kPage2Pad},
    {200, &uk_passport::kPage1Phone, &uk_passport::kPage1Pad},
    {200, &uk_passport::kPage2Phone, &uk_passport::kPage2Pad},
    {200, &uk_passport::kPage3Phone, &uk_passport::kPage3Pad},
    {202, &uk_pension_insurance_certificate::kPhone, &uk_pension_insurance_certificate::kPad},
    {203, &uk_identification_number_reference::kPhone, &uk_identification_number_reference::kPad},
    {204, &uk_driving_license::kPage1Phone, &uk_driving_license::kPage1Pad},
    {204, &uk_driving_license::kPage2Phone, &uk_driving_license::kPage2Pad},
};

} // namespace templates::pages
