/*
 * Assembles the passport form from the shared passport rows, joined once into a static table that
 * is added after the base editor's blocks. The suggested document name is looked up by key in the
 * document's language strings, whereas the screen title is the name of the document type.
 */
#include "editing/editors/EditUkPassportViewController.h"

#include "editing/editors/PassportEditorRows.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DUkPassport.h"

namespace {

using namespace passportrows;
using ui::KeyboardType;

const std::vector<EditorControlRow>& ukPassportRows() {
    // The default keyboard lets the serial, limited to 2 characters, hold letters. The two
    // registration rows are single rows, hence the braces that make them one group.
    static const auto table = editorrows::joined({
        serialAndNumber(KeyboardType::Default, 2),
        holderRows(),
        issueRows("document.attribute.deliveredBy.7"),
        addressRows("passport.attribute.registration.residence.point.2",
                    "document.attribute.person.live.place.1"),
        {registrationDepartment(), registrationDate()},
    });
    return table;
}

} // namespace

std::string EditUkPassportViewController::defaultDocumentNameInput() const {
    return documentLanguageStrings()->stringWithKey("passport.attribute.name.default");
}

void EditUkPassportViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(documentType()->name());
}

void EditUkPassportViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ukPassportRows(), blocks);
}
