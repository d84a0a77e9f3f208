#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "editing/editors/UkPensionInsuranceCertificateEditControls.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"

// The editor of a Ukrainian pension insurance certificate: its number, the holder, the issue, serial and
// number and the first service number.
class EditUkPensionInsuranceCertificateViewController
    : public TypedEditDocumentViewController<model::DUkPensionInsuranceCertificate,
                                             UkPensionInsuranceCertificateEditControls> {
public:
    static std::shared_ptr<EditUkPensionInsuranceCertificateViewController> create() {
        return ui::make<EditUkPensionInsuranceCertificateViewController>();
    }

    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditUkPensionInsuranceCertificateViewController() = default;
};
