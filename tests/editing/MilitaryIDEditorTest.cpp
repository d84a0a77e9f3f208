/*
 * Drives the military ID editor through a table of rows, each giving a control, a gesture, a
 * value, a reader for the stored field, and the texts expected in the store and on reopening. The
 * same table feeds the full round trip and the pictures of the filled editor, so a changed row
 * touches both. Shorter row lists go through the same round trip for the specialty code's mask and
 * for the wheels left unchosen. The remaining checks present an editor directly and look at its
 * wheel rows, field limits, keyboards, photo size and section titles.
 */
#include "EditingPictures.h"
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/editors/EditRuMilitaryIDViewController.h"
#include "model/documents/DRuMilitaryID.h"
#include "platform/ui/PickerView.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {
namespace military_id_editor {

using edittest::EditorHarness;
using edittest::field;
using edittest::Gesture;
using edittest::kNone;
using edittest::RoundTripRow;
using edittest::stored;
using model::DPerson;
using model::DRuMilitaryID;
using model::DRuMIReserve;

// Passed whole to nameRows and called with a DPerson member for the birth date, so the name rows
// and the date row read from the same holder.
constexpr auto holderValue = edittest::holderReader<DRuMilitaryID>();
// The reserve part can be null, and then the group reads as null too; the rows that expect kNone
// rely on this guard.
edittest::StoredReader reserveGroup() {
    return stored<DRuMilitaryID>([](const DRuMilitaryID& d) {
        return d.reserve() ? d.reserve()->group() : std::shared_ptr<const model::DRuMIReserveGroup>();
    });
}
// Guards a null reserve like the group reader. The stored value is not the wheel's title: picking
// "2" is expected to store "1" and to reopen as "2".
edittest::StoredReader reserveCategory() {
    return stored<DRuMilitaryID>([](const DRuMilitaryID& d) {
        return d.reserve() ? d.reserve()->category() : std::shared_ptr<const model::DRuMIReserveCategory>();
    });
}
// Sits on the document itself, so there is no part to check first. Picking "Д" is expected to
// store "4".
edittest::StoredReader suitability() {
    return stored<DRuMilitaryID>([](const DRuMilitaryID& d) { return d.suitability(); });
}

// Every control; limits tried one character past, the specialty code typed as eight digits.
const std::vector<RoundTripRow> kMilitaryRows = edittest::joined({
    {
        {"Серия", Gesture::Type, "АБ1", stored<DRuMilitaryID>([](const auto& d) { return d.serial(); }), "АБ",
         "АБ"},
        {"Номер", Gesture::Type, "12345678", stored<DRuMilitaryID>([](const auto& d) { return d.number(); }),
         "1234567", "1234567"},
    },
    edittest::nameRows(holderValue, "Кузнецов", "Дмитрий", "Алексеевич"),
    {
        edittest::dateRow("Дата рождения", "07.07.1985", holderValue(&DPerson::birthDate), "07 июля 1985"),
        edittest::typedRow("Место выдачи", "Военный комиссариат г. Тулы",
                           stored<DRuMilitaryID>([](const auto& d) { return d.deliveredBy(); })),
        edittest::dateRow("Дата выдачи", "01.06.2005", stored<DRuMilitaryID>([](const auto& d) {
                              // The issue date lives in the document's dates part, so it is read
                              // through a member pointer, unlike the serial and number, which come
                              // straight off the document.
                              return field(d.dates(), &model::DDates::delivery);
                          }),
                          "01 июня 2005"),
        {"Номер ВУС", Gesture::Type, "1234567",
         stored<DRuMilitaryID>([](const auto& d) { return field(d.vus(), &model::DRuMIVus::number); }),
         "123456", "123456"},
        edittest::typedRow("Код ВУС", "12345678", stored<DRuMilitaryID>([](const auto& d) {
                               // The last argument is the text on reopening: the mask sets a
                               // hyphen after the seventh character, so 12345678 comes back as
                               // 1234567-8.
                               return field(d.vus(), &model::DRuMIVus::code);
                           }),
                           "1234567-8"),
        edittest::typedRow("Воинское звание", "рядовой", stored<DRuMilitaryID>([](const auto& d) {
                               return field(d.rank(), &model::DRuMIRank::rank);
                           })),
        edittest::typedRow("Кем присвоено", "Командир в/ч 12345", stored<DRuMilitaryID>([](const auto& d) {
                               return field(d.rank(), &model::DRuMIRank::awardedBy);
                           })),
        {"Номер приказа", Gesture::Type, "12345678901", stored<DRuMilitaryID>([](const auto& d) {
             // The order hangs off the rank: the inner call yields the order and the outer one
             // reads its number. Eleven digits are typed against a limit of ten, so 12345678901
             // loses its final 1.
             return field(field(d.rank(), &model::DRuMIRank::order), &model::DRuMIOrder::number);
         }),
         "1234567890", "1234567890"},
        edittest::dateRow("Дата приказа", "15.05.2005", stored<DRuMilitaryID>([](const auto& d) {
                              return field(field(d.rank(), &model::DRuMIRank::order),
                                           &model::DRuMIOrder::date);
                          }),
                          "15 мая 2005"),
        {"Категория запаса", Gesture::PickTitle, "2", reserveCategory(), "1", "2"},
        {"Группа учета", Gesture::PickTitle, "ВМФ", reserveGroup(), "1", "ВМФ"},
        edittest::typedRow("Состав", "солдаты", stored<DRuMilitaryID>([](const auto& d) {
                               // Belongs to the same reserve part as the category and group, but
                               // is read in this table alone; those two have named readers because
                               // the not-chosen test uses them as well.
                               return field(d.reserve(), &DRuMIReserve::staff);
                           })),
        {"Категория годности", Gesture::PickTitle, "Д", suitability(), "4", "Д"},
        edittest::typedRow("Комиссариат", "ВК Тульской области",
                           stored<DRuMilitaryID>([](const auto& d) { return d.commissariat(); })),
    },
});

// The expected values depend on the editor's length limits: "АБ1" must come back as "АБ". A
// changed limit has to be changed both in the rows and in kMilitaryShapes.
TEST(EditorRoundTrip, RuMilitaryID) {
    edittest::runEditorRoundTripOnEveryLook(DRuMilitaryID::type()->code(), kMilitaryRows);
}

// The code keeps every character typed but the mask's hyphen and spaces: a capital N or G, a
// bracket or "№" is part of the code, in the store, on reopening and on the page.
TEST(MilitaryIDEditor, TheSpecialtyCodeKeepsEveryTypedLetter) {
    // In the third case "№" takes three bytes in UTF-8, so the hyphen falls before the last N only
    // if the mask counts characters: seven of them make "(12)№5G". The fourth case types the
    // hyphen itself, which must not reach the store.
    const struct {
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"1234567N", "1234567N", "1234567-N"},
        {"G234567N", "G234567N", "G234567-N"},
        {"(12)№5GN", "(12)№5GN", "(12)№5G-N"},
        {"1234567-8", "12345678", "1234567-8"},
    };
    for (const auto& c : cases) {
        // The cases share the same checks, so the typed text is added to a failure message to tell
        // which one broke.
        SCOPED_TRACE(c.typed);
        const RoundTripRow row{"Код ВУС",
                               Gesture::Type,
                               c.typed,
                               stored<DRuMilitaryID>([](const auto& d) { return field(d.vus(), &model::DRuMIVus::code); }),
                               c.stored,
                               c.shown};
        std::shared_ptr<model::DDocument> saved;
        // The single row is passed as a pointer and a count of one. The run also hands back the
        // saved document, so the mask can be checked on the model as well as in the editor.
        edittest::runEditorRoundTrip(DRuMilitaryID::type()->code(), {&row, 1}, {.savedDocument = &saved});
        const auto* military = dynamic_cast<const DRuMilitaryID*>(saved.get());
        // The cast gives null for a missing document or one of another type, so this must stop the
        // test before vus() is dereferenced below.
        ASSERT_TRUE(military && military->vus());
        // What the second page draws in the code's slot.
        EXPECT_EQ(military->vus()->codeWithMask(), c.shown);
    }
}

// The three wheels start on "Не выбрано": untouched, or turned back to it, they store nothing.
TEST(MilitaryIDEditor, TheNotChosenRowStoresNothing) {
    // Only the category wheel is turned; Gesture::None leaves the other two alone, so one run
    // covers both ways of choosing nothing.
    const RoundTripRow rows[] = {
        {"Категория запаса", Gesture::PickTitle, "Не выбрано", reserveCategory(), kNone, ""},
        {"Группа учета", Gesture::None, "", reserveGroup(), kNone, ""},
        {"Категория годности", Gesture::None, "", suitability(), kNone, ""},
    };
    edittest::runEditorRoundTrip(DRuMilitaryID::type()->code(), rows);

    EditorHarness app;
    const auto editor = EditRuMilitaryIDViewController::create();
    app.present(editor);
    dvtest::Driver user(*app.host);
    user.tap(dvtest::ViewFinder(editor->editView()).placeholder("Категория запаса"));
    // The wheel is searched for from the window, not from the edit view that holds the field just
    // tapped.
    const auto wheel = dvtest::ViewFinder(app.host->window()).ofClass<ui::PickerView>();
    // "Не выбрано" takes row 0 and pushes the categories down by one, which is why title "2" is on
    // row 2 while its stored value is "1". The count is asserted before rows 0 to 2 are read.
    ASSERT_EQ(wheel->numberOfRows(0), 3);
    EXPECT_EQ(wheel->titleForRow(0, 0), "Не выбрано");
    EXPECT_EQ(wheel->titleForRow(1, 0), "1");
    EXPECT_EQ(wheel->titleForRow(2, 0), "2");
    EXPECT_EQ(wheel->selectedRow(0), 0);
}

// The third value is a number for a plain length limit or a string for a mask. The limits match
// the cuts in kMilitaryRows: 7 for the number turns 12345678 into 1234567.
const edittest::FieldShape kMilitaryShapes[] = {
    {"Серия", ui::KeyboardType::Default, 2L, true},
    {"Номер", ui::KeyboardType::NumberPad, 7L},
    {"Фамилия", ui::KeyboardType::Default, 30L},
    {"Место выдачи", ui::KeyboardType::Default, 150L},
    {"Номер ВУС", ui::KeyboardType::NumbersAndPunctuation, 6L},
    {"Код ВУС", ui::KeyboardType::NumbersAndPunctuation, std::string("nnnnnnn-n")},
    {"Воинское звание", ui::KeyboardType::Default, 30L},
    {"Кем присвоено", ui::KeyboardType::Default, 150L},
    {"Номер приказа", ui::KeyboardType::NumberPad, 10L},
    {"Состав", ui::KeyboardType::Default, 30L},
    {"Комиссариат", ui::KeyboardType::Default, 150L},
};

TEST(MilitaryIDEditor, FieldsAreShapedAsTheFormSays) {
    EditorHarness app;
    const auto editor = edittest::presentWithShapes<EditRuMilitaryIDViewController>(app, kMilitaryShapes);
    EXPECT_EQ(editor->title(), "Военный билет");
    EXPECT_EQ(editor->scaledPhotoSize(), (gfx::Size{180, 238}));
    // Searches the edit view alone, so a section title must be in the form itself; the screen's
    // own title is checked separately above.
    const auto find = dvtest::ViewFinder(editor->editView());
    for (const char* title :
         {"Военный билет выдан", "Сведения", "Пребывание в запасе", "Мед. освидетельствование"})
        EXPECT_TRUE(find.showsText(title)) << title;
}

TEST(EditingPictures, RuMilitaryIDEditorFilled) {
    edittest::expectFilledEditorPictures(DRuMilitaryID::type()->code(), kMilitaryRows,
                                         "ru-military-id-editor");
}

} // namespace military_id_editor
} // namespace
