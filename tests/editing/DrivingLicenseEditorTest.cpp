/*
 * Checks the old-format licence from its row of category buttons up to the saved document. The row
 * is first laid out alone at three widths, then the same view is reached inside the editor through
 * row(), after the editor has been presented. The editor tests enter data by taps, typing, pasting
 * and date picks, and read the result from the controls or from the document that saveWith()
 * returns. They cover the category flags, the length limit of the notes, the expiry derived from
 * the issue date and the capitals of the text fields.
 */
#include "VehicleEditorsTestSupport.h"
#include "editing/editors/DrivingLicenseCategoriesEditView.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PressInButton.h"
#include "model/documents/DRuDrivingLicense.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using vehicletest::field;
using vehicletest::gmt;
using vehicletest::pickDate;
using vehicletest::saveWith;
using vehicletest::storeDocument;

// -- the old-format driving licence and its toggle row

TEST(DrivingLicenseCategoriesEditView, TheButtonsAreCentredFifteenPointsApart) {
    EditorHarness app;
    const struct {
        double width;
        // Five buttons of 36 points and four gaps of 15 take 240 points, and half of what remains
        // is the left margin: (320 - 240) / 2 = 40, (540 - 240) / 2 = 150, and 0 when the row is
        // just as wide as the buttons.
        double firstX;
    } rows[] = {{320, 40}, {540, 150}, {240, 0}};
    for (const auto& row : rows) {
        const auto view = DrivingLicenseCategoriesEditView::create({0, 0, row.width, 54});
        view->layoutSubviews();
        for (std::size_t i = 0; i < view->buttons().size(); ++i) {
            const auto frame = view->buttons()[i]->frame();
            // The step of 51 is a button of 36 plus the gap of 15; the top of 9 is (54 - 36) / 2.
            EXPECT_DOUBLE_EQ(frame.x(), row.firstX + 51.0 * static_cast<double>(i)) << row.width;
            EXPECT_DOUBLE_EQ(frame.y(), 9);
            EXPECT_DOUBLE_EQ(frame.width(), 36);
            EXPECT_DOUBLE_EQ(frame.height(), 36);
        }
    }
}

class OldDrivingLicenseEditorTest : public vehicletest::NewEditorTest<EditRuDrivingLicenseViewController> {
protected:
    // Reads the control from the editor at each call; the tests assert that it is not null once
    // the editor is presented.
    std::shared_ptr<DrivingLicenseCategoriesEditView> row() const {
        return editor->licenceEdit()->category.control();
    }
};

TEST_F(OldDrivingLicenseEditorTest, ANewLicenceUntouchedGetsACategoryWithEveryFlagOff) {
    vehicletest::CreationEvents events{app};
    app.present(editor);
    ASSERT_TRUE(row());
    EXPECT_DOUBLE_EQ(row()->frame().height(), 54);
    EXPECT_DOUBLE_EQ(row()->frame().width(), 320);
    // The buttons as a finger finds them in the phone's 320-point row.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(row()->buttons()[i]->frame().x(), 40 + 51.0 * static_cast<double>(i));
    const auto saved = std::dynamic_pointer_cast<model::DRuDrivingLicense>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->category());
    // The text has one place for each flag in the order A to E, with a star where the flag is off.
    // An untouched row must still store a category, not leave it unset.
    EXPECT_EQ(saved->category()->toString(), "*****");
    EXPECT_EQ(events.labels(), std::vector<std::string>{"Create Driving License"});
}

TEST_F(OldDrivingLicenseEditorTest, TappingTheButtonsTogglesTheStoredCategories) {
    auto licence = std::make_shared<model::DRuDrivingLicense>();
    model::DRuDLCategory category;
    category.setB(true);
    category.setC(true);
    licence->setCategory(category);
    storeDocument(app, licence);
    app.present(editor, licence);
    ASSERT_TRUE(row());
    const bool shown[] = {row()->categoryASelected(), row()->categoryBSelected(), row()->categoryCSelected(),
                          row()->categoryDSelected(), row()->categoryESelected()};
    EXPECT_EQ(std::vector<bool>(std::begin(shown), std::end(shown)),
              (std::vector<bool>{false, true, true, false, false}));
    // Index 1 is B, which was on and goes off; index 4 is E, which was off and goes on. With C
    // untouched the result is "**C*E".
    drive.tap(row()->buttons()[1]);
    drive.tap(row()->buttons()[4]);
    ASSERT_EQ(saveWith(app, "Сохранить"), licence);
    ASSERT_TRUE(licence->category());
    EXPECT_EQ(licence->category()->toString(), "**C*E");
}

TEST_F(OldDrivingLicenseEditorTest, NotesThatWouldPassOneHundredFiftyCharactersAreRefusedWhole) {
    app.present(editor);
    const auto notes = std::dynamic_pointer_cast<EditTextView>(
        edittest::findPlaceholder(app.host->window(), "Особые отметки"));
    ASSERT_TRUE(notes);
    const std::string start(140, 'X'); // the field types capitals
    drive.type(notes, start);
    ASSERT_EQ(notes->text(), start);
    drive.paste(notes, "ЯЯЯЯЯЯЯЯЯЯЯ");
    EXPECT_EQ(notes->text(), start) << "eleven more would be 151: nothing of them is taken";
    drive.paste(notes, "ЯЯЯЯЯЯЯЯЯЯ");
    // The length counts characters: each "Я" takes two bytes in UTF-8, so the 140 + 10 characters
    // are 160 bytes and a limit on bytes would have refused them.
    EXPECT_EQ(core::text::length(notes->text()), 150u);
}

TEST_F(OldDrivingLicenseEditorTest, DependentDateTheExpiryIsTenYearsAfterTheIssueUntilChosen) {
    app.present(editor);
    const auto delivery = field<DatePickerTextField>(app, "Дата выдачи");
    const auto expiration = field<DatePickerTextField>(app, "Действительно до");
    ASSERT_TRUE(delivery && expiration);
    pickDate(drive, *editor, delivery, gmt(2014, 3, 10));
    EXPECT_EQ(expiration->date(), gmt(2024, 3, 10));
    pickDate(drive, *editor, delivery, gmt(2015, 3, 10));
    // The first pick filled the empty expiry with 2024. Now that it holds a date, moving the issue
    // date to 2015 must not shift it to 2025.
    EXPECT_EQ(expiration->date(), gmt(2024, 3, 10));
    const auto saved = saveWith(app, "Добавить");
    ASSERT_TRUE(saved && saved->dates());
    EXPECT_EQ(saved->dates()->delivery(), gmt(2015, 3, 10));
    EXPECT_EQ(saved->dates()->expiration(), gmt(2024, 3, 10));
}

TEST_F(OldDrivingLicenseEditorTest, TheFieldsThePrintShowsInCapitalsTakeCapitals) {
    app.present(editor);
    const struct {
        const char* placeholder;
        bool capitals;
    } fields[] = {
        {"Серия", true},
        {"Номер", false},
        {"Фамилия", true},
        {"Фамилия латиницей", true},
        {"Имя", true},
        {"Имя латиницей", true},
        {"Отчество", true},
        {"Место рождения", true},
        {"Место жительства", true},
        {"Кем выдано", true},
    };
    for (const auto& f : fields) {
        const auto control = field<InputMaskTextField>(app, f.placeholder);
        ASSERT_TRUE(control) << f.placeholder;
        // Compares in both directions, so the number field fails the test if it starts to force
        // capitals.
        EXPECT_EQ(control->traits().capitalization == ui::Capitalization::AllCharacters, f.capitals)
            << f.placeholder;
    }
    EXPECT_EQ(editor->scaledPhotoSize(), (gfx::Size{192, 254}));
}

} // namespace
