#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "editing/editors/UkDocumentEditControls.h"
#include "model/documents/DUkIdentificationNumberReference.h"

// The editor of a Ukrainian identification number reference: the issuer, the holder, the number, the dates
// and both service numbers.
class EditUkIdentificationNumberReferenceViewController
    : public TypedEditDocumentViewController<model::DUkIdentificationNumberReference,
                                             UkDocumentEditControls> {
public:
    static std::shared_ptr<EditUkIdentificationNumberReferenceViewController> create() {
        return ui::make<EditUkIdentificationNumberReferenceViewController>();
    }

    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditUkIdentificationNumberReferenceViewController() = default;
};
