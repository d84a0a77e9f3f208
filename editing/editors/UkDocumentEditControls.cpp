/*
 * Binds the service group to the document's service, giving the getter and setter as member
 * pointers instead of lambdas.
 */
#include "editing/editors/UkDocumentEditControls.h"

#include "editing/DocumentEditControls.h"
#include "model/documents/DUkDocument.h"

UkDocumentEditControls::UkDocumentEditControls() {
    addAttributeBinding(GroupAttributeBinding<model::DUkDocument, model::DUkDocumentService>::make(
        service, &model::DUkDocument::service, &model::DUkDocument::setService));
}
