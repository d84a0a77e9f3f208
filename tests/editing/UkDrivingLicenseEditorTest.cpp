/*
 * Exercises the Ukrainian driving licence editor on a phone: its categories screen, field limits,
 * automatic expiry date and title. The fixture starts the program in Ukrainian and creates the
 * editor, which each fixture test presents with a new licence or a stored one. Category changes
 * are made on a pushed screen, flow back into the editor's summary button, and reach the document
 * once the bar's button is tapped. A separate test checks the title in both program languages.
 */
#include "VehicleEditorsTestSupport.h"
#include "editing/editors/EditDrivingLicenseCategoriesViewController.h"
#include "editing/editors/EditUkDrivingLicenseViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "model/documents/DUkDrivingLicense.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using vehicletest::field;
using vehicletest::gmt;
using vehicletest::saveWith;
using vehicletest::storeDocument;

// Declaration order matters here: drive is built on app's host, and the editor is created once the
// harness has set up the program in Ukrainian.
class UkDrivingLicenseEditorTest : public ::testing::Test {
protected:
    EditorHarness app{gfx::Idiom::Phone, "uk"};
    dvtest::Driver drive{*app.host};
    std::shared_ptr<EditUkDrivingLicenseViewController> editor = EditUkDrivingLicenseViewController::create();

    // The button on the editor that opens the categories screen. Its title doubles as the summary:
    // Категорії while nothing is chosen, then the chosen names, such as "A1, A".
    std::shared_ptr<SettingsButton> summary() const { return editor->licenceEdit()->categories.control(); }
};

TEST_F(UkDrivingLicenseEditorTest, TheCategoriesKeepTheLicencesOwnOrder) {
    app.present(editor);
    EXPECT_EQ(summary()->title(), "Категорії");
    drive.tap(summary());
    EditorHarness::settle();
    const auto screen = std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewController>(
        app.navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "Відкриті категорії");
    std::vector<std::string> offered;
    for (const auto& row : screen->rows())
        offered.push_back(row->on()->title());
    // The offered order is fixed: each lighter class comes before its full one, the trailer
    // classes follow D, and T is last. The rows are addressed by index below, so index 0 is A1 and
    // index 1 is A.
    EXPECT_EQ(offered, (std::vector<std::string>{"A1", "A", "B1", "B", "C1", "C", "D1", "D", "BE", "C1E",
                                                 "CE", "D1E", "DE", "T"}));
    // The Ukrainian row's date placeholders come from the licence's own strings.
    EXPECT_EQ(screen->rows()[0]->dates.delivery.control()->placeholder(), "Діє з");
    // A is switched on before A1 on purpose. The summary and the saved licence must still list A1
    // first, which shows that the order comes from the rows and not from the taps.
    drive.toggle(screen->rows()[1]->on()->switchControl());
    drive.toggle(screen->rows()[0]->on()->switchControl());
    EXPECT_EQ(summary()->title(), "A1, A");
    // The summary has already changed while the categories screen was on top. The pop brings the
    // editor back, so that its own bar button can be tapped to save.
    app.navigation->popViewController(false);
    EditorHarness::settle();
    const auto saved = std::dynamic_pointer_cast<model::DUkDrivingLicense>(saveWith(app, "Додати"));
    ASSERT_TRUE(saved && saved->categories());
    ASSERT_EQ(saved->categories()->size(), 2u);
    EXPECT_EQ((*saved->categories())[0].type()->name(), "A1");
    EXPECT_EQ((*saved->categories())[1].type()->name(), "A");
}

TEST_F(UkDrivingLicenseEditorTest, TheTramAndTrolleybusStayThoughTheScreenDoesNotOfferThem) {
    auto licence = std::make_shared<model::DUkDrivingLicense>();
    std::vector<model::DRuDLNCategory> categories(2);
    // The stored pair accounts for B and the tram in the final list, and the tram has no row on
    // the screen. Switching on the first row adds A1, which must come out ahead of both although
    // it was added last.
    categories[0].setType(model::DRuDLNCategoryType::objectForCode(7));
    categories[1].setType(model::DRuDLNCategoryType::objectForCode(1));
    licence->setCategories(categories);
    storeDocument(app, licence);
    app.present(editor, licence);
    drive.tap(summary());
    EditorHarness::settle();
    const auto screen = std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewController>(
        app.navigation->topViewController());
    ASSERT_TRUE(screen);
    drive.toggle(screen->rows()[0]->on()->switchControl());
    app.navigation->popViewController(false);
    EditorHarness::settle();
    // This compares pointers: saving a stored licence must update that same object and not hand
    // back a new one. Its button reads Зберегти, while a new licence is saved with Додати.
    ASSERT_EQ(saveWith(app, "Зберегти"), licence);
    std::vector<std::string> names;
    // With no categories set, the loop runs over an empty vector, so the comparison below fails
    // with a readable list instead of an empty optional being dereferenced.
    for (const auto& category : licence->categories().value_or(std::vector<model::DRuDLNCategory>{}))
        names.push_back(category.type()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "B", "Трамвай"}));
}

TEST_F(UkDrivingLicenseEditorTest, LimitsRestrictionsAndTheExpiry) {
    // The event capture is set up before the editor is presented, so that anything sent up to and
    // including the save would be in it.
    vehicletest::CreationEvents events{app};
    app.present(editor);
    const auto delivery = field<DatePickerTextField>(app, "Дата видачі");
    const auto expiration = field<DatePickerTextField>(app, "Дата закінчення строку дії");
    ASSERT_TRUE(delivery && expiration);
    vehicletest::pickDate(drive, *editor, delivery, gmt(2016, 8, 1));
    // The expiry field is never touched. Picking 1 August 2016 as the issue date must fill it with
    // the same day ten years on, 1 August 2026.
    EXPECT_EQ(expiration->date(), gmt(2026, 8, 1));
    // Each input is longer than its field takes: the serial is cut to 5 characters, the number to
    // 6 and the restrictions to 30, in the middle of the last word. The limits count characters,
    // as the five Cyrillic letters of the serial take ten bytes in UTF-8.
    const struct {
        const char* placeholder;
        const char* typed;
        const char* shown;
    } fields[] = {
        {"Серія", "АБВГДЕ", "АБВГД"},
        {"Номер", "12345678", "123456"},
        {"Відмітки", "Окуляри та ще дуже довгий текст обмежень", "Окуляри та ще дуже довгий текс"},
    };
    for (const auto& f : fields) {
        const auto control = field<InputMaskTextField>(app, f.placeholder);
        ASSERT_TRUE(control) << f.placeholder;
        drive.type(control, f.typed);
        EXPECT_EQ(control->text(), f.shown) << f.placeholder;
    }
    const auto saved = std::dynamic_pointer_cast<model::DUkDrivingLicense>(saveWith(app, "Додати"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->restrictions(), "Окуляри та ще дуже довгий текс");
    EXPECT_EQ(saved->serial(), "АБВГД");
    EXPECT_TRUE(events.labels().empty()) << "a Ukrainian licence is created without an event";
}

// The licence's long type name beside the phone's Cancel and Add or Save, in either program language.
TEST(UkDrivingLicenseEditorTitle, TheTypeNameShowsWholeBesideEitherBarButton) {
    // The language is a std::string and not a C string because the trace below joins it with a
    // literal using +.
    for (const std::string language : {"ru", "uk"})
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(language + (stored ? " stored" : " new"));
            EditorHarness app{gfx::Idiom::Phone, language};
            const auto editor = EditUkDrivingLicenseViewController::create();
            if (stored) {
                // An empty licence is enough here: being stored is what makes the bar offer Save
                // instead of Add, which changes the room left for the title.
                const auto licence = std::make_shared<model::DUkDrivingLicense>();
                storeDocument(app, licence);
                app.present(editor, licence);
            } else {
                app.present(editor);
            }
            const auto title = std::dynamic_pointer_cast<ui::Label>(
                dvtest::ViewFinder(app.navigation->navigationBar()).text("Посвiдчення водiя"));
            ASSERT_TRUE(title);
            // Pending layout is carried out first, so that the truncation check looks at the width
            // the label really has beside the buttons.
            title->layoutIfNeeded();
            EXPECT_FALSE(title->textLayout().isTruncated()) << "drawn at " << title->drawnFont().pointSize();
        }
}

} // namespace
