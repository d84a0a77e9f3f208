/*
 * Checks the text fields that Theme builds for document editors: placeholders, length limits,
 * pickers and the room left for text. The fixture reads the string tables from the source tree, so
 * the expected Russian and Ukrainian texts are the ones in the resources. Typing goes through the
 * host to whichever field is first responder, so a field must be in the window and focused before
 * text is sent to it. Date fields share a single picker, which makes the order in which they are
 * created matter.
 */
#include "FieldTestSupport.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EnumPicker.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/YearPicker.h"
#include "platform/core/Dates.h"
#include "platform/core/RunLoop.h"
#include "platform/core/StringTable.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardBand.h"

#include <gtest/gtest.h>

namespace {

class ThemeFieldsTest : public fieldtest::WindowTest {
protected:
    // The base fixture comes first. The cache is cleared after the directory changes, otherwise
    // tables loaded earlier from another place would still be served.
    void SetUp() override {
        WindowTest::SetUp();
        core::string_tables::setDirectoryForTesting(core::files::Path(DV_SOURCE_DIR "/resources/strings"));
        core::string_tables::clearCacheForTesting();
    }
    // Undoes the set-up in reverse, clearing the cache again so that later tests do not see tables
    // read from this directory.
    void TearDown() override {
        core::string_tables::setDirectoryForTesting(std::nullopt);
        core::string_tables::clearCacheForTesting();
        WindowTest::TearDown();
    }

    // A plain delegate with the default answers. The fixture holds it so that it lives as long as
    // the fields made in the test.
    std::shared_ptr<ui::TextFieldDelegate> screen = std::make_shared<ui::TextFieldDelegate>();
};

TEST_F(ThemeFieldsTest, PersonAndPlaceFieldsTakeTheirPlaceholderAndLimitFromTheDocumentsStrings) {
    using Factory = std::shared_ptr<InputMaskTextField> (*)(Theme::FieldDelegate, const ZTLocalizedStrings&);
    // The three factories have the same signature, so plain function pointers let a single loop
    // run the same checks on each of them.
    const struct {
        Factory make;
        const char* ru;
        const char* uk;
        long length;
    } cases[] = {
        {&Theme::lastNameTextFieldWithDelegate, "Фамилия", "Прізвище", 30},
        {&Theme::firstNameTextFieldWithDelegate, "Имя", "Ім’я", 30},
        {&Theme::birthPlaceTextFieldWithDelegate, "Место рождения", "Місце народження", 150},
    };
    const auto ru = ZTLocalizedStrings::localizedStringsForLanguage("ru");
    const auto uk = ZTLocalizedStrings::localizedStringsForLanguage("uk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ru);
        // The language comes from the strings object passed in, not from a global setting: the
        // same delegate gives a Russian and a Ukrainian field side by side.
        const auto field = c.make(screen, *ru);
        EXPECT_EQ(field->placeholder(), c.ru);
        EXPECT_EQ(c.make(screen, *uk)->placeholder(), c.uk);
        EXPECT_EQ(field->inputLength(), c.length);
        EXPECT_EQ(field->font(), Theme::fontWithSize(16));
        EXPECT_EQ(field->clearButtonMode(), EditTextFieldClearButtonMode::WhileEditing);
        EXPECT_EQ(field->traits().capitalization, ui::Capitalization::Sentences);
        // The limit holds while typing.
        host.window()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        // Types five characters too many, for example 35 for a limit of 30, and expects the last
        // five to be dropped. The letter is ASCII, so the byte count from size() equals the number
        // of characters.
        host.typeText(std::string(static_cast<std::size_t>(c.length) + 5, 'x'));
        EXPECT_EQ(field->text().size(), static_cast<std::size_t>(c.length));
        // Taken out of the window so that the next case starts without this field.
        field->removeFromSuperview();
    }
    const auto photo = Theme::photoTextFieldWithDelegate(screen, *ru);
    EXPECT_EQ(photo->placeholder(), "Фотография");
    EXPECT_TRUE(photo->disclosureIndicatorVisible());
    EXPECT_FALSE(photo->isCaretVisible());
    EXPECT_EQ(Theme::nameTextFieldWithDelegate(screen)->placeholder(), "Название документа");
    // The optional last argument is the input mask, which the field keeps exactly as given.
    const auto masked =
        Theme::textFieldWithPlaceholder("Серия", ui::KeyboardType::NumberPad, screen, std::string("nn nn"));
    EXPECT_EQ(masked->inputMask(), "nn nn");
    EXPECT_EQ(masked->traits().keyboardType, ui::KeyboardType::NumberPad);
}

TEST_F(ThemeFieldsTest, PickerFieldsShareTheirLookAndTheDatePicker) {
    // The two fields differ only in the final flag, which puts a "not set" row on top and so moves
    // the first value from row 0 to row 1.
    const auto without = Theme::pickerTextFieldWithPlaceholder("Гражданство", screen, {"Россия", "Украина"});
    const auto with =
        Theme::pickerTextFieldWithPlaceholder("Гражданство", screen, {"Россия", "Украина"}, true);
    EXPECT_EQ(without->picker()->indexOfValue(PickerValue("Россия")), 0);
    EXPECT_EQ(with->picker()->indexOfValue(PickerValue("Россия")), 1); // one row lower
    EXPECT_EQ(with->picker()->notSetOptionTitle(), "Не выбрано");
    for (const EditTextField* field :
         {static_cast<EditTextField*>(without.get()), static_cast<EditTextField*>(with.get())}) {
        EXPECT_TRUE(field->disclosureIndicatorVisible());
        EXPECT_FALSE(field->isCaretVisible());
        EXPECT_EQ(field->clearButtonMode(), EditTextFieldClearButtonMode::WhileEditing);
        // With pasting refused, the clipboard cannot put in a text that the wheel does not list.
        EXPECT_FALSE(field->canPerformAction(ui::EditAction::Paste));
    }

    const auto year = Theme::yearPickerTextFieldWithPlaceholder("Год", screen);
    EXPECT_FALSE(year->object()); // unset until a pick
    EXPECT_EQ(year->text(), "");
    // The wheel rests on the current year while the field's value is still empty. The selected row
    // alone therefore does not mean that the user has picked something.
    const int row = year->pickerView()->selectedRow(0);
    EXPECT_EQ(year->picker()->valueAtIndex(row), PickerValue(static_cast<long long>(core::currentYear())));

    const auto ruDate = Theme::dateTextFieldWithPlaceholder("Дата выдачи", screen, "ru");
    // Must be checked before the Ukrainian field is made, because each new date field sets the
    // language of the shared picker.
    EXPECT_EQ(Theme::sharedDatePicker()->localeIdentifier(), "ru");
    const auto ukDate = Theme::dateTextFieldWithPlaceholder("Дата видачі", screen, "uk");
    EXPECT_EQ(ruDate->picker(), ukDate->picker());                  // one picker for all
    EXPECT_EQ(Theme::sharedDatePicker()->localeIdentifier(), "uk"); // the latest field's language
    EXPECT_TRUE(ukDate->disclosureIndicatorVisible());
    EXPECT_FALSE(ukDate->isCaretVisible());
    EXPECT_EQ(ukDate->clearButtonMode(), EditTextFieldClearButtonMode::WhileEditing);
}

// Each case gets a row 540 wide, and the right end of its text area is measured. An editor field
// must end between 0 and 40 points short of the padding: with a padding of 15, for instance,
// between 485 and 525. The settings field must reach 540 exactly.
TEST_F(ThemeFieldsTest, EditorFieldsKeepALongValueOffTheRightEdgeAndSettingsFieldsKeepTheirWidth) {
    const auto ru = ZTLocalizedStrings::localizedStringsForLanguage("ru");
    constexpr double kSheetWidth = 540; // the tablet's form sheet
    const double padding = Theme::dorvellaControlPadding();
    const struct {
        const char* what;
        std::shared_ptr<EditTextField> field;
        bool editorRow;
    } cases[] = {
        {"text", Theme::textFieldWithPlaceholder("Адрес", ui::KeyboardType::Default, screen), true},
        {"limited text", Theme::registrationPlaceTextFieldWithDelegate(screen, *ru), true},
        {"photo", Theme::photoTextFieldWithDelegate(screen, *ru), true},
        {"picker", Theme::pickerTextFieldWithPlaceholder("Кем выдан", screen, {"Россия"}), true},
        {"date", Theme::dateTextFieldWithPlaceholder("Дата выдачи", screen, "ru"), true},
        // A settings row's own field: its short right-aligned value needs the whole width.
        {"settings detail", EditTextField::create(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& row = *c.field;
        row.setFrame({0, 150, kSheetWidth, 44});
        host.window()->addSubview(c.field);
        row.layoutIfNeeded();
        // Measured before editing starts, so the clear button does not yet affect the result.
        const gfx::Rect text = row.textRectForBounds(row.bounds());
        if (!c.editorRow) {
            EXPECT_DOUBLE_EQ(text.maxX(), kSheetWidth);
            row.removeFromSuperview();
            continue;
        }
        EXPECT_LE(text.maxX(), kSheetWidth - padding);
        EXPECT_GE(text.maxX(), kSheetWidth - padding - 40) << "not needlessly short";
        // Not every field has an arrow; where there is one, the text has to stop before it.
        if (const auto& arrow = row.disclosureIndicatorImageView()) {
            EXPECT_LT(text.maxX(), arrow->frame().x()) << "short of the arrow";
        }
        // While edited, short of the clear button's picture.
        if (row.canBecomeFirstResponder() && row.isCaretVisible()) {
            // The value is long enough to press against the right edge. Focus makes the clear
            // button appear, and the second layout places it before its frame is read.
            row.setText("Санкт-Петербург, Васильевский остров, 14-я линия, дом 97, корпус 2, квартира 15");
            ASSERT_TRUE(row.becomeFirstResponder());
            row.layoutIfNeeded();
            ASSERT_TRUE(row.clearButton());
            const auto& button = *row.clearButton();
            // The limit is the left edge of the picture, not of the button, whose frame may be
            // wider. With the button centred at 500 and a picture 20 wide, text may reach 490.
            // Without a picture the limit is the button's centre.
            const double picture = button.currentImage() ? button.currentImage()->width() : 0;
            EXPECT_LE(row.textRectForBounds(row.bounds()).maxX(), button.frame().midX() - picture / 2);
            // Editing ends before the row leaves the window, so the next case does not start with
            // focus on a removed field.
            row.resignFirstResponder();
        }
        row.removeFromSuperview();
    }
}

} // namespace
