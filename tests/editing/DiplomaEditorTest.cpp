/*
 * Checks the diploma form from both ends: what a user sees in it and what the saved DRuDiploma
 * holds. One table of rows pairs a field and a gesture with a reader of the saved document, the
 * expected stored text and the expected shown text, and it feeds both the round-trip test and the
 * picture test. The other tests cover the defaults of a new diploma, the shapes of the fields, and
 * the captions of the two degree lines, which depend on the kind of diploma and so need the
 * controls themselves.
 */
#include "EditingPictures.h"
#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/editors/EditRuDiplomaViewController.h"
#include "editing/editors/RuDiplomaEditControls.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuDiploma.h"
#include "platform/ui/PickerView.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::field;
using edittest::Gesture;
using edittest::RoundTripRow;
using edittest::stored;
using model::DPerson;
using model::DRuDDegree;
using model::DRuDiploma;
using model::DRuDKind;

// The getter is captured by value because the reader runs long after this call has returned.
edittest::StoredReader degree(const std::optional<std::string>& (DRuDDegree::*get)() const) {
    return stored<DRuDiploma>([get](const DRuDiploma& d) { return field(d.degree(), get); });
}
// A diploma without a degree reads as a null kind, so the degree is never dereferenced when
// absent. The rows give the kind by its code: "2" for a master's diploma, "0" for a specialist's.
edittest::StoredReader kind() {
    return stored<DRuDiploma>([](const DRuDiploma& d) {
        return d.degree() ? d.degree()->kind() : std::shared_ptr<const DRuDKind>();
    });
}
edittest::StoredReader
institution(const std::optional<std::string>& (model::DRuDEducationalInstitution::*get)() const) {
    return stored<DRuDiploma>([get](const DRuDiploma& d) { return field(d.educationalInstitution(), get); });
}
constexpr auto holderValue = edittest::holderReader<DRuDiploma>();

// Every control of a master's diploma with honours; the kind field has no placeholder, and the
// degree lines are found by the master's captions once that kind is picked.
const std::vector<RoundTripRow> kDiplomaRows = edittest::joined({
    {
        {"Рег. номер", Gesture::Type, "1077-АБ/12345678",
         stored<DRuDiploma>([](const auto& d) { return d.registrationNumber(); }), "1077-АБ/1234567",
         "1077-АБ/1234567"},
        edittest::dateRow("Дата выдачи", "30.06.2012", stored<DRuDiploma>([](const auto& d) {
                              // The issue date sits inside the dates group and is reached through
                              // field(), while the board's date further down is read from the
                              // diploma itself.
                              return field(d.dates(), &model::DDates::delivery);
                          }),
                          "30 июня 2012"),
        edittest::typedRow("Город", "Москва", institution(&model::DRuDEducationalInstitution::town)),
        edittest::typedRow("Учебное заведение", "МГУ им. М. В. Ломоносова",
                           institution(&model::DRuDEducationalInstitution::name)),
        {"", Gesture::PickTitle, "Диплом магистра", kind(), "2", "Диплом магистра"},
        {"Диплом с отличием", Gesture::Toggle, "",
         stored<DRuDiploma>([](const auto& d) { return d.isCumLaude(); }), "yes", "on"},
        {"Серия", Gesture::Type, "ВСГ 12", stored<DRuDiploma>([](const auto& d) { return d.serial(); }),
         "ВСГ 1", "ВСГ 1"},
        {"Номер", Gesture::Type, "12345678", stored<DRuDiploma>([](const auto& d) { return d.number(); }),
         "1234567", "1234567"},
        edittest::dateRow("Дата решения ГАК", "20.06.2012",
                          stored<DRuDiploma>([](const auto& d) { return d.stateCertificationBoardDate(); }),
                          "20 июня 2012"),
    },
    edittest::nameRows(holderValue, "Смирнова", "Елена", "Олеговна"),
    {
        edittest::typedRow("Степень Магистра", "Магистр техники и технологии",
                           degree(&DRuDDegree::qualification)),
        edittest::typedRow("По направлению", "Прикладная математика", degree(&DRuDDegree::discipline)),
    },
});

// The order of the rows matters: an untouched form shows "Квалификация", so the row for "Степень
// Магистра" finds its field only after the row that picks the master's kind.
TEST(EditorRoundTrip, RuDiploma) {
    edittest::runEditorRoundTripOnEveryLook(DRuDiploma::type()->code(), kDiplomaRows);
}

// A diploma saved untouched is a specialist's, without honours.
TEST(DiplomaEditor, ANewDiplomaIsASpecialistsWithoutHonours) {
    // No gesture is made, so what is saved comes from the form's own defaults. The kind and the
    // honours are stored as real values, 0 and "no", while the empty qualification is stored as
    // nothing.
    const RoundTripRow rows[] = {
        {"", Gesture::None, "", kind(), "0", "Диплом специалиста"},
        {"Диплом с отличием", Gesture::None, "",
         stored<DRuDiploma>([](const auto& d) { return d.isCumLaude(); }), "no", "off"},
        {"Квалификация", Gesture::None, "", degree(&DRuDDegree::qualification), edittest::kNone, ""},
    };
    edittest::runEditorRoundTrip(DRuDiploma::type()->code(), rows);
}

struct Captions {
    std::string qualification;
    std::string discipline;
};

// The titles of the blocks of the degree lines and the lines' placeholders.
Captions shownCaptions(const EditRuDiplomaViewController& editor) {
    // A cast to a reference throws if the form has other controls, which fails the test at once.
    const auto& degree = dynamic_cast<RuDiplomaEditControls&>(*editor.documentEdit()).degree;
    const auto view = editor.editView();
    const auto caption = [&](const TextEditControl& slot) {
        // The block is looked up by its control, not by its caption, since the caption is the
        // thing being measured.
        const auto block = view->editorBlockForEditControl(slot.control().get());
        // An ASSERT can't be used in a lambda that returns a string, so a missing block is
        // recorded as a failure and the lines below must still cope with null.
        EXPECT_TRUE(block);
        EXPECT_EQ(block ? block->titleLabel()->text() : "", slot.control()->placeholder());
        return block ? block->title() : std::string();
    };
    return {caption(degree.qualification), caption(degree.discipline)};
}

// The degree lines follow the kind picked; what was typed stays.
TEST(DiplomaEditor, TheDegreeCaptionsFollowTheKind) {
    EditorHarness app;
    const auto editor = EditRuDiplomaViewController::create();
    app.present(editor);
    // Taken once and used after every pick, so it relies on the form keeping the same controls
    // when the kind changes.
    auto& degree = dynamic_cast<RuDiplomaEditControls&>(*editor->documentEdit()).degree;
    const auto kindField = std::dynamic_pointer_cast<PickerTextField>(degree.kind.control());
    ASSERT_TRUE(kindField);
    EXPECT_EQ(kindField->text(), "Диплом специалиста");
    EXPECT_EQ(kindField->clearButtonMode(), EditTextFieldClearButtonMode::Never);
    const auto initial = shownCaptions(*editor);
    EXPECT_EQ(initial.qualification, "Квалификация");
    EXPECT_EQ(initial.discipline, "По специальности");

    dvtest::Driver user(*app.host);
    // Typed before any kind is picked, so each pass of the loop below can check that the text
    // outlived the change.
    user.type(degree.qualification.control(), "Инженер");
    user.tap(kindField);
    const auto wheel = dvtest::ViewFinder(app.host->window()).ofClass<ui::PickerView>();
    ASSERT_EQ(wheel->numberOfRows(0), 3);
    // A row is not the kind's code: the specialist's diploma is row 1 here but is saved with code
    // 0. That is why the kinds are picked by title.
    EXPECT_EQ(wheel->titleForRow(0, 0), "Диплом бакалавра");
    EXPECT_EQ(wheel->titleForRow(1, 0), "Диплом специалиста");
    EXPECT_EQ(wheel->titleForRow(2, 0), "Диплом магистра");
    // The form opens on the specialist's kind, so that one comes last: each pick is then a real
    // change, and the final one checks the way back to the first captions.
    const struct {
        const char* kind;
        Captions captions;
    } cases[] = {
        {"Диплом бакалавра", {"Степень Бакалавра", "По направлению"}},
        {"Диплом магистра", {"Степень Магистра", "По направлению"}},
        {"Диплом специалиста", {"Квалификация", "По специальности"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        user.pickTitle(wheel, c.kind);
        const auto shown = shownCaptions(*editor);
        EXPECT_EQ(shown.qualification, c.captions.qualification);
        EXPECT_EQ(shown.discipline, c.captions.discipline);
        EXPECT_EQ(degree.qualification.control()->text(), "Инженер");
    }
}

// A stored diploma shows its kind's captions at once; one stored without a kind shows the
// specialist's captions and an empty kind.
TEST(DiplomaEditor, AStoredDiplomaShowsItsKindsCaptions) {
    // Without a stored kind the captions fall back to the specialist's, but the kind field must
    // stay empty and not show the default a new diploma gets.
    const struct {
        std::shared_ptr<const DRuDKind> kind;
        const char* shownKind;
        Captions captions;
    } cases[] = {
        {DRuDKind::objectForCode(2), "Диплом магистра", {"Степень Магистра", "По направлению"}},
        {nullptr, "", {"Квалификация", "По специальности"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownKind);
        EditorHarness app;
        auto diploma = std::make_shared<DRuDiploma>();
        DRuDDegree stored;
        stored.setKind(c.kind);
        stored.setQualification(std::string("Магистр"));
        diploma->setDegree(stored);
        // Honours are off in a new diploma, so the switch being on proves the form was filled from
        // this one, even where the captions match a new form's.
        diploma->setCumLaude(true);
        const auto editor = EditRuDiplomaViewController::create();
        app.present(editor, diploma);
        const auto& controls = dynamic_cast<RuDiplomaEditControls&>(*editor->documentEdit());
        EXPECT_EQ(controls.degree.kind.control()->text(), c.shownKind);
        EXPECT_TRUE(controls.cumLaude.control()->isSwitchOn());
        const auto shown = shownCaptions(*editor);
        EXPECT_EQ(shown.qualification, c.captions.qualification);
        EXPECT_EQ(shown.discipline, c.captions.discipline);
    }
}

// The lengths are those the round-trip rows run into: the 16 characters of "1077-АБ/12345678" are
// cut to 15, "ВСГ 12" to 5 and "12345678" to 7. They count characters, not bytes. The last two
// captions are the specialist's, as the form opens on that kind.
const edittest::FieldShape kDiplomaShapes[] = {
    {"Рег. номер", ui::KeyboardType::NumbersAndPunctuation, 15L},
    {"Город", ui::KeyboardType::Default, 100L},
    {"Учебное заведение", ui::KeyboardType::Default, 300L},
    {"Серия", ui::KeyboardType::Default, 5L, true},
    {"Номер", ui::KeyboardType::NumberPad, 7L},
    {"Фамилия", ui::KeyboardType::Default, 30L},
    {"Квалификация", ui::KeyboardType::Default, 50L},
    {"По специальности", ui::KeyboardType::Default, 200L},
};

TEST(DiplomaEditor, FieldsAreShapedAsTheFormSays) {
    EditorHarness app;
    const auto editor = edittest::presentWithShapes<EditRuDiplomaViewController>(app, kDiplomaShapes);
    EXPECT_EQ(editor->title(), "Диплом");
}

// The round-trip rows fill the form here too, so changing a value in them also changes what the
// pictures show.
TEST(EditingPictures, RuDiplomaEditorFilled) {
    edittest::expectFilledEditorPictures(DRuDiploma::type()->code(), kDiplomaRows, "ru-diploma-editor");
}

} // namespace
