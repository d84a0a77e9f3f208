#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Russian medical insurance policy of the card form: number in groups of four, holder with
// photo, expiry, the letterhead's number, PIN and PUK codes and a contact telephone.
class EditRuMedicalInsurancePolicyCardViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuMedicalInsurancePolicyCardViewController> create() {
        return ui::make<EditRuMedicalInsurancePolicyCardViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    gfx::Size scaledPhotoSize() const override { return {192, 256}; }
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

protected:
    EditRuMedicalInsurancePolicyCardViewController() = default;
};
