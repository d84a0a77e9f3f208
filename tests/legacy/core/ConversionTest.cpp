// The whole conversion from an older release's tree into a new account, read back from the
// account's files through new model objects and compared with the fixture maker's manifest.

#include "ConversionTestSupport.h"
#include "legacy/core/Document.h"
#include "legacy/core/DocumentScanRepository.h"
#include "legacy/core/GrandConverter.h"
#include "legacy/core/LegacyEntities.h"
#include "legacy/core/LocalStore.h"
#include "model/documents/DBCColor.h"
#include "model/documents/DBCPaymentSystem.h"
#include "model/documents/DCountry.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuMilitaryIDEnums.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using namespace conversion_testing;
using Json = nlohmann::json;
using model::DDocument;

Json text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json();
}
Json date(const std::optional<core::Date>& value) {
    return value ? Json(value->secondsSince1970()) : Json();
}
Json number(const std::optional<long long>& value) {
    return value ? Json(*value) : Json();
}
template <class P> Json code(const P& value) {
    return value ? Json(value->code()) : Json();
}

// How the converter takes an old value: the field's expected form from the manifest's value.
enum class Rule {
    text,
    stripped,
    cardNumber,
    stored,
    date,
    countryCode,
    colorCode,
    paymentCode,
    suitabilityCode,
    reserveCategoryCode,
    reserveGroupCode,
    phones,
    category
};

struct Field {
    const char* attribute; // of the old record
    Rule rule;
    std::function<Json(const DDocument&)> read; // of the new document
};

template <class K> const K& as(const DDocument& document) {
    const auto* kind = dynamic_cast<const K*>(&document);
    if (!kind)
        throw std::logic_error("a document of another kind");
    return *kind;
}

const model::DPerson& holder(const DDocument& d) {
    if (!d.person())
        throw std::logic_error("no holder");
    return *d.person();
}

// Every field each kind gets, read back from the converted document.
const std::map<std::string, std::vector<Field>>& fieldTables() {
    using R = Rule;
    static const std::map<std::string, std::vector<Field>> tables{
        {"BankCard",
         {{"firstName", R::text, [](auto& d) { return text(holder(d).firstNameEn()); }},
          {"lastName", R::text, [](auto& d) { return text(holder(d).lastNameEn()); }},
          {"monthCode", R::stored,
           [](auto& d) { return number(as<model::DBankCard>(d).validThru()->month()); }},
          {"year", R::stored, [](auto& d) { return number(as<model::DBankCard>(d).validThru()->year()); }},
          {"number", R::cardNumber, [](auto& d) { return text(d.number()); }},
          {"pin", R::text, [](auto& d) { return text(as<model::DBankCard>(d).pin()); }},
          {"cvc", R::stored, [](auto& d) { return text(as<model::DBankCard>(d).cvc()); }},
          {"secretWord", R::text, [](auto& d) { return text(as<model::DBankCard>(d).secretWord()); }},
          {"notes", R::text, [](auto& d) { return text(d.notes()); }},
          {"bankName", R::text, [](auto& d) { return text(as<model::DBankCard>(d).bank()->name()); }},
          {"account", R::stripped, [](auto& d) { return text(as<model::DBankCard>(d).bank()->account()); }},
          {"correspondentAccount", R::stripped,
           [](auto& d) { return text(as<model::DBankCard>(d).bank()->correspondentAccount()); }},
          {"bik", R::text, [](auto& d) { return text(as<model::DBankCard>(d).bank()->bik()); }},
          {"inn", R::text, [](auto& d) { return text(as<model::DBankCard>(d).bank()->inn()); }},
          {"phoneNumber", R::phones,
           [](auto& d) {
               const auto& phones = as<model::DBankCard>(d).bank()->phones();
               return phones ? Json(*phones) : Json();
           }},
          {"internetBankURL", R::text,
           [](auto& d) { return text(as<model::DBankCard>(d).internetBank()->url()); }},
          {"internetBankLogin", R::text,
           [](auto& d) { return text(as<model::DBankCard>(d).internetBank()->login()); }},
          {"internetBankPassword", R::text,
           [](auto& d) { return text(as<model::DBankCard>(d).internetBank()->password()); }},
          {"paymentSystemCode", R::paymentCode,
           [](auto& d) { return code(as<model::DBankCard>(d).paymentSystem()); }},
          {"colorCode", R::colorCode, [](auto& d) { return code(as<model::DBankCard>(d).color()); }}}},
        {"BirthSertificate",
         {{"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"childLastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"childFirstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"childMiddleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"childBirthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"childBirthPlace", R::text, [](auto& d) { return text(holder(d).birthPlace()); }},
          {"birthActDate", R::date, [](auto& d) { return date(d.act()->date()); }},
          {"birthActRecordNumber", R::text, [](auto& d) { return text(d.act()->recordNumber()); }},
          {"fatherLastName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).father()->lastName()); }},
          {"fatherFirstName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).father()->firstName()); }},
          {"fatherMiddleName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).father()->middleName()); }},
          {"fatherCitizenshipCountryCode", R::countryCode,
           [](auto& d) { return code(as<model::DRuBirthSertificate>(d).father()->citizenship()); }},
          {"motherLastName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).mother()->lastName()); }},
          {"motherFirstName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).mother()->firstName()); }},
          {"motherMiddleName", R::text,
           [](auto& d) { return text(as<model::DRuBirthSertificate>(d).mother()->middleName()); }},
          {"motherCitizenshipCountryCode", R::countryCode,
           [](auto& d) { return code(as<model::DRuBirthSertificate>(d).mother()->citizenship()); }},
          {"registrationPlace", R::text, [](auto& d) { return text(d.registrationPlace()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }}}},
        {"DrivingLicense",
         {{"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"categories", R::category,
           [](auto& d) {
               const auto& c = *as<model::DRuDrivingLicense>(d).category();
               return Json{c.A(), c.B(), c.C(), c.D(), c.E()};
           }},
          {"lastNameRus", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"lastNameEng", R::text, [](auto& d) { return text(holder(d).lastNameEn()); }},
          {"firstNameRus", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"firstNameEng", R::text, [](auto& d) { return text(holder(d).firstNameEn()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"birthPlace", R::text, [](auto& d) { return text(holder(d).birthPlace()); }},
          {"livePlace", R::text, [](auto& d) { return text(holder(d).livePlace()); }},
          {"deliveryDepartment", R::text, [](auto& d) { return text(d.deliveredBy()); }},
          {"notes", R::text, [](auto& d) { return text(d.notes()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }},
          {"expireDate", R::date, [](auto& d) { return date(d.dates()->expiration()); }}}},
        {"ForeignPassport",
         {{"number", R::stripped, [](auto& d) { return text(d.number()); }},
          {"lastNameRus", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"lastNameEng", R::text, [](auto& d) { return text(holder(d).lastNameEn()); }},
          {"firstNameRus", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"firstNameEng", R::text, [](auto& d) { return text(holder(d).firstNameEn()); }},
          {"citizenshipCountryCode", R::countryCode, [](auto& d) { return code(holder(d).citizenship()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"birthPlace", R::text, [](auto& d) { return text(holder(d).birthPlace()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }},
          {"endDate", R::date, [](auto& d) { return date(d.dates()->expiration()); }},
          {"deliveryDepartment", R::text, [](auto& d) { return text(d.deliveredBy()); }}}},
        {"Inn",
         {{"firstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"lastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"inn", R::stripped, [](auto& d) { return text(as<model::DRuInnSertificate>(d).inn()); }},
          {"deliveryDepartment", R::text, [](auto& d) { return text(d.deliveredBy()); }},
          {"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }}}},
        {"InsurancePolicy",
         {{"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"cost", R::stored,
           [](auto& d) {
               const auto& cost = d.contract()->cost();
               return cost && !cost->empty() ? Json(std::stoll(*cost)) : Json();
           }},
          {"startDate", R::date, [](auto& d) { return date(d.contract()->period()->begin()); }},
          {"endDate", R::date, [](auto& d) { return date(d.contract()->period()->end()); }},
          {"companyName", R::text, [](auto& d) { return text(d.company()->name()); }},
          {"companyAddress", R::text, [](auto& d) { return text(d.company()->address()); }},
          {"companyPhone", R::text, [](auto& d) { return text(d.company()->phone()); }},
          {"companyAgent", R::text, [](auto& d) { return text(d.company()->agent()); }}}},
        {"InsuranceSertificate",
         {{"number", R::stripped, [](auto& d) { return text(d.number()); }},
          {"firstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"lastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"birthPlace", R::text, [](auto& d) { return text(holder(d).birthPlace()); }},
          {"registrationDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }}}},
        {"MedicalInsurancePolicy",
         {{"firstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"lastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"address", R::text, [](auto& d) { return text(holder(d).livePlace()); }},
          {"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"company", R::text, [](auto& d) { return text(d.company()->name()); }},
          {"contractDate", R::date, [](auto& d) { return date(d.contract()->date()); }},
          {"contractNumber", R::text, [](auto& d) { return text(d.contract()->number()); }},
          {"startDate", R::date, [](auto& d) { return date(d.contract()->period()->begin()); }},
          {"endDate", R::date, [](auto& d) { return date(d.contract()->period()->end()); }}}},
        {"MilitaryID",
         {{"lastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"firstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"delivaryPlace", R::text, [](auto& d) { return text(d.deliveredBy()); }},
          {"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }},
          {"suitabilityCode", R::suitabilityCode,
           [](auto& d) { return code(as<model::DRuMilitaryID>(d).suitability()); }},
          {"commissariat", R::text, [](auto& d) { return text(as<model::DRuMilitaryID>(d).commissariat()); }},
          {"vusNumber", R::text, [](auto& d) { return text(as<model::DRuMilitaryID>(d).vus()->number()); }},
          {"vusCode", R::stripped, [](auto& d) { return text(as<model::DRuMilitaryID>(d).vus()->code()); }},
          {"rank", R::text, [](auto& d) { return text(as<model::DRuMilitaryID>(d).rank()->rank()); }},
          {"awarded", R::text, [](auto& d) { return text(as<model::DRuMilitaryID>(d).rank()->awardedBy()); }},
          {"orderNumber", R::text,
           [](auto& d) { return text(as<model::DRuMilitaryID>(d).rank()->order()->number()); }},
          {"orderDate", R::date,
           [](auto& d) { return date(as<model::DRuMilitaryID>(d).rank()->order()->date()); }},
          {"reserveCategoryCode", R::reserveCategoryCode,
           [](auto& d) { return code(as<model::DRuMilitaryID>(d).reserve()->category()); }},
          {"registrationGroupCode", R::reserveGroupCode,
           [](auto& d) { return code(as<model::DRuMilitaryID>(d).reserve()->group()); }},
          {"staff", R::text, [](auto& d) { return text(as<model::DRuMilitaryID>(d).reserve()->staff()); }}}},
        {"Notes", {{"notes", R::text, [](auto& d) { return text(d.notes()); }}}},
        {"Passport",
         {{"serial", R::text, [](auto& d) { return text(d.serial()); }},
          {"number", R::text, [](auto& d) { return text(d.number()); }},
          {"code", R::stripped, [](auto& d) { return text(as<model::DRuPassport>(d).code()); }},
          {"deliveryPlace", R::text, [](auto& d) { return text(d.deliveredBy()); }},
          {"deliveryDate", R::date, [](auto& d) { return date(d.dates()->delivery()); }},
          {"firstName", R::text, [](auto& d) { return text(holder(d).firstName()); }},
          {"lastName", R::text, [](auto& d) { return text(holder(d).lastName()); }},
          {"middleName", R::text, [](auto& d) { return text(holder(d).middleName()); }},
          {"birthDate", R::date, [](auto& d) { return date(holder(d).birthDate()); }},
          {"birthPlace", R::text, [](auto& d) { return text(holder(d).birthPlace()); }},
          {"registrationDate", R::date,
           [](auto& d) { return date(as<model::DRuPassport>(d).registration()->date()); }},
          {"registrationDepartment", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->department()); }},
          {"region", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->residence()->region()); }},
          {"point", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->residence()->point()); }},
          {"street", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->residence()->street()); }},
          {"house", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->residence()->building()); }},
          {"building", R::text,
           [](auto& d) { return text(as<model::DRuPassport>(d).registration()->residence()->corpus()); }},
          {"apartment", R::text,
           [](auto& d) {
               return text(as<model::DRuPassport>(d).registration()->residence()->apartment());
           }}}},
        {"Pts",
         {{"serieAndNumber", R::stripped,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).serialAndNumber()); }},
          {"registrationSign", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->sign()); }},
          {"year", R::stored,
           [](auto& d) { return number(as<model::DRuVehicleSertificate>(d).vehicle()->year()); }},
          {"bodyNumber", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->body()); }},
          {"makeAndModel", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->makeAndModel()); }},
          {"chassis", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->chassis()); }},
          {"vin", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->vin()); }},
          {"engineModel", R::text,
           [](auto& d) { return text(as<model::DRuVehicleSertificate>(d).vehicle()->engine()->model()); }}}},
    };
    return tables;
}

template <class E> Json expectedCode(const Json& value) {
    if (!value.contains("number"))
        return Json();
    const auto found = E::objectForCode(value["number"].get<std::int64_t>());
    return found ? Json(found->code()) : Json();
}

Json expectedValue(const Field& field, const Json& values);

// What the field must hold, from the manifest's value of the old attribute (null when missing).
// The account stores no empty text: an empty value reads back as none.
Json expected(const Field& field, const Json& values) {
    auto value = expectedValue(field, values);
    return value.is_string() && value.get<std::string>().empty() ? Json() : value;
}

Json expectedValue(const Field& field, const Json& values) {
    const Json value = values.contains(field.attribute) ? values[field.attribute] : Json::object();
    const auto textOf = [&] {
        return value.contains("text") ? value["text"].get<std::string>() : std::string();
    };
    switch (field.rule) {
    case Rule::text:
        return textOf();
    case Rule::stripped:
        return legacy::GrandConverter::withoutSeparators(textOf());
    case Rule::cardNumber:
        // Laid over the number as stored: a missing one stays missing.
        return value.contains("text") ? Json(legacy::GrandConverter::withoutSeparators(textOf())) : Json();
    case Rule::stored:
        if (value.contains("text"))
            return value["text"];
        return value.contains("number") ? value["number"] : Json();
    case Rule::date: {
        if (!value.contains("date"))
            return Json();
        const auto repaired = legacy::Document::repairedDate(core::Date(value["date"].get<double>()));
        return repaired->secondsSince1970();
    }
    case Rule::countryCode:
        return expectedCode<model::DCountry>(value);
    case Rule::colorCode:
        return expectedCode<model::DBCColor>(value);
    case Rule::paymentCode:
        return expectedCode<model::DBCPaymentSystem>(value);
    case Rule::suitabilityCode:
        return expectedCode<model::DRuMISuitability>(value);
    case Rule::reserveCategoryCode:
        return expectedCode<model::DRuMIReserveCategory>(value);
    case Rule::reserveGroupCode:
        return expectedCode<model::DRuMIReserveGroup>(value);
    case Rule::phones: {
        const auto phone = textOf();
        return legacy::GrandConverter::withoutSeparators(phone).empty() ? Json() : Json::array({phone});
    }
    case Rule::category: {
        const auto marks = textOf();
        Json flags = Json::array();
        for (const char* letter : {"A", "B", "C", "D", "E"})
            flags.push_back(marks.find(std::string("(") + letter + ")") != std::string::npos);
        return flags;
    }
    }
    return Json();
}

// Same size and nearly the same colours (the account keeps its own JPEG of the picture).
void expectSamePicture(const gfx::Image& old, const gfx::Image& stored, const std::string& where) {
    ASSERT_EQ(old.pixelWidth(), stored.pixelWidth()) << where;
    ASSERT_EQ(old.pixelHeight(), stored.pixelHeight()) << where;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{old.pixelWidth() / 2, old.pixelHeight() / 2},
                               std::pair{old.pixelWidth() - 1, old.pixelHeight() - 1}}) {
        const auto a = old.pixel(x, y), b = stored.pixel(x, y);
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
            EXPECT_LE(std::abs(ca - cb), 12) << where << " at " << x << "," << y;
        }
    }
}

struct OldPicture {
    std::shared_ptr<const gfx::Image> photo;
    std::vector<std::shared_ptr<const gfx::Image>> scans;
};

// The pictures of the old documents in reading order, decoded before the conversion removes them.
std::vector<OldPicture> oldPictures(const core::files::Path& documents,
                                    const legacy::LegacyPasswords& passwords) {
    auto oldData = legacy::AppDocumentList::create(documents, passwords, nullptr);
    oldData->loadTryUseiCloud(false);
    EXPECT_TRUE(pumpUntil([&] { return oldData->isFullLoadedWithScans(); }));
    auto wrappers = oldData->allDocuments();
    EXPECT_TRUE(wrappers.ok());
    std::vector<OldPicture> pictures;
    for (const auto& wrapper : *wrappers) {
        OldPicture picture;
        if (const auto* attribute = legacy::LegacyEntities::attribute(wrapper->document().entity(), "photo"))
            if (auto image = wrapper->document().image(attribute->name))
                picture.photo = *image->decode();
        auto scans = wrapper->scans();
        EXPECT_TRUE(scans.ok());
        for (const auto& scan : scans->scans)
            picture.scans.push_back(*scan.image()->decode());
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

using WholeConversionTest = ConversionTest;

TEST_F(WholeConversionTest, EveryOldDocumentArrivesWithEveryFieldAndScanThenTheOldDataIsGone) {
    const auto pictures = oldPictures(oldDocuments(), passwords);
    ASSERT_EQ(pictures.size(), manifest["documents"].size());

    const auto outcome = convertOnce();
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->kind, legacy::ConversionJob::Outcome::Kind::converted)
        << (outcome->error ? outcome->error->describe() : "") << " " << outcome->report.problems.size();
    EXPECT_EQ(outcome->convertedDocuments, manifest["documents"].size());

    signInAgain();
    const auto documents = accountDocuments();
    ASSERT_EQ(documents.size(), manifest["documents"].size());
    std::set<std::string> kinds;
    std::size_t scansSeen = 0;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const auto& old = manifest["documents"][i];
        const std::string entity = old["entity"];
        const auto& values = old["values"];
        const auto& converted = *documents[i];
        const std::string where = entity + " #" + std::to_string(i);
        kinds.insert(entity);
        EXPECT_EQ(text(converted.name()), values.contains("name") ? values["name"]["text"] : Json()) << where;
        for (const auto& field : fieldTables().at(entity))
            EXPECT_EQ(field.read(converted), expected(field, values)) << where << " " << field.attribute;

        // The holder's photo and the scans, in the old order.
        if (pictures[i].photo) {
            ASSERT_TRUE(converted.person() && converted.person()->photo()) << where;
            auto stored = converted.person()->photo()->fullImageWithError();
            ASSERT_TRUE(stored.ok() && *stored) << where;
            expectSamePicture(*pictures[i].photo, **stored, where + " photo");
        } else if (converted.person()) {
            EXPECT_FALSE(converted.person()->photo()) << where;
        }
        ASSERT_EQ(converted.scans().size(), entity == "Notes" ? 0u : pictures[i].scans.size()) << where;
        for (std::size_t s = 0; s < converted.scans().size(); ++s) {
            auto stored = converted.scans()[s]->fullImageWithError();
            ASSERT_TRUE(stored.ok() && *stored) << where;
            expectSamePicture(*pictures[i].scans[s], **stored, where + " scan " + std::to_string(s));
            ++scansSeen;
        }
    }
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_GE(scansSeen, 5u);

    // The old store with its companions and directory, the old scans and the old password: gone.
    EXPECT_FALSE(core::files::exists(oldStoreFile()));
    EXPECT_FALSE(core::files::exists(oldDocuments() / "SandboxStores"));
    EXPECT_FALSE(core::files::exists(oldScans()));
    EXPECT_FALSE(legacy::AppDocumentList::dataExists(oldDocuments()));
    EXPECT_FALSE(keychainItemExists());
    EXPECT_FALSE(core::files::exists(record.file()));
}

} // namespace
