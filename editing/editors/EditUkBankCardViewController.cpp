#include "editing/editors/EditUkBankCardViewController.h"

#include "model/documents/DUkBankCard.h"

using Kb = ui::KeyboardType;
using bankcardrows::cardSlot;

namespace {

// The Ukrainian bank's details.
const EditorControlRow kUkBankRows[] = {
    {.blockTitleKey = "bankcard.attribute.bank.account",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.account; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.account",
     .keyboard = Kb::NumbersAndPunctuation},
    {.blockTitleKey = "bankcard.attribute.bank.bank",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.bank; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.bank"},
    {.blockTitleKey = "bankcard.attribute.bank.mfo",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.mfo; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.mfo",
     .keyboard = Kb::NumberPad},
    {.blockTitleKey = "bankcard.attribute.bank.inn",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.inn; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.inn",
     .keyboard = Kb::NumberPad},
    {.blockTitleKey = "bankcard.attribute.bank.phone.2",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.phone; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.phone.1",
     .keyboard = Kb::PhonePad},
};

} // namespace

model::DDocumentType::Pointer EditUkBankCardViewController::documentType() const {
    return model::DUkBankCard::type();
}

std::shared_ptr<model::DDocument> EditUkBankCardViewController::newDocument() const {
    return std::make_shared<model::DUkBankCard>();
}

std::optional<std::string> EditUkBankCardViewController::defaultName() const {
    return model::DUkBankCard::defaultName();
}

void EditUkBankCardViewController::addBankEditorBlocks(Blocks& blocks) {
    addEditorBlocksFromTable(kUkBankRows, blocks);
}
