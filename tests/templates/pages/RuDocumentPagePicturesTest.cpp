#include "PageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every page of each Russian template at scale 2 on both idioms: a full sample (Cyrillic and
// Latin values, some long enough to flow over their slots and be cut, the drawn portrait where
// the page shows a photo) and a document with every field empty.
void expectFullAndEmpty(int typeCode, std::size_t pages) {
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad})
        for (const char* variant : {"full", "empty"})
            page_tests::expectPagePictures(typeCode, variant, idiom, pages);
}

TEST(RuDocumentPagePictures, ForeignPassport) {
    expectFullAndEmpty(102, 1);
}

TEST(RuDocumentPagePictures, DrivingLicence) {
    expectFullAndEmpty(101, 1);
}

// The full licence holds eight categories: the box wraps twice (the tram does not fit after BE,
// C1 has no mark), the table leaves C1 out.
TEST(RuDocumentPagePictures, NewDrivingLicence) {
    expectFullAndEmpty(114, 2);
}

TEST(RuDocumentPagePictures, MilitaryId) {
    expectFullAndEmpty(109, 2);
}

TEST(RuDocumentPagePictures, VehicleCertificate) {
    expectFullAndEmpty(111, 2);
}

TEST(RuDocumentPagePictures, VehicleInsurancePolicy) {
    expectFullAndEmpty(104, 1);
}

TEST(RuDocumentPagePictures, MedicalInsurancePolicies) {
    expectFullAndEmpty(106, 1);
    expectFullAndEmpty(107, 1);
    expectFullAndEmpty(108, 1);
}

TEST(RuDocumentPagePictures, PensionInsuranceCertificate) {
    expectFullAndEmpty(105, 1);
}

// An issuing authority as long as the editor takes stays below the INN, cut after a word.
TEST(RuDocumentPagePictures, TaxNumberCertificate) {
    expectFullAndEmpty(103, 1);
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad})
        page_tests::expectPagePictures(103, "longest-issuer", idiom, 1);
}

TEST(RuDocumentPagePictures, BirthCertificate) {
    expectFullAndEmpty(100, 1);
}

TEST(RuDocumentPagePictures, MarriageCertificate) {
    expectFullAndEmpty(112, 1);
}

// The award lines follow the kind; honours add the red line. The specialist has no town (the
// name takes all five institution slots); the plain master has no discipline.
TEST(RuDocumentPagePictures, DiplomaOfEveryKindWithAndWithoutHonours) {
    expectFullAndEmpty(113, 1);
    for (const auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad})
        for (const char* variant :
             {"specialist", "specialist-honours", "bachelor", "master", "master-honours"})
            page_tests::expectPagePictures(113, variant, idiom, 1);
}

} // namespace
