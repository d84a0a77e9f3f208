/*
 * Drives the Russian and Ukrainian bank-card editors in a headless host and compares what the
 * fields show with what the saved card holds. A test opens an editor on a new or stored card,
 * finds fields by placeholder, types, pastes or picks values, then saves and reads the document
 * the presenter received. The fixture owns one harness and one editor at a time, so a test that
 * needs a second editor calls restart first. A stored card goes into the current harness's folder,
 * so it has to be made after restart and before open.
 */
#include "EditingTestSupport.h"
#include "editing/editors/EditBankCardViewController.h"
#include "editing/editors/EditUkBankCardViewController.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DBankCard.h"
#include "model/documents/DUkBankCard.h"
#include "platform/core/Text.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using model::DBankCard;

// One bank-card editor shown in the headless host, driven through the window as a user would.
class CardEditorTest : public ::testing::Test {
protected:
    // A null card opens the editor on a new document. The editor is kept in the fixture because
    // save() calls it later.
    void open(std::shared_ptr<EditBankCardViewController> made,
              std::shared_ptr<model::DDocument> card = nullptr) {
        editor = std::move(made);
        app->present(editor, std::move(card));
    }
    // The placeholder has to be given in the language of the form. One that is not on screen
    // throws dvtest::ViewNotFound, which some tests below expect.
    std::shared_ptr<ui::TextField> field(const std::string& placeholder) const {
        return dvtest::ViewFinder(app->host->window()).placeholder(placeholder);
    }
    std::shared_ptr<InputMaskTextField> numberField() const {
        return std::dynamic_pointer_cast<InputMaskTextField>(field("Номер карты"));
    }
    // A fresh program (the old one ends first: its end clears the shared service slots).
    void restart() {
        editor.reset();
        // The old harness has to be gone before make_unique runs. A plain assignment would build
        // the new one first and destroy the old one afterwards, clearing the slots the new one
        // relies on.
        app.reset();
        app = std::make_unique<EditorHarness>();
    }
    dvtest::Driver user() const { return dvtest::Driver(*app->host); }
    // Types the text one character at a time, as keys are pressed.
    void typeKeys(const std::string& placeholder, const std::string& text) {
        const auto target = field(placeholder);
        user().tap(target);
        // Steps through bytes, so the text has to be ASCII, as the digits used here are. A
        // Cyrillic letter takes two bytes in UTF-8 and would be cut in half.
        for (std::size_t i = 0; i < text.size(); ++i)
            app->host->typeText(text.substr(i, 1));
        EditorHarness::settle();
    }
    // Saves and answers the document the presenter was handed.
    std::shared_ptr<model::DDocument> save() {
        // The count taken before saving tells this save's document from those of earlier saves in
        // the same harness.
        const auto before = app->presenter->heard.size();
        editor->save();
        EditorHarness::waitFor([&] { return app->presenter->heard.size() > before; });
        // Checks for exactly one new document, so a save that reports twice fails as well as one
        // that never reports.
        EXPECT_EQ(app->presenter->heard.size(), before + 1);
        return app->presenter->heard.empty() ? nullptr : app->presenter->heard.back().document;
    }
    std::shared_ptr<DBankCard> saveCard() { return std::dynamic_pointer_cast<DBankCard>(save()); }
    // The name is set before fill runs, so fill may replace it. The default argument is evaluated
    // at each call, which gives each test its own Russian card; a Ukrainian one has to be passed
    // in.
    std::shared_ptr<DBankCard> storedCard(const std::function<void(DBankCard&)>& fill,
                                          std::shared_ptr<DBankCard> card = std::make_shared<DBankCard>()) {
        card->setName("Карта");
        fill(*card);
        app->folder()->addDocuments({card});
        // Completion comes through a callback, so the wait below keeps the editor from opening
        // before the folder has answered. The flag is captured by reference and has to outlive
        // that callback.
        bool saved = false;
        app->folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        EditorHarness::waitFor([&] { return saved; });
        return card;
    }

    // Members are destroyed in reverse order, so the editor's pointer is released before the
    // harness, the same order restart() uses. Keep app declared above editor.
    std::unique_ptr<EditorHarness> app = std::make_unique<EditorHarness>();
    std::shared_ptr<EditBankCardViewController> editor;
};

TEST_F(CardEditorTest, TheNumberIsRegroupedAsItIsTypedAndStoredWithoutBlanks) {
    // Sixteen digits stand in groups of four. With the 17th the grouping changes to nine digits, a
    // blank and the rest, and a 20th digit is dropped: 42763800123456789012 is shown as 427638001
    // 2345678901 and stored as its first 19 digits.
    const struct {
        std::string typed;
        std::string shown;
        std::string stored;
    } cases[] = {
        {"4276380012345678", "4276 3800 1234 5678", "4276380012345678"},
        {"42763800123456789", "427638001 23456789", "42763800123456789"},
        {"4276380012345678901", "427638001 2345678901", "4276380012345678901"},
        {"42763800123456789012", "427638001 2345678901", "4276380012345678901"},
        {"42763", "4276 3", "42763"},
    };
    for (const auto& c : cases) {
        restart();
        open(EditBankCardViewController::create());
        typeKeys("Номер карты", c.typed);
        EXPECT_EQ(numberField()->text(), c.shown) << c.typed;
        const auto card = saveCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->number(), c.stored) << c.typed;
    }
}

TEST_F(CardEditorTest, DeletingAGroupBlankPutsItBackAndAPasteIsRegrouped) {
    open(EditBankCardViewController::create());
    typeKeys("Номер карты", "42763800");
    const auto number = numberField();
    ASSERT_EQ(number->text(), "4276 3800");
    // Removes one character at index 4, the blank in "4276 3800". The eight digits are unchanged,
    // so regrouping them gives the same text again.
    number->replaceRange({4, 1}, "");
    EXPECT_EQ(number->text(), "4276 3800");
    number->setTextDirectly("");
    // The pasted blanks are ignored and the 20 digits are treated as if typed: the last 2 is
    // dropped and the other 19 are split nine and ten.
    user().paste(number, "4276 3800 1234 5678 9012");
    EXPECT_EQ(number->text(), "427638001 2345678901");
    EXPECT_EQ(saveCard()->number(), "4276380012345678901");
}

TEST_F(CardEditorTest, AStoredNumberIsShownGroupedWhetherStoredWithBlanksOrNot) {
    for (const std::string stored : {"4276380012345678", "4276 3800 1234 5678"}) {
        restart();
        const auto card = storedCard([&](DBankCard& c) { c.setNumber(stored); });
        open(EditBankCardViewController::create(), card);
        EXPECT_EQ(numberField()->text(), "4276 3800 1234 5678") << stored;
        // Untouched, the number is written back as it was stored.
        user().type(field("CVC/CVV-код"), "123");
        // Only the CVC was edited, so a number stored with blanks comes back with them, whereas a
        // typed number is stored as digits alone.
        EXPECT_EQ(saveCard()->number(), stored);
    }
}

TEST_F(CardEditorTest, ANewCardStartsAsADarkGreenVisaAndAStoredCardKeepsItsOwn) {
    open(EditBankCardViewController::create());
    EXPECT_EQ(field("Выберите систему")->text(), "VISA");
    EXPECT_EQ(field("Цвет карты")->text(), "Темно-зеленый");
    auto card = saveCard();
    ASSERT_TRUE(card && card->paymentSystem() && card->color());
    // The system shown as VISA has code 2 and the dark green colour has code 0.
    EXPECT_EQ(card->paymentSystem()->code(), 2);
    EXPECT_EQ(card->color()->code(), 0);

    restart();
    // Codes 1 and 6 both differ from the new-card defaults 2 and 0, so a default written over the
    // stored choice would be noticed.
    card = storedCard([](DBankCard& c) {
        c.setPaymentSystem(model::DBCPaymentSystem::objectForCode(1));
        c.setColor(model::DBCColor::objectForCode(6));
    });
    open(EditBankCardViewController::create(), card);
    EXPECT_EQ(field("Выберите систему")->text(), "MasterCard");
    EXPECT_EQ(field("Цвет карты")->text(), "Красный");
    user().type(field("CVC/CVV-код"), "1");
    card = saveCard();
    EXPECT_EQ(card->paymentSystem()->code(), 1);
    EXPECT_EQ(card->color()->code(), 6);
}

TEST_F(CardEditorTest, ColoursAreNamedInTheCardsLanguageOnTheWheelAndInTheField) {
    open(EditUkBankCardViewController::create());
    const auto colour = std::dynamic_pointer_cast<IconPickerTextField>(field("Колір картки"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->text(), "Темно-зелений");
    user().tap(colour);
    // The wheel's rows: turquoise first, dark green tenth, black last.
    user().pick(colour->pickerView(), 0);
    EXPECT_EQ(colour->text(), "Бірюзовий");
    user().pick(colour->pickerView(), 12);
    EXPECT_EQ(colour->text(), "Чорний");
    const auto system = std::dynamic_pointer_cast<IconPickerTextField>(field("Виберіть систему"));
    user().tap(system);
    user().pick(system->pickerView(), 9);
    EXPECT_EQ(system->text(), "ПРО100");
    const auto card = saveCard();
    // Black is both row 12 and code 12, but a row is not a code in general: row 0 is turquoise,
    // while code 0 is dark green.
    EXPECT_EQ(card->color()->code(), 12);
    EXPECT_EQ(card->paymentSystem()->code(), 9);
}

TEST_F(CardEditorTest, EveryFieldOfANewCardIsSaved) {
    open(EditBankCardViewController::create());
    user().type(field("Номер карты"), "5168742012345678");
    user().type(field("Имя и фамилия латиницей"), "IVAN PETROV");
    const auto month = std::dynamic_pointer_cast<PickerTextField>(field("Месяц окончания"));
    user().tap(month);
    user().pickTitle(month->pickerView(), "март (3)");
    const auto year = std::dynamic_pointer_cast<PickerTextField>(field("Год окончания"));
    user().tap(year);
    user().pickTitle(year->pickerView(), "2031");
    user().type(field("CVC/CVV-код"), "123");
    user().type(field("PIN-код"), "4321");
    user().type(field("Название банка"), "Сбербанк");
    user().type(field("Номер счета"), "40817810099910004312");
    user().type(field("Банк получателя"), "ПАО Сбербанк");
    user().type(field("Корреспондентский счет"), "30101810400000000225");
    user().type(field("БИК"), "044525225");
    user().type(field("ИНН банка"), "7707083893");
    user().type(field("КПП"), "773601001");
    user().type(field("Телефон банка"), "88005555550");
    user().type(field("Кодовое слово"), "ласточка");
    user().type(field("Адрес сайта"), "online.sberbank.ru");
    user().type(field("Логин"), "ivan");
    user().type(field("Пароль"), "secret");
    // Twenty digits make five groups of four on screen; the blanks do not reach the document, as
    // the account check below shows.
    EXPECT_EQ(field("Номер счета")->text(), "4081 7810 0999 1000 4312");

    const auto card = saveCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->number(), "5168742012345678");
    ASSERT_TRUE(card->person());
    // The single holder field is split at the blank into a first and a last name.
    EXPECT_EQ(card->person()->firstNameEn(), "IVAN");
    EXPECT_EQ(card->person()->lastNameEn(), "PETROV");
    ASSERT_TRUE(card->validThru());
    // Months are stored counting from zero, so "март (3)" becomes 2, while the year is stored as
    // it reads.
    EXPECT_EQ(card->validThru()->month(), 2);
    EXPECT_EQ(card->validThru()->year(), 2031);
    EXPECT_EQ(card->cvc(), "123");
    EXPECT_EQ(card->pin(), "4321");
    ASSERT_TRUE(card->bank());
    const auto& bank = *card->bank();
    EXPECT_EQ(bank.name(), "Сбербанк");
    EXPECT_EQ(bank.account(), "40817810099910004312");
    EXPECT_EQ(bank.bank(), "ПАО Сбербанк");
    EXPECT_EQ(bank.correspondentAccount(), "30101810400000000225");
    EXPECT_EQ(bank.bik(), "044525225");
    EXPECT_EQ(bank.inn(), "7707083893");
    EXPECT_EQ(bank.kpp(), "773601001");
    // The Russian form was given no MFO, and the value stays absent instead of becoming an empty
    // string.
    EXPECT_EQ(bank.mfo(), std::nullopt);
    EXPECT_EQ(bank.phones(), std::vector<std::string>{"88005555550"});
    EXPECT_EQ(card->secretWord(), "ласточка");
    ASSERT_TRUE(card->internetBank());
    EXPECT_EQ(card->internetBank()->url(), "online.sberbank.ru");
    EXPECT_EQ(card->internetBank()->login(), "ivan");
    EXPECT_EQ(card->internetBank()->password(), "secret");
    // No name was typed, so the card is saved under a default one.
    EXPECT_EQ(card->name(), "Банковская карта");
}

TEST_F(CardEditorTest, TheAccountGivesUpItsMaskOnceLongerThanIt) {
    open(EditBankCardViewController::create());
    const auto account = field("Номер счета");
    // This is 22 digits, two more than the mask's five groups of four. The account is neither
    // grouped nor cut then, unlike the card number, which drops its extra digits.
    user().paste(account, "4081781009991000431299");
    EXPECT_EQ(account->text(), "4081781009991000431299");
    EXPECT_EQ(saveCard()->bank()->account(), "4081781009991000431299");
}

TEST_F(CardEditorTest, ThePhoneFieldEditsOnlyTheFirstOfTheBanksPhones) {
    // With 111 and 222 stored, typing 333 replaces only the first, and clearing the field removes
    // it so that 222 moves up. Clearing the sole phone leaves no list at all, not an empty one,
    // and typing into a bank without phones starts a list of one.
    const struct {
        std::optional<std::vector<std::string>> stored;
        std::string shown;
        std::optional<std::string> typed; // none: cleared
        std::optional<std::vector<std::string>> saved;
    } cases[] = {
        {std::vector<std::string>{"111", "222"}, "111", "333", std::vector<std::string>{"333", "222"}},
        {std::vector<std::string>{"111", "222"}, "111", std::nullopt, std::vector<std::string>{"222"}},
        {std::vector<std::string>{"111"}, "111", std::nullopt, std::nullopt},
        {std::nullopt, "", "555", std::vector<std::string>{"555"}},
    };
    for (const auto& c : cases) {
        restart();
        const auto card = storedCard([&](DBankCard& stored) {
            model::DBCBank bank;
            bank.setPhones(c.stored);
            stored.setBank(bank);
        });
        open(EditBankCardViewController::create(), card);
        const auto phone = field("Телефон банка");
        EXPECT_EQ(phone->text(), c.shown);
        // Typing adds to the text already there, so the field is emptied first. Rows without a
        // typed value stop at this step.
        phone->setText("");
        if (c.typed)
            user().type(phone, *c.typed);
        const auto saved = saveCard();
        // The bank block has to remain even when its last phone is removed.
        ASSERT_TRUE(saved->bank());
        EXPECT_EQ(saved->bank()->phones(), c.saved) << c.shown;
    }
}

TEST_F(CardEditorTest, DetailsTheFormDoesNotShowSurviveAnEdit) {
    // A Russian card converted with an MFO and a holder of two first names.
    auto card = storedCard([](DBankCard& c) {
        model::DBCBank bank;
        bank.setMfo("300711");
        bank.setName("Приват");
        c.setBank(bank);
        model::DPerson holder;
        holder.setFirstNameEn("ANNA MARIA");
        holder.setLastNameEn("SMITH");
        c.setPerson(std::make_shared<model::DPerson>(holder));
    });
    open(EditBankCardViewController::create(), card);
    // The holder's names are joined for display. Splitting this text again at its first blank
    // would give ANNA and MARIA SMITH, so the save has to leave an untouched holder alone.
    EXPECT_EQ(field("Имя и фамилия латиницей")->text(), "ANNA MARIA SMITH");
    field("Название банка")->setText("");
    user().type(field("Название банка"), "Альфа");
    card = saveCard();
    EXPECT_EQ(card->bank()->mfo(), "300711");
    EXPECT_EQ(card->bank()->name(), "Альфа");
    EXPECT_EQ(card->person()->firstNameEn(), "ANNA MARIA");
    EXPECT_EQ(card->person()->lastNameEn(), "SMITH");

    // A Ukrainian card keeps a correspondent account, BIK and KPP it does not show.
    restart();
    const auto uk = storedCard(
        [](DBankCard& c) {
            model::DBCBank bank;
            bank.setCorrespondentAccount("30101810400000000225");
            bank.setBik("044525225");
            bank.setKpp("773601001");
            c.setBank(bank);
        },
        std::make_shared<model::DUkBankCard>());
    open(EditUkBankCardViewController::create(), uk);
    EXPECT_THROW(field("Кореспондентський рахунок"), dvtest::ViewNotFound);
    // The MFO belongs to the same bank block as the hidden details. Saving it has to change the
    // stored block, because one built from the visible fields alone would lose them.
    user().type(field("МФО"), "300711");
    card = saveCard();
    EXPECT_EQ(card->bank()->mfo(), "300711");
    EXPECT_EQ(card->bank()->correspondentAccount(), "30101810400000000225");
    EXPECT_EQ(card->bank()->bik(), "044525225");
    EXPECT_EQ(card->bank()->kpp(), "773601001");
}

TEST_F(CardEditorTest, AUkrainianCardSavedWithoutANameGetsItsOwnDefaultName) {
    open(EditUkBankCardViewController::create());
    // This placeholder is Russian even on the Ukrainian form, unlike those of the card's own
    // fields.
    const auto name = dvtest::ViewFinder(app->host->window()).placeholder("Название документа");
    EXPECT_EQ(name->text(), model::DUkBankCard::defaultName());
    // An emptied name is not saved as empty: the save puts the Ukrainian type's default name back.
    name->setText("");
    const auto card = saveCard();
    ASSERT_TRUE(std::dynamic_pointer_cast<model::DUkBankCard>(card));
    EXPECT_EQ(card->name(), model::DUkBankCard::defaultName());
    // Its bank block: an unmasked account and the MFO.
    EXPECT_NO_THROW(field("МФО"));
    EXPECT_THROW(field("БІК"), dvtest::ViewNotFound);
}

} // namespace
