/*
 * Assembles the passport form from row groups shared through passportrows, adding one row of its
 * own for the department code. The joined table is built once and passed on by addEditorBlocks
 * after the base class has run. prepareEditFields works on the controls directly and sets the
 * capitals, which the table does not describe.
 */
#include "editing/editors/EditRuPassportViewController.h"

#include "editing/editors/IdentityEditorSupport.h"
#include "editing/editors/PassportEditorRows.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DRuPassport.h"

namespace {

using namespace passportrows;
using ui::KeyboardType;

const std::vector<EditorControlRow>& ruPassportRows() {
    // The code's row stands between the issue rows and the registration date, so it follows the
    // issuer on the form. Its limit is the model's mask and not a count, which keeps the input
    // format defined in one place.
    static const auto table = editorrows::joined({
        serialAndNumber(KeyboardType::NumberPad, 4),
        holderRows(),
        issueRows("document.attribute.deliveredBy.4"),
        {{.control = editorrows::slot(&RuPassportEditControls::code),
          .factory = editorfactories::textField(),
          .placeholderKey = "passport.attribute.code",
          .keyboard = KeyboardType::NumberPad,
          .limit = model::DRuPassport::maskForCode()},
         registrationDate("document.attribute.person.live.place.1")},
        addressRows("passport.attribute.registration.residence.point.1"),
        {registrationDepartment()},
    });
    return table;
}

} // namespace

std::string EditRuPassportViewController::defaultDocumentNameInput() const {
    return documentLanguageStrings()->stringWithKey("passport.attribute.name.default");
}

std::optional<std::string> EditRuPassportViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuPassport);
}

void EditRuPassportViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
}

void EditRuPassportViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto& c = *documentEdit();
    // capitalizeAll takes addresses of the slots. The issuer belongs to the document's controls
    // and the other four to the person, so both levels appear in one list.
    identityediting::capitalizeAll({&c.person.lastName, &c.person.firstName, &c.person.middleName,
                                    &c.person.birthPlace, &c.deliveredBy});
}

void EditRuPassportViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruPassportRows(), blocks);
}
