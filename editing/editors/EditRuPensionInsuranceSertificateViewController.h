#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"

// The editor of a Russian pension insurance certificate: the number in its mask, the holder with
// birth date and place, and the date of registration.
class EditRuPensionInsuranceSertificateViewController
    : public TypedEditDocumentViewController<model::DRuPensionInsuranceSertificate> {
public:
    static std::shared_ptr<EditRuPensionInsuranceSertificateViewController> create() {
        return ui::make<EditRuPensionInsuranceSertificateViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuPensionInsuranceSertificateViewController() = default;
};
