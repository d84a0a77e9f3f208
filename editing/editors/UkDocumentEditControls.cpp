#include "editing/editors/UkDocumentEditControls.h"

#include "editing/FieldGroupAttributeBinding.h"
#include "model/documents/DUkDocument.h"

UkDocumentEditControls::UkDocumentEditControls() {
    addAttributeBinding(FieldGroupAttributeBinding<model::DUkDocument, model::DUkDocumentService>::make(
        service, &model::DUkDocument::service, &model::DUkDocument::setService));
}
