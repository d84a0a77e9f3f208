/*
 * Connects five vehicle document types to their editors: each type's code is registered with a
 * factory that makes the matching editor. Another editor needs its include and one more
 * registerEditor call here.
 */
#include "editing/editors/VehicleEditors.h"

#include "editing/EditingWiring.h"
#include "editing/editors/EditRuDrivingLicenseNewViewController.h"
#include "editing/editors/EditRuDrivingLicenseViewController.h"
#include "editing/editors/EditRuVehicleInsurancePolicyViewController.h"
#include "editing/editors/EditRuVehicleSertificateViewController.h"
#include "editing/editors/EditUkDrivingLicenseViewController.h"
#include "model/documents/DDocumentType.h"

namespace editing {

namespace {
// Making the factory creates no editor; Editor::create() runs each time the factory is called. The
// cast gives the lambda the base pointer as its return type, whichever editor it makes.
template <class Editor> EditorFactory factoryOf() {
    return [] { return std::static_pointer_cast<EditDocumentViewController>(Editor::create()); };
}
} // namespace

// The codes are read during this call, so the document types must be available by then.
void registerVehicleEditors() {
    using model::DDocumentType;
    registerEditor(DDocumentType::ruVehicleCertificateType()->code(),
                   factoryOf<EditRuVehicleSertificateViewController>());
    registerEditor(DDocumentType::ruVehicleInsurancePolicyType()->code(),
                   factoryOf<EditRuVehicleInsurancePolicyViewController>());
    registerEditor(DDocumentType::ruDrivingLicenseType()->code(),
                   factoryOf<EditRuDrivingLicenseViewController>());
    registerEditor(DDocumentType::ruDrivingLicenseNewType()->code(),
                   factoryOf<EditRuDrivingLicenseNewViewController>());
    registerEditor(DDocumentType::ukDrivingLicense()->code(),
                   factoryOf<EditUkDrivingLicenseViewController>());
}

} // namespace editing
