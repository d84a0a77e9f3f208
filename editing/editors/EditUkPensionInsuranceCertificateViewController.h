#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Ukrainian pension insurance certificate: its number, the holder, the issue, serial and
// number and the first service number.
class EditUkPensionInsuranceCertificateViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditUkPensionInsuranceCertificateViewController> create() {
        return ui::make<EditUkPensionInsuranceCertificateViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    void viewDidLoad() override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditUkPensionInsuranceCertificateViewController() = default;
};
