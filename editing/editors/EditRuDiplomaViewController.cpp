/*
 * Builds the diploma form from a table of rows and keeps two of its captions in step with the
 * diploma kind. Rows reach their controls through accessors that take the edit controls of the
 * form at hand, so the table holds no state of a particular form. Preparing a new form, filling in
 * a document and picking on the kind wheel each end in updateEditorForDegreeKind, which rewrites
 * the captions of the qualification and the discipline. The overrides for these steps call the
 * base class first and then touch the diploma's own controls.
 */
#include "editing/editors/EditRuDiplomaViewController.h"

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/IdentityEditorSupport.h"
#include "editing/editors/RuDiplomaEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuDiploma.h"

namespace {

using identityrows::holder;
using ui::KeyboardType;

// The kind whose captions the form starts with, and which a new diploma takes.
constexpr int kSpecialistKindCode = 0;

// Looks the kind up by its code at each call. updateEditorForDegreeKind tests the result for null
// before it reads captions from it.
std::shared_ptr<const model::DRuDKind> specialistKind() {
    return model::DRuDKind::objectForCode(kSpecialistKindCode);
}

// Narrows the general controls to those of this form. The cast is to a reference, so controls of
// another type raise std::bad_cast instead of giving null; the row accessors below rely on being
// used with this editor's controls only.
RuDiplomaEditControls& diploma(DocumentEditControls& c) {
    return dynamic_cast<RuDiplomaEditControls&>(c);
}

// The rows in form order, joined from three groups because serial and number come ready-made from
// documentrows. The table is built on the first call and then shared by all diploma editors, so a
// row must not capture a control or anything else that belongs to one form.
const std::vector<EditorControlRow>& ruDiplomaRows() {
    static const auto table = editorrows::joined(
        {{{.blockTitleKey = "diploma.attribute.registration.number.2",
           .control = editorrows::slot(&RuDiplomaEditControls::registrationNumber),
           .factory = editorfactories::textField(),
           .placeholderKey = "diploma.attribute.registration.number.1",
           .keyboard = KeyboardType::NumbersAndPunctuation,
           .limit = 15L},
          {.blockTitleKey = "document.attribute.dates.delivery.2",
           .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
           .factory = editorfactories::dateField(),
           .placeholderKey = "document.attribute.dates.delivery.1"},
          {.blockTitleKey = "diploma.attribute.institution.town",
           .control = [](DocumentEditControls& c) -> EditControlSlot& {
               // The town is a member of a member, which a single pointer to member cannot name,
               // so this row needs a lambda where registrationNumber manages with
               // editorrows::slot.
               return diploma(c).educationalInstitution.town;
           },
           .factory = editorfactories::textField(),
           .placeholderKey = "diploma.attribute.institution.town",
           .limit = 100L},
          {.blockTitleKey = "diploma.attribute.institution",
           .control = [](DocumentEditControls& c) -> EditControlSlot& {
               return diploma(c).educationalInstitution.name;
           },
           .factory = editorfactories::textField(),
           .placeholderKey = "diploma.attribute.institution",
           .limit = 300L},
          {.blockTitleKey = "diploma.attribute.kind",
           .control = [](DocumentEditControls& c) -> EditControlSlot& { return diploma(c).degree.kind; },
           .factory = editorfactories::pickerField(editorfactories::enumValues<model::DRuDKind>()),
           .placeholderKey = ""},
          {.blockTitleKey = "diploma.attribute.cumlaude",
           .control = editorrows::slot(&RuDiplomaEditControls::cumLaude),
           .factory = editorfactories::switchRow(),
           .placeholderKey = "diploma.attribute.cumlaude"}},
         documentrows::serialAndNumber("document.attribute.serial.and.number.1", ui::KeyboardType::Default, 5,
                                       7),
         {
             {.blockTitleKey = "diploma.attribute.statecertificationboard.date",
              .control = editorrows::slot(&RuDiplomaEditControls::stateCertificationBoardDate),
              .factory = editorfactories::dateField(),
              .placeholderKey = "diploma.attribute.statecertificationboard.date"},
             identityrows::lastName(holder, "diploma.attribute.person"),
             identityrows::firstName(holder),
             identityrows::middleName(holder),
             {.blockTitleKey = "Квалификация",
              .control = [](DocumentEditControls& c) -> EditControlSlot& {
                  // This caption and the discipline's are literal wording, marked by fixedTexts,
                  // where other rows give a key. They are starting values that
                  // updateEditorForDegreeKind replaces through the field and its block.
                  return diploma(c).degree.qualification;
              },
              .factory = editorfactories::textField(),
              .placeholderKey = "Квалификация",
              .limit = 50L,
              .fixedTexts = true},
             {.blockTitleKey = "По специальности",
              .control = [](DocumentEditControls& c) -> EditControlSlot& {
                  return diploma(c).degree.discipline;
              },
              .factory = editorfactories::textField(),
              .placeholderKey = "По специальности",
              .limit = 200L,
              .fixedTexts = true},
         }});
    return table;
}

} // namespace

std::optional<std::string> EditRuDiplomaViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuDiploma);
}

void EditRuDiplomaViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
}

void EditRuDiplomaViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    auto& controls = diploma(*documentEdit());
    identityediting::capitalizeAll({&controls.serial});
    // A chosen kind cannot be cleared.
    if (const auto& kind = controls.degree.kind.control())
        kind->setClearButtonMode(EditTextFieldClearButtonMode::Never);
    // A new form takes its kind and the matching captions together here. For a stored diploma the
    // captions are left to fillWithDocument, which can read the stored kind.
    if (isCreateMode()) {
        controls.degree.kind.setValue(PickerValue(specialistKind()));
        updateEditorForDegreeKind(specialistKind());
    }
}

void EditRuDiplomaViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    EditDocumentViewController::fillWithDocument(document);
    // The cast gives null for a null document as well as for one of another type. Both cases, like
    // a diploma without a degree, pass a null kind on, and the specialist's captions are shown.
    const auto* stored = dynamic_cast<const model::DRuDiploma*>(document.get());
    updateEditorForDegreeKind(stored && stored->degree() ? stored->degree()->kind() : nullptr);
}

void EditRuDiplomaViewController::pickerTextFieldDidPickObject(ui::TextField& field,
                                                               const PickerValue& value) {
    EditDocumentViewController::pickerTextFieldDidPickObject(field, value);
    // Compares the field itself, so a value picked on another wheel of the form is not read as a
    // diploma kind.
    if (diploma(*documentEdit()).degree.kind.is(&field))
        updateEditorForDegreeKind(editcontrols::enumValue<model::DRuDKind>(value));
}

void EditRuDiplomaViewController::updateEditorForDegreeKind(
    const std::shared_ptr<const model::DRuDKind>& kind) {
    // A stored diploma without a kind still shows captions: the specialist's, as a new one starts.
    const auto shown = kind ? kind : specialistKind();
    // Without a view there are no blocks to retitle, and the call changes nothing.
    const auto view = editView();
    if (!shown || !view)
        return;
    const auto& degree = diploma(*documentEdit()).degree;
    // Pairs each slot with its new caption so that both go through the same steps below. The slots
    // are held by reference, since the fields looked up must be those of the live form.
    const struct {
        const TextEditControl& slot;
        std::string caption;
    } lines[] = {{degree.qualification, shown->qualificationTitle()},
                 {degree.discipline, shown->disciplineTitle()}};
    // A slot without a field is skipped alone, and the other one is still updated. A field without
    // a block still gets its placeholder.
    for (const auto& line : lines) {
        const auto& field = line.slot.control();
        if (!field)
            continue;
        if (const auto block = view->editorBlockForEditControl(field.get()))
            block->setTitle(line.caption);
        field->setPlaceholder(line.caption);
    }
}

void EditRuDiplomaViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruDiplomaRows(), blocks);
}
