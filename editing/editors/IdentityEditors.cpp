/*
 * Connects document type codes to editor factories, so an editor can be made from a code alone.
 * Registering creates no editor: each factory calls create() only when it is invoked, and returns
 * the result as the common base type.
 */
#include "editing/editors/IdentityEditors.h"

#include "editing/EditingWiring.h"
#include "editing/editors/EditRuPassportViewController.h"
#include "editing/editors/EditUkPassportViewController.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkPassport.h"

namespace editing {

namespace {

template <class Editor> EditorFactory factory() {
    return [] { return std::static_pointer_cast<EditDocumentViewController>(Editor::create()); };
}

} // namespace

void registerIdentityEditors() {
    registerEditor(model::DRuPassport::type()->code(), factory<EditRuPassportViewController>());
    registerEditor(model::DUkPassport::type()->code(), factory<EditUkPassportViewController>());
}

} // namespace editing
