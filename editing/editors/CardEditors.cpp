/*
 * Fills the editor registry with one entry for each card or certificate editor.
 * registerCardEditors() names the editor classes, and registerFor() turns each into a pair of type
 * code and factory, so an editor is found by the code of the document it edits.
 */
#include "editing/editors/CardEditors.h"

#include "editing/EditingWiring.h"
#include "editing/editors/EditBankCardViewController.h"
#include "editing/editors/EditRuInnSertificateViewController.h"
#include "editing/editors/EditRuMedicalInsurancePolicyCardViewController.h"
#include "editing/editors/EditRuMedicalInsurancePolicyOldViewController.h"
#include "editing/editors/EditRuMedicalInsurancePolicyPaperViewController.h"
#include "editing/editors/EditRuPensionInsuranceSertificateViewController.h"
#include "editing/editors/EditUkBankCardViewController.h"
#include "editing/editors/EditUkIdentificationNumberReferenceViewController.h"
#include "editing/editors/EditUkPensionInsuranceCertificateViewController.h"

namespace editing {

namespace {
// Registers the editor under the code of the type it edits.
template <class Editor> void registerFor() {
    // An editor is made here just to read its type's code, so documentType() must already answer
    // right after create(), before any view is loaded. The factory makes a fresh editor on each
    // call and hands it out as the common base type.
    registerEditor(Editor::create()->documentType()->code(),
                   [] { return std::static_pointer_cast<EditDocumentViewController>(Editor::create()); });
}
} // namespace

// A new editor of this group needs its own line here, or its type code gets no entry from this
// function.
void registerCardEditors() {
    registerFor<EditBankCardViewController>();
    registerFor<EditUkBankCardViewController>();
    registerFor<EditRuInnSertificateViewController>();
    registerFor<EditRuPensionInsuranceSertificateViewController>();
    registerFor<EditRuMedicalInsurancePolicyOldViewController>();
    registerFor<EditRuMedicalInsurancePolicyPaperViewController>();
    registerFor<EditRuMedicalInsurancePolicyCardViewController>();
    registerFor<EditUkPensionInsuranceCertificateViewController>();
    registerFor<EditUkIdentificationNumberReferenceViewController>();
}

} // namespace editing
