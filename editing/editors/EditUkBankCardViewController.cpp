/*
 * Supplies the bank details part of the card form, while the rest of the form stays with the base
 * editor. Its one override turns a static table of five rows into blocks.
 */
#include "editing/editors/EditUkBankCardViewController.h"

#include "model/documents/DUkBankCard.h"

using Kb = ui::KeyboardType;

namespace {

// The Ukrainian bank's details.
const std::vector<EditorControlRow>& ukBankRows() {
    using bankcardrows::bankDetail;
    // Row order is form order. The bank row passes no keyboard and so takes the default of
    // bankDetail.
    static const std::vector<EditorControlRow> rows{
        bankDetail(&BankEditControls::account, "bankcard.attribute.bank.account", Kb::NumbersAndPunctuation),
        bankDetail(&BankEditControls::bank, "bankcard.attribute.bank.bank"),
        bankDetail(&BankEditControls::mfo, "bankcard.attribute.bank.mfo", Kb::NumberPad),
        bankDetail(&BankEditControls::inn, "bankcard.attribute.bank.inn", Kb::NumberPad),
        bankcardrows::bankPhone(),
    };
    return rows;
}

} // namespace

void EditUkBankCardViewController::addBankEditorBlocks(Blocks& blocks) {
    addEditorBlocksFromTable(ukBankRows(), blocks);
}
