/*
 * Checks that the longest text an editor accepts in a field still fits the one-line slot where the
 * document's page draws it, and that a lowered limit does not damage values already stored. The
 * first test walks a table of fields, opens the editor of each, reads the typing limit from the
 * live control and measures a sample cut to that limit with the page's own label placing. The
 * second opens a stored policy whose insurer is too long for its field, edits one field, saves and
 * compares the name then held.
 */
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "VehicleEditorsTestSupport.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "editing/editors/EditRuMedicalInsurancePolicyOldViewController.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/LabelFontFitting.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"
#include "templates/pages/RuDrivingLicenseNewPages.h"
#include "templates/pages/RuDrivingLicensePages.h"
#include "templates/pages/RuMedicalInsurancePolicyPages.h"
#include "templates/pages/ZTTextDraw.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
namespace editor_page_limits {

namespace pages = templates::pages;

// A field whose page slot is drawn at one fixed size on one line, and a realistic value for it.
struct LimitedField {
    const char* what;
    std::function<std::shared_ptr<EditDocumentViewController>()> make;
    // The placeholder finds the control in the form, while slot names the same value in the page
    // tables. The two must belong together, or one field's limit is measured against another's
    // space.
    const char* placeholder;
    const pages::PageTable& phone;
    const pages::PageTable& pad;
    std::string_view slot;
    // Set for fields whose sample is measured in capitals. Capitals are usually wider, so
    // measuring the text as written could let a limit pass that the page cannot hold.
    bool upper;
    const char* sample;
};

const LimitedField kFields[] = {
    {"old medical policy's insurer", [] { return EditRuMedicalInsurancePolicyOldViewController::create(); },
     "Страховая организация", pages::ru_medical_insurance_policy::kOldPhone,
     pages::ru_medical_insurance_policy::kOldPad, "company.name", false,
     "ЗАО «Страховая медицинская компания РЕСО-Мед» Санкт-Петербург"},
    {"old licence's issuer", [] { return EditRuDrivingLicenseViewController::create(); }, "Кем выдано",
     pages::ru_driving_license::kPhone, pages::ru_driving_license::kPad, "deliveredBy", true,
     "Отделение ГИБДД Ростовской области"},
    {"new licence's issuer", [] { return EditRuDrivingLicenseNewViewController::create(); }, "Кем выдано",
     pages::ru_driving_license_new::kPage1Phone, pages::ru_driving_license_new::kPage1Pad, "deliveredBy",
     true, "Отделение ГИБДД Ростовской области, город Ростов-на-Дону"},
    {"new licence's issuer in Latin", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Кем выдано латиницей", pages::ru_driving_license_new::kPage1Phone,
     pages::ru_driving_license_new::kPage1Pad, "deliveredByEn", true,
     "GIBDD department of Rostov region, Rostov-on-Don"},
    {"new licence's address", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Место жительства", pages::ru_driving_license_new::kPage1Phone, pages::ru_driving_license_new::kPage1Pad,
     "person.livePlace", true,
     "г. Санкт-Петербург, Васильевский остров, 14-я линия, д. 97, корп. 2, кв. 15, "
     "вход со двора, третий этаж, дверь налево"},
    {"new licence's address in Latin", [] { return EditRuDrivingLicenseNewViewController::create(); },
     "Место жительства латиницей", pages::ru_driving_license_new::kPage1Phone,
     pages::ru_driving_license_new::kPage1Pad, "person.livePlaceEn", true,
     "St. Petersburg, Vasilyevsky island, 14th line, 97, bldg. 2, apt. 15, "
     "entrance from the yard, third floor"},
};

// Whether the page shows the text whole in the slot, by the page's own placing.
bool pageShowsWhole(const pages::Slot& slot, const std::string& text) {
    // The label is only a measuring tool: it starts at the slot's largest font size, placing fits
    // it to the slot, and the text's own width is then compared with the width the label got.
    // Equal widths count as shown whole.
    const auto label = ui::Label::create();
    label->setFont(gfx::Font(std::string(pages::faceName(slot.face)), slot.font.largest()));
    label->setText(text);
    templates::placeLabelInSlot(*label, slot.x.value, slot.endX.value, slot.baseline.value, slot.font);
    return labels::textWidth(*label) <= views::width(*label);
}

TEST(EditorPageLimits, AFieldTakesAsMuchAsItsFixedSizeSlotShows) {
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.what);
        edittest::EditorHarness app;
        const auto editor = field.make();
        app.present(editor);
        const auto control = std::dynamic_pointer_cast<InputMaskTextField>(
            edittest::findRowControl(editor->editView(), {.control = field.placeholder}));
        ASSERT_TRUE(control) << "no typed field";
        const long limit = control->inputLength();
        ASSERT_GT(limit, 0);
        const std::string sample = field.upper ? core::text::uppercase(field.sample) : field.sample;
        const auto cut = [&](long n) {
            return core::text::substring(sample, {0, static_cast<std::size_t>(n)});
        };
        // With a limit of 40, for example, the sample needs at least 43 letters. A shorter one
        // could not be cut to limit + 3, and the last check would measure less than it claims.
        ASSERT_GT(static_cast<long>(core::text::length(sample)), limit + 2);
        // One editor limit serves both pages, so both must hold it. The loop also proves that each
        // table has exactly one slot of this name, which the [0] lookups after it rely on.
        for (const pages::PageTable* table : {&field.phone, &field.pad}) {
            const auto slots = table->slotsOf(field.slot);
            ASSERT_EQ(slots.size(), 1u) << "one line";
            ASSERT_EQ(slots[0].font.length, 0) << "a fixed size: the page neither shrinks nor wraps it";
            EXPECT_TRUE(pageShowsWhole(slots[0], cut(limit))) << table->name << ": the limit shows whole";
        }
        // Fails only if both pages still show three more letters, so the narrower page decides.
        // One or two spare letters go unreported, as widths differ from letter to letter.
        EXPECT_FALSE(pageShowsWhole(field.phone.slotsOf(field.slot)[0], cut(limit + 3)) &&
                     pageShowsWhole(field.pad.slotsOf(field.slot)[0], cut(limit + 3)))
            << "the limit is not needlessly short";
    }
}

// A value stored before the limit was lowered shows cut to the limit, as any value longer than
// its field, and is stored unchanged while that field is not edited.
TEST(EditorPageLimits, AStoredValueLongerThanANewLimitIsKeptUnlessItsFieldIsEdited) {
    const std::string insurer = "ЗАО «Страховая медицинская компания РЕСО-Мед» СПб"; // 50 letters
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "the insurer edited" : "another field edited");
        edittest::EditorHarness app;
        auto policy = std::make_shared<model::DRuMedicalInsurancePolicyOld>();
        model::DCompany company;
        company.setName(insurer);
        policy->setCompany(company);
        vehicletest::storeDocument(app, policy);
        const auto editor = EditRuMedicalInsurancePolicyOldViewController::create();
        app.present(editor, policy);
        const auto find = [&](const char* placeholder) {
            return std::dynamic_pointer_cast<InputMaskTextField>(
                edittest::findRowControl(editor->editView(), {.control = placeholder}));
        };
        const auto field = find("Страховая организация");
        ASSERT_TRUE(field);
        const auto limit = static_cast<std::size_t>(field->inputLength());
        EXPECT_EQ(field->text(), core::text::substring(insurer, {0, limit}));
        auto drive = dvtest::Driver(*app.host);
        if (edit) {
            // Typing an empty text adds no letters but brings the field into use. The caret then
            // goes behind the last shown letter and Backspace removes it, so a limit of 40 leaves
            // 39 letters.
            drive.type(field, "");
            field->setSelectedRange({limit, 0});
            drive.press(host::Key::Backspace);
        } else {
            drive.type(find("Номер договора"), "12-34");
        }
        ASSERT_EQ(vehicletest::saveWith(app, "Сохранить"), policy);
        ASSERT_TRUE(policy->company());
        // An edited insurer is stored as the field shows it, so the tail beyond the limit goes
        // along with the erased letter. An untouched one keeps its whole name.
        EXPECT_EQ(policy->company()->name(), edit ? core::text::substring(insurer, {0, limit - 1}) : insurer);
    }
}

} // namespace editor_page_limits
} // namespace
