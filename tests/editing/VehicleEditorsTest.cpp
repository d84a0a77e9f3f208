/*
 * Checks the behaviour of the certificate and policy editors that a table of rows can't express,
 * and that the registry makes the right editor for each type code. Most tests take a new editor
 * from the NewEditorTest fixture, present it, work its fields through the driver and save with
 * saveWith, which returns the document the editor reports. \"Добавить\" saves a new document and
 * \"Сохранить\" an existing one. A test that edits an existing document has to store it before
 * presenting the editor with it.
 */
#include "VehicleEditorsTestSupport.h"
#include "editing/EditingWiring.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "editing/editors/EditRuVehicleInsurancePolicyViewController.h"
#include "editing/editors/EditRuVehicleSertificateViewController.h"
#include "editing/editors/EditUkDrivingLicenseViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"
#include "model/documents/DRuVehicleSertificate.h"
#include "templates/pages/DocumentPageScreens.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using vehicletest::field;
using vehicletest::gmt;
using vehicletest::pickDate;
using vehicletest::saveWith;
using vehicletest::storeDocument;

// -- the registry

TEST(VehicleEditors, TheTemplatesMakeEachEditorByItsTypeCode) {
    // The screens are wired before makeEditor is read, as the test depends on the registry that
    // wiring fills.
    EditorHarness app;
    editing::wireScreens();
    const auto& make = templates::DocumentPageScreens::shared().makeEditor;
    ASSERT_TRUE(make);
    // Each check is a dynamic_cast whose pointer becomes the bool: null for an editor of another
    // class, so two swapped codes fail even though both make an editor.
    const struct {
        long code;
        std::function<bool(const ui::ViewController*)> isTheEditor;
    } editors[] = {
        {111, [](auto* made) { return dynamic_cast<const EditRuVehicleSertificateViewController*>(made); }},
        {104,
         [](auto* made) { return dynamic_cast<const EditRuVehicleInsurancePolicyViewController*>(made); }},
        {101, [](auto* made) { return dynamic_cast<const EditRuDrivingLicenseViewController*>(made); }},
        {114, [](auto* made) { return dynamic_cast<const EditRuDrivingLicenseNewViewController*>(made); }},
        {204, [](auto* made) { return dynamic_cast<const EditUkDrivingLicenseViewController*>(made); }},
    };
    // EXPECT lets the loop go on to the remaining codes after a failure, and the code is printed
    // to tell them apart. A null result fails before the cast is tried.
    for (const auto& editor : editors) {
        const auto made = make(editor.code);
        EXPECT_TRUE(made && editor.isTheEditor(made.get())) << editor.code;
    }
}

// -- the vehicle registration certificate

using VehicleCertificateEditorTest = vehicletest::NewEditorTest<EditRuVehicleSertificateViewController>;

// Ten digits fill the mask as 2, 2 and 6, so \"1234567890\" shows as \"12 34 567890\", and the two
// spaces are dropped again on saving. The name is never touched, which also shows that such a
// certificate is saved under the default name.
TEST_F(VehicleCertificateEditorTest, TheSerialAndNumberIsGroupedWhileTypedAndStoredWithoutItsSpaces) {
    app.present(editor);
    const auto serial = field<InputMaskTextField>(app, "Серия, номер");
    ASSERT_TRUE(serial);
    drive.type(serial, "1234567890");
    EXPECT_EQ(serial->text(), "12 34 567890");
    // Digits past the mask are not taken.
    drive.type(serial, "12");
    EXPECT_EQ(serial->text(), "12 34 567890");
    const auto saved = std::dynamic_pointer_cast<model::DRuVehicleSertificate>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->serialAndNumber(), "1234567890");
    EXPECT_EQ(saved->name(), model::DRuVehicleSertificate::defaultName());
}

// Guards the step that removes the spaces: if it stripped mask letters as well, \"77NG123456\"
// would be stored as \"77123456\".
TEST_F(VehicleCertificateEditorTest, LettersOfASerialStayWhileOnlyTheGroupSpacesGo) {
    app.present(editor);
    const auto serial = field<InputMaskTextField>(app, "Серия, номер");
    ASSERT_TRUE(serial);
    // N and G are mask literals elsewhere; in a serial they are letters of it.
    drive.type(serial, "77NG123456");
    EXPECT_EQ(serial->text(), "77 NG 123456");
    const auto saved = std::dynamic_pointer_cast<model::DRuVehicleSertificate>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->serialAndNumber(), "77NG123456");
}

// A paste brings the whole text at once, with or without its own spaces. \"77 УХ 123456\" must not
// get a second set of spaces, \"7712345678\" must gain them, and the twelve digits of
// \"771234567890\" are cut to the ten that the mask holds.
TEST(VehicleCertificatePaste, APastedSerialAndNumberIsLaidIntoTheMaskAndStoredWithoutSpaces) {
    const struct {
        const char* pasted;
        const char* shown;
        const char* stored;
    } pastes[] = {
        {"77 УХ 123456", "77 УХ 123456", "77УХ123456"},
        {"7712345678", "77 12 345678", "7712345678"},
        {"771234567890", "77 12 345678", "7712345678"},
    };
    // Each paste gets its own harness and editor, since the save ends the work of the one before.
    // This is why the test doesn't use the fixture.
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.pasted);
        EditorHarness app;
        dvtest::Driver drive{*app.host};
        const auto editor = EditRuVehicleSertificateViewController::create();
        app.present(editor);
        const auto serial = field<InputMaskTextField>(app, "Серия, номер");
        ASSERT_TRUE(serial);
        drive.paste(serial, paste.pasted);
        EXPECT_EQ(serial->text(), paste.shown);
        const auto saved = std::dynamic_pointer_cast<model::DRuVehicleSertificate>(saveWith(app, "Добавить"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->serialAndNumber(), paste.stored);
    }
}

// The wheel's title, the field's text and the stored value are three different things here:
// \"Прицеп\", \"ПРИЦЕП\" and code 4. The driver picks by the title, so it has to be spelled as on
// the wheel.
TEST_F(VehicleCertificateEditorTest, TheTrailerCategoryReadsInCapitalsAndIsStoredAsCodeFour) {
    app.present(editor);
    const auto category = field<PickerTextField>(app, "Категория ТС");
    const auto year = field<PickerTextField>(app, "Год выпуска");
    ASSERT_TRUE(category && year);
    drive.tap(category);
    drive.pickTitle(category->pickerView(), "Прицеп");
    EXPECT_EQ(category->text(), "ПРИЦЕП");
    drive.tap(year);
    drive.pickTitle(year->pickerView(), "2005");
    EXPECT_EQ(year->text(), "2005");
    // Leaves the year field before the save, as a user closing the wheel would.
    editor->done();
    const auto saved = std::dynamic_pointer_cast<model::DRuVehicleSertificate>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved && saved->vehicle());
    ASSERT_TRUE(saved->vehicle()->category());
    EXPECT_EQ(saved->vehicle()->category()->code(), 4);
    EXPECT_EQ(saved->vehicle()->year(), 2005);
}

// Inputs longer than the limit must lose their tail: the 12 characters of \"А123ВС77RUS9\" are cut
// to 11, the 19 of the VIN to 17 and the 16 digits of the power to 15. The shorter inputs must
// come through unchanged.
TEST_F(VehicleCertificateEditorTest, EachFieldKeepsToItsLengthAndCapitalsWhereThePrintDoes) {
    app.present(editor);
    const struct {
        const char* placeholder;
        const char* typed;
        const char* shown;
        bool capitals;
    } fields[] = {
        {"Регистрационный знак", "А123ВС77RUS9", "А123ВС77RUS", true},
        {"VIN код", "XTA21099012345678XX", "XTA21099012345678", true},
        {"Марка, модель", "ВАЗ 21099", "ВАЗ 21099", true},
        {"Модель двигателя", "21083", "21083", true},
        {"Тип ТС", "ЛЕГКОВОЙ", "ЛЕГКОВОЙ", true},
        {"Мощность двигателя", "1234567890123456", "123456789012345", true},
        {"Рабочий объем двигателя", "15001234", "150012", false},
        {"Серия", "77УХ9", "77УХ", true},
        {"Номер", "1234567", "123456", false},
    };
    // The typed letters are capitals already, so the text alone can't prove the setting; the
    // capitalization trait is compared separately.
    for (const auto& f : fields) {
        SCOPED_TRACE(f.placeholder);
        const auto control = field<InputMaskTextField>(app, f.placeholder);
        ASSERT_TRUE(control);
        drive.type(control, f.typed);
        EXPECT_EQ(control->text(), f.shown);
        EXPECT_EQ(control->traits().capitalization == ui::Capitalization::AllCharacters, f.capitals);
    }
}

// The form writes back a whole vehicle, so a part it failed to carry over would be lost on saving.
// The engine, passport, category and year are filled beforehand so that such a loss would show.
TEST_F(VehicleCertificateEditorTest, EditingOneFieldKeepsTheRestOfTheStoredVehicle) {
    auto certificate = std::make_shared<model::DRuVehicleSertificate>();
    certificate->setName("Моя машина");
    certificate->setSerialAndNumber("77УХ123456");
    model::DRuVSVehicle vehicle;
    vehicle.setSign("А123ВС77");
    vehicle.setVin("XTA21099012345678");
    vehicle.setCategory(model::DRuVSCategory::objectForCode(1));
    vehicle.setYear(1999);
    model::DRuVSEngine engine;
    engine.setModel("21083");
    engine.setCapacity("1499");
    vehicle.setEngine(engine);
    model::DRuVSPassport passport;
    passport.setSerial("63МТ");
    passport.setNumber("123456");
    vehicle.setPassport(passport);
    certificate->setVehicle(vehicle);
    // Stored first so that the editor opens on a persisted document and the bar offers
    // \"Сохранить\".
    storeDocument(app, certificate);
    app.present(editor, certificate);
    const auto sign = field<InputMaskTextField>(app, "Регистрационный знак");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->text(), "А123ВС77");
    EXPECT_EQ(field<PickerTextField>(app, "Категория ТС")->text(), "B");
    EXPECT_EQ(field<PickerTextField>(app, "Год выпуска")->text(), "1999");
    EXPECT_EQ(field<InputMaskTextField>(app, "Серия, номер")->text(), "77 УХ 123456");
    // The field already holds \"А123ВС77\" and typing adds to what is there, so it is emptied
    // first; otherwise the old sign would stay in front of the new one.
    sign->setText("");
    drive.type(sign, "В777ВВ99");
    // The same object has to come back: an edit changes the stored document and doesn't make a
    // second one.
    ASSERT_EQ(saveWith(app, "Сохранить"), certificate);
    // Copying the original vehicle and changing only the sign makes one comparison cover all the
    // other values.
    auto expected = vehicle;
    expected.setSign("В777ВВ99");
    EXPECT_EQ(certificate->vehicle(), expected);
    EXPECT_EQ(certificate->serialAndNumber(), "77УХ123456");
}

// -- the vehicle insurance policy

using VehiclePolicyEditorTest = vehicletest::NewEditorTest<EditRuVehicleInsurancePolicyViewController>;

// The end is filled from the begin only while it is empty. The date it gets this way counts as
// set, though nobody picked it, so moving the begin to 15 June 2014 leaves the end at 1 March
// 2013, on screen and in the saved period.
TEST_F(VehiclePolicyEditorTest, DependentDateTheEndFollowsTheBeginByOneYearUntilChosen) {
    app.present(editor);
    const auto begin = field<DatePickerTextField>(app, "Срок действия с");
    const auto end = field<DatePickerTextField>(app, "Срок действия по");
    ASSERT_TRUE(begin && end);
    // 29 February has no day in the next year: the calendar rolls it to 1 March.
    pickDate(drive, *editor, begin, gmt(2012, 2, 29));
    EXPECT_EQ(end->date(), gmt(2013, 3, 1));
    pickDate(drive, *editor, begin, gmt(2014, 6, 15));
    EXPECT_EQ(end->date(), gmt(2013, 3, 1)) << "an end already set stays";
    const auto saved = saveWith(app, "Добавить");
    ASSERT_TRUE(saved && saved->contract() && saved->contract()->period());
    EXPECT_EQ(saved->contract()->period()->begin(), gmt(2014, 6, 15));
    EXPECT_EQ(saved->contract()->period()->end(), gmt(2013, 3, 1));
}

// The end must come from a begin and not from today's date. The chain also accepts a missing
// contract or period, since either means that no end was stored.
TEST_F(VehiclePolicyEditorTest, DependentDateNoBeginLeavesTheEndEmpty) {
    app.present(editor);
    const auto saved = saveWith(app, "Добавить");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->contract() && saved->contract()->period() && saved->contract()->period()->end());
}

// The policy form has no field for notes, so they can survive only if saving leaves alone what the
// form doesn't show. The typed number proves that the save did take place.
TEST_F(VehiclePolicyEditorTest, StoredNotesSurviveAnEditOfAFormWithoutThem) {
    auto policy = std::make_shared<model::DRuVehicleInsurancePolicy>();
    policy->setName("ОСАГО");
    policy->setSerial("ЕЕЕ");
    policy->setNotes("Продлить в мае");
    storeDocument(app, policy);
    app.present(editor, policy);
    const auto number = field<InputMaskTextField>(app, "Номер");
    ASSERT_TRUE(number);
    drive.type(number, "0123456789");
    ASSERT_EQ(saveWith(app, "Сохранить"), policy);
    EXPECT_EQ(policy->number(), "0123456789");
    EXPECT_EQ(policy->serial(), "ЕЕЕ");
    EXPECT_EQ(policy->notes(), "Продлить в мае");
}

TEST_F(VehiclePolicyEditorTest, TheBarTheCapitalsAndTheCreationEvent) {
    // Created before the editor is presented, because the sink catches only what is sent after it
    // is set up.
    vehicletest::CreationEvents events{app};
    app.present(editor);
    EXPECT_DOUBLE_EQ(editor->navigationBarFontSize(), 17);
    EXPECT_EQ(field<InputMaskTextField>(app, "Серия")->traits().capitalization,
              ui::Capitalization::AllCharacters);
    EXPECT_EQ(field<InputMaskTextField>(app, "Страховой агент")->traits().capitalization,
              ui::Capitalization::Words);
    EXPECT_EQ(field<InputMaskTextField>(app, "Название компании")->traits().capitalization,
              ui::Capitalization::Sentences);
    ASSERT_TRUE(saveWith(app, "Добавить"));
    // Comparing the whole list demands exactly one creation event: a second one, or one without a
    // label, would fail. Hits with other actions are left out by labels().
    EXPECT_EQ(events.labels(), std::vector<std::string>{"Create Auto Strah"});
}

} // namespace
