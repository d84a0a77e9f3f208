/*
 * Drives the categories screen of the new-format licence editor with taps and checks what reaches
 * the summary row, the editor's own list and the saved document. A test presents the editor, opens
 * the screen from the summary button, flips the switches of its rows and pops the screen again.
 * The summary title follows a switch at once, but selectedCategories() gets its value when the
 * screen closes, so the tests call leave() before they read the list or save. The last test stays
 * on the editor itself and checks its photo size, font size, creation event and derived expiry
 * date.
 */
#include "VehicleEditorsTestSupport.h"
#include "editing/editors/EditDrivingLicenseCategoriesViewController.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "platform/ui/Switch.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using model::DRuDLNCategory;
using model::DRuDLNCategoryType;
using model::DRuDrivingLicenseNew;
using vehicletest::gmt;
using vehicletest::saveWith;
using vehicletest::storeDocument;

// Keeps the order of the list, because the tests compare order as well as content. A category
// without a type becomes "(none)", so a wrong entry shows up in the failure message instead of
// dereferencing null.
std::vector<std::string> namesOf(const std::vector<DRuDLNCategory>& categories) {
    std::vector<std::string> names;
    for (const auto& category : categories)
        names.push_back(category.type() ? category.type()->name() : "(none)");
    return names;
}

// The type is looked up by code; in the tests below 1 is B, 9 is A1 and 13 is C1E. Without the
// second argument the notes stay unset, which differs from an empty text.
DRuDLNCategory categoryOf(int code, std::optional<std::string> notes = std::nullopt) {
    DRuDLNCategory category;
    category.setType(DRuDLNCategoryType::objectForCode(code));
    category.setNotes(std::move(notes));
    return category;
}

// A new-format licence editor on the phone and the categories screen it opens.
class CategoriesScreenTest : public vehicletest::NewEditorTest<EditRuDrivingLicenseNewViewController> {
protected:
    std::shared_ptr<SettingsButton> summary() const { return editor->licenceEdit()->categories.control(); }
    // Goes in as a user does, through the summary row, and settles before asking for the top
    // controller so that the push is over. EXPECT_TRUE does not end the test and a wrong
    // controller gives null, so callers must assert on the result.
    std::shared_ptr<EditDrivingLicenseCategoriesViewController> openScreen() {
        drive.tap(summary());
        EditorHarness::settle();
        auto screen = std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewController>(
            app.navigation->topViewController());
        EXPECT_TRUE(screen) << "the summary row opened no categories screen";
        return screen;
    }
    // Finds a row by the name of its category type, not by its position. An unknown name records a
    // failure and returns null, and turn() dereferences the result at once, so the name must be
    // one the screen offers.
    std::shared_ptr<DrivingLicenseCategoryEditControls>
    row(const EditDrivingLicenseCategoriesViewController& screen, const std::string& name) const {
        for (const auto& r : screen.rows())
            if (r->categoryType()->name() == name)
                return r;
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // Flips the switch instead of setting a state: a second call for the same name closes the row
    // again.
    void turn(const EditDrivingLicenseCategoriesViewController& screen, const std::string& name) {
        drive.toggle(row(screen, name)->on()->switchControl());
    }
    // Closing the screen is what hands the list to the editor; settling lets that finish before a
    // test reads it.
    void leave() {
        app.navigation->popViewController(false);
        EditorHarness::settle();
    }
};

TEST_F(CategoriesScreenTest, TheListComesBackInRowOrderWhateverTheOrderOfTheSwitches) {
    app.present(editor);
    EXPECT_EQ(summary()->title(), "Категории");
    EXPECT_EQ(summary()->titleColor(), Theme::textFieldPlaceholderColor());
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    std::vector<std::string> offered;
    for (const auto& r : screen->rows())
        offered.push_back(r->on()->title());
    EXPECT_EQ(offered,
              (std::vector<std::string>{"A", "B", "C", "D", "BE", "CE", "DE", "Трамвай", "Троллейбус"}));
    // C goes on before A on purpose: a list kept in the order of the taps would read "C, A" here.
    turn(*screen, "C");
    EXPECT_EQ(summary()->title(), "C") << "the summary follows every switch at once";
    turn(*screen, "A");
    EXPECT_EQ(summary()->title(), "A, C");
    EXPECT_EQ(summary()->titleColor(), Theme::blueTintColor());
    EXPECT_FALSE(editor->selectedCategories()) << "the list itself waits for the screen to close";
    leave();
    ASSERT_TRUE(editor->selectedCategories());
    EXPECT_EQ(namesOf(*editor->selectedCategories()), (std::vector<std::string>{"A", "C"}));
    const auto saved = std::dynamic_pointer_cast<DRuDrivingLicenseNew>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved && saved->categories());
    EXPECT_EQ(namesOf(*saved->categories()), (std::vector<std::string>{"A", "C"}));
}

TEST_F(CategoriesScreenTest, ARowSwitchedOnAndOffAgainLeavesNoCategory) {
    app.present(editor);
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    turn(*screen, "B");
    turn(*screen, "B");
    EXPECT_EQ(summary()->title(), "Категории");
    EXPECT_EQ(summary()->titleColor(), Theme::textFieldPlaceholderColor());
    leave();
    const auto saved = std::dynamic_pointer_cast<DRuDrivingLicenseNew>(saveWith(app, "Добавить"));
    ASSERT_TRUE(saved);
    // Both no list at all and an empty list count as "no category".
    EXPECT_FALSE(saved->categories() && !saved->categories()->empty());
}

TEST_F(CategoriesScreenTest, ClosingARowHidesItsFieldsAndKeepsWhatTheyHold) {
    app.present(editor);
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    const auto b = row(*screen, "B");
    turn(*screen, "B");
    EXPECT_DOUBLE_EQ(b->dates.delivery.control()->frame().height(), 44);
    EXPECT_DOUBLE_EQ(b->notes.control()->frame().height(), 44);
    vehicletest::pickDate(drive, *editor, b->dates.delivery.control(), gmt(2010, 5, 4));
    // The text has 32 characters, so the limit of 30 drops exactly the two exclamation marks.
    drive.type(b->notes.control(), "СТАЖ С 2010 ГОДА И ЕЩЁ ДЛИННЕЕ!!");
    EXPECT_EQ(b->notes.control()->text(), "СТАЖ С 2010 ГОДА И ЕЩЁ ДЛИННЕЕ") << "notes hold 30 characters";
    // Switching off with the keyboard on the row's notes takes the keyboard away.
    ASSERT_TRUE(b->notes.control()->isFirstResponder());
    turn(*screen, "B");
    EXPECT_FALSE(b->notes.control()->isFirstResponder());
    for (const auto& control : {std::static_pointer_cast<ui::View>(b->dates.delivery.control()),
                                std::static_pointer_cast<ui::View>(b->dates.expiration.control()),
                                std::static_pointer_cast<ui::View>(b->notes.control())}) {
        EXPECT_DOUBLE_EQ(control->frame().height(), 0);
        EXPECT_DOUBLE_EQ(control->alpha(), 0);
    }
    // The closed row still holds a date and notes, yet it yields no category: the switch decides,
    // not the contents of the fields.
    EXPECT_TRUE(screen->categories().empty());
    turn(*screen, "B");
    EXPECT_EQ(b->notes.control()->text(), "СТАЖ С 2010 ГОДА И ЕЩЁ ДЛИННЕЕ");
    leave();
    ASSERT_TRUE(editor->selectedCategories());
    ASSERT_EQ(editor->selectedCategories()->size(), 1u);
    const auto& category = editor->selectedCategories()->front();
    // Code 1 is B, the one row left open; the date and notes entered before it was closed must
    // arrive with it.
    EXPECT_EQ(category.type()->code(), 1);
    EXPECT_EQ(category.notes(), "СТАЖ С 2010 ГОДА И ЕЩЁ ДЛИННЕЕ");
    ASSERT_TRUE(category.dates());
    EXPECT_EQ(category.dates()->delivery(), gmt(2010, 5, 4));
}

TEST_F(CategoriesScreenTest, PreviousAndNextStepOverClosedRows) {
    app.present(editor);
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    turn(*screen, "A");
    turn(*screen, "D");
    const auto a = row(*screen, "A");
    const auto d = row(*screen, "D");
    drive.tap(a->notes.control());
    ASSERT_TRUE(a->notes.control()->isFirstResponder());
    EXPECT_TRUE(screen->keyboardAccessoryInputView()->isNextActionEnabled());
    screen->toNextEdit();
    EditorHarness::settle();
    EXPECT_TRUE(d->dates.delivery.control()->isFirstResponder()) << "B and C are closed";
    // Arriving by the bar must leave the date empty, unlike a tap, which would take the day the
    // wheel shows.
    EXPECT_TRUE(d->dates.delivery.control()->isEmpty()) << "a date reached by the bar picks no day";
    screen->toPreviousEdit();
    EditorHarness::settle();
    EXPECT_TRUE(a->notes.control()->isFirstResponder());
    drive.tap(d->notes.control());
    EXPECT_FALSE(screen->keyboardAccessoryInputView()->isNextActionEnabled()) << "no open row after D";
    leave();
    ASSERT_TRUE(editor->selectedCategories());
    // D's issue date had the focus for a while, so this makes sure that passing through it stored
    // nothing.
    for (const auto& category : *editor->selectedCategories())
        EXPECT_FALSE(category.dates() && category.dates()->delivery()) << category.type()->name();
}

TEST_F(CategoriesScreenTest, CategoriesTheScreenDoesNotOfferComeBackUnchangedAfterTheRows) {
    auto licence = std::make_shared<DRuDrivingLicenseNew>();
    // A1 and C1E are not on the Russian screen.
    licence->setCategories(
        std::vector<DRuDLNCategory>{categoryOf(9, "с 2001"), categoryOf(1, "с 2005"), categoryOf(13)});
    storeDocument(app, licence);
    app.present(editor, licence);
    // Before any switch is touched the summary follows the stored order 9, 1, 13.
    EXPECT_EQ(summary()->title(), "A1, B, C1E");
    const auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(row(*screen, "B")->isExpanded());
    EXPECT_EQ(row(*screen, "B")->notes.control()->text(), "с 2005");
    turn(*screen, "A");
    // After a switch the rows come first in screen order (A, B), then the categories without a row
    // in their stored order (A1, C1E).
    EXPECT_EQ(summary()->title(), "A, B, A1, C1E");
    leave();
    ASSERT_EQ(saveWith(app, "Сохранить"), licence);
    ASSERT_TRUE(licence->categories());
    EXPECT_EQ(namesOf(*licence->categories()), (std::vector<std::string>{"A", "B", "A1", "C1E"}));
    // Index 1 is B and index 2 is A1 in the new order, so the notes must have moved along with
    // their categories.
    EXPECT_EQ((*licence->categories())[1].notes(), "с 2005");
    EXPECT_EQ((*licence->categories())[2].notes(), "с 2001");
}

TEST_F(CategoriesScreenTest, TheLicenceOwnHooksTheEventAndTheExpiry) {
    vehicletest::CreationEvents events{app};
    app.present(editor);
    EXPECT_EQ(editor->scaledPhotoSize(), (gfx::Size{192, 254}));
    EXPECT_DOUBLE_EQ(editor->navigationBarFontSize(), 16);
    const auto delivery = vehicletest::field<DatePickerTextField>(app, "Дата выдачи");
    const auto expiration = vehicletest::field<DatePickerTextField>(app, "Действительно до");
    ASSERT_TRUE(delivery && expiration);
    vehicletest::pickDate(drive, *editor, delivery, gmt(2012, 2, 29));
    // Ten years after 29 February 2012 is a day that 2022 lacks, so the expiry rolls over to 1
    // March.
    EXPECT_EQ(expiration->date(), gmt(2022, 3, 1));
    ASSERT_TRUE(saveWith(app, "Добавить"));
    EXPECT_EQ(events.labels(), std::vector<std::string>{"Create RuDrivingLicenseNew"});
}

} // namespace
