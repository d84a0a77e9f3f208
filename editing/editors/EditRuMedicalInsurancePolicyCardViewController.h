#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuMedicalInsurancePolicyCardEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"

// The editor of a Russian medical insurance policy of the card form: number in groups of four, holder with
// photo, expiry, the letterhead's number, PIN and PUK codes and a contact telephone.
class EditRuMedicalInsurancePolicyCardViewController
    : public TypedEditDocumentViewController<model::DRuMedicalInsurancePolicyCard,
                                             RuMedicalInsurancePolicyCardEditControls> {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyCardViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyCardViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    gfx::Size scaledPhotoSize() const override { return {192, 256}; }
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyCardViewController() = default;
};
