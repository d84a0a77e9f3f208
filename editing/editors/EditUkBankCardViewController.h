#pragma once

#include "editing/editors/EditBankCardViewController.h"

// The Ukrainian bank card's editor: the bank card's form with the Ukrainian bank details (an
// unmasked account and the MFO code instead of the correspondent account, BIK and KPP).
class EditUkBankCardViewController : public EditBankCardViewController {
public:
    static std::shared_ptr<EditUkBankCardViewController> create() {
        return ui::make<EditUkBankCardViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    void addBankEditorBlocks(Blocks& blocks) override;

protected:
    EditUkBankCardViewController() = default;
};
