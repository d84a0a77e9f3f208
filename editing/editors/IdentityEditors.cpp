#include "editing/editors/IdentityEditors.h"

#include "editing/EditingWiring.h"
#include "editing/editors/EditRuBirthSertificateViewController.h"
#include "editing/editors/EditRuDiplomaViewController.h"
#include "editing/editors/EditRuForeignPassportViewController.h"
#include "editing/editors/EditRuMarriageCertificateViewController.h"
#include "editing/editors/EditRuMilitaryIDViewController.h"
#include "editing/editors/EditRuPassportViewController.h"
#include "editing/editors/EditUkPassportViewController.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuDiploma.h"
#include "model/documents/DRuForeignPassport.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuMilitaryID.h"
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
    registerEditor(model::DRuForeignPassport::type()->code(), factory<EditRuForeignPassportViewController>());
    registerEditor(model::DRuMarriageCertificate::type()->code(),
                   factory<EditRuMarriageCertificateViewController>());
    registerEditor(model::DRuBirthSertificate::type()->code(),
                   factory<EditRuBirthSertificateViewController>());
    registerEditor(model::DRuDiploma::type()->code(), factory<EditRuDiplomaViewController>());
    registerEditor(model::DRuMilitaryID::type()->code(), factory<EditRuMilitaryIDViewController>());
}

} // namespace editing
