/*
 * Describes the bank card form as tables of rows and adds the behaviour the tables cannot express.
 * addEditorBlocks() lays out the card rows, then the bank's details, then the closing rows; the
 * bank part sits in a method and a table of its own, apart from the rest. Once the fields are
 * made, prepareEditFields() adjusts some of them and gives a new card its first choices. While the
 * user types, edits of the card number are taken over and regrouped here, because the grouping
 * depends on the digits entered so far.
 */
#include "editing/editors/EditBankCardViewController.h"

#include "editing/editors/BankCardColorPicker.h"
#include "editing/editors/PaymentSystemPicker.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/InputMask.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/MonthPicker.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DisplayNames.h"
#include "platform/core/Text.h"

using Kb = ui::KeyboardType;

namespace {

using bankcardrows::cardSlot;

// Colour names in the card's language, on the wheel and in the field.
void showColourNamesOfTheDocumentLanguage(IconPickerTextField& field, const EditorControlContext& context) {
    // Copied into the function below, which the picker and the field go on using after this call
    // has returned.
    const auto strings = context.strings;
    const auto name = [strings](const IconTextPicker::Object& colour) -> std::string {
        // With no colour chosen, or no strings to look names up in, the text is empty.
        if (!colour || !strings)
            return std::string();
        // A colour without a name in these strings falls back to the name it carries itself.
        return BankCardColorDisplayName(*colour, *strings).value_or(colour->name());
    };
    // The wheel and the field get the same function, so a colour reads alike in both. The field
    // gets it even when it has no picker.
    if (const auto& picker = field.picker())
        picker->setTransformTitles(name);
    field.setTransformTextFieldText(name);
}

// The rows from the number down to the colour.
const EditorControlRow kCardRows[] = {
    {.blockTitleKey = "bankcard.attribute.number",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.number; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.number",
     .keyboard = Kb::NumberPad},
    {.blockTitleKey = "bankcard.attribute.person.1",
     .control =
         cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.person.firstAndLastNameEn; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.person.2",
     .limit = 50L},
    {.blockTitleKey = "bankcard.attribute.validthru",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.validThru.month; }),
     .factory = editorfactories::enumPickerField([](const EditorControlContext& context) {
         // Month names follow the document's language, or Russian when the context gives none.
         return std::make_shared<MonthPicker>(context.language.value_or("ru"));
     }),
     .placeholderKey = "bankcard.attribute.validthru.month"},
    {.control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.validThru.year; }),
     .factory = editorfactories::yearPickerField(),
     .placeholderKey = "bankcard.attribute.validthru.year"},
    {.blockTitleKey = "bankcard.attribute.cvc.2",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.cvc; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.cvc.1",
     .keyboard = Kb::NumberPad,
     .limit = 4L},
    {.blockTitleKey = "bankcard.attribute.pin.2",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.pin; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.pin.1",
     .keyboard = Kb::NumberPad,
     .limit = 6L},
    {.blockTitleKey = "bankcard.attribute.bank.name",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.bank.name; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.name",
     .limit = 30L},
    {.blockTitleKey = "bankcard.attribute.paymentsystem.1",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.paymentSystem; }),
     .factory = editorfactories::iconPickerField([] { return PaymentSystemPicker::create(); }),
     .placeholderKey = "bankcard.attribute.paymentsystem.2"},
    {.blockTitleKey = "bankcard.attribute.color",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.color; }),
     .factory = editorfactories::iconPickerField([] { return BankCardColorPicker::create(); },
                                                 showColourNamesOfTheDocumentLanguage),
     .placeholderKey = "bankcard.attribute.color"},
};

// The Russian bank's details.
const std::vector<EditorControlRow>& bankRows() {
    using bankcardrows::bankDetail;
    // Built at the first call and kept from then on, so the account mask is asked of the model
    // only when the rows are first needed, not during the program's static initialisation.
    static const std::vector<EditorControlRow> rows{
        bankDetail(&BankEditControls::account, "bankcard.attribute.bank.account", Kb::NumberPad,
                   model::DBCBank::maskForAccount()),
        bankDetail(&BankEditControls::bank, "bankcard.attribute.bank.bank"),
        bankDetail(&BankEditControls::correspondentAccount, "bankcard.attribute.bank.correspondentaccount.2",
                   Kb::NumbersAndPunctuation),
        bankDetail(&BankEditControls::bik, "bankcard.attribute.bank.bik", Kb::NumberPad),
        bankDetail(&BankEditControls::inn, "bankcard.attribute.bank.inn", Kb::NumberPad),
        bankDetail(&BankEditControls::kpp, "bankcard.attribute.bank.kpp", Kb::NumberPad),
        bankcardrows::bankPhone(),
    };
    return rows;
}

// The rows after the bank's details.
const EditorControlRow kClosingRows[] = {
    {.blockTitleKey = "bankcard.attribute.secretword",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.secretWord; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.secretword"},
    {.blockTitleKey = "bankcard.attribute.bank.internet",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.internetBank.url; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.internet.url.2"},
    {.control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.internetBank.login; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.internet.login"},
    {.control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.internetBank.password; }),
     .factory = editorfactories::textField(),
     .placeholderKey = "bankcard.attribute.bank.internet.password"},
    {.blockTitleKey = "document.attribute.notes.1",
     .control = cardSlot([](BankCardEditControls& c) -> EditControlSlot& { return c.notes; }),
     .factory = editorfactories::textView(),
     .placeholderKey = "document.attribute.notes.1"},
};

} // namespace

// One key serves as both title and placeholder, and since it is a title, each detail starts a
// block of its own. The key is therefore copied twice, while the limit, used once, is moved. The
// slot function captures the member pointer by value, because the row outlives this call.
EditorControlRow bankcardrows::bankDetail(TextEditControl BankEditControls::*member, std::string key,
                                          ui::KeyboardType keyboard, InputLimit limit) {
    return {.blockTitleKey = key,
            .control =
                cardSlot([member](BankCardEditControls& c) -> EditControlSlot& { return c.bank.*member; }),
            .factory = editorfactories::textField(),
            .placeholderKey = key,
            .keyboard = keyboard,
            .limit = std::move(limit)};
}

EditorControlRow bankcardrows::bankPhone() {
    auto row = bankDetail(&BankEditControls::phone, "bankcard.attribute.bank.phone.1", Kb::PhonePad);
    // Title and placeholder have different keys here, so the title bankDetail() took from the
    // placeholder's key is replaced.
    row.blockTitleKey = "bankcard.attribute.bank.phone.2";
    return row;
}

std::optional<std::string> EditBankCardViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateBankCard);
}

void EditBankCardViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // A fixed Russian text, not a key, so it is the same whatever the document's language. It is
    // set after the base has loaded, so it has the last word.
    setTitle("Банк. карта");
}

// Requires that the edit controls exist and are those of a bank card: the reference cast throws
// std::bad_cast for controls of another kind instead of giving null.
BankCardEditControls& EditBankCardViewController::cardEdit() const {
    return dynamic_cast<BankCardEditControls&>(*documentEdit());
}

// The order of the calls is the order of the form. Rows without a title continue the block before
// them, as the year does after the month, so a table has to begin with a titled row to stay apart
// from the one above it. Both kCardRows and kClosingRows do.
void EditBankCardViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(kCardRows, blocks);
    addBankEditorBlocks(blocks);
    addEditorBlocksFromTable(kClosingRows, blocks);
}

void EditBankCardViewController::addBankEditorBlocks(Blocks& blocks) {
    addEditorBlocksFromTable(bankRows(), blocks);
}

// Runs after the base's own preparation and adjusts fields the tables have described. Each control
// is checked first, so a form without one of these rows passes through here unharmed.
void EditBankCardViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    auto& controls = cardEdit();
    // Concerns only an account field that has a mask, which the table gives it through the row's
    // limit. The setting lets the mask be dropped once the text is longer than it covers.
    if (const auto& account = controls.bank.account.control(); account && account->inputMask())
        account->setAllowDisableMaskAfterTextExceedsLength(true);
    // The holder's name is typed in capitals. This is a keyboard setting and does not rewrite text
    // already in the field.
    if (const auto& holder = controls.person.firstAndLastNameEn.control())
        holder->setCapitalization(ui::Capitalization::AllCharacters);
    // Only a card being created gets a payment system and a colour chosen in advance. Doing this
    // for an existing card would overwrite its own choices.
    if (isCreateMode()) {
        controls.paymentSystem.setValue(PickerValue(model::DBCPaymentSystem::objectForCode(2)));
        controls.color.setValue(PickerValue(model::DBCColor::objectForCode(0)));
    }
}

// Groups a number afresh from its bare digits. The old spaces have to go first: they belong to the
// grouping before the edit and would shift the new one. For \"1234 56789\" the mask is chosen for
// \"123456789\" and then applied to that same text, so the grouping can change as the number grows
// or shrinks.
std::string EditBankCardViewController::regroupedCardNumber(const std::string& text) {
    std::string raw = text;
    std::erase(raw, ' ');
    return strings::stringWithInputMask(raw, model::DBankCard::maskForRawNumber(raw));
}

bool EditBankCardViewController::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                 core::text::Range range,
                                                                 const std::string& replacement) {
    EditDocumentViewController::textFieldShouldChangeCharacters(field, range, replacement);
    const auto& numberField = cardEdit().number.control();
    // Other fields, and a form without a number field, let the edit go ahead as usual.
    if (!numberField || !cardEdit().number.is(&field))
        return true;
    // Works out the text as it would be after the edit and writes it regrouped. Adding \"9\" at
    // the end of \"1234 5678\" gives \"1234 56789\", whose spaces are then set anew. Typing,
    // deleting and pasting all take this path, since each arrives as a range and its replacement.
    numberField->setTextDirectly(
        regroupedCardNumber(core::text::replaceRange(field.text(), range, replacement)));
    // The field already shows the new text; answering true would let it apply the same edit a
    // second time.
    return false;
}
