/*
 * Checks that documents of the kinds in the type table load, save and read back without losing a
 * field. Fixtures parsed from one JSON file drive the work: each goes into the store, is loaded as
 * a document, and is compared through a lambda picked by its type code and through its whole
 * dictionary. The documents are then saved inside a folder under a user, and the same lambdas run
 * again on the reopened copies, so they may rely only on what a save keeps. Two further tests need
 * no saved file: one compares written keys with the protocol's key table, the other pins the type
 * list and the default names.
 */
#include "../store/ModelTestSupport.h"
#include "DocumentsTestSupport.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DFolder.h"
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
#include "model/documents/DUser.h"
#include "model/store/PProtocol.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "support/FileTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace model {
namespace {

using testing::gmtDay;
using testing::Json;

// The fixture document of every kind: each stored key filled, in Cyrillic and Latin, some empty
// ("") and some left out.
Json kindFixtures() {
    // These checks are EXPECT and not ASSERT because gtest's fatal macros return without a value,
    // which a function returning Json cannot do.
    const auto bytes = testing_support::readBytes(testing::testDataPath("kinds.json"));
    EXPECT_TRUE(bytes.ok());
    auto parsed = core::json::parse(core::ByteView(*bytes));
    EXPECT_TRUE(parsed.ok());
    return *parsed;
}

// What a save keeps of a stored dictionary: everything but empty texts.
Json withoutEmptyTexts(const Json& value) {
    // Emptiness is judged on a member before the recursion into it, so an object that loses all
    // its members stays as an empty object: {"a": {"b": ""}, "c": ""} becomes {"a": {}}. Numbers,
    // false and null are kept, since only texts are tested.
    if (value.is_object()) {
        Json result = Json::object();
        for (const auto& [key, member] : value.items())
            if (!(member.is_string() && member.get_ref<const std::string&>().empty()))
                result[key] = withoutEmptyTexts(member);
        return result;
    }
    // Array elements are cleaned inside but never dropped, so positions hold: ["", {"b": ""}]
    // becomes ["", {}].
    if (value.is_array()) {
        Json result = Json::array();
        for (const auto& element : value)
            result.push_back(withoutEmptyTexts(element));
        return result;
    }
    return value;
}

// The document as exactly this kind, not a kind derived from it or its base.
template <class K> const K& as(const DDocument& document) {
    // The typeid of a polymorphic reference is its dynamic type, so this fails for a class derived
    // from K, which the cast below would accept. If the object is not a K at all, the reference
    // cast throws std::bad_cast and the check ends before it reads a wrong field.
    EXPECT_EQ(typeid(document), typeid(K));
    return dynamic_cast<const K&>(document);
}

// Keeps the order of the list, so a comparison with the result also pins the order in which
// persons() gives the people.
std::vector<std::string> namesOf(const std::vector<DPerson>& persons) {
    std::vector<std::string> names;
    for (const auto& person : persons)
        names.push_back(person.fullNameRu());
    return names;
}

// Typed reads of each kind's fields, masks and derived texts, by type code.
const std::map<int, std::function<void(const DDocument&)>>& kindChecks() {
    // Built once, on the first call. A lambda gets only the document, with no account or context,
    // because it runs on both the loaded and the reopened copy. A new document type needs an entry
    // here under its code.
    static const std::map<int, std::function<void(const DDocument&)>> checks = {
        {0,
         [](const DDocument& d) {
             const auto& card = as<DBankCard>(d);
             EXPECT_EQ(card.name(), "Моя карта");
             // std::nullopt means the field has no value, which these checks keep apart from an
             // empty text.
             EXPECT_EQ(card.serial(), std::nullopt);
             // The mask only adds spaces for display; without them this is 4276380012345678, the
             // text the round trip later looks for in the store file.
             EXPECT_EQ(card.numberWithMask(), "4276 3800 1234 5678");
             // This is the name of colour code 0, so a zero code has to load as a value and must
             // not be taken for a missing one.
             EXPECT_EQ(card.color()->name(), "Темно-зеленый");
             EXPECT_EQ(card.paymentSystem()->name(), "ПРО100");
             EXPECT_EQ(card.cvc(), "123");
             EXPECT_EQ(card.pin(), "0000");
             EXPECT_EQ(card.pinWithLabel(), "PIN: 0000");
             EXPECT_EQ(card.secretWord(), "Кличка");
             EXPECT_EQ(card.validThru()->toString(), "01/27");
             EXPECT_EQ(card.bank()->bik(), "044525225");
             EXPECT_EQ(card.bank()->mfo(), std::nullopt);
             EXPECT_EQ(card.bank()->accountWithMask(), "4081 7810 0999 1000 4312");
             EXPECT_EQ(card.internetBank()->password(), "p@ss Слово");
             EXPECT_EQ(card.person()->fullNameRu(), "Иванов Иван Петрович");
             EXPECT_EQ(card.person()->citizenship()->name(), "Российская Федерация");
             // The arguments run day, month, year: 7 August 2029 here and 10 January 2021 for the
             // end of the contract.
             EXPECT_EQ(card.dates()->expiration(), gmtDay(7, 8, 2029));
             EXPECT_EQ(card.contract()->period()->end(), gmtDay(10, 1, 2021));
         }},
        {1,
         [](const DDocument& d) {
             EXPECT_EQ(as<DNotes>(d).notes(), "Пароль от Wi-Fi: «домашний»\nвторая строка");
             // person() is dereferenced without a null check: a note with no holder data still has
             // a holder object, and its dictionary is empty.
             EXPECT_EQ(d.person()->toDictionary(), Json::object()) << "an empty holder all the same";
         }},
        {100,
         [](const DDocument& d) {
             const auto& certificate = as<DRuBirthSertificate>(d);
             EXPECT_EQ(certificate.father()->firstName(), "Пётр");
             // 804 is the code of Украина in the country table.
             EXPECT_EQ(certificate.mother()->citizenship()->code(), 804);
             // This certificate and the marriage certificate put № before the number, while the
             // military ID and the diploma join serial and number with a space alone.
             EXPECT_EQ(certificate.serialAndNumber(), "II-МЮ №654321");
             // The holder comes first, then the father, then the mother. The mother has no middle
             // name, and her full name ends without a trailing space.
             EXPECT_EQ(namesOf(certificate.persons()),
                       (std::vector<std::string>{"Иванов Иван Петрович", "Иванов Пётр Сергеевич",
                                                 "Иванова Мария"}));
         }},
        {101,
         [](const DDocument& d) {
             // The text keeps five places: stars fill those of C and D, so the letters that are
             // present stay in position.
             EXPECT_EQ(as<DRuDrivingLicense>(d).category()->toString(), "AB**E");
             EXPECT_EQ(d.deliveredByEn(), std::nullopt);
         }},
        {102,
         [](const DDocument& d) {
             const auto& passport = as<DRuForeignPassport>(d);
             EXPECT_EQ(passport.numberWithMask(), "12 3456789");
             EXPECT_EQ(passport.deliveredByEn(), "FMS 77123");
         }},
        {103,
         [](const DDocument& d) {
             const auto& certificate = as<DRuInnSertificate>(d);
             EXPECT_EQ(certificate.innWithMask(), "5 0 0 1 0 0 7 3 2 2 5 9");
             EXPECT_EQ(certificate.company(), std::nullopt);
             EXPECT_EQ(certificate.act(), std::nullopt);
         }},
        {104,
         [](const DDocument& d) {
             const auto& policy = as<DRuVehicleInsurancePolicy>(d);
             EXPECT_EQ(policy.company()->name(), "ООО «Росгосстрах»");
             EXPECT_EQ(policy.registrationPlace(), std::nullopt);
         }},
        {105,
         [](const DDocument& d) {
             const auto& certificate = as<DRuPensionInsuranceSertificate>(d);
             // The groups are three, three, three and two digits; the last pair follows a space
             // instead of a dash, and numberPart4() returns that pair alone.
             EXPECT_EQ(certificate.numberWithMask(), "112-233-445 95");
             EXPECT_EQ(certificate.numberPart4(), "95");
         }},
        {106,
         [](const DDocument& d) { EXPECT_EQ(as<DRuMedicalInsurancePolicyOld>(d).number(), "7700 123456"); }},
        {107,
         [](const DDocument& d) {
             EXPECT_EQ(as<DRuMedicalInsurancePolicyPaper>(d).letterHeadNumberWithMask(), "77 00 1234567");
             // Despite its name, fullNameRu() does not demand Cyrillic: it joins a Cyrillic last
             // name and a Latin first name as they are, and leaves out the absent middle name.
             EXPECT_EQ(d.person()->fullNameRu(), "Сидоров Ivan");
             EXPECT_EQ(d.person()->middleName(), std::nullopt);
         }},
        {108,
         [](const DDocument& d) {
             const auto& policy = as<DRuMedicalInsurancePolicyCard>(d);
             EXPECT_EQ(policy.pin(), "1234");
             EXPECT_EQ(policy.puk(), "87654321");
             EXPECT_EQ(policy.letterHeadNumber(), std::nullopt);
             EXPECT_EQ(policy.numberWithMask(), "7788 9900 1122 3344");
             EXPECT_EQ(policy.expirationShort(), "08/29");
         }},
        {109,
         [](const DDocument& d) {
             const auto& id = as<DRuMilitaryID>(d);
             EXPECT_EQ(id.rank()->order()->number(), "15");
             EXPECT_EQ(id.rank()->order()->date(), gmtDay(1, 6, 2001));
             EXPECT_EQ(id.reserve()->group()->name(), "РА");
             // Names of reserve categories start at 1 but their codes at 0, so the category shown
             // as "2" has code 1.
             EXPECT_EQ(id.reserve()->category()->name(), "2");
             EXPECT_EQ(id.suitability()->name(), "В");
             EXPECT_EQ(id.vus()->codeWithMask(), "1000245-7");
             EXPECT_EQ(id.vus()->number(), "100182");
             EXPECT_EQ(id.commissariat(), "Военный комиссариат Хамовнического района");
             EXPECT_EQ(id.serialAndNumber(), "АА 1234567");
         }},
        {110,
         [](const DDocument& d) {
             const auto& passport = as<DRuPassport>(d);
             EXPECT_EQ(passport.codeWithMask(), "770-001");
             EXPECT_EQ(passport.registration()->residence()->apartment(), "3");
             EXPECT_EQ(passport.registration()->residence()->district(), std::nullopt);
             // The serial is split into two texts, not numbers, which is why the second part keeps
             // its leading zero.
             EXPECT_EQ(passport.serialPart1(), "45");
             EXPECT_EQ(passport.serialPart2(), "09");
         }},
        {111,
         [](const DDocument& d) {
             const auto& certificate = as<DRuVehicleSertificate>(d);
             EXPECT_EQ(certificate.vehicle()->category()->name(), "Прицеп");
             EXPECT_EQ(certificate.vehicle()->year(), 2012);
             EXPECT_EQ(certificate.vehicle()->engine()->capacity(), "1596");
             EXPECT_EQ(certificate.vehicle()->passport()->serial(), "63МС");
             EXPECT_EQ(certificate.serialAndNumberWithMask(), "77 УХ 123456");
         }},
        {112,
         [](const DDocument& d) {
             const auto& certificate = as<DRuMarriageCertificate>(d);
             // The day of the marriage is a field of its own, apart from the dates() group, where
             // the entry date may be absent while the delivery date is set.
             EXPECT_EQ(certificate.marriageDate(), gmtDay(20, 6, 2005));
             EXPECT_EQ(certificate.dates()->entry(), std::nullopt);
             EXPECT_EQ(certificate.dates()->delivery(), gmtDay(4, 5, 2006));
             EXPECT_EQ(certificate.wife()->lastNameEn(), "Ivanova");
             EXPECT_EQ(certificate.serialAndNumber(), "4509 №123456");
             EXPECT_EQ(namesOf(certificate.persons()),
                       (std::vector<std::string>{"Иванов Иван Петрович", "Иванов Иван", "Иванова Анна"}));
         }},
        {113,
         [](const DDocument& d) {
             const auto& diploma = as<DRuDiploma>(d);
             EXPECT_TRUE(diploma.isCumLaude());
             EXPECT_EQ(diploma.cumLaudeAsString(), "С отличием");
             // The caption follows from the kind's code: code 1 gives "Степень Бакалавра", as the
             // enumeration tests show.
             EXPECT_EQ(diploma.degree()->kind()->qualificationTitle(), "Степень Бакалавра");
             EXPECT_EQ(diploma.educationalInstitution()->town(), "Москва");
             EXPECT_EQ(diploma.stateCertificationBoardDate(), gmtDay(25, 6, 2002));
             EXPECT_EQ(diploma.serialAndNumber(), "4509 123456");
         }},
        {114,
         [](const DDocument& d) {
             const auto& licence = as<DRuDrivingLicenseNew>(d);
             EXPECT_EQ(licence.categories()->size(), 3u);
             // C1E has code 13 and Трамвай code 7, so the names are not joined in order of code.
             EXPECT_EQ(licence.categoriesNamesWithDelimiter(", "), "B, C1E, Трамвай");
             EXPECT_EQ(licence.serialWithMask(), "77 01");
         }},
        {200,
         [](const DDocument& d) {
             const auto& passport = as<DUkPassport>(d);
             EXPECT_EQ(passport.code(), std::nullopt);
             EXPECT_EQ(passport.registration()->residence()->point(), "м. Київ");
         }},
        {201,
         [](const DDocument& d) {
             const auto& card = as<DUkBankCard>(d);
             // These nineteen digits are split into nine and ten, not into fours like the sixteen
             // digits of the bank card of type 0.
             EXPECT_EQ(card.numberWithMask(), "516874201 2345678901");
             EXPECT_EQ(card.bank()->mfo(), "305299");
             // The check also runs after a save, which keeps no empty texts, so this phone has to
             // read as "" on the reopened card too, where other absent fields give std::nullopt.
             EXPECT_EQ(card.bank()->firstPhone(), "");
             EXPECT_EQ(card.color()->name(), "Черный");
             EXPECT_EQ(card.validThru()->toString(), "12/30");
         }},
        {202,
         [](const DDocument& d) {
             const auto& certificate = as<DUkPensionInsuranceCertificate>(d);
             EXPECT_EQ(certificate.certificateNumber(), "АА 123456");
             EXPECT_EQ(certificate.service()->number2(), std::nullopt);
         }},
        {203,
         [](const DDocument& d) {
             const auto& reference = as<DUkIdentificationNumberReference>(d);
             EXPECT_EQ(reference.numberNWithMask(), "N 123456");
             EXPECT_EQ(reference.numberGWithMask(), "G 1234567");
         }},
        {204,
         [](const DDocument& d) {
             const auto& licence = as<DUkDrivingLicense>(d);
             EXPECT_EQ(licence.restrictions(), "Окуляри");
             EXPECT_EQ(licence.categoriesNamesWithDelimiter(", "), "A, A1");
         }},
    };
    return checks;
}

class DocumentKindsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so tests do not share an Account object.
    storetest::Account account;
};

// Every kind loads from its stored dictionary as its own class, reads every member into a field,
// goes through the encrypted store file and comes back field for field.
TEST_F(DocumentKindsTest, EveryKindRoundTripsThroughTheEncryptedStore) {
    const Json fixtures = kindFixtures();
    // A type added to the table without a fixture stops the test here instead of going untested.
    ASSERT_EQ(fixtures.size(), DDocumentType::allObjects().size());

    auto folder = std::make_shared<DFolder>();
    folder->setName("Мои документы");
    for (const auto& fixture : fixtures) {
        const int code = fixture.at("type").get<int>();
        SCOPED_TRACE("type " + std::to_string(code));
        const PRef ref = PRef::generateRef();
        // The raw dictionary goes straight into the store document, not through a kind's own
        // writing code, so the load below faces the fixture as it stands, empty texts included.
        ASSERT_TRUE(account.context->store().document().insert(fixture, ref).ok());
        auto loaded = DDocument::loadWithRef(ref, account.context);
        ASSERT_TRUE(loaded.ok()) << loaded.error().describe();
        const auto& document = *loaded;
        // Types are compared as pointers: a document has to point at the table's own object for
        // its code, not at an equal copy.
        ASSERT_EQ(document->documentType(), DDocumentType::objectForCode(code));
        EXPECT_TRUE(document->readEveryStoredMember()) << "a key was left unread";
        // Checked first because at() below throws for an unknown code, which would end the test
        // with a less clear message.
        ASSERT_EQ(kindChecks().count(code), 1u);
        kindChecks().at(code)(*document);
        // Key order does not matter in this comparison, but the order of array elements does.
        // Empty texts are taken out of the expected side because a document does not write them.
        EXPECT_EQ(document->fieldsDictionary(), withoutEmptyTexts(fixture));
        folder->addDocuments({document});
    }

    auto user = std::make_shared<DUser>();
    user->setFolders({folder});
    // The user is stored under the fixed userRef(), the same ref the reopened store is asked for
    // below. This call hands over the context, and saveWithError(), which takes none, follows it.
    ASSERT_TRUE(user->saveWithContext(account.context, PProtocol::userRef()).ok());
    ASSERT_TRUE(user->saveWithError().ok());

    // The file is read only after both saves. Building the string from iterators keeps zero bytes,
    // so the searches cover the whole file and not just the part before the first zero.
    const auto file = storetest::readBytes(account.storeURL());
    const std::string fileText(file.begin(), file.end());
    EXPECT_EQ(fileText.find("Иванов"), std::string::npos) << "the documents are stored encrypted";
    EXPECT_EQ(fileText.find("4276380012345678"), std::string::npos);

    // Loading through the context that reopen() returns makes the checks below read what was
    // saved, not the objects still held by folder.
    auto reopened = DObject::loadWithRef<DUser>(PProtocol::userRef(), account.reopen());
    ASSERT_TRUE(reopened.ok()) << reopened.error().describe();
    ASSERT_EQ((*reopened)->folders().size(), 1u);
    const auto& documents = (*reopened)->folders()[0]->documents();
    EXPECT_EQ((*reopened)->folders()[0]->name(), "Мои документы");
    // Has to be fatal, because the loop uses one index for three lists. It also relies on the
    // folder keeping the order in which documents were added, which is the order of the fixtures.
    ASSERT_EQ(documents.size(), fixtures.size());
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const int code = fixtures[i].at("type").get<int>();
        SCOPED_TRACE("reopened type " + std::to_string(code));
        EXPECT_EQ(documents[i]->documentType()->code(), code);
        // Both refs are dereferenced so that their values are compared, not the addresses of two
        // separate objects.
        EXPECT_EQ(*documents[i]->ref(), *folder->documents()[i]->ref());
        EXPECT_EQ(documents[i]->fieldsDictionary(), withoutEmptyTexts(fixtures[i]));
        kindChecks().at(code)(*documents[i]);
    }
}

// The keys of a stored dictionary at every depth.
void collectStoredKeys(const Json& value, std::set<std::string>& keys) {
    // Array elements add no key themselves, only those of the objects inside them, and plain
    // values add nothing. The set folds a key met at several depths into one entry.
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            keys.insert(key);
            collectStoredKeys(member, keys);
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            collectStoredKeys(element, keys);
    }
}

// Every key a kind writes, at any depth, is in the protocol's table of keys: a key added to a kind
// and to PKey but not to the table fails here, not in a reader that trusts the table.
TEST(DocumentKindKeys, EveryKeyAKindStoresIsInTheKeyTable) {
    const auto& table = PProtocol::kAllKeys;
    // The views point into the table's own texts without copying them, and a std::string key
    // converts to a view for the lookup.
    const std::set<std::string_view> known(table.begin(), table.end());
    for (const auto& fixture : kindFixtures()) {
        const int code = fixture.at("type").get<int>();
        SCOPED_TRACE("type " + std::to_string(code));
        const auto document = DDocumentType::objectForCode(code)->newDocument();
        Json stored = fixture;
        // No store is involved: the context is null and the document is filled from a dictionary.
        // That argument is a pointer to non-const Json, hence the copy of the fixture.
        ASSERT_TRUE(document->initWithRef(PRef::generateRef(), &stored, nullptr).ok());
        std::set<std::string> keys;
        // The keys come from what the document writes back, not from the fixture, so a key whose
        // text is empty is not collected.
        collectStoredKeys(document->fieldsDictionary(), keys);
        // A new document already writes "name" and "type" in the last test below, so more than two
        // keys shows that fields of the fixture arrived as well.
        EXPECT_GT(keys.size(), 2u);
        for (const auto& key : keys)
            EXPECT_TRUE(known.contains(key)) << "\"" << key << "\" is missing from PProtocol::kAllKeys";
    }
}

// Pins the codes and their order, the names several types share, and what a newly made document
// contains. Adding a type means extending the code list here.
TEST_F(DocumentKindsTest, TypeTableAndDefaultNames) {
    std::vector<int> codes;
    for (const auto& type : DDocumentType::allObjects())
        codes.push_back(type->code());
    EXPECT_EQ(codes, (std::vector<int>{0,   1,   100, 101, 102, 103, 104, 105, 106, 107, 108,
                                       109, 110, 111, 112, 113, 114, 200, 201, 202, 203, 204}));
    // Two types can share a name, so a name does not identify a type; the code or the type object
    // does.
    EXPECT_EQ(DDocumentType::ruDrivingLicenseNewType()->name(),
              DDocumentType::ruDrivingLicenseType()->name());
    EXPECT_NE(DDocumentType::ruDrivingLicenseNewType(), DDocumentType::ruDrivingLicenseType());
    // The escapes make visible that the first letter is a Latin I, and the next name has a Latin i
    // inside Cyrillic words. The look-alike Cyrillic letter would fail the comparison.
    EXPECT_EQ(DDocumentType::ukIdentificationNumberReferenceType()->name(),
              "I\u0434\u0435\u043d\u0442. \u043d\u043e\u043c\u0435\u0440");
    EXPECT_EQ(DDocumentType::ukDrivingLicense()->name(),
              "\u041f\u043e\u0441\u0432i\u0434\u0447\u0435\u043d\u043d\u044f \u0432\u043e\u0434i\u044f");

    EXPECT_EQ(DRuPassport::defaultName(), "Паспорт");
    // The general classes stand for no single kind, so they have neither a default name nor a type
    // object.
    EXPECT_EQ(DDocument::defaultName(), std::nullopt);
    EXPECT_EQ(DDocument::type(), nullptr);
    EXPECT_EQ(DUkDocument::type(), nullptr);
    EXPECT_EQ(DUkBankCard::defaultName(), "Банківська картка");
    for (const auto& name :
         {DRuMedicalInsurancePolicyOld::defaultName(), DRuMedicalInsurancePolicyPaper::defaultName(),
          DRuMedicalInsurancePolicyCard::defaultName()})
        EXPECT_EQ(name, "Мед. полис");

    // A new document of every type is of the type's kind and carries the kind's default name.
    for (const auto& type : DDocumentType::allObjects()) {
        const auto document = type->newDocument();
        ASSERT_NE(document, nullptr) << type->code();
        EXPECT_EQ(document->documentType(), type);
        EXPECT_EQ(document->name(), document->documentDefaultName());
        // The comparison is exact, so a new document must write nothing for its unset fields. For
        // code 113 the expected dictionary has three members, for the others two.
        Json expected = {{"name", *document->name()}, {"type", type->code()}};
        if (type->code() == 113)
            expected["cumLaude"] = false; // a yes/no field is always written
        EXPECT_EQ(document->fieldsDictionary(), expected) << type->code();
    }
}

} // namespace
} // namespace model
