#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "VehicleEditorsTestSupport.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "editing/editors/EditRuMedicalInsurancePolicyOldViewController.h"
#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "platform/core/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
namespace editor_length_limits {

namespace text = core::text;

// A field for values often longer than its page's one-line slot shows: the page cuts them, the
// editor takes them up to the field's own limit.
struct LongValueField {
    const char* what;
    std::function<std::shared_ptr<EditDocumentViewController>()> make;
    const char* placeholder;
    std::size_t limit;
    // Reads the field's value back from the saved document.
    std::function<std::optional<std::string>(const model::DDocument&)> stored;
};

std::optional<std::string> insurer(const model::DDocument& d) {
    return d.company() ? d.company()->name() : std::nullopt;
}
std::optional<std::string> issuer(const model::DDocument& d) {
    return d.deliveredBy();
}
std::optional<std::string> issuerLatin(const model::DDocument& d) {
    return d.deliveredByEn();
}
std::optional<std::string> address(const model::DDocument& d) {
    return d.person() ? d.person()->livePlace() : std::nullopt;
}
std::optional<std::string> addressLatin(const model::DDocument& d) {
    return d.person() ? d.person()->livePlaceEn() : std::nullopt;
}

const LongValueField kFields[] = {
    {"old medical policy's insurer", [] { return EditRuMedicalInsurancePolicyOldViewController::create(); },
     "Страховая организация", 50, insurer},
    {"old licence's issuer", [] { return EditRuDrivingLicenseViewController::create(); }, "Кем выдано", 30,
     issuer},
    {"new licence's issuer", [] { return EditRuDrivingLicenseNewViewController::create(); }, "Кем выдано", 30,
     issuer},
    {"new licence's issuer in Latin", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Кем выдано латиницей", 30, issuerLatin},
    {"new licence's address", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Место жительства", 100, address},
    {"new licence's address in Latin", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Место жительства латиницей", 100, addressLatin},
};

// A text of exactly `length` characters, Cyrillic or Latin as the field expects, in capitals as
// the licences' fields type them.
std::string valueOfLength(std::size_t length, bool latin) {
    const std::string words = latin ? "ROSTOV-ON-DON, BOLSHAYA SADOVAYA ST., 15, APT. 7; "
                                    : "Г. МОСКВА, УЛ. ТВЕРСКАЯ, Д. 7, КВ. 12; ";
    std::string value;
    while (text::length(value) < length)
        value += words;
    return text::substring(value, {0, length});
}

std::shared_ptr<InputMaskTextField> fieldOf(EditDocumentViewController& editor, const char* placeholder) {
    return std::dynamic_pointer_cast<InputMaskTextField>(
        edittest::findRowControl(editor.editView(), {.control = placeholder}));
}

// Real values ("Отделение ГИБДД Ростовской области" is 34 characters) fit; the page's one-line
// slot cuts what it cannot show, the text page shows it whole.
TEST(EditorLengthLimits, ALongValueIsTakenUpToItsFieldsLimitAndSavedWhole) {
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.what);
        edittest::EditorHarness app;
        const auto editor = field.make();
        app.present(editor);
        const auto control = fieldOf(*editor, field.placeholder);
        ASSERT_TRUE(control) << "no typed field";
        EXPECT_EQ(control->inputLength(), static_cast<long>(field.limit));
        const bool latin = std::string_view(field.placeholder).ends_with("латиницей");
        const std::string value = valueOfLength(field.limit, latin);
        auto drive = dvtest::Driver(*app.host);
        drive.type(control, value + "ЖZ");
        EXPECT_EQ(control->text(), value) << "input stops at the limit";
        const auto saved = vehicletest::saveWith(app, "Добавить");
        ASSERT_TRUE(saved);
        EXPECT_EQ(field.stored(*saved), value);
    }
}

// The sample licence's address, 76 characters within its field's 100: an edit of another field
// keeps it, a deletion in its own field takes one letter off, and a typed letter goes in.
TEST(EditorLengthLimits, AStoredLongAddressSurvivesEditsAndLosesOneLetterPerDeletion) {
    const std::string address =
        "г. Санкт-Петербург, Васильевский остров, 14-я линия, д. 97, корп. 2, кв. 315";
    ASSERT_EQ(text::length(address), 76u);
    for (const bool ownField : {false, true}) {
        SCOPED_TRACE(ownField ? "the address edited" : "another field edited");
        edittest::EditorHarness app;
        auto licence = std::make_shared<model::DRuDrivingLicenseNew>();
        model::DPerson person;
        person.setLivePlace(address);
        licence->setPerson(std::make_shared<model::DPerson>(person));
        vehicletest::storeDocument(app, licence);
        const auto editor = EditRuDrivingLicenseNewViewController::create();
        app.present(editor, licence);
        const auto field = fieldOf(*editor, "Место жительства");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), address) << "shown whole";
        auto drive = dvtest::Driver(*app.host);
        if (ownField) {
            drive.type(field, "");
            field->setSelectedRange({text::length(address), 0});
            drive.press(host::Key::Backspace);
            drive.type(field, "Ж");
        } else {
            drive.type(fieldOf(*editor, "Номер"), "123456");
        }
        ASSERT_EQ(vehicletest::saveWith(app, "Сохранить"), licence);
        ASSERT_TRUE(licence->person());
        EXPECT_EQ(licence->person()->livePlace(),
                  ownField ? text::substring(address, {0, text::length(address) - 1}) + "Ж" : address);
    }
}

} // namespace editor_length_limits
} // namespace
