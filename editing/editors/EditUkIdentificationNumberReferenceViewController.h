#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Ukrainian identification number reference: the issuer, the holder, the number, the dates
// and both service numbers.
class EditUkIdentificationNumberReferenceViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditUkIdentificationNumberReferenceViewController> create() {
        return ui::make<EditUkIdentificationNumberReferenceViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    void viewDidLoad() override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditUkIdentificationNumberReferenceViewController() = default;
};
