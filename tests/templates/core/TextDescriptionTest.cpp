/*
 * Checks the text descriptions of documents line by line against expected lists written out by
 * hand. A table holds, for each document type, how to make a document, how to fill it and which
 * lines must result; one test runs the table for full and empty documents, with and without
 * secrets. A second test compares the table's codes with the list of document types, so a type
 * without a case fails. Bank cards and notes have tests of their own, the cards with an additional
 * page of bank details. Order and labels count as much as values, because whole line lists are
 * compared.
 */
#include "model/documents/DBankCard.h"
#include "model/documents/DCountry.h"
#include "model/documents/DDocumentType.h"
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
#include "templates/DescriptionTestSupport.h"
#include "templates/TemplateTestSupport.h"
#include "templates/core/BankCardTemplate.h"
#include "templates/core/DocumentAttributeItem1.h"
#include "templates/core/DocumentTemplateManager.h"

#include <functional>

using namespace templates;
using namespace template_tests;
using namespace model;

namespace {

// The value when the document is the full one, else the empty string.
struct V {
    // Lets one list of expected lines serve both documents. For a full one v("Тула") gives "Тула",
    // for an empty one "", while the labels stay in either case. A value that must also appear in
    // an empty document is written without v, such as the five stars of type 101.
    bool full;
    std::string operator()(const std::string& value) const { return full ? value : ""; }
};

// The last name is a parameter so that several people can appear in one document and still be told
// apart: father and mother, husband and wife. The remaining fields are the same for all of them.
DPerson holderPerson(const std::string& last = "Петров") {
    DPerson person;
    person.setLastName(last);
    person.setFirstName("Пётр");
    person.setMiddleName("Петрович");
    person.setLastNameEn("Petrov");
    person.setFirstNameEn("Petr");
    person.setMiddleNameEn("Petrovich");
    person.setBirthDate(gmtDate("17.05.1980"));
    person.setBirthPlace("г. Тула");
    person.setBirthPlaceEn("Tula");
    person.setLivePlace("г. Тверь");
    person.setLivePlaceEn("Tver");
    // Code 643 is the country whose name the expected lines give as "Российская Федерация".
    person.setCitizenship(DCountry::objectForCode(643));
    return person;
}

// Fills what the document types have in common. It runs before a case's own fill, which may
// replace a value again, as type 102 does with the number. Many types show only part of these
// fields, and a field that turned up where it does not belong would fail the comparison.
void fillCommon(DDocument& d) {
    d.setName("Мой документ");
    // Lower case on purpose: most forms must show it as typed, while type 202 must show "AB12".
    d.setSerial("ab12");
    d.setNumber("345678");
    d.setPerson(std::make_shared<DPerson>(holderPerson()));
    // The dates set in this function differ from each other and from the birth date, so a line
    // that takes the wrong one cannot pass by chance.
    DDates dates;
    dates.setEntry(gmtDate("01.02.2003"));
    dates.setDelivery(gmtDate("04.05.2006"));
    dates.setExpiration(gmtDate("07.08.2029"));
    d.setDates(dates);
    d.setDeliveredBy("ОВД района");
    d.setDeliveredByEn("Police");
    // The line break inside the value must come through: the expected lists hold it as one item of
    // two lines.
    d.setNotes("строка 1\nстрока 2");
    d.setRegistrationPlace("ЗАГС");
    DCompany company;
    company.setName("Страховщик");
    company.setAddress("ул. Ленина, 1");
    company.setPhone("+7 495 000");
    company.setAgent("Агент");
    d.setCompany(company);
    // The parts are values put together from the inside out: the period goes into the contract,
    // the contract into the document. A change made to a part after it was handed over with its
    // setter is not sure to reach the document.
    DPeriod period;
    period.setBegin(gmtDate("01.01.2020"));
    period.setEnd(gmtDate("31.12.2020"));
    DContract contract;
    contract.setDate(gmtDate("15.12.2019"));
    contract.setNumber("Д-1");
    contract.setCost("1000");
    contract.setPeriod(period);
    d.setContract(contract);
    DAct act;
    act.setDate(gmtDate("02.03.1990"));
    act.setRecordNumber("777");
    d.setAct(act);
}

// The person's lines as PersonNameAttributeItem writes them.
void personName(Expect& e, const V& v) {
    // For the holder from fillCommon. Other people, such as the parents, need their own last name
    // and call the method of Expect directly.
    e.personName(v("Петров"), v("Пётр"), v("Петрович"));
}

// The functions are stored and run later by the test, once for each combination it needs. They
// must not refer to locals of the function that builds the table.
struct Case {
    // The code by which both the template and the entry in the list of document types are found.
    long code;
    // Makes a new document on each call, so the empty run cannot see values of the full one.
    std::function<std::shared_ptr<DDocument>()> make;
    // Runs for the full document only, after fillCommon. The empty document stays just as make
    // returned it.
    std::function<void(DDocument&)> fill;
    // Expected lines for a full (true) or an empty (false) document.
    std::function<Expect(const V&, bool secure)> expect;
};

// Hides the concrete class behind a function that returns the base pointer, so that cases of
// different classes fit into one vector. Kind must derive from DDocument and have a default
// constructor, otherwise the conversion does not compile.
template <typename Kind> std::function<std::shared_ptr<DDocument>()> maker() {
    return [] { return std::make_shared<Kind>(); };
}

// Builds the table anew on each call; two tests use it. The order of the cases has no meaning, but
// within a case the order of groups and lines is that of the description. In Expect, group takes a
// key and groupText a finished title; one adds a label with a value, and two adds a pair of labels
// with a value each.
std::vector<Case> cases() {
    std::vector<Case> list;

    list.push_back({110, maker<DRuPassport>(),
                    [](DDocument& d) {
                        // A cast to a reference throws std::bad_cast when the object is of another
                        // class. A case whose maker and fill do not match is thus noticed at once
                        // and not silently left half filled.
                        auto& p = dynamic_cast<DRuPassport&>(d);
                        // Six digits without a separator. The expected line shows them as
                        // "770-001", so the dash comes from the template.
                        p.setCode("770001");
                        // Each part of the address has a text of its own, with 1, 2 and 3 for the
                        // last three, so swapped parts would be seen.
                        DRuPResidence residence;
                        residence.setRegion("обл.");
                        residence.setDistrict("р-н");
                        residence.setPoint("пос.");
                        residence.setStreet("ул.");
                        residence.setBuilding("1");
                        residence.setCorpus("2");
                        residence.setApartment("3");
                        DRuPRegistration registration;
                        registration.setDate(gmtDate("09.10.2011"));
                        registration.setDepartment("УФМС");
                        registration.setResidence(residence);
                        p.setRegistration(registration);
                    },
                    [](const V& v, bool) {
                        // The language of the expected labels. It is fixed by the document type
                        // and must match the one its template uses: "ru" for the 1xx types here,
                        // "uk" for the 2xx types.
                        Expect e("ru");
                        // An empty key stands for the first group, which has no title.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"));
                        personName(e, v);
                        // The chain continues the group opened above, because personName adds its
                        // lines to the same object and opens no group.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.deliveredBy.3", v("ОВД района"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("passport.attribute.code", v("770-001"))
                            .group("passport.attribute.registration")
                            .one("passport.attribute.registration.date", v("09.10.2011"))
                            .one("passport.attribute.registration.residence.region", v("обл."))
                            .one("passport.attribute.registration.residence.district", v("р-н"))
                            .one("passport.attribute.registration.residence.point.1", v("пос."))
                            .one("passport.attribute.registration.residence.street.1", v("ул."))
                            .one("passport.attribute.registration.residence.building.1", v("1"))
                            .one("passport.attribute.registration.residence.corpus.1", v("2"))
                            .one("passport.attribute.registration.residence.apartment.1", v("3"))
                            .one("passport.attribute.registration.department", v("УФМС"));
                        return e;
                    }});

    list.push_back({200, maker<DUkPassport>(),
                    [](DDocument& d) {
                        auto& p = dynamic_cast<DUkPassport&>(d);
                        // The same address and registration types as for type 110. The two cases
                        // differ in the labels and the order expected.
                        DRuPResidence residence;
                        residence.setRegion("обл.");
                        residence.setDistrict("р-н");
                        residence.setPoint("с.");
                        residence.setStreet("вул.");
                        residence.setBuilding("1");
                        residence.setCorpus("2");
                        residence.setApartment("3");
                        DRuPRegistration registration;
                        registration.setDate(gmtDate("09.10.2011"));
                        registration.setDepartment("РВ");
                        registration.setResidence(residence);
                        p.setRegistration(registration);
                    },
                    [](const V& v, bool) {
                        Expect e("uk");
                        // The serial keeps the case it was typed in.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"));
                        personName(e, v);
                        // Close to type 110 but not equal: there is no code line, the point uses
                        // the label ending in 2, and the registration date closes its group where
                        // type 110 opens with it.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.deliveredBy.3", v("ОВД района"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .group("passport.attribute.registration")
                            .one("passport.attribute.registration.residence.region", v("обл."))
                            .one("passport.attribute.registration.residence.district", v("р-н"))
                            .one("passport.attribute.registration.residence.point.2", v("с."))
                            .one("passport.attribute.registration.residence.street.1", v("вул."))
                            .one("passport.attribute.registration.residence.building.1", v("1"))
                            .one("passport.attribute.registration.residence.corpus.1", v("2"))
                            .one("passport.attribute.registration.residence.apartment.1", v("3"))
                            .one("passport.attribute.registration.department", v("РВ"))
                            .one("passport.attribute.registration.date", v("09.10.2011"));
                        return e;
                    }});

    list.push_back({102, maker<DRuForeignPassport>(), [](DDocument& d) { d.setNumber("123456789"); },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // The nine digits from the case's own fill appear as two and seven, "12
                        // 3456789". The serial from fillCommon is not shown at all, and the names
                        // in Latin letters come before the Cyrillic ones.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("document.attribute.number", v("12 3456789"))
                            .two("document.attribute.person.name.last.en.1",
                                 "document.attribute.person.name.first.en.1", v("Petrov"), v("Petr"));
                        personName(e, v);
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.citizenship", v("Российская Федерация"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.deliveredBy.3", v("ОВД района"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("document.attribute.dates.expiration.1", v("07.08.2029"));
                        return e;
                    }});

    list.push_back({101, maker<DRuDrivingLicense>(),
                    [](DDocument& d) {
                        // Only A and C are set, so the line has both letters and gaps to show.
                        DRuDLCategory category;
                        category.setA(true);
                        category.setC(true);
                        dynamic_cast<DRuDrivingLicense&>(d).setCategory(category);
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // The categories are written as five places, with a star for each one not
                        // held: A and C give "A*C**". A document without categories gives "*****"
                        // and not an empty value, which is why this line does not use v.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("drivinglicense.attribute.categories.1", v.full ? "A*C**" : "*****")
                            .two("document.attribute.person.name.last.1",
                                 "document.attribute.person.name.last.en.1", v("Петров"), v("Petrov"))
                            .two("document.attribute.person.name.first.1",
                                 "document.attribute.person.name.first.en.1", v("Пётр"), v("Petr"))
                            .one("document.attribute.person.name.middle.1", v("Петрович"))
                            .one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.person.live.place.1", v("г. Тверь"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("document.attribute.dates.expiration.2", v("07.08.2029"))
                            .one("document.attribute.deliveredBy.1", v("ОВД района"))
                            .one("document.attribute.notes.2", v("строка 1\nстрока 2"));
                        return e;
                    }});

    // Shared by types 114 and 204. The cast to DRuDrivingLicenseNew has to succeed for both, so
    // the document class of type 204 must be one too.
    const auto licenceCategories = [](DDocument& d) {
        DDates b;
        b.setDelivery(gmtDate("01.01.2010"));
        b.setExpiration(gmtDate("01.01.2020"));
        DRuDLNCategory categoryB;
        // The code is not what is printed: type 1 reads as "B", and type 7 below as "Трамвай".
        categoryB.setType(DRuDLNCategoryType::objectForCode(1));
        categoryB.setDates(b);
        categoryB.setNotes("очки");
        // Given a type and nothing else, so that a category without dates and notes is tested
        // beside a complete one.
        DRuDLNCategory tram;
        tram.setType(DRuDLNCategoryType::objectForCode(7));
        dynamic_cast<DRuDrivingLicenseNew&>(d).setCategories(std::vector{categoryB, tram});
    };
    // Expects one group for each category from licenceCategories, in the order they were set. It
    // adds to the caller's object, so the caller can go on with further groups afterwards.
    const auto categoryGroups = [](Expect& e, const V& v) {
        if (!v.full)
            return; // no categories, no groups
        // The title joins a translated word and the category's name, so it is handed over as
        // finished text and not as a key. For the tram the three lines without a value are still
        // expected, each with an empty text.
        e.groupText(e.t("drivinglicense.attribute.category") + " B")
            .one("drivinglicense.attribute.category", "B")
            .one("drivinglicense.attribute.category.date.delivery", "01.01.2010")
            .one("drivinglicense.attribute.category.date.expiration", "01.01.2020")
            .one("drivinglicense.attribute.notes.1", "очки")
            .groupText(e.t("drivinglicense.attribute.category") + " Трамвай")
            .one("drivinglicense.attribute.category", "Трамвай")
            .one("drivinglicense.attribute.category.date.delivery", "")
            .one("drivinglicense.attribute.category.date.expiration", "")
            .one("drivinglicense.attribute.notes.1", "");
    };

    list.push_back(
        {114, maker<DRuDrivingLicenseNew>(), licenceCategories, [categoryGroups](const V& v, bool) {
             // categoryGroups is captured by value. This lambda is stored in the table and runs
             // after cases() has returned, when a reference to the local would no longer be valid.
             Expect e("ru");
             // The summary line joins the names with a comma, "B, Трамвай". The details follow in
             // groups of their own.
             e.group("")
                 .one("document.attribute.name", v("Мой документ"))
                 .serialAndNumber(v("ab12"), v("345678"))
                 .one("drivinglicense.attribute.categories.1", v("B, Трамвай"));
             categoryGroups(e, v);
             // Most names and places come in pairs here, in Cyrillic and in Latin letters on one
             // item. That makes a missing or swapped translation visible, since "Тула" and "Tula"
             // are expected under separate labels.
             e.group("drivinglicense.attribute.person")
                 .two("document.attribute.person.name.last.1", "document.attribute.person.name.last.en.1",
                      v("Петров"), v("Petrov"))
                 .two("document.attribute.person.name.first.1", "document.attribute.person.name.first.en.1",
                      v("Пётр"), v("Petr"))
                 .two("document.attribute.person.name.middle.1", "document.attribute.person.name.middle.en.1",
                      v("Петрович"), v("Petrovich"))
                 .one("document.attribute.person.birth.date", v("17.05.1980"))
                 .two("document.attribute.person.birth.place.1", "document.attribute.person.birth.place.en.1",
                      v("г. Тула"), v("Tula"))
                 .group("drivinglicense.attribute.delivery")
                 .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                 .one("document.attribute.dates.expiration.2", v("07.08.2029"))
                 .two("document.attribute.deliveredBy.1", "document.attribute.deliveredBy.en.1",
                      v("ОВД района"), v("Police"))
                 .group("document.attribute.person.live.place.1")
                 .two("document.attribute.person.live.place.1", "document.attribute.person.live.place.en.1",
                      v("г. Тверь"), v("Tver"))
                 .group("drivinglicense.attribute.notes.14")
                 .one("drivinglicense.attribute.notes.1", v("строка 1\nстрока 2"));
             return e;
         }});

    list.push_back({204, maker<DUkDrivingLicense>(),
                    [licenceCategories](DDocument& d) {
                        // The shared fill goes first, then the field that only this class has.
                        licenceCategories(d);
                        dynamic_cast<DUkDrivingLicense&>(d).setRestrictions("лише вдень");
                    },
                    [categoryGroups](const V& v, bool) {
                        Expect e("uk");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("drivinglicense.attribute.categories.1", v("B, Трамвай"));
                        categoryGroups(e, v);
                        // Differs from type 114 in small things that are easily lost when one is
                        // copied to the other: the middle name has no Latin partner, the
                        // expiration label ends in 1, the issuer's in 6, and there is no group for
                        // the place of living. Notes and restrictions have a group each, the
                        // restrictions under the label of the licence's notes.
                        e.group("drivinglicense.attribute.person")
                            .two("document.attribute.person.name.last.1",
                                 "document.attribute.person.name.last.en.1", v("Петров"), v("Petrov"))
                            .two("document.attribute.person.name.first.1",
                                 "document.attribute.person.name.first.en.1", v("Пётр"), v("Petr"))
                            .one("document.attribute.person.name.middle.1", v("Петрович"))
                            .one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .group("drivinglicense.attribute.delivery")
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("document.attribute.dates.expiration.1", v("07.08.2029"))
                            .one("document.attribute.deliveredBy.6", v("ОВД района"))
                            .group("document.attribute.notes.2")
                            .one("document.attribute.notes.2", v("строка 1\nстрока 2"))
                            .group("drivinglicense.attribute.notes.12")
                            .one("drivinglicense.attribute.notes.1", v("лише вдень"));
                        return e;
                    }});

    list.push_back({109, maker<DRuMilitaryID>(),
                    [](DDocument& d) {
                        // Number and code, the rank with its order, and the reserve are objects of
                        // their own, each set on the document as a whole.
                        auto& id = dynamic_cast<DRuMilitaryID&>(d);
                        DRuMIVus vus;
                        vus.setNumber("100");
                        vus.setCode("12345678");
                        id.setVus(vus);
                        DRuMIOrder order;
                        order.setNumber("П-5");
                        // A date of its own, different from the date of issue, because both appear
                        // in the same group.
                        order.setDate(gmtDate("03.03.2003"));
                        DRuMIRank rank;
                        rank.setRank("рядовой");
                        rank.setAwardedBy("командир");
                        rank.setOrder(order);
                        id.setRank(rank);
                        DRuMIReserve reserve;
                        // For these lists the code is not the printed text: reserve category 1 is
                        // shown as "2", group 1 as "ВМФ" and suitability 1 as "Б". Changing a code
                        // here changes the expected line too.
                        reserve.setCategory(DRuMIReserveCategory::objectForCode(1));
                        reserve.setGroup(DRuMIReserveGroup::objectForCode(1));
                        reserve.setStaff("нет");
                        id.setReserve(reserve);
                        id.setSuitability(DRuMISuitability::objectForCode(1));
                        id.setCommissariat("ВК");
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"));
                        personName(e, v);
                        // The eight digits of the code are shown as seven and one, so "12345678"
                        // becomes "1234567-8". The short number "100" stays as it is.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.deliveredBy.4", v("ОВД района"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("militaryid.attribute.vus.number", v("100"))
                            .one("militaryid.attribute.vus.code", v("1234567-8"))
                            .one("militaryid.attribute.rank", v("рядовой"))
                            .one("militaryid.attribute.rank.awardedBy", v("командир"))
                            .one("militaryid.attribute.rank.order.number", v("П-5"))
                            .one("militaryid.attribute.rank.order.date", v("03.03.2003"))
                            .one("militaryid.attribute.reserve.category", v("2"))
                            .one("militaryid.attribute.reserve.group", v("ВМФ"))
                            .one("militaryid.attribute.reserve.staff", v("нет"))
                            .one("militaryid.attribute.suitability", v("Б"))
                            .one("militaryid.attribute.commissariat", v("ВК"));
                        return e;
                    }});

    list.push_back({111, maker<DRuVehicleSertificate>(),
                    [](DDocument& d) {
                        auto& c = dynamic_cast<DRuVehicleSertificate&>(d);
                        // Set as one text, which the expected line splits into region, letters and
                        // number: "77 ab 123456". The letters keep their lower case.
                        c.setSerialAndNumber("77ab123456");
                        DRuVSPassport passport;
                        // The vehicle's passport has a serial and a number of its own. They differ
                        // from the certificate's, so the two groups cannot be mixed up unnoticed.
                        passport.setSerial("77УК");
                        passport.setNumber("654321");
                        DRuVSEngine engine;
                        engine.setModel("M1");
                        engine.setNumber("E2");
                        engine.setPower("100");
                        engine.setCapacity("1600");
                        DRuVSVehicle vehicle;
                        vehicle.setSign("А001АА77");
                        vehicle.setVin("VIN1");
                        vehicle.setMakeAndModel("Лада");
                        // The year is a number in the model. The full document must show "2001"
                        // and the empty one an empty text, not a zero.
                        vehicle.setYear(2001);
                        vehicle.setChassis("нет");
                        vehicle.setBody("B3");
                        vehicle.setType("легковой");
                        // Code 4 is expected as "Прицеп". It need not agree with the free text of
                        // the type set above.
                        vehicle.setCategory(DRuVSCategory::objectForCode(4));
                        vehicle.setColor("белый");
                        vehicle.setPassport(passport);
                        vehicle.setEngine(engine);
                        c.setVehicle(vehicle);
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // Sign, passport and vehicle take three groups. In the last one the
                        // engine's lines stand among the vehicle's and not together: the model
                        // after the year, the number after the category. The order follows the
                        // form, not the structure of the model.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("document.attribute.serial.and.number.3", v("77 ab 123456"))
                            .one("vehiclecertificate.attribute.vehicle.sign", v("А001АА77"))
                            .group("vehiclecertificate.attribute.vehicle.passport")
                            .serialAndNumber(v("77УК"), v("654321"))
                            .group("vehiclecertificate.attribute.vehicle")
                            .one("vehiclecertificate.attribute.vehicle.vin", v("VIN1"))
                            .one("vehiclecertificate.attribute.vehicle.makeAndModel", v("Лада"))
                            .one("vehiclecertificate.attribute.vehicle.year", v("2001"))
                            .one("vehiclecertificate.attribute.vehicle.engine.model", v("M1"))
                            .one("vehiclecertificate.attribute.vehicle.chassis", v("нет"))
                            .one("vehiclecertificate.attribute.vehicle.body", v("B3"))
                            .one("vehiclecertificate.attribute.vehicle.type", v("легковой"))
                            .one("vehiclecertificate.attribute.vehicle.category", v("Прицеп"))
                            .one("vehiclecertificate.attribute.vehicle.engine.number", v("E2"))
                            .one("vehiclecertificate.attribute.vehicle.color", v("белый"))
                            .one("vehiclecertificate.attribute.vehicle.engine.power", v("100"))
                            .one("vehiclecertificate.attribute.vehicle.engine.capacity", v("1600"))
                            .one("document.attribute.notes.2", v("строка 1\nстрока 2"));
                        return e;
                    }});

    list.push_back({104, maker<DRuVehicleInsurancePolicy>(), [](DDocument&) {},
                    [](const V& v, bool) {
                        // The fill is empty because contract, period and company from fillCommon
                        // are all this form shows beside name, serial and number. The person is
                        // set as well, and no line of it is expected.
                        Expect e("ru");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("document.attribute.contract.period.begin.2", v("01.01.2020"))
                            .one("document.attribute.contract.period.end.2", v("31.12.2020"))
                            .one("document.attribute.contract.cost", v("1000"))
                            .one("document.attribute.company.name.2", v("Страховщик"))
                            .one("document.attribute.company.address", v("ул. Ленина, 1"))
                            .one("document.attribute.company.phone.2", v("+7 495 000"))
                            .one("document.attribute.company.agent", v("Агент"));
                        return e;
                    }});

    list.push_back({106, maker<DRuMedicalInsurancePolicyOld>(), [](DDocument&) {},
                    [](const V& v, bool) {
                        // Uses the same contract and company as type 104, but under other labels:
                        // the period's end in 1 here and in 2 there. The cost and the company's
                        // address are not expected.
                        Expect e("ru");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("document.attribute.company.name.1", v("Страховщик"));
                        personName(e, v);
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.live.place.3", v("г. Тверь"))
                            .one("document.attribute.contract.number", v("Д-1"))
                            .one("document.attribute.contract.date", v("15.12.2019"))
                            .one("document.attribute.contract.period.begin.1", v("01.01.2020"))
                            .one("document.attribute.contract.period.end.1", v("31.12.2020"));
                        return e;
                    }});

    list.push_back(
        {107, maker<DRuMedicalInsurancePolicyPaper>(),
         [](DDocument& d) { dynamic_cast<DRuMedicalInsurancePolicyPaper&>(d).setLetterHeadNumber("1234"); },
         [](const V& v, bool) {
             // The case sets a letterhead number, yet no line shows it. The list would fail if the
             // template began to print it, and the same holds for the serial from fillCommon.
             Expect e("ru");
             e.group("")
                 .one("document.attribute.name", v("Мой документ"))
                 .one("document.attribute.number", v("345678"));
             personName(e, v);
             e.one("document.attribute.person.birth.date", v("17.05.1980"))
                 .one("document.attribute.dates.expiration.3", v("07.08.2029"));
             return e;
         }});

    list.push_back({108, maker<DRuMedicalInsurancePolicyCard>(),
                    [](DDocument& d) {
                        auto& card = dynamic_cast<DRuMedicalInsurancePolicyCard&>(d);
                        // Replaces the short number from fillCommon with sixteen digits, enough to
                        // show the grouping by fours.
                        card.setNumber("1234567812345678");
                        card.setLetterHeadNumber("1122333333");
                        card.setPin("1111");
                        card.setPuk("22222222");
                    },
                    [](const V& v, bool secure) {
                        Expect e("ru");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("document.attribute.number", v("1234 5678 1234 5678"));
                        personName(e, v);
                        // PIN and PUK are blank in a secure description even when the document is
                        // full, but their lines stay, so the number of items does not depend on
                        // secure. The letterhead number "1122333333" is shown as two, two and six
                        // digits, "11 22 333333", in secure mode as well.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.dates.expiration.3", v("07.08.2029"))
                            .one("document.attribute.serial.and.number.2", v("11 22 333333"))
                            .one("medical.attribute.pin", secure ? "" : v("1111"))
                            .one("medical.attribute.puk", secure ? "" : v("22222222"))
                            .one("document.attribute.company.phone.1", v("+7 495 000"));
                        return e;
                    }});

    list.push_back({105, maker<DRuPensionInsuranceSertificate>(),
                    [](DDocument& d) { d.setNumber("12345678901"); },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // Eleven digits are shown as three groups of three and a final pair:
                        // "12345678901" becomes "123-456-789 01". An empty number must give no
                        // dashes.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("document.attribute.number", v("123-456-789 01"));
                        personName(e, v);
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.dates.delivery.4", v("04.05.2006"));
                        return e;
                    }});

    list.push_back({103, maker<DRuInnSertificate>(),
                    [](DDocument& d) { dynamic_cast<DRuInnSertificate&>(d).setInn("770123456789"); },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // The twelve digits are shown without grouping. The certificate's own
                        // serial and number come last here, while most other forms begin with
                        // them.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("inn.attribute.inn", v("770123456789"));
                        personName(e, v);
                        e.one("document.attribute.deliveredBy.5", v("ОВД района"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .serialAndNumber(v("ab12"), v("345678"));
                        return e;
                    }});

    list.push_back({100, maker<DRuBirthSertificate>(),
                    [](DDocument& d) {
                        auto& c = dynamic_cast<DRuBirthSertificate&>(d);
                        // The parents share first name, birth date and places with the child and
                        // differ by last name. That one field shows whether a group describes the
                        // right person.
                        c.setFather(holderPerson("Отцов"));
                        c.setMother(holderPerson("Матерева"));
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // The act comes before the child. Its date uses a general label, so it is
                        // the value 02.03.1990 that tells it from the other dates.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .group("birthcertificate.attribute.act")
                            .one("document.attribute.date", v("02.03.1990"))
                            .one("document.attribute.act.record.number.1", v("777"))
                            .group("birthcertificate.attribute.child");
                        personName(e, v);
                        // The child's group ends with the date and place of birth. The parents'
                        // groups have the citizenship in their place, although their dates are
                        // filled too.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .group("birthcertificate.attribute.father")
                            .personName(v("Отцов"), v("Пётр"), v("Петрович"))
                            .one("document.attribute.person.citizenship", v("Российская Федерация"))
                            .group("birthcertificate.attribute.mother")
                            .personName(v("Матерева"), v("Пётр"), v("Петрович"))
                            .one("document.attribute.person.citizenship", v("Российская Федерация"))
                            .group("document.attribute.registration.place")
                            .one("document.attribute.registration.place", v("ЗАГС"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"));
                        return e;
                    }});

    list.push_back({112, maker<DRuMarriageCertificate>(),
                    [](DDocument& d) {
                        auto& c = dynamic_cast<DRuMarriageCertificate&>(d);
                        // The person from fillCommon remains on the document, but no expected line
                        // has the name "Петров". Husband and wife are the people this form
                        // describes.
                        c.setHusband(holderPerson("Мужев"));
                        c.setWife(holderPerson("Женова"));
                        c.setMarriageDate(gmtDate("06.06.2006"));
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // Both people have the same lines under titles of their own, so again the
                        // last names show a mix-up. The marriage date stands in the first group,
                        // and the act with its own date follows after the two people.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("marriagecertificate.attribute.marriagedate", v("06.06.2006"))
                            .group("marriagecertificate.attribute.husband")
                            .personName(v("Мужев"), v("Пётр"), v("Петрович"))
                            .one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .group("marriagecertificate.attribute.wife")
                            .personName(v("Женова"), v("Пётр"), v("Петрович"))
                            .one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .group("marriagecertificate.attribute.act")
                            .one("document.attribute.date", v("02.03.1990"))
                            .one("document.attribute.act.record.number.1", v("777"))
                            .group("document.attribute.registration.place")
                            .one("document.attribute.registration.place", v("ЗАГС"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"));
                        return e;
                    }});

    list.push_back({113, maker<DRuDiploma>(),
                    [](DDocument& d) {
                        auto& diploma = dynamic_cast<DRuDiploma&>(d);
                        diploma.setRegistrationNumber("R-9");
                        // A value other than that of an empty document, which is expected to read
                        // "no".
                        diploma.setCumLaude(true);
                        diploma.setStateCertificationBoardDate(gmtDate("20.06.2002"));
                        DRuDEducationalInstitution institution;
                        institution.setTown("Москва");
                        institution.setName("МГУ");
                        diploma.setEducationalInstitution(institution);
                        DRuDDegree degree;
                        // Code 2 is the master's degree in the lines below, and it also decides
                        // which labels they use.
                        degree.setKind(DRuDKind::objectForCode(2));
                        degree.setQualification("магистр");
                        degree.setDiscipline("физика");
                        diploma.setDegree(degree);
                    },
                    [](const V& v, bool) {
                        Expect e("ru");
                        // No kind reads as a specialist's diploma.
                        const std::string kind = v.full ? "master" : "specialist";
                        // The two dates are written out in different ways: the date of issue as
                        // "04 мая 2006г.", the board's as "20 июня 2002" without the ending. The
                        // line about honours has a value in both documents, "yes" or "no", so it
                        // does not use v.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("diploma.attribute.registration.number.2", v("R-9"))
                            .one("document.attribute.dates.delivery.2", v("04 мая 2006г."))
                            .one("diploma.attribute.kind", e.t("diploma.attribute.kind." + kind))
                            .one("diploma.attribute.cumlaude", e.t(v.full ? "option.yes" : "option.no"))
                            .serialAndNumber(v("ab12"), v("345678"))
                            .one("diploma.attribute.statecertificationboard.date", v("20 июня 2002"))
                            .group("diploma.attribute.institution")
                            .one("diploma.attribute.institution.town", v("Москва"))
                            .one("diploma.attribute.institution.name", v("МГУ"))
                            .group("diploma.attribute.person");
                        personName(e, v);
                        // Here the label depends on the degree, not only the value. The
                        // qualification has a label for each kind, while the discipline shares one
                        // between bachelor and master and has another for the specialist.
                        e.one("diploma.attribute.qualification." + kind, v("магистр"))
                            .one(v.full ? "diploma.attribute.discipline.bachelor.master"
                                        : "diploma.attribute.discipline.specialist",
                                 v("физика"));
                        return e;
                    }});

    list.push_back({202, maker<DUkPensionInsuranceCertificate>(),
                    [](DDocument& d) {
                        auto& c = dynamic_cast<DUkPensionInsuranceCertificate&>(d);
                        c.setCertificateNumber("C-1");
                        DUkDocumentService service;
                        // Both service numbers are set but only "N1" is expected below. A template
                        // that printed the second one as well would fail.
                        service.setNumber1("N1");
                        service.setNumber2("N2");
                        c.setService(service);
                    },
                    [](const V& v, bool) {
                        Expect e("uk");
                        // The certificate's number opens the list. Serial and number of the
                        // document itself come near the end.
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("snils.attribute.certificateNumber", v("C-1"));
                        personName(e, v);
                        // This form upper-cases its serial.
                        e.one("document.attribute.person.birth.date", v("17.05.1980"))
                            .one("document.attribute.person.birth.place.1", v("г. Тула"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .one("document.attribute.deliveredBy.4", v("ОВД района"))
                            .serialAndNumber(v("AB12"), v("345678"))
                            .one("snils.attribute.service.number", v("N1"));
                        return e;
                    }});

    list.push_back({203, maker<DUkIdentificationNumberReference>(),
                    [](DDocument& d) {
                        DUkDocumentService service;
                        // Six and seven digits, so that the two numbers cannot be taken for each
                        // other.
                        service.setNumber1("123456");
                        service.setNumber2("1234567");
                        dynamic_cast<DUkIdentificationNumberReference&>(d).setService(service);
                    },
                    [](const V& v, bool) {
                        Expect e("uk");
                        e.group("")
                            .one("document.attribute.name", v("Мой документ"))
                            .one("document.attribute.deliveredBy.1", v("ОВД района"));
                        personName(e, v);
                        // The template puts a letter before each service number: "123456" becomes
                        // "N 123456" and "1234567" becomes "G 1234567". For an empty document the
                        // whole line is blank, so the letter must not appear on its own. This is
                        // also the one case that shows the entry date.
                        e.one("inn.attribute.number", v("345678"))
                            .one("document.attribute.dates.entry", v("01.02.2003"))
                            .one("document.attribute.dates.delivery.1", v("04.05.2006"))
                            .group("inn.attribute.service")
                            .one("inn.attribute.service.number1.2", v("N 123456"))
                            .one("inn.attribute.service.number2.2", v("G 1234567"));
                        return e;
                    }});

    return list;
}

class TextDescriptionTest : public ::testing::Test {
protected:
    // Lives as long as the test, so the templates are asked with a data directory of the test's
    // own.
    core::paths::ScopedDataDirectoryForTesting m_data;
};

} // namespace

TEST_F(TextDescriptionTest, EveryDescriptionItemForItemForFullAndEmptyDocuments) {
    // Each case is checked four times: full and empty, each with and without secure. For most
    // types both secure values expect the same lines, which shows that nothing else is blanked.
    for (const auto& c : cases()) {
        const auto documentTemplate = DocumentTemplateManager::templateForDocumentType(c.code);
        // Stops here because the template is used without a further check below.
        ASSERT_NE(documentTemplate, nullptr);
        for (const bool full : {true, false}) {
            // One document serves both secure runs. Describing it must not change it, or the
            // second run would see the difference.
            auto document = c.make();
            if (full) {
                fillCommon(*document);
                // The order matters: fill replaces some of the common values, such as the number
                // of type 108.
                c.fill(*document);
            }
            for (const bool secure : {false, true}) {
                SCOPED_TRACE(testing::Message() << "type " << c.code << (full ? " full" : " empty")
                                                << (secure ? " secure" : ""));
                // Whole lists are compared, so a missing, extra or misplaced line fails as well as
                // a wrong value. The trace gives type, state and mode, because the same check runs
                // for the whole table.
                EXPECT_EQ(
                    renderDescription(documentTemplate->textDescriptionAttributeGroups(*document, secure)),
                    c.expect(V{full}, secure).lines());
            }
        }
    }
}

namespace {

// Fills the card it is given and returns the same object, so it can stand inside a table entry. It
// takes the base class, so the card of type 201 gets the same data as that of type 0. What differs
// in the descriptions then comes from the templates.
std::shared_ptr<DBankCard> fullCard(std::shared_ptr<DBankCard> card) {
    fillCommon(*card);
    // Replaces the number from fillCommon.
    card->setNumber("1234567890123456");
    DBCValidThru validThru;
    validThru.setMonth(0);
    validThru.setYear(2025);
    card->setValidThru(validThru);
    // CVC, PIN and secret word, together with login and password below, are the values that a
    // secure description must blank.
    card->setCvc("321");
    card->setPin("9876");
    card->setSecretWord("кот");
    // The descriptions show names for these two codes, so a change here needs a change of the
    // expected lines too.
    card->setPaymentSystem(DBCPaymentSystem::objectForCode(2));
    card->setColor(DBCColor::objectForCode(12));
    // Holds the details of both countries, BIK and KPP as well as MFO. Each card must pick its
    // own: MFO is not expected for type 0, nor BIK and KPP for type 201.
    DBCBank bank;
    bank.setName("Банк");
    bank.setBank("ПАО Банк");
    bank.setAccount("40817810000000000001");
    bank.setCorrespondentAccount("30101");
    bank.setBik("044525");
    bank.setInn("7707");
    bank.setKpp("7701");
    bank.setMfo("300001");
    // Two numbers, of which the expected lines contain only the first.
    bank.setPhones(std::vector<std::string>{"8 800", "8 900"});
    card->setBank(bank);
    DBCInternetBank internet;
    internet.setUrl("https://bank.example");
    internet.setLogin("petrov");
    internet.setPassword("s3cret");
    card->setInternetBank(internet);
    return card;
}

} // namespace

// The cases above and the own tests of the bank cards and the note below cover the whole table of
// document types.
TEST_F(TextDescriptionTest, EveryTypeOfTheTableHasItsDescriptionCase) {
    // A multiset, so that a type described twice is noticed as well as a missing one: two cases of
    // one code would not equal the single entry in the list of types. It starts with the three
    // types that are tested outside the table.
    std::multiset<long> described{model::DDocumentType::bankCardType()->code(),
                                  model::DDocumentType::ukBankCardType()->code(),
                                  model::DDocumentType::notesType()->code()};
    for (const auto& c : cases())
        described.insert(c.code);
    std::multiset<long> types;
    for (const auto& type : model::DDocumentType::allObjects())
        types.insert(type->code());
    EXPECT_EQ(described, types);
}

TEST_F(TextDescriptionTest, BankCardsDescribeTheirCountrysBankDetailsAndBlankEverySecretWhenSecure) {
    struct CardCase {
        long code;
        const char* language;
        std::shared_ptr<DBankCard> card;
        std::vector<std::pair<std::string, std::string>> details; // key, value of the first group's tail
    };
    // Both cards come from the same data. The account shows the difference best: type 0 splits it
    // into groups of four, type 201 gives it as stored. The details are kept in the order of
    // display and are used for the description and for the second page.
    const std::vector<CardCase> cards{
        {0,
         "ru",
         fullCard(std::make_shared<DBankCard>()),
         {{"bankcard.attribute.bank.account", "4081 7810 0000 0000 0001"},
          {"bankcard.attribute.bank.bank", "ПАО Банк"},
          {"bankcard.attribute.bank.correspondentaccount.1", "30101"},
          {"bankcard.attribute.bank.bik", "044525"},
          {"bankcard.attribute.bank.inn", "7707"},
          {"bankcard.attribute.bank.kpp", "7701"},
          {"bankcard.attribute.secretword", "кот"},
          {"bankcard.attribute.bank.phone.1", "8 800"}}},
        {201,
         "uk",
         fullCard(std::make_shared<DUkBankCard>()),
         {{"bankcard.attribute.bank.account", "40817810000000000001"},
          {"bankcard.attribute.bank.bank", "ПАО Банк"},
          {"bankcard.attribute.bank.mfo", "300001"},
          {"bankcard.attribute.bank.inn", "7707"},
          {"bankcard.attribute.secretword", "кот"},
          {"bankcard.attribute.bank.phone.1", "8 800"}}},
    };
    for (const auto& c : cards) {
        const auto documentTemplate = DocumentTemplateManager::templateForDocumentType(c.code);
        for (const bool secure : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.code << (secure ? " secure" : ""));
            // Marks the values that must vanish in secure mode. A value written without it has to
            // appear in both modes.
            const auto secret = [secure](const std::string& value) { return secure ? std::string() : value; };
            Expect e(c.language);
            // The holder is expected in Latin letters, first name before last. The month's name is
            // taken from the card itself in the template's language, so this line checks that the
            // right language is used and not how the month is spelled.
            e.group("")
                .one("document.attribute.name", "Мой документ")
                .one("bankcard.attribute.number", "1234 5678 9012 3456")
                .one("bankcard.attribute.person.1", "Petr Petrov")
                .one("bankcard.attribute.validthru.month",
                     c.card->validThru()->monthNameWithLanguage(c.language))
                .one("bankcard.attribute.validthru.year", "2025")
                .one("bankcard.attribute.cvc.1", secret("321"))
                .one("bankcard.attribute.pin.1", secret("9876"))
                .one("bankcard.attribute.bank.name", "Банк")
                .one("bankcard.attribute.paymentsystem.1", "VISA")
                .one("bankcard.attribute.color", e.t("bankcard.attribute.color.black"));
            // Among the bank details only the secret word is blanked. Account, bank and phone stay
            // readable in a secure description.
            for (const auto& [key, value] : c.details)
                e.one(key, key == "bankcard.attribute.secretword" ? secret(value) : value);
            // The address of the internet bank stays, its login and password go. The notes are not
            // blanked either.
            e.group("bankcard.attribute.bank.internet")
                .one("bankcard.attribute.bank.internet.url.2", "https://bank.example")
                .one("bankcard.attribute.bank.internet.login", secret("petrov"))
                .one("bankcard.attribute.bank.internet.password", secret("s3cret"))
                .group("document.attribute.notes.1")
                .one("document.attribute.notes.1", "строка 1\nстрока 2");
            const auto groups = documentTemplate->textDescriptionAttributeGroups(*c.card, secure);
            EXPECT_EQ(renderDescription(groups), e.lines());
            // The number is shown with its spaces and copied without them.
            EXPECT_EQ(groups.at(0)->items().at(1)->pasteboardText(), "1234567890123456");
        }

        // The second page lists every bank detail, secrets included: it stays on the screen. An
        // account written without spaces may break there only between its groups of four.
        Expect page(c.language);
        page.group("");
        for (const auto& [key, value] : c.details)
            page.one(key, key == "bankcard.attribute.bank.account" && c.code == 201
                              ? "4081\u200B7810\u200B0000\u200B0000\u200B0001"
                              : value);
        // The address has another label here than in the description, ending in 1 and not in 2.
        // These lines and the notes follow without a new group.
        page.one("bankcard.attribute.bank.internet.url.1", "https://bank.example")
            .one("bankcard.attribute.bank.internet.login", "petrov")
            .one("bankcard.attribute.bank.internet.password", "s3cret")
            .one("document.attribute.notes.1", "строка 1\nстрока 2");
        // The details page is offered by the bank card template alone, so the pointer has to be
        // cast. The cast gives null for another kind of template, and the ASSERT stops the test
        // there.
        const auto card = std::dynamic_pointer_cast<BankCardTemplate>(documentTemplate);
        ASSERT_NE(card, nullptr);
        const auto details = card->bankDetailsAttributeGroups(*c.card);
        EXPECT_EQ(renderDescription(details), page.lines());
        // The bank details, eight for type 0 and six for type 201, plus four lines: address,
        // login, password and notes. That makes 12 and 10, all in a single group.
        EXPECT_EQ(details.at(0)->items().size(), c.code == 0 ? 12u : 10u);
    }
}

// A Ukrainian IBAN is 29 characters, more than a line of the details page holds: it breaks there
// between its groups only, while the description sent by e-mail and SMS keeps it as stored.
TEST_F(TextDescriptionTest, TheDetailsPageBreaksAnAccountOnlyBetweenItsGroups) {
    // The first account has 29 characters: seven groups of four make 28, and the last character
    // stands alone after the seventh break. Eight characters get one break, and three get none, so
    // no break may stand at the end.
    const struct {
        const char* account;
        const char* onThePage;
    } cases[] = {
        {"UA213223130000026007233566001",
         "UA21\u200B3223\u200B1300\u200B0002\u200B6007\u200B2335\u200B6600\u200B1"},
        {"26201234", "2620\u200B1234"},
        {"262", "262"},
        {"UA21 3223 1300", "UA21 3223 1300"}, // spaced as typed: it breaks at its own spaces
    };
    const auto card =
        std::dynamic_pointer_cast<BankCardTemplate>(DocumentTemplateManager::templateForDocumentType(201));
    ASSERT_NE(card, nullptr);
    for (const auto& c : cases) {
        const auto document = fullCard(std::make_shared<DUkBankCard>());
        // A copy of the bank, changed and set again as a whole. The other details keep the values
        // from fullCard.
        auto bank = *document->bank();
        bank.setAccount(c.account);
        document->setBank(bank);
        // The account is the first line of the page. The pointer is copied out of the group, so
        // the item outlives the temporary list of groups.
        const auto page = card->bankDetailsAttributeGroups(*document).at(0)->items().at(0);
        const auto* item = dynamic_cast<const DocumentAttributeItem1*>(page.get());
        ASSERT_NE(item, nullptr);
        // Read through the concrete item class, so the exact characters are compared, invisible
        // ones included.
        EXPECT_EQ(item->value1(), c.onThePage) << c.account;
        const auto description = card->textDescriptionAttributeGroups(*document, true).at(0)->items();
        // Index 10 is the account: the ten lines before it run from the document's name to the
        // card's colour. A line added before it moves the index. The description is a secure one,
        // so this also shows that the account is not blanked.
        const auto* sent = dynamic_cast<const DocumentAttributeItem1*>(description.at(10).get());
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->value1(), c.account) << "the description keeps the account as stored";
    }
}

TEST_F(TextDescriptionTest, AnEmptyCardDescribesEmptyValuesOnly) {
    const auto empty = std::make_shared<DBankCard>();
    // Secure is off, so a value that is missing here is really empty and not blanked. A default
    // that showed up as text, such as a first month or a zero year, would make its group count as
    // not empty.
    for (const auto& group :
         DocumentTemplateManager::templateForDocumentType(0)->textDescriptionAttributeGroups(*empty, false))
        EXPECT_TRUE(group->isEmpty()) << group->title();
}

TEST_F(TextDescriptionTest, NotesTakeTheirTitlesFromTheDeviceLanguageAndOfferTheTextForCopy) {
    DNotes note;
    note.setName("Заметка");
    note.setNotes("текст");
    // The other templates have a fixed language. The one for notes follows the preferred language
    // of the device, so the same template is asked under both.
    for (const auto* language : {"ru", "uk"}) {
        SCOPED_TRACE(language);
        core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{language});
        Expect e(language);
        e.group("").one("document.attribute.name", "Заметка").one("document.attribute.notes.1", "текст");
        const auto notes = DocumentTemplateManager::templateForDocumentType(1);
        // Both modes expect the same lines: a note has nothing that a secure description blanks.
        for (const bool secure : {false, true}) {
            const auto groups = notes->textDescriptionAttributeGroups(note, secure);
            EXPECT_EQ(renderDescription(groups), e.lines());
            // Item 0 is the name and item 1 the text, and only the text may be copied.
            EXPECT_FALSE(groups.at(0)->items().at(0)->canBecomeCopyResponder());
            EXPECT_TRUE(groups.at(0)->items().at(1)->canBecomeCopyResponder());
        }
    }
    // The setting outlasts the test, so it is put back to "ru" for those that follow.
    core::locale::setPreferredLanguagesForTesting(std::vector<std::string>{"ru"});
    // A note without text shows its name alone.
    DNotes nameOnly;
    nameOnly.setName("Имя");
    const auto groups =
        DocumentTemplateManager::templateForDocumentType(1)->textDescriptionAttributeGroups(nameOnly, false);
    // The empty text may still be an item of the group, so the test counts the items that have a
    // value.
    EXPECT_EQ(groups.at(0)->notEmptyItems().size(), 1u);
}
