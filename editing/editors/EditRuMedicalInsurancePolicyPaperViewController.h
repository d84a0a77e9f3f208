#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Russian medical insurance policy of the paper form: number, holder, expiry and the
// letterhead's number.
class EditRuMedicalInsurancePolicyPaperViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyPaperViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyPaperViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyPaperViewController() = default;
};
