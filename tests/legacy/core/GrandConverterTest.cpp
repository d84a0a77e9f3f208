// What the converter makes of old values: nothing cut, only separators removed, the codes, the
// phones, the names and the value objects of empty records.

#include "legacy/core/GrandConverter.h"

#include "legacy/core/LegacyEntities.h"
#include "model/documents/DBCColor.h"
#include "model/documents/DBCPaymentSystem.h"

#include <gtest/gtest.h>

namespace {

using legacy::AppDocument;
using legacy::GrandConverter;
using legacy::LegacyValue;

// Makes a record that holds only the given attributes and leaves the others missing, so a case
// shows the effect of one stored value. The values are taken by copy because they are moved into
// the document.
std::shared_ptr<AppDocument> wrap(std::string_view entity,
                                  std::vector<std::pair<std::string, LegacyValue>> values) {
    legacy::Document document(*legacy::LegacyEntities::find(entity), 1);
    for (auto& [attribute, value] : values)
        document.setValue(attribute, std::move(value));
    return AppDocument::create(std::move(document), nullptr);
}

// Converts with a fresh report and expects it to be complete. Every test that goes through here
// therefore also states that its input is not counted as a loss, unknown codes and empty records
// included.
std::shared_ptr<model::DDocument> convert(std::string_view entity,
                                          std::vector<std::pair<std::string, LegacyValue>> values) {
    legacy::ConversionReport report;
    auto converted = GrandConverter::convertDocument(*wrap(entity, std::move(values)), report);
    EXPECT_TRUE(report.complete());
    return converted;
}

// The cast to a reference throws std::bad_cast when the converter made another kind of document,
// so a wrong type fails the test at once. The result refers into the document, so the caller must
// keep the shared pointer alive while using it.
template <class K> const K& as(const std::shared_ptr<model::DDocument>& document) {
    return dynamic_cast<const K&>(*document);
}

// Reads the converted value of a case.
using Reader = std::optional<std::string> (*)(const std::shared_ptr<model::DDocument>&);

// Each row names the reader for the field its attribute ends up in. The lambdas capture nothing,
// which is what lets them convert to the plain function pointer type Reader.
TEST(GrandConverterTest, MaskedAndStrippedValuesKeepEveryCharacterButTheSeparators) {
    const Reader number = [](const auto& d) { return d->number(); };
    const Reader account = [](const auto& d) { return as<model::DBankCard>(d).bank()->account(); };
    const Reader code = [](const auto& d) { return as<model::DRuPassport>(d).code(); };
    const Reader inn = [](const auto& d) { return as<model::DRuInnSertificate>(d).inn(); };
    const Reader vus = [](const auto& d) { return as<model::DRuMilitaryID>(d).vus()->code(); };
    const Reader serial = [](const auto& d) { return as<model::DRuVehicleSertificate>(d).serialAndNumber(); };
    // Lengths are varied on purpose: card numbers of 16 to 20 digits and an account of 22 come
    // over whole, so no input mask may cut them. Spaces, hyphens, brackets and the numero sign go,
    // as in "(77) ГН-1", which becomes "77ГН1". Letters stay, both Cyrillic and Latin.
    const struct {
        const char* entity;
        const char* attribute;
        const char* stored;
        Reader read;
        const char* converted;
    } cases[] = {
        {"BankCard", "number", "1234567890123456", number, "1234567890123456"},
        {"BankCard", "number", "12345678901234567", number, "12345678901234567"},
        {"BankCard", "number", "123456789012345678", number, "123456789012345678"},
        {"BankCard", "number", "1234567890123456789", number, "1234567890123456789"},
        {"BankCard", "number", "12345678901234567890", number, "12345678901234567890"},
        {"BankCard", "number", "1234 5678 9012 3456", number, "1234567890123456"},
        {"BankCard", "account", "40817810099910004312", account, "40817810099910004312"},
        {"BankCard", "account", "4081781009991000431299", account, "4081781009991000431299"},
        {"BankCard", "account", "4081 7810 0999 1000 4312", account, "40817810099910004312"},
        {"ForeignPassport", "number", "123456789", number, "123456789"},
        {"ForeignPassport", "number", "12345678901", number, "12345678901"},
        {"ForeignPassport", "number", "12 \u21163456789", number, "123456789"},
        {"InsuranceSertificate", "number", "12345678901", number, "12345678901"},
        {"InsuranceSertificate", "number", "123-456-789 01", number, "12345678901"},
        {"InsuranceSertificate", "number", "123456789012", number, "123456789012"},
        {"Passport", "code", "123456", code, "123456"},
        {"Passport", "code", "123-456", code, "123456"},
        {"Passport", "code", "1234567", code, "1234567"},
        {"Inn", "inn", "77 01 234 567 89", inn, "770123456789"},
        {"MilitaryID", "vusCode", "123-456", vus, "123456"},
        {"Pts", "serieAndNumber", "77 УН 123456", serial, "77УН123456"},
        {"Pts", "serieAndNumber", "77 NG 123456", serial, "77NG123456"}, // Latin letters are data
        {"Pts", "serieAndNumber", "(77) ГН-1", serial, "77ГН1"},
    };
    for (const auto& c : cases) {
        const auto converted = convert(c.entity, {{c.attribute, std::string(c.stored)}});
        EXPECT_EQ(c.read(converted), std::optional<std::string>(c.converted)) << c.entity << " " << c.stored;
    }
}

TEST(GrandConverterTest, ABankPhoneComesOverAsStoredUnlessItHoldsOnlySeparators) {
    // The separators serve only to decide whether there is a phone at all. "() - -" leaves nothing
    // without them and gives no list, not an empty one. "N" holds no digit but is no separator
    // either, so it is kept. A phone that is kept comes over with its brackets, spaces and
    // hyphens.
    const struct {
        std::optional<std::string> stored;
        std::optional<std::vector<std::string>> phones;
    } cases[] = {
        {"+7 (495) 123-45-67", std::vector<std::string>{"+7 (495) 123-45-67"}},
        {"() - -", std::nullopt},
        {" ", std::nullopt},
        {std::nullopt, std::nullopt},
        {"N", std::vector<std::string>{"N"}},
    };
    for (const auto& c : cases) {
        // A missing value is left out of the record altogether, which is a different input from an
        // empty text.
        std::vector<std::pair<std::string, LegacyValue>> values;
        if (c.stored)
            values.emplace_back("phoneNumber", *c.stored);
        const auto card = convert("BankCard", values);
        EXPECT_EQ(as<model::DBankCard>(card).bank()->phones(), c.phones) << c.stored.value_or("(none)");
    }
}

TEST(GrandConverterTest, CodesThatNoValueHasLeaveTheFieldUnset) {
    // Zero is a real code for both fields and must not be read as "nothing set". The rows stand on
    // both sides of the upper ends: colour 12 and payment system 9 come over, 13 and 10 do not,
    // and neither does -1.
    const struct {
        std::optional<std::int64_t> color;
        std::optional<std::int64_t> payment;
        std::optional<int> colorCode;
        std::optional<int> paymentCode;
    } cases[] = {{0, 0, 0, 0},
                 {12, 9, 12, 9},
                 {13, 10, std::nullopt, std::nullopt},
                 {-1, -1, std::nullopt, std::nullopt},
                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, LegacyValue>> values;
        if (c.color)
            values.emplace_back("colorCode", *c.color);
        if (c.payment)
            values.emplace_back("paymentSystemCode", *c.payment);
        const auto converted = convert("BankCard", values);
        const auto& card = as<model::DBankCard>(converted);
        // An unknown code leaves a null object, so the pointer is tested before its code is read.
        EXPECT_EQ(card.color() ? std::optional<int>(card.color()->code()) : std::nullopt, c.colorCode);
        EXPECT_EQ(card.paymentSystem() ? std::optional<int>(card.paymentSystem()->code()) : std::nullopt,
                  c.paymentCode);
    }
    // The same rule for a country: the person is still made, only the citizenship stays unset.
    const auto passport = convert("ForeignPassport", {{"citizenshipCountryCode", std::int64_t{999999}}});
    EXPECT_FALSE(passport->person()->citizenship());
}

TEST(GrandConverterTest, NoBreakSpacesInTheNameBecomePlainSpacesAndNothingElseChanges) {
    // Each no-break space becomes exactly one plain space. The second row has two in a row and one
    // at each end, and keeps all four as spaces, so the name is neither trimmed nor collapsed. The
    // numero sign, which is dropped from numbers, stays in a name.
    const struct {
        std::optional<std::string> stored;
        std::optional<std::string> name;
    } cases[] = {{"Паспорт\u00A0РФ", "Паспорт РФ"},
                 {"\u00A0a\u00A0\u00A0b\u00A0", " a  b "},
                 {"без пробелов\u2116", "без пробелов\u2116"},
                 {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, LegacyValue>> values;
        if (c.stored)
            values.emplace_back("name", *c.stored);
        EXPECT_EQ(convert("Notes", values)->name(), c.name);
    }
    // Only the name is cleaned.
    EXPECT_EQ(convert("Notes", {{"notes", std::string("a\u00A0b")}})->notes(), "a\u00A0b");
}

// Code that reads a converted document can follow these objects without null checks even when the
// old record was empty. The loop runs over the entity table itself, so a new entity is tried here
// without a change to the test.
TEST(GrandConverterTest, EveryKindOfAnEmptyRecordHasAllItsValueObjects) {
    for (const auto& entity : legacy::LegacyEntities::entities()) {
        const auto converted = convert(entity.name, {});
        SCOPED_TRACE(std::string(entity.name));
        ASSERT_TRUE(converted);
        EXPECT_FALSE(converted->name());
        EXPECT_TRUE(converted->scans().empty());
        const auto kind = AppDocument::kindForEntity(entity.name);
        using K = legacy::AppDocumentKind;
        // These three kinds have no person at all. The medical policy is not among them, although
        // it shares its other checks with the ordinary policy below.
        const bool hasHolder =
            *kind != K::notes && *kind != K::insurancePolicy && *kind != K::vehicleSertificate;
        EXPECT_EQ(converted->person() != nullptr, hasHolder);
        switch (*kind) {
        case K::bankCard: {
            const auto& card = as<model::DBankCard>(converted);
            EXPECT_TRUE(card.validThru() && card.bank() && card.internetBank());
            EXPECT_FALSE(card.number());
            // A missing account arrives as empty text, while a missing card number stays unset.
            // Callers have to allow for both forms of "nothing".
            EXPECT_EQ(card.bank()->account(), std::optional<std::string>(""));
            break;
        }
        case K::birthSertificate: {
            const auto& certificate = as<model::DRuBirthSertificate>(converted);
            EXPECT_TRUE(certificate.father() && certificate.mother() && converted->act() &&
                        converted->dates());
            break;
        }
        case K::drivingLicense: {
            const auto& category = as<model::DRuDrivingLicense>(converted).category();
            ASSERT_TRUE(category);
            // The category object exists even without a stored text; all its flags are then off.
            EXPECT_FALSE(category->A() || category->B() || category->C() || category->D() || category->E());
            EXPECT_TRUE(converted->dates());
            break;
        }
        case K::insurancePolicy:
        case K::medicalInsurancePolicy:
            EXPECT_TRUE(converted->company() && converted->contract() && converted->contract()->period());
            break;
        case K::militaryID: {
            const auto& id = as<model::DRuMilitaryID>(converted);
            EXPECT_TRUE(id.vus() && id.rank() && id.rank()->order() && id.reserve() && converted->dates());
            break;
        }
        case K::passport: {
            const auto& registration = as<model::DRuPassport>(converted).registration();
            EXPECT_TRUE(registration && registration->residence() && converted->dates());
            // The residence is made for an empty record, but its district is not, so that one
            // pointer has to be checked before use.
            EXPECT_FALSE(registration->residence()->district());
            break;
        }
        case K::vehicleSertificate: {
            const auto& vehicle = as<model::DRuVehicleSertificate>(converted).vehicle();
            EXPECT_TRUE(vehicle && vehicle->engine());
            break;
        }
        case K::foreignPassport:
        case K::inn:
        case K::insuranceSertificate:
            EXPECT_TRUE(converted->dates());
            // The foreign passport gets no serial; the tax certificate its text.
            EXPECT_EQ(converted->serial().has_value(), *kind == K::inn);
            break;
        case K::notes:
            // Notes come over as empty text when nothing was stored, unlike the name, which stays
            // unset.
            EXPECT_EQ(converted->notes(), std::optional<std::string>(""));
            break;
        }
    }
}

TEST(GrandConverterTest, AnUnreadablePhotoIsCountedAndLeavesNoPhoto) {
    // Calls the converter directly because convert() above expects a complete report and keeps it
    // to itself. One bad photo costs only the photo: the document and its person are still made,
    // and the loss is counted once and described once.
    legacy::ConversionReport report;
    const auto converted = GrandConverter::convertDocument(
        *wrap("Passport", {{"photo", legacy::LegacyImage{core::Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x01}}}}),
        report);
    EXPECT_FALSE(converted->person()->photo());
    EXPECT_EQ(report.unreadableValues, 1u);
    EXPECT_EQ(report.problems.size(), 1u);
}

} // namespace
