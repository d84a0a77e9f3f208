/*
 * Checks the card and certificate editors, each made from a numeric type code, by filling fields
 * in a headless host and reading the saved document. Several tests are tables whose rows give a
 * type code, a placeholder and the expected result, and a new harness is built for each row so
 * that nothing carries over. Small reader functions turn a value of a document into an optional
 * string, which lets one table check different document classes. Within a row the order is
 * restart, then stored for an existing document, then open, edit and save.
 */
#include "EditingTestSupport.h"
#include "editing/EditingWiring.h"
#include "editing/editors/CardEditors.h"
#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DRuInnSertificate.h"
#include "model/documents/DRuMedicalInsurancePolicyCard.h"
#include "model/documents/DRuPensionInsuranceSertificate.h"
#include "model/documents/DUkIdentificationNumberReference.h"
#include "model/documents/DUkPensionInsuranceCertificate.h"
#include "platform/services/AnalyticsHit.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using model::DDocument;
using Text = std::optional<std::string>;
using Getter = std::function<Text(const DDocument&)>;

// What a document holds, by kind.
template <class Document, class Value> Getter read(const Value& (Document::*get)() const) {
    // The member pointer decides both the class and the value to read. A document of another class
    // gives a marker text instead of nothing, so a wrong class cannot pass for an empty value.
    return [get](const DDocument& document) -> Text {
        const auto* kind = dynamic_cast<const Document*>(&document);
        return kind ? (kind->*get)() : Text("<not of the kind>");
    };
}
// Passing 1 reads the first service number and any other value the second. A document that is not
// Ukrainian or has no service block gives nothing.
Getter serviceNumber(int which) {
    return [which](const DDocument& document) -> Text {
        const auto* uk = dynamic_cast<const model::DUkDocument*>(&document);
        if (!uk || !uk->service())
            return std::nullopt;
        return which == 1 ? uk->service()->number1() : uk->service()->number2();
    };
}
const Getter kNumber = read<DDocument>(&DDocument::number);
const Getter kSerial = read<DDocument>(&DDocument::serial);
const Getter kDeliveredBy = read<DDocument>(&DDocument::deliveredBy);
// The phone belongs to the document's company block, so a document without a company reads as
// having no phone.
const Getter kCompanyPhone = [](const DDocument& d) -> Text {
    return d.company() ? d.company()->phone() : Text();
};

// One editor of the group, made as the templates make it (by type code), in the headless host.
class CardCertificateEditors : public ::testing::Test {
protected:
    void open(long typeCode, std::shared_ptr<DDocument> document = nullptr) {
        // Registration has to come before makeEditor. It runs on each open, even twice within one
        // harness, so repeating it must do no harm.
        editing::registerCardEditors();
        editor = editing::makeEditor(typeCode);
        // A fatal assertion leaves only this function, not the calling test, and needs a function
        // that returns void.
        ASSERT_TRUE(editor) << typeCode;
        app->present(editor, std::move(document));
    }
    void restart() {
        // The editor and the old harness go first; assigning the new harness directly would have
        // both alive for a moment.
        editor.reset();
        app.reset();
        app = std::make_unique<EditorHarness>();
    }
    // The index-th shown field with the placeholder, top to bottom.
    std::shared_ptr<InputMaskTextField> field(const std::string& placeholder, std::size_t index = 0) const {
        const auto all = dvtest::ViewFinder(app->host->window()).all([&](const ui::View& view) {
            const auto* text = dynamic_cast<const ui::TextField*>(&view);
            return text && text->placeholder() == placeholder;
        });
        // A missing placeholder and an index past the last match both throw the same exception,
        // which lets EXPECT_THROW prove that a form lacks a field. The index counts from zero, the
        // message from one.
        if (index >= all.size())
            throw dvtest::ViewNotFound("no field " + placeholder + " number " + std::to_string(index + 1));
        return std::dynamic_pointer_cast<InputMaskTextField>(all[index]);
    }
    dvtest::Driver user() const { return dvtest::Driver(*app->host); }
    std::shared_ptr<DDocument> save() {
        const auto before = app->presenter->heard.size();
        editor->save();
        EditorHarness::waitFor([&] { return app->presenter->heard.size() > before; });
        // Gives null when no new document arrived, so an older one is never taken for the result
        // of this save.
        return app->presenter->heard.size() > before ? app->presenter->heard.back().document : nullptr;
    }
    // Returns the same object it put in the folder. Tests keep their own pointer to it and read
    // the edited values there after saving.
    std::shared_ptr<DDocument> stored(std::shared_ptr<DDocument> document) {
        document->setName("Сохранённый");
        app->folder()->addDocuments({document});
        bool saved = false;
        app->folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        EditorHarness::waitFor([&] { return saved; });
        return document;
    }

    // Declared before the editor so that it is destroyed after it.
    std::unique_ptr<EditorHarness> app = std::make_unique<EditorHarness>();
    std::shared_ptr<EditDocumentViewController> editor;
};

TEST_F(CardCertificateEditors, EachFieldKeepsToItsMaskOrLimitAndStoresNoMaskCharacters) {
    // Text past a limit is dropped and separators stay on screen only: 11223344595 is shown as
    // 112-233-445 95 and stored as eleven digits, and 1234567 in the N field becomes "N 123456"
    // and is stored as 123456. Limits count characters, not bytes, so АБВГДЕ keeps five letters,
    // and the plus of a phone number counts too.
    const struct {
        long type;
        std::string placeholder;
        // Separates fields that share a placeholder: on type 202, index 0 is the document's own
        // number and index 1 the service number.
        std::size_t index;
        std::string input;
        // Pasted rows bring text that already has the mask's characters or is too long. A pasted
        // "N 654321" must not get a second prefix.
        bool paste;
        std::string shown;
        Getter stored;
        Text expected;
    } cases[] = {
        {103, "ИНН", 0, "1234567890123456", false, "123456789012345", read(&model::DRuInnSertificate::inn),
         "123456789012345"},
        {103, "Серия", 0, "12345", false, "1234", kSerial, "1234"},
        {103, "Номер", 0, "1234567890", false, "123456789", kNumber, "123456789"},
        {105, "Номер", 0, "11223344595", false, "112-233-445 95", kNumber, "11223344595"},
        {105, "Номер", 0, "112-233-445 95", true, "112-233-445 95", kNumber, "11223344595"},
        {105, "Номер", 0, "1122334459512", true, "112-233-445 95", kNumber, "11223344595"},
        {106, "Серия", 0, "ЕНП1234567890123", false, "ЕНП123456789012", kSerial, "ЕНП123456789012"},
        {106, "Номер", 0, "1234567890123456", false, "123456789012345", kNumber, "123456789012345"},
        {107, "Номер", 0, "12345678901234567", false, "1234567890123456", kNumber, "1234567890123456"},
        {107, "Серия и номер", 0, "12345678901", false, "12 34 5678901",
         read(&model::DRuMedicalInsurancePolicyPaper::letterHeadNumber), "12345678901"},
        {108, "Номер", 0, "1234567890123456", false, "1234 5678 9012 3456", kNumber, "1234567890123456"},
        {108, "Серия и номер", 0, "12 34 5678901", true, "12 34 5678901",
         read(&model::DRuMedicalInsurancePolicyPaper::letterHeadNumber), "12345678901"},
        {108, "PIN код", 0, "12345", false, "1234", read(&model::DRuMedicalInsurancePolicyCard::pin), "1234"},
        {108, "PUK код", 0, "123456789", false, "12345678", read(&model::DRuMedicalInsurancePolicyCard::puk),
         "12345678"},
        {108, "Номер телефона", 0, "+7900123456789012", false, "+79001234567890", kCompanyPhone,
         "+79001234567890"},
        {202, "Номер страхового свідоцтва", 0, "12345678901", false, "1234567890",
         read(&model::DUkPensionInsuranceCertificate::certificateNumber), "1234567890"},
        {202, "Серія", 0, "АБВГДЕ", false, "АБВГД", kSerial, "АБВГД"},
        {202, "Номер", 0, "1234567", false, "123456", kNumber, "123456"},
        {202, "Номер", 1, "12345678901234567890123456", false, "1234567890123456789012345", serviceNumber(1),
         "1234567890123456789012345"},
        {203, "Номер N", 0, "1234567", false, "N 123456", serviceNumber(1), "123456"},
        {203, "Номер G", 0, "12345678", false, "G 1234567", serviceNumber(2), "1234567"},
        {203, "Номер N", 0, "N 654321", true, "N 654321", serviceNumber(1), "654321"},
        {203, "Ідентифікаційний номер", 0, "12345678901", false, "1234567890", kNumber, "1234567890"},
        {203, "Ким видано", 0, std::string(181, 'x'), true, std::string(180, 'x'), kDeliveredBy,
         std::string(180, 'x')},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(std::to_string(c.type) + " " + c.placeholder + " " + c.input);
        restart();
        open(c.type);
        const auto target = field(c.placeholder, c.index);
        if (c.paste)
            user().paste(target, c.input);
        else
            user().type(target, c.input);
        EXPECT_EQ(target->text(), c.shown);
        const auto document = save();
        ASSERT_TRUE(document);
        EXPECT_EQ(c.stored(*document), c.expected);
    }
}

TEST_F(CardCertificateEditors, AStoredValueLongerThanItsFieldIsShownCutAndKeptUnlessEdited) {
    // The first pass leaves the shortened INN alone and the second replaces it. The 20 stored
    // digits are shown as their first 15, and the 13-digit number as its first 9.
    for (const bool edit : {false, true}) {
        restart();
        auto certificate = std::make_shared<model::DRuInnSertificate>();
        certificate->setInn("12345678901234567890");
        certificate->setNumber("1234567890123");
        open(103, stored(certificate));
        EXPECT_EQ(field("ИНН")->text(), "123456789012345");
        EXPECT_EQ(field("Номер")->text(), "123456789");
        if (edit) {
            field("ИНН")->setText("");
            user().type(field("ИНН"), "77");
        }
        // The series changes in both passes, so the long values have to survive a save that really
        // writes something. Copying every field's text back would cut them.
        user().type(field("Серия"), "12");
        save();
        EXPECT_EQ(certificate->inn(), edit ? Text("77") : Text("12345678901234567890"));
        EXPECT_EQ(certificate->number(), "1234567890123");
        EXPECT_EQ(certificate->serial(), "12");
    }
}

TEST_F(CardCertificateEditors, TheUkrainianCertificateWritesOneServiceNumberAndTheReferenceBoth) {
    open(202);
    user().type(field("Номер", 1), "555");
    auto document = std::dynamic_pointer_cast<model::DUkDocument>(save());
    ASSERT_TRUE(document && document->service());
    EXPECT_EQ(document->service()->number1(), "555");
    // The form has a single service number, so the second stays absent instead of becoming empty.
    EXPECT_EQ(document->service()->number2(), std::nullopt);

    // A second number a stored certificate carries survives its edit.
    restart();
    auto certificate = std::make_shared<model::DUkPensionInsuranceCertificate>();
    model::DUkDocumentService service;
    service.setNumber1("1");
    service.setNumber2("2");
    certificate->setService(service);
    open(202, stored(certificate));
    EXPECT_EQ(field("Номер", 1)->text(), "1");
    // Typing adds to the end of the stored "1", which makes 10.
    user().type(field("Номер", 1), "0");
    save();
    EXPECT_EQ(certificate->service()->number1(), "10");
    EXPECT_EQ(certificate->service()->number2(), "2");

    restart();
    open(203);
    // On this form N fills the first service number and G the second; different digits would
    // reveal a swap.
    user().type(field("Номер N"), "123456");
    user().type(field("Номер G"), "7654321");
    document = std::dynamic_pointer_cast<model::DUkDocument>(save());
    ASSERT_TRUE(document && document->service());
    EXPECT_EQ(document->service()->number1(), "123456");
    EXPECT_EQ(document->service()->number2(), "7654321");
}

TEST_F(CardCertificateEditors, TheCardPolicysPhotoIsTakenAtItsOwnSizeAndTheOthersHaveNone) {
    open(108);
    user().tap(field("Фотография"));
    // Fatal, because the next line reads the first sheet and there must be one.
    ASSERT_EQ(app->photoSheets.size(), 1u);
    EXPECT_EQ(app->photoSheets[0].size, (gfx::Size{192, 256}));
    // Type 107 shares its title and some fields with 108 but has no photo. The other forms must
    // report a default size as well as lack the field.
    for (const long type : {0L, 103L, 105L, 106L, 107L, 201L, 202L, 203L}) {
        SCOPED_TRACE(type);
        restart();
        open(type);
        EXPECT_EQ(editor->scaledPhotoSize(), gfx::Size());
        EXPECT_THROW(field("Фотография"), dvtest::ViewNotFound);
    }
}

TEST_F(CardCertificateEditors, CapitalsAreTypedOnTheFieldsEachFormNames) {
    // Capitals are set for each field, not for a whole form: on 202 the series has them and the
    // surname does not, and the surname has them on 107 but not on 106. The false rows catch a
    // setting applied too widely.
    const struct {
        long type;
        std::string placeholder;
        bool capitals;
    } cases[] = {
        {0, "Имя и фамилия латиницей", true},
        {0, "Название банка", false},
        {106, "Серия", true},
        {106, "Фамилия", false},
        {107, "Фамилия", true},
        {107, "Отчество", true},
        {108, "Имя", true},
        {103, "Фамилия", false},
        {202, "Серія", true},
        {202, "Місце народження", true},
        {202, "Прізвище", false},
        {203, "Ким видано", true},
        {203, "Прізвище", true},
        {203, "По батькові", true},
        {201, "Ім’я та прізвище латиницею", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.placeholder);
        restart();
        open(c.type);
        // Compares the keyboard setting only; no text is typed here.
        EXPECT_EQ(field(c.placeholder)->traits().capitalization == ui::Capitalization::AllCharacters,
                  c.capitals);
    }
}

TEST_F(CardCertificateEditors, EachEditorHasItsTitleAndTheDocumentsLanguage) {
    // Some forms share a title, such as 106, 107 and 108, so each row also names a placeholder.
    // The lookup compares whole placeholders, so "Срок действия" does not match "Срок действия
    // по".
    const struct {
        long type;
        std::string title;
        std::string aPlaceholder;
    } cases[] = {
        {0, "Банк. карта", "Номер карты"},
        {201, "Банк. карта", "Номер картки"},
        {103, "Св-во ИНН", "Орган, выдавший документ"},
        {105, model::DRuPensionInsuranceSertificate::type()->name(), "Дата регистрации"},
        {106, "Мед. полис", "Срок действия по"},
        {107, "Мед. полис", "Срок действия"},
        {108, "Мед. полис", "Фотография"},
        {202, "Страх. свiд-во", "Ким видано"},
        {203, model::DUkIdentificationNumberReference::type()->name(), "Дата внесення до реєстру"},
    };
    // The same titles and placeholders are expected under both interface languages, because a
    // form's wording follows its document and not the program.
    for (const char* language : {"ru", "uk"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.type) + " " + language);
            editor.reset();
            app.reset();
            // Done by hand because restart() builds the harness with its default language.
            app = std::make_unique<EditorHarness>(gfx::Idiom::Phone, language);
            open(c.type);
            EXPECT_EQ(editor->title(), c.title);
            EXPECT_NO_THROW(field(c.aPlaceholder));
        }
}

TEST_F(CardCertificateEditors, CreatingSendsTheTypesEventAndEditingNone) {
    const struct {
        long type;
        // No label means that creating this type must send no event at all.
        std::optional<std::string_view> label;
    } cases[] = {
        {0, analytics::kCreateBankCard},
        {201, analytics::kCreateBankCard},
        {103, analytics::kCreateRuTaxpayerCertificate},
        {105, analytics::kCreateRuPensionCertificate},
        {106, analytics::kCreateRuMedicalInsurancePolicy},
        {107, analytics::kCreateRuMedicalInsurancePolicyPaper},
        {108, analytics::kCreateRuMedicalInsurancePolicyCard},
        {202, std::nullopt},
        {203, std::nullopt},
    };
    // Keeps only hits of the event kind, so other recorded hits do not disturb the comparison.
    // Comparing whole lists also catches an event sent twice.
    const auto events = [](const services::RecordingAnalyticsSink& sink) {
        std::vector<std::string> labels;
        for (const auto& hit : sink.hits())
            if (hit.kind == services::AnalyticsHit::Kind::Event)
                labels.push_back(hit.action + ":" + hit.label.value_or(""));
        return labels;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        restart();
        // Recording is tied to the current harness, so it starts after restart and before open, in
        // time to catch whatever opening sends.
        const auto sink = app->screen.recordAnalytics();
        open(c.type);
        const auto created = save();
        ASSERT_TRUE(created);
        std::vector<std::string> expected;
        if (c.label)
            expected.push_back("CreateDocument:" + std::string(*c.label));
        EXPECT_EQ(events(*sink), expected);
        // Removes the creation event so that the list checked below holds only what editing sends.
        sink->clear();
        // Reopens the document just created in the same harness, without a restart, so that the
        // same sink hears the edit.
        open(c.type, created);
        save();
        EXPECT_EQ(events(*sink), std::vector<std::string>{});
    }
}

} // namespace
