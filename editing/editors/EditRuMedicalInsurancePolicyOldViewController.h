#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuMedicalInsurancePolicyOld.h"

// The editor of a Russian medical insurance policy of the old form: serial and number, insurer, holder with
// address, the contract and its period.
class EditRuMedicalInsurancePolicyOldViewController
    : public TypedEditDocumentViewController<model::DRuMedicalInsurancePolicyOld> {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyOldViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyOldViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyOldViewController() = default;
};
