#pragma once

#include "editing/editors/EditBankCardViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DUkBankCard.h"

// The Ukrainian bank card's editor: the bank card's form with the Ukrainian bank details (an
// unmasked account and the MFO code instead of the correspondent account, BIK and KPP).
class EditUkBankCardViewController
    : public TypedEditDocumentViewController<model::DUkBankCard, BankCardEditControls,
                                             EditBankCardViewController> {
public:
    static std::shared_ptr<EditUkBankCardViewController> create() {
        return ui::make<EditUkBankCardViewController>();
    }

    void addBankEditorBlocks(Blocks& blocks) override;

protected:
    EditUkBankCardViewController() = default;
};
