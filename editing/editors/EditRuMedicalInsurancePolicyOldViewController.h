#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Russian medical insurance policy of the old form: serial and number, insurer, holder with
// address, the contract and its period.
class EditRuMedicalInsurancePolicyOldViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyOldViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyOldViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyOldViewController() = default;
};
