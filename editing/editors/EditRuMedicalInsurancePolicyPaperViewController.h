#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuMedicalInsurancePolicyPaperEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuMedicalInsurancePolicyPaper.h"

// The editor of a Russian medical insurance policy of the paper form: number, holder, expiry and the
// letterhead's number.
class EditRuMedicalInsurancePolicyPaperViewController
    : public TypedEditDocumentViewController<model::DRuMedicalInsurancePolicyPaper,
                                             RuMedicalInsurancePolicyPaperEditControls> {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyPaperViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyPaperViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyPaperViewController() = default;
};
