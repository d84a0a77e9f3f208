/*
 * Turns documents of the older release into new model documents, with one converter for each kind,
 * and gathers in a report what could not be brought over. convertDocument picks the converter by
 * kind; that one builds the named document, copies the fields by their old operation names, and
 * strips separators from certain numbers and codes. The scans are added afterwards in one place
 * for all kinds. A photo or scan that cannot be read is counted and described in the
 * ConversionReport, and the document still comes over without it.
 */
#include "legacy/core/GrandConverter.h"

#include "foundation/core/InputMask.h"
#include "model/documents/DBCColor.h"
#include "model/documents/DBCPaymentSystem.h"
#include "model/documents/DCountry.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuMilitaryIDEnums.h"
#include "model/store/PJpegData.h"
#include "platform/core/Text.h"

#include <stdexcept>
#include <utility>

namespace legacy {
namespace {

using model::DPerson;

// An absent code stays absent, so the lookups by code number do not mistake it for the code 0.
std::optional<core::Number> codeNumber(const std::optional<std::int64_t>& code) {
    return code ? std::optional<core::Number>(core::Number(*code)) : std::nullopt;
}

std::optional<long long> asLongLong(const std::optional<std::int64_t>& value) {
    return value ? std::optional<long long>(*value) : std::nullopt;
}

// Names the source document at the head of a problem line: its class name, a space and the primary
// key, so that a document with key 7 gets a prefix ending in 7.
std::string where(const AppDocument& document) {
    return std::string(AppDocument::className(document.kind())) + " " +
           std::to_string(document.document().primaryKey());
}

// An old scan as a new picture that reads the old file only when it is saved, decrypting it then
// once. A whole, upright JPEG is told so from the file's ends and stored as it is; any other must
// decode now, so that the save can turn it upright or repair it.
core::Result<std::shared_ptr<model::DImage>> pictureOf(const DocumentScan& scan) {
    const auto asIs = scan.isStorableAsIs();
    if (!asIs)
        return asIs.error();
    // False also covers a header that runs past the first 128 KiB, so the whole picture is
    // decrypted and inspected before it is judged. One that proves storable after all needs no
    // decoding.
    if (!*asIs) {
        auto image = scan.image();
        if (!image)
            return image.error();
        const auto info = model::PJpegData::inspect(image->data);
        // The decoded picture is thrown away. Only whether decoding works counts here, so that a
        // picture beyond repair is reported now and not at the save.
        if (!info || !model::PJpegData::storableAsIs(*info))
            if (auto decoded = model::PJpegData::uprightPicture(image->data); !decoded)
                return decoded.error();
    }
    // The source captures a copy of the scan, which is a path and a password and no picture bytes.
    // It opens the old file when it is run, so the old scans must stay in place until the new
    // documents are saved.
    return model::DImage::initWithJpegSource([scan]() -> core::Result<core::Bytes> {
        auto image = scan.image();
        if (!image)
            return image.error();
        return std::move(image->data);
    });
}

// The holder's photograph as a new image; a picture that does not decode is counted, not kept.
std::shared_ptr<model::DImage> photoOf(const AppDocument& document, ConversionReport& report) {
    // Having no photo is an ordinary case and is not counted. Unlike a scan, a photo is decoded
    // here and handed over as a picture, not as a source to be read later.
    const auto photo = document.photo();
    if (!photo)
        return nullptr;
    auto picture = photo->decode();
    if (!picture) {
        ++report.unreadableValues;
        report.problems.push_back(where(document) + ": the photo cannot be read (" +
                                  picture.error().describe() + ")");
        return nullptr;
    }
    return model::DImage::initWithImage(std::move(*picture));
}

// The common first steps: the new document of kind K with its name.
template <class K> std::shared_ptr<K> makeNamed(const AppDocument& document) {
    auto converted = std::make_shared<K>();
    converted->setName(GrandConverter::nameWithPlainSpaces(document.name()));
    return converted;
}

// A new empty holder set on the document; its fields are then filled through the document.
DPerson& newHolder(model::DDocument& document) {
    // Replaces any holder the document had. The reference points to the object the document owns
    // and stays valid while the document keeps that holder.
    document.setPerson(std::make_shared<DPerson>());
    return *document.person();
}

// Where a person's values sit in an older document, by their operation names; a field the
// document type does not have stays unset.
struct PersonKeys {
    // Callers name these members in designated initializers, which C++20 requires in declaration
    // order, so moving a member here can break their build.
    const char* lastName = nullptr;
    const char* lastNameEn = nullptr;
    const char* firstName = nullptr;
    const char* firstNameEn = nullptr;
    const char* middleName = nullptr;
    const char* birthDate = nullptr;
    const char* birthPlace = nullptr;
    const char* livePlace = nullptr;
};

void readPerson(DPerson& person, const AppDocument& d, const PersonKeys& keys) {
    using TextSetter = void (DPerson::*)(std::optional<std::string>);
    // Pairs each text key with its setter, so a new text field needs a member in PersonKeys and a
    // row here. The birth date is handled apart, as its setter does not take a text.
    const std::pair<const char*, TextSetter> texts[] = {
        {keys.lastName, &DPerson::setLastName},     {keys.lastNameEn, &DPerson::setLastNameEn},
        {keys.firstName, &DPerson::setFirstName},   {keys.firstNameEn, &DPerson::setFirstNameEn},
        {keys.middleName, &DPerson::setMiddleName}, {keys.birthPlace, &DPerson::setBirthPlace},
        {keys.livePlace, &DPerson::setLivePlace},
    };
    // A key left null skips the setter, so the field stays as the new person has it.
    for (const auto& [key, set] : texts)
        if (key)
            (person.*set)(d.text(key));
    if (keys.birthDate)
        person.setBirthDate(d.date(keys.birthDate));
}

// The delivery date and, where the document type has one, the expiration.
model::DDates datesOf(const AppDocument& d, const char* delivery, const char* expiration = nullptr) {
    model::DDates dates;
    dates.setDelivery(d.date(delivery));
    if (expiration)
        dates.setExpiration(d.date(expiration));
    return dates;
}

} // namespace

// Turns no-break spaces into plain ones and copies all other bytes as they are: the four bytes 41
// C2 A0 42 become 41 20 42. The result is never longer than the input, so the one reserve is
// enough. A missing name stays missing and does not become an empty one.
std::optional<std::string> GrandConverter::nameWithPlainSpaces(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    std::string plain;
    plain.reserve(name->size());
    // The casts matter where char is signed: there the byte C2 is negative and would not equal
    // 0xC2. The length test comes before the look at i + 1, so a C2 in the last place is copied as
    // it is.
    for (std::size_t i = 0; i < name->size(); ++i) {
        // U+00A0 is C2 A0 in UTF-8; neither byte occurs inside another character's encoding as a pair.
        if (static_cast<unsigned char>((*name)[i]) == 0xC2 && i + 1 < name->size() &&
            static_cast<unsigned char>((*name)[i + 1]) == 0xA0) {
            plain += ' ';
            ++i;
        } else {
            plain += (*name)[i];
        }
    }
    return plain;
}

std::string GrandConverter::withoutSeparators(std::string_view text) {
    // Built on the first call and shared by the later ones; the language runs the initialization
    // once even when several threads arrive together.
    static const auto separators = core::text::CharacterSet::fromCharacters(kSeparators);
    return core::text::removeCharacters(text, separators);
}

// Keeps the order of the input and skips null entries, so the result can be shorter: a list of
// three with one null gives two documents, and positions in the two lists need not match.
std::vector<std::shared_ptr<model::DDocument>>
GrandConverter::convertDocuments(const std::vector<std::shared_ptr<AppDocument>>& documents,
                                 ConversionReport& report) {
    std::vector<std::shared_ptr<model::DDocument>> converted;
    converted.reserve(documents.size());
    for (const auto& document : documents)
        if (document)
            converted.push_back(convertDocument(*document, report));
    return converted;
}

std::shared_ptr<model::DDocument> GrandConverter::convertDocument(const AppDocument& document,
                                                                  ConversionReport& report) {
    std::shared_ptr<model::DDocument> converted;
    // There is no default case, and the step after the switch dereferences the result, so a kind
    // added to AppDocumentKind needs a case here. The converters that take the report are the ones
    // that read a photo.
    switch (document.kind()) {
    case AppDocumentKind::bankCard:
        converted = convertBankCard(document);
        break;
    case AppDocumentKind::birthSertificate:
        converted = convertRuBirthCertificate(document);
        break;
    case AppDocumentKind::drivingLicense:
        converted = convertRuDrivingLicense(document, report);
        break;
    case AppDocumentKind::foreignPassport:
        converted = convertRuForeignPassport(document, report);
        break;
    case AppDocumentKind::inn:
        converted = convertRuInnCertificate(document);
        break;
    case AppDocumentKind::insurancePolicy:
        converted = convertRuVehicleInsurancePolicy(document);
        break;
    case AppDocumentKind::insuranceSertificate:
        converted = convertRuPensionInsuranceCertificate(document);
        break;
    case AppDocumentKind::medicalInsurancePolicy:
        converted = convertRuMedicalInsurancePolicyOld(document);
        break;
    case AppDocumentKind::militaryID:
        converted = convertRuMilitaryID(document, report);
        break;
    case AppDocumentKind::notes:
        converted = convertNotes(document);
        break;
    case AppDocumentKind::passport:
        converted = convertRuPassport(document, report);
        break;
    case AppDocumentKind::vehicleSertificate:
        converted = convertRuVehicleCertificate(document);
        break;
    }
    // Done for every kind once its document exists, so a converter need not deal with scans
    // itself.
    convertScansForDocument(*converted, document, report);
    return converted;
}

std::shared_ptr<model::DBankCard> GrandConverter::convertBankCard(const AppDocument& d) {
    auto card = makeNamed<model::DBankCard>(d);
    // The old card keeps its holder under lastName and firstName, but the values go to the new
    // person's lastNameEn and firstNameEn; the plain name fields stay unset.
    readPerson(newHolder(*card), d, {.lastNameEn = "lastName", .firstNameEn = "firstName"});
    // An empty value is set first so that there is one to dereference; month and year are then
    // filled in on a local object and set back.
    card->setValidThru(model::DBCValidThru());
    {
        auto validThru = *card->validThru();
        validThru.setMonth(asLongLong(d.number("monthCode")));
        validThru.setYear(asLongLong(d.number("year")));
        card->setValidThru(validThru);
    }
    // A card without a number stays without one, instead of getting the empty text that stripping
    // a missing value as empty would give.
    const auto number = d.numberWithMask();
    card->setNumber(number ? std::optional<std::string>(withoutSeparators(*number)) : std::nullopt);
    card->setPin(d.text("pin"));
    card->setCvc(d.storedText("cvc"));
    card->setSecretWord(d.text("secretWord"));
    card->setNotes(d.text("notes"));
    model::DBCBank bank;
    bank.setName(d.text("bankName"));
    bank.setAccount(withoutSeparators(d.accountWithMask()));
    bank.setCorrespondentAccount(withoutSeparators(d.correspondentAccountWithMask()));
    bank.setBik(d.text("bik"));
    bank.setInn(d.text("inn"));
    // Stripping serves only as the test here: a phone made of nothing but separators gives no
    // phone list, while any other is kept with its separators.
    const auto phone = d.text("phoneNumber");
    if (!withoutSeparators(phone).empty())
        bank.setPhones(std::vector<std::string>{phone});
    card->setBank(bank);
    model::DBCInternetBank internetBank;
    internetBank.setUrl(d.text("internetBankURL"));
    internetBank.setLogin(d.text("internetBankLogin"));
    internetBank.setPassword(d.text("internetBankPassword"));
    card->setInternetBank(internetBank);
    card->setPaymentSystem(
        model::DBCPaymentSystem::objectForCodeNumber(codeNumber(d.number("paymentSystemCode"))));
    card->setColor(model::DBCColor::objectForCodeNumber(codeNumber(d.number("colorCode"))));
    return card;
}

std::shared_ptr<model::DRuBirthSertificate> GrandConverter::convertRuBirthCertificate(const AppDocument& d) {
    auto certificate = makeNamed<model::DRuBirthSertificate>(d);
    certificate->setSerial(d.text("serial"));
    certificate->setNumber(d.text("number"));
    // The holder is the child, hence the child prefix in the keys. The parents are separate
    // persons below, given names and citizenship but no birth date or places.
    readPerson(newHolder(*certificate), d,
               {.lastName = "childLastName",
                .firstName = "childFirstName",
                .middleName = "childMiddleName",
                .birthDate = "childBirthDate",
                .birthPlace = "childBirthPlace"});
    model::DAct act;
    act.setDate(d.date("birthActDate"));
    act.setRecordNumber(d.text("birthActRecordNumber"));
    certificate->setAct(act);
    DPerson father;
    readPerson(
        father, d,
        {.lastName = "fatherLastName", .firstName = "fatherFirstName", .middleName = "fatherMiddleName"});
    father.setCitizenship(
        model::DCountry::objectForCodeNumber(codeNumber(d.number("fatherCitizenshipCode"))));
    certificate->setFather(father);
    DPerson mother;
    readPerson(
        mother, d,
        {.lastName = "motherLastName", .firstName = "motherFirstName", .middleName = "motherMiddleName"});
    mother.setCitizenship(
        model::DCountry::objectForCodeNumber(codeNumber(d.number("motherCitizenshipCode"))));
    certificate->setMother(mother);
    certificate->setRegistrationPlace(d.text("registrationPlace"));
    certificate->setDates(datesOf(d, "deliveryDate"));
    return certificate;
}

std::shared_ptr<model::DRuDrivingLicense> GrandConverter::convertRuDrivingLicense(const AppDocument& d,
                                                                                  ConversionReport& report) {
    auto licence = makeNamed<model::DRuDrivingLicense>(d);
    licence->setSerial(d.text("serial"));
    licence->setNumber(d.text("number"));
    model::DRuDLCategory category;
    category.setA(d.hasCategory("A"));
    category.setB(d.hasCategory("B"));
    category.setC(d.hasCategory("C"));
    category.setD(d.hasCategory("D"));
    category.setE(d.hasCategory("E"));
    licence->setCategory(category);
    auto& person = newHolder(*licence);
    readPerson(person, d,
               {.lastName = "lastNameRu",
                .lastNameEn = "lastNameEn",
                .firstName = "firstNameRu",
                .firstNameEn = "firstNameEn",
                .middleName = "middleName",
                .birthDate = "birthDate",
                .birthPlace = "birthPlace",
                .livePlace = "livePlace"});
    person.setPhoto(photoOf(d, report));
    licence->setDeliveredBy(d.text("deliveryDepartment"));
    licence->setNotes(d.text("notes"));
    // The old expireDate becomes the expiration; the foreign passport takes the same field from
    // endDate.
    licence->setDates(datesOf(d, "deliveryDate", "expireDate"));
    return licence;
}

std::shared_ptr<model::DRuForeignPassport>
GrandConverter::convertRuForeignPassport(const AppDocument& d, ConversionReport& report) {
    auto passport = makeNamed<model::DRuForeignPassport>(d);
    // A missing number becomes the empty text here, where a bank card would stay without one.
    passport->setNumber(withoutSeparators(d.numberWithMask().value_or(std::string())));
    auto& person = newHolder(*passport);
    // No middleName key is given, so the new person's middle name stays unset for this kind.
    readPerson(person, d,
               {.lastName = "lastNameRu",
                .lastNameEn = "lastNameEn",
                .firstName = "firstNameRu",
                .firstNameEn = "firstNameEn",
                .birthDate = "birthDate",
                .birthPlace = "birthPlace"});
    person.setCitizenship(model::DCountry::objectForCodeNumber(codeNumber(d.number("citizenshipCode"))));
    person.setPhoto(photoOf(d, report));
    passport->setDates(datesOf(d, "deliveryDate", "endDate"));
    passport->setDeliveredBy(d.text("deliveryDepartment"));
    return passport;
}

std::shared_ptr<model::DRuInnSertificate> GrandConverter::convertRuInnCertificate(const AppDocument& d) {
    auto certificate = makeNamed<model::DRuInnSertificate>(d);
    readPerson(newHolder(*certificate), d,
               {.lastName = "lastName", .firstName = "firstName", .middleName = "middleName"});
    // The inn is stripped of separators, while serial and number go over just as the old document
    // gives them.
    certificate->setInn(withoutSeparators(d.text("inn")));
    certificate->setDeliveredBy(d.text("deliveryDepartment"));
    certificate->setSerial(d.text("serial"));
    certificate->setNumber(d.text("number"));
    certificate->setDates(datesOf(d, "deliveryDate"));
    return certificate;
}

std::shared_ptr<model::DRuVehicleInsurancePolicy>
GrandConverter::convertRuVehicleInsurancePolicy(const AppDocument& d) {
    // This converter sets no holder and no document dates. The start and end dates form the period
    // of the contract, which also takes the cost, as text.
    auto policy = makeNamed<model::DRuVehicleInsurancePolicy>(d);
    policy->setSerial(d.text("serial"));
    policy->setNumber(d.text("number"));
    model::DContract contract;
    contract.setCost(d.costAsString());
    model::DPeriod period;
    period.setBegin(d.date("startDate"));
    period.setEnd(d.date("endDate"));
    contract.setPeriod(period);
    policy->setContract(contract);
    model::DCompany company;
    company.setName(d.text("companyName"));
    company.setAddress(d.text("companyAddress"));
    company.setPhone(d.text("companyPhone"));
    company.setAgent(d.text("companyAgent"));
    policy->setCompany(company);
    return policy;
}

std::shared_ptr<model::DRuPensionInsuranceSertificate>
GrandConverter::convertRuPensionInsuranceCertificate(const AppDocument& d) {
    auto certificate = makeNamed<model::DRuPensionInsuranceSertificate>(d);
    certificate->setNumber(withoutSeparators(d.numberWithMask().value_or(std::string())));
    readPerson(newHolder(*certificate), d,
               {.lastName = "lastName",
                .firstName = "firstName",
                .middleName = "middleName",
                .birthDate = "birthDate",
                .birthPlace = "birthPlace"});
    // The registration date takes the place of the delivery date, and no expiration is given.
    certificate->setDates(datesOf(d, "registrationDate"));
    return certificate;
}

std::shared_ptr<model::DRuMedicalInsurancePolicyOld>
GrandConverter::convertRuMedicalInsurancePolicyOld(const AppDocument& d) {
    auto policy = makeNamed<model::DRuMedicalInsurancePolicyOld>(d);
    // The old address becomes the holder's livePlace. The contract below has a date and number of
    // its own, which are not the serial and number of the policy.
    readPerson(newHolder(*policy), d,
               {.lastName = "lastName",
                .firstName = "firstName",
                .middleName = "middleName",
                .birthDate = "birthDate",
                .livePlace = "address"});
    policy->setSerial(d.text("serial"));
    policy->setNumber(d.text("number"));
    model::DCompany company;
    company.setName(d.text("companyName"));
    policy->setCompany(company);
    model::DContract contract;
    contract.setDate(d.date("contractDate"));
    contract.setNumber(d.text("contractNumber"));
    model::DPeriod period;
    period.setBegin(d.date("startDate"));
    period.setEnd(d.date("endDate"));
    contract.setPeriod(period);
    policy->setContract(contract);
    return policy;
}

std::shared_ptr<model::DRuMilitaryID> GrandConverter::convertRuMilitaryID(const AppDocument& d,
                                                                          ConversionReport& report) {
    auto militaryID = makeNamed<model::DRuMilitaryID>(d);
    auto& person = newHolder(*militaryID);
    readPerson(person, d,
               {.lastName = "lastName",
                .firstName = "firstName",
                .middleName = "middleName",
                .birthDate = "birthDate"});
    person.setPhoto(photoOf(d, report));
    // The old deliveryPlace fills deliveredBy, as in the passport; the driving licence, the
    // foreign passport and the inn certificate take it from deliveryDepartment.
    militaryID->setDeliveredBy(d.text("deliveryPlace"));
    militaryID->setSerial(d.text("serial"));
    militaryID->setNumber(d.text("number"));
    militaryID->setDates(datesOf(d, "deliveryDate"));
    militaryID->setSuitability(
        model::DRuMISuitability::objectForCodeNumber(codeNumber(d.number("suitabilityCode"))));
    militaryID->setCommissariat(d.text("commissariat"));
    model::DRuMIVus vus;
    vus.setNumber(d.text("vusNumber"));
    // Only the code is stripped of separators; the number beside it goes over unchanged.
    vus.setCode(withoutSeparators(d.text("vusCode")));
    militaryID->setVus(vus);
    model::DRuMIRank rank;
    rank.setRank(d.text("rank"));
    rank.setAwardedBy(d.text("awarded"));
    model::DRuMIOrder order;
    order.setNumber(d.text("orderNumber"));
    order.setDate(d.date("orderDate"));
    rank.setOrder(order);
    militaryID->setRank(rank);
    model::DRuMIReserve reserve;
    reserve.setCategory(
        model::DRuMIReserveCategory::objectForCodeNumber(codeNumber(d.number("reserveCategoryCode"))));
    // The key and the field differ in name: registrationGroupCode fills the group of the reserve.
    reserve.setGroup(
        model::DRuMIReserveGroup::objectForCodeNumber(codeNumber(d.number("registrationGroupCode"))));
    reserve.setStaff(d.text("staff"));
    militaryID->setReserve(reserve);
    return militaryID;
}

std::shared_ptr<model::DNotes> GrandConverter::convertNotes(const AppDocument& d) {
    // This kind takes a name and a text alone, so no holder is made; convertDocument still adds
    // its scans.
    auto notes = makeNamed<model::DNotes>(d);
    notes->setNotes(d.text("notes"));
    return notes;
}

std::shared_ptr<model::DRuPassport> GrandConverter::convertRuPassport(const AppDocument& d,
                                                                      ConversionReport& report) {
    auto passport = makeNamed<model::DRuPassport>(d);
    passport->setSerial(d.text("serial"));
    passport->setNumber(d.text("number"));
    passport->setCode(withoutSeparators(d.codeWithMask()));
    passport->setDeliveredBy(d.text("deliveryPlace"));
    passport->setDates(datesOf(d, "deliveryDate"));
    auto& person = newHolder(*passport);
    readPerson(person, d,
               {.lastName = "lastName",
                .firstName = "firstName",
                .middleName = "middleName",
                .birthDate = "birthDate",
                .birthPlace = "birthPlace"});
    person.setPhoto(photoOf(d, report));
    // The registration has a date of its own, apart from the delivery date set above. It is filled
    // from the inside out: the residence goes into it before it goes into the passport.
    model::DRuPRegistration registration;
    registration.setDate(d.date("registrationDate"));
    registration.setDepartment(d.text("registrationDepartment"));
    model::DRuPResidence residence;
    residence.setRegion(d.text("region"));
    residence.setPoint(d.text("point"));
    residence.setStreet(d.text("street"));
    // The names shift between the two models: the old house is the new building, and the old
    // building is the new corpus. House 12, building 3 therefore becomes building 12, corpus 3.
    // Matching the keys to the setters by name would swap the address parts.
    residence.setBuilding(d.text("house"));
    residence.setCorpus(d.text("building"));
    residence.setApartment(d.text("apartment"));
    registration.setResidence(residence);
    passport->setRegistration(registration);
    return passport;
}

std::shared_ptr<model::DRuVehicleSertificate>
GrandConverter::convertRuVehicleCertificate(const AppDocument& d) {
    auto certificate = makeNamed<model::DRuVehicleSertificate>(d);
    // Serial and number are one value in this kind and stay one, with the separators removed
    // throughout. No holder and no dates are set.
    certificate->setSerialAndNumber(withoutSeparators(d.text("serialAndNumber")));
    model::DRuVSVehicle vehicle;
    vehicle.setSign(d.text("registrationSign"));
    vehicle.setYear(asLongLong(d.number("year")));
    vehicle.setBody(d.text("carBodyNumber"));
    vehicle.setMakeAndModel(d.text("carMakeAndModel"));
    vehicle.setChassis(d.text("chassis"));
    vehicle.setVin(d.text("vinCode"));
    model::DRuVSEngine engine;
    engine.setModel(d.text("engineModel"));
    vehicle.setEngine(engine);
    certificate->setVehicle(vehicle);
    return certificate;
}

// Appends the old scans to the new document and counts each loss once. A listing with two problems
// and five scans, one of them unreadable, adds 3 to unreadableScans and four scans to the
// document. A listing that fails as a whole adds 1, since the number of scans behind it is not
// known here.
void GrandConverter::convertScansForDocument(model::DDocument& newDocument, const AppDocument& sourceDocument,
                                             ConversionReport& report) {
    auto listing = sourceDocument.scans();
    if (!listing) {
        // The document's scan list cannot be read: none of its scans comes over.
        ++report.unreadableScans;
        report.problems.push_back(where(sourceDocument) + ": " + listing.error().describe());
        return;
    }
    for (const auto& problem : listing->problems) {
        ++report.unreadableScans;
        report.problems.push_back(where(sourceDocument) + ": " + problem);
    }
    // Starts from the scans the new document already has, so the old ones go behind them in the
    // order of the listing.
    std::vector<std::shared_ptr<model::DScan>> scans = newDocument.scans();
    for (const auto& scan : listing->scans) {
        // Checked now by the file's ends; the new picture reads the whole only when the folder is
        // saved, so no picture of the conversion is held until then.
        auto picture = pictureOf(scan);
        if (!picture) {
            ++report.unreadableScans;
            report.problems.push_back(where(sourceDocument) + ": a scan cannot be read (" +
                                      picture.error().describe() + ")");
            continue;
        }
        scans.push_back(std::make_shared<model::DScan>(std::move(*picture)));
    }
    // With no scans at all the setter is not called, and the document's scans stay as they were
    // made.
    if (!scans.empty())
        newDocument.setScans(std::move(scans));
}

} // namespace legacy
