#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Russian pension insurance certificate: the number in its mask, the holder with
// birth date and place, and the date of registration.
class EditRuPensionInsuranceSertificateViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuPensionInsuranceSertificateViewController> create() {
        return ui::make<EditRuPensionInsuranceSertificateViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuPensionInsuranceSertificateViewController() = default;
};
