#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/BankCardEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DBankCard.h"

namespace bankcardrows {
// The slot of a bank card's form that `pick` answers.
template <class Pick> EditorControlRow::SlotPath cardSlot(Pick pick) {
    return [pick](DocumentEditControls& controls) -> EditControlSlot& {
        return pick(dynamic_cast<BankCardEditControls&>(controls));
    };
}
// A typed field of the issuing bank's details in a block of its own, titled with its placeholder.
EditorControlRow bankDetail(TextEditControl BankEditControls::*member, std::string key,
                            ui::KeyboardType keyboard = {}, InputLimit limit = {});
// The bank's phone: the first of its phones.
EditorControlRow bankPhone();
} // namespace bankcardrows

// The editor of a bank card: number regrouped while typed, holder in Latin capitals, expiry on
// month and year wheels, codes, the bank's name, the payment system and the colour on icon
// wheels (VISA and dark green for a new card), the issuing bank's details, the secret word, the
// internet bank and notes.
class EditBankCardViewController
    : public TypedEditDocumentViewController<model::DBankCard, BankCardEditControls> {
public:
    static std::shared_ptr<EditBankCardViewController> create() {
        return ui::make<EditBankCardViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;
    // The number field regroups its digits as they are typed: four groups of four up to 16, then
    // nine and the rest, at most 19.
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;

    // Appends the blocks of the issuing bank's details, right after the colour.
    virtual void addBankEditorBlocks(Blocks& blocks);

    BankCardEditControls& cardEdit() const;
    // The number as shown once the change is made: spaces out, regrouped, cut to 19 digits.
    static std::string regroupedCardNumber(const std::string& text);

protected:
    EditBankCardViewController() = default;
};
