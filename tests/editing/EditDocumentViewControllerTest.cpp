/*
 * Runs the shared document editor through a small passport editor and checks moving between
 * fields, pickers, the keyboard band, photos, suggestions, saving and deleting. PersonEditor adds
 * its rows to those of the base class, and their order is the order in which Tab, Return and the
 * bar's arrows walk the form. Stored passports are written to the folder first, then the editor is
 * presented, driven through the host and judged by what the presenter heard and what the documents
 * hold. Saves and suggestions answer later, so the tests wait for a condition before they check.
 * Failures come from blocking the store file or replacing its writer.
 */
#include "EditingTestSupport.h"
#include "foundation/core/DateExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "model/account/DAccount.h"
#include "model/documents/DCountry.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/store/DContext.h"
#include "platform/gfx/Image.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "support/ui/ViewFinder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;
using edittest::findPlaceholder;
using model::DPerson;

// A test-only editor of a passport with a photo, names, a birth date, a country picker and the
// combined Latin name, told as a block table.
class PersonEditor : public EditDocumentViewController {
public:
    static std::shared_ptr<PersonEditor> create() { return ui::make<PersonEditor>(); }
    // The photo sheet must be asked for this very size, which the photo test compares with.
    gfx::Size scaledPhotoSize() const override { return {198, 266}; }
    model::DDocumentType::Pointer documentType() const override { return model::DRuPassport::type(); }
    std::shared_ptr<model::DDocument> newDocument() const override {
        return std::make_shared<model::DRuPassport>();
    }
    std::optional<std::string> defaultName() const override { return model::DRuPassport::defaultName(); }
    std::optional<std::string> createDocumentAnalyticsLabel() const override {
        return "Create Test Passport";
    }
    // The base class goes first, so the document name and the scans row stand above these rows.
    // Tests that count steps with the arrows depend on the order here: last name, first name,
    // birth date, country, Latin name.
    void addEditorBlocks(Blocks& blocks) override {
        EditDocumentViewController::addEditorBlocks(blocks);
        // Built once and shared by all editors of this class. That works because the accessors
        // capture nothing: each is given the controls of the editor being built and returns a
        // reference to the slot in them.
        static const EditorControlRow rows[] = {
            {.blockTitleKey = "Владелец",
             .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.photo; },
             .factory = editorfactories::photoField(),
             .fixedTexts = true},
            {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.lastName; },
             .factory = editorfactories::themeField(&Theme::lastNameTextFieldWithDelegate)},
            {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.firstName; },
             .factory = editorfactories::themeField(&Theme::firstNameTextFieldWithDelegate)},
            {.blockTitleKey = "Рождение",
             .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.birthDate; },
             .factory = editorfactories::birthDateField(),
             .fixedTexts = true},
            {.control = [](DocumentEditControls& c) -> EditControlSlot& { return c.person.citizenship; },
             .factory = editorfactories::pickerField([] {
                 return std::vector<PickerValue>{
                     PickerValue(std::make_shared<const model::DCountry>(643, "Россия", "Russia")),
                     PickerValue(std::make_shared<const model::DCountry>(804, "Украина", "Ukraine"))};
             }),
             .placeholderKey = "Гражданство",
             .fixedTexts = true},
            {.blockTitleKey = "Латиницей",
             .control = [](DocumentEditControls& c) -> EditControlSlot& {
                 // One field stands for two stored values, the Latin first and last names, so an
                 // edit has to be split again when it is saved.
                 return c.person.firstAndLastNameEn;
             },
             .factory = editorfactories::textField(),
             .placeholderKey = "NAME SURNAME",
             .limit = 60L,
             .fixedTexts = true},
        };
        addEditorBlocksFromTable(rows, blocks);
        // Asked for after the table has been worked through, since that is what fills the slot;
        // the check covers a slot without a control.
        if (const auto& latin = documentEdit()->person.firstAndLastNameEn.control())
            latin->setCapitalization(ui::Capitalization::AllCharacters);
    }

protected:
    PersonEditor() = default;
};

std::shared_ptr<gfx::Image> picture(int side) {
    return gfx::Image::create(side, side);
}

class EditorTest : public ::testing::Test {
protected:
    // Stores a passport as the user's existing data and returns once the save has answered. The
    // Latin names are the same in each passport: a first name of two words makes it impossible to
    // split the joined text reliably, and equal names must give a single suggestion. Without a
    // photo the person simply has none.
    std::shared_ptr<model::DRuPassport> storePassport(const std::string& last, const std::string& first,
                                                      std::shared_ptr<const gfx::Image> photo = nullptr) {
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setName("Паспорт " + last);
        DPerson person;
        person.setLastName(last);
        person.setFirstName(first);
        person.setFirstNameEn("ANNA MARIA");
        person.setLastNameEn("SMITH");
        if (photo)
            person.setPhoto(model::DImage::initWithImage(photo));
        passport->setPerson(std::make_shared<DPerson>(person));
        app.folder()->addDocuments({passport});
        saveFolder();
        return passport;
    }
    // Waits for the answer only and ignores its result; a test that depends on the document being
    // stored checks isPersisted() itself.
    void saveFolder() {
        bool saved = false;
        app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        EditorHarness::waitFor([&] { return saved; });
    }
    // Looks the field up in the window at each call, so it needs a presented editor. It gives null
    // when the placeholder is not found or belongs to another kind of control, such as a picker.
    std::shared_ptr<InputMaskTextField> field(const std::string& placeholder) {
        return std::dynamic_pointer_cast<InputMaskTextField>(
            findPlaceholder(app.host->window(), placeholder));
    }
    // The presenter hears of an add, an update or a cancel, so this returns as soon as the editor
    // has reported one. After a save that fails it would find nothing, and those tests wait on
    // isBusy() instead.
    void waitHeard() {
        EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    }
    // Makes the account's store file impossible to replace, until the returned guard ends.
    std::shared_ptr<void> breakTheStore() {
        const auto store = model::DAccount::storeURLWithAccountURL(app.account()->accountURL());
        // The real file is moved aside, not deleted, so that its contents survive the broken
        // spell.
        const auto aside = store.string() + ".aside";
        std::filesystem::rename(store, aside);
        // The directory is given a child because a file cannot be renamed over a directory that is
        // not empty, so replacing the store must fail.
        std::filesystem::create_directories(store / "in-the-way");
        // A shared_ptr runs its deleter even for a null pointer, which makes it a scope guard. The
        // paths are captured by value as they outlive this function, and the directory must be
        // removed before the file can take its name back.
        return std::shared_ptr<void>(nullptr, [store, aside](void*) {
            std::filesystem::remove_all(store);
            std::filesystem::rename(aside, store);
        });
    }

    EditorHarness app;
    // Declared after the harness, so it is made when the harness exists and is released before it.
    std::shared_ptr<PersonEditor> editor = PersonEditor::create();
};

TEST_F(EditorTest, PreviousAndNextNeverStopOnThePhotoOrTheScansRow) {
    app.present(editor);
    const auto name = field("Название документа");
    const auto last = field("Фамилия");
    const auto latin = field("NAME SURNAME");
    ASSERT_TRUE(name && last && latin);
    app.tap(*name);
    EXPECT_EQ(editor->firstResponder(), name);
    // The name is the first field, so the bar has nothing to go back to.
    EXPECT_FALSE(editor->keyboardAccessoryInputView()->isPreviousActionEnabled());
    EXPECT_TRUE(editor->keyboardAccessoryInputView()->isNextActionEnabled());
    // Return on the name moves straight to the last name, over the scans row and the photo.
    app.host->pressKey(host::Key::Return);
    EditorHarness::settle();
    EXPECT_TRUE(last->isFirstResponder());
    editor->toPreviousEdit();
    EditorHarness::settle();
    EXPECT_TRUE(name->isFirstResponder());
    // The bar's arrows walk on to the last field, whose return key ends editing.
    for (int i = 0; i < 5; ++i) {
        // Five steps from the name: last name, first name, birth date, country, Latin name. Adding
        // a row to the table changes this count.
        editor->toNextEdit();
        EditorHarness::settle();
    }
    EXPECT_TRUE(latin->isFirstResponder());
    EXPECT_FALSE(editor->keyboardAccessoryInputView()->isNextActionEnabled());
    // The return key tells where it leads: Done on the last field, Next on one that has another
    // after it.
    EXPECT_EQ(latin->traits().returnKeyType, ui::ReturnKeyType::Done);
    EXPECT_EQ(last->traits().returnKeyType, ui::ReturnKeyType::Next);
    app.host->pressKey(host::Key::Return);
    EditorHarness::settle();
    EXPECT_FALSE(latin->isFirstResponder());
    EXPECT_EQ(editor->firstResponder(), nullptr);
}

TEST_F(EditorTest, TabAndShiftTabWalkTheFormAsTheBarsArrows) {
    app.present(editor);
    const auto name = field("Название документа");
    const auto last = field("Фамилия");
    const auto first = field("Имя");
    const auto latin = field("NAME SURNAME");
    ASSERT_TRUE(name && last && first && latin);
    const auto press = [&](bool shift) {
        // Settles after each press, as the focus has to arrive before the next key is sent.
        app.host->key({host::Key::Tab, 0, false, shift, false});
        EditorHarness::settle();
    };
    // Without a field in focus Tab enters the form at its first field, Shift+Tab at its last.
    press(true);
    EXPECT_TRUE(latin->isFirstResponder());
    // Return on the last field ends editing, which brings back the state without focus that the
    // next press needs.
    app.host->pressKey(host::Key::Return);
    EditorHarness::settle();
    ASSERT_EQ(editor->firstResponder(), nullptr);
    press(false);
    EXPECT_TRUE(name->isFirstResponder());
    press(false);
    EXPECT_TRUE(last->isFirstResponder()) << "over the scans row and the photo";
    press(false);
    EXPECT_TRUE(first->isFirstResponder());
    press(true);
    EXPECT_TRUE(last->isFirstResponder());
    app.host->typeText("Ёлкина");
    EditorHarness::settle();
    EXPECT_EQ(last->text(), "Ёлкина") << "Tab typed nothing into the fields";
    // Through the date and country pickers to the last field, where Tab stays.
    for (int i = 0; i < 6; ++i)
        press(false);
    // Four presses lead here from the last name, through the first name, the date and the country;
    // the two left over must not wrap round to the top or drop the focus.
    EXPECT_TRUE(latin->isFirstResponder());
    press(true);
    EXPECT_FALSE(latin->isFirstResponder());
    // Shift+Tab must land on another field, not merely end editing.
    EXPECT_TRUE(editor->firstResponder());
}

// The tablet's form sheet: nothing in focus when it opens, so the keys must reach the form itself.
TEST(EditorKeysInTheSheetTest, TabEntersTheFormAndEscapeEndsTheFieldThenCancels) {
    // Has its own harness, because the tablet idiom must be chosen when the harness is made; the
    // passport is therefore stored by hand as storePassport() does it.
    EditorHarness app(gfx::Idiom::Pad);
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setName("Паспорт Смирновой");
    DPerson person;
    person.setLastName("Смирнова");
    passport->setPerson(std::make_shared<DPerson>(person));
    app.folder()->addDocuments({passport});
    bool saved = false;
    app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
    ASSERT_TRUE(EditorHarness::waitFor([&] { return saved; }));
    const auto editor = PersonEditor::create();
    app.present(editor, passport);
    const auto window = app.host->window();
    const auto name = findPlaceholder(window, "Название документа");
    const auto last = std::dynamic_pointer_cast<InputMaskTextField>(findPlaceholder(window, "Фамилия"));
    ASSERT_TRUE(name && last);
    const auto press = [&](host::Key key) {
        app.host->pressKey(key);
        EditorHarness::settle();
    };
    press(host::Key::Tab);
    EXPECT_TRUE(name->isFirstResponder());
    press(host::Key::Tab);
    ASSERT_TRUE(last->isFirstResponder());
    // Selects the whole text, so that the typed name replaces "Смирнова" instead of being added to
    // it.
    app.host->key({host::Key::Character, 'a', true, false, false});
    app.host->typeText("Кузнецова");
    EditorHarness::settle();
    // The first Escape only ends the field's editing: what was typed stays in the form.
    press(host::Key::Escape);
    EXPECT_FALSE(last->isFirstResponder());
    EXPECT_EQ(editor->firstResponder(), nullptr);
    EXPECT_EQ(last->text(), "Кузнецова");
    // The presenter must not have heard anything yet, since the first Escape belongs to the field
    // and not to the form.
    EXPECT_TRUE(app.presenter->heard.empty());
    // Tab goes back in; a second Escape from the form is the Cancel button: nothing is saved.
    press(host::Key::Tab);
    EXPECT_TRUE(name->isFirstResponder());
    // Two presses, because Tab has just put the name in focus: the first ends its editing and the
    // second cancels.
    press(host::Key::Escape);
    press(host::Key::Escape);
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "cancel");
    // Cancelling leaves the document as it was, although the form still showed "Кузнецова".
    EXPECT_EQ(passport->person()->lastName(), "Смирнова");
}

// A date's wheel stands in for the keyboard: Escape puts it away as the bar's Done does, keeping
// the picked day, and only the next Escape is the editor's Cancel. Pushed on the phone, in a
// sheet on the tablet.
TEST(EditorKeysInTheSheetTest, EscapeEndsADatesWheelAsDoneDoes) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Pad ? "tablet" : "phone");
        // A new harness for each idiom, so that the count of what the presenter heard starts from
        // zero.
        EditorHarness app(idiom);
        const auto editor = PersonEditor::create();
        app.present(editor);
        const auto window = app.host->window();
        const auto date = dvtest::ViewFinder(window).ofClass<DatePickerTextField>();
        ASSERT_TRUE(date);
        app.tap(*date);
        EditorHarness::settle();
        ASSERT_TRUE(date->isFirstResponder());
        ASSERT_TRUE(window->keyboardBand().isVisible());
        app.host->pressKey(host::Key::Down);
        EditorHarness::settle();
        // A click on the wheel itself leaves the field editing.
        app.tap(*date->picker());
        EditorHarness::settle();
        ASSERT_TRUE(date->isFirstResponder());
        const auto day = date->date();
        // Makes sure a day is really held; otherwise the comparison after Escape could pass with
        // two empty dates.
        ASSERT_TRUE(day);
        app.host->pressKey(host::Key::Escape);
        EditorHarness::settle();
        EXPECT_FALSE(date->isFirstResponder());
        EXPECT_EQ(editor->firstResponder(), nullptr);
        // The band shows the wheel as it would the keyboard, so its going is how the end of
        // editing is seen.
        EXPECT_FALSE(window->keyboardBand().isVisible()) << "the wheel went";
        EXPECT_EQ(date->date(), day) << "the picked day stays";
        EXPECT_TRUE(app.presenter->heard.empty()) << "the editor stays open";
        app.host->pressKey(host::Key::Escape);
        EditorHarness::settle();
        ASSERT_EQ(app.presenter->heard.size(), 1u);
        EXPECT_EQ(app.presenter->heard[0].what, "cancel");
    }
}

TEST_F(EditorTest, APickerReachedWithTheBarStaysEmptyUntilItsWheelTurnsWhileATappedOneTakesTheRow) {
    app.present(editor);
    const auto window = app.host->window();
    const auto date = dvtest::ViewFinder(window).ofClass<DatePickerTextField>();
    const auto country = dvtest::ViewFinder(window).ofClass<PickerTextField>();
    ASSERT_TRUE(date && country);
    const auto bar = editor->keyboardAccessoryInputView();
    // Taps an arrow of the bar where it stands on the screen, as a finger would.
    const auto tapArrow = [&](int segment) {
        // The arrows must be laid out before their place is converted to window coordinates.
        // Segment 0 goes back and segment 1 goes on.
        window->layoutIfNeeded();
        const auto& arrows = bar->segmentedControl();
        const auto r = arrows->convertRectToView(arrows->frameOfSegment(segment), nullptr);
        app.host->tap({r.midX(), r.midY()});
        EditorHarness::settle();
    };
    // The return key and the arrows both reach the pickers without picking anything.
    app.tap(*field("Имя"));
    // The birth date follows the first name, so Return leads from a text field straight into a
    // picker.
    app.host->pressKey(host::Key::Return);
    EditorHarness::settle();
    ASSERT_TRUE(date->isFirstResponder());
    EXPECT_TRUE(date->isEmpty());
    EXPECT_FALSE(date->date());
    tapArrow(1);
    ASSERT_TRUE(country->isFirstResponder());
    EXPECT_TRUE(country->isEmpty());
    tapArrow(0);
    ASSERT_TRUE(date->isFirstResponder());
    EXPECT_TRUE(date->isEmpty()) << "each arrival by the bar picks nothing";
    tapArrow(1);
    ASSERT_TRUE(country->isFirstResponder());
    EXPECT_TRUE(country->isEmpty());
    // A tap on the date takes the day its wheel shows: today, as nothing was held.
    app.tap(*date);
    EditorHarness::settle();
    ASSERT_TRUE(date->isFirstResponder());
    ASSERT_TRUE(date->date());
    EXPECT_FALSE(date->isEmpty());
    const auto day = date->date();
    app.tapBarItem("Добавить");
    waitHeard();
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    // The new document is taken from the end of the folder's list, where an added one goes.
    const auto person = app.folder()->documents().back()->person();
    ASSERT_TRUE(person);
    // The day taken by the tap reaches the document, although the same field had been passed twice
    // before without picking anything.
    EXPECT_EQ(person->birthDate(), day);
    EXPECT_FALSE(person->citizenship()) << "a country the user never chose is not written";
}

TEST_F(EditorTest, TheKeyboardBandPushesTheFormUpAndLetsItDownAgain) {
    app.present(editor);
    app.tap(*field("Фамилия"));
    // Refers to the live scroll view, so the later checks see its state after the band has gone.
    const auto& scroll = *editor->editView()->scrollView();
    EXPECT_GT(editor->editView()->keyboardHeightInViewCoordinates(), 100);
    // The inset equals the height the band covers; that is what gives the last rows room to scroll
    // above it.
    EXPECT_DOUBLE_EQ(scroll.contentInset().bottom, editor->editView()->keyboardHeightInViewCoordinates());
    // A field low in the form, reached with the bar, is scrolled up above the band.
    for (int i = 0; i < 4; ++i)
        editor->toNextEdit();
    EditorHarness::settle();
    const auto latin = field("NAME SURNAME");
    ASSERT_TRUE(latin->isFirstResponder());
    const auto shown = latin->convertRectToView(latin->bounds(), nullptr);
    // The upper edge of the band, measured from the bottom of the window. The field must end above
    // it, with half a point allowed for rounding.
    const double bandTop =
        app.host->window()->bounds().height() - editor->editView()->keyboardHeightInViewCoordinates();
    EXPECT_LE(shown.maxY(), bandTop + 0.5);
    EXPECT_GT(shown.y(), 0);
    // The form scrolled to its end for the band: with the band gone it comes down, leaving no
    // empty room under its last row where the band stood.
    ASSERT_GT(scroll.contentOffset().y, 0);
    editor->done();
    EditorHarness::settle();
    EXPECT_DOUBLE_EQ(scroll.contentInset().bottom, 0);
    EXPECT_LE(scroll.contentOffset().y, scroll.maximumContentOffset().y);
    // The lower edge of what is seen must not pass the end of the content. When the content is
    // shorter than the view, the height of the view is the bound, as the form then rests at the
    // top.
    EXPECT_LE(scroll.contentOffset().y + scroll.bounds().height(),
              std::max(scroll.contentSize().height, scroll.bounds().height()) + 0.5);
    const auto rested = latin->convertRectToView(latin->bounds(), nullptr);
    EXPECT_LE(rested.maxY(), app.host->window()->bounds().height() + 0.5) << "the last row stays in sight";
}

TEST_F(EditorTest, AnUnchangedStoredPhotoIsNeitherDroppedNorStoredAgain) {
    const auto passport = storePassport("Смирнова", "Анна", picture(40));
    // The pointer is kept so that the saved photo can be compared by identity: an equal copy would
    // mean that it had been stored again.
    const auto storedPhoto = passport->person()->photo();
    ASSERT_TRUE(storedPhoto && storedPhoto->isPersisted());
    app.present(editor, passport);
    // The photo reaches the form some time after it opens, so the test waits for it before it
    // edits and saves.
    EditorHarness::waitFor([&] { return editor->photo() != nullptr; });
    EXPECT_TRUE(editor->photo());
    // The Latin names stay as stored, not split anew from the combined field.
    field("Фамилия")->setText("Смирнова-Петрова");
    app.tapBarItem("Сохранить");
    waitHeard();
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "update");
    ASSERT_TRUE(passport->person());
    EXPECT_EQ(passport->person()->lastName(), "Смирнова-Петрова");
    EXPECT_EQ(passport->person()->photo(), storedPhoto);
    // The joined text is "ANNA MARIA SMITH", which does not tell where the first name ends. As the
    // field was not edited, the stored parts must be left alone.
    EXPECT_EQ(passport->person()->firstNameEn(), "ANNA MARIA");
    EXPECT_EQ(passport->person()->lastNameEn(), "SMITH");
}

TEST_F(EditorTest, APickedPhotoReplacesTheStoredOneAndARemovedOneGoes) {
    const struct {
        const char* what;
        bool pick;
    } cases[] = {{"picked", true}, {"removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own harness, so one sheet is expected in both and no change to a photo
        // carries over.
        EditorHarness local;
        auto folder = local.folder();
        auto passport = std::make_shared<model::DRuPassport>();
        DPerson person;
        person.setPhoto(model::DImage::initWithImage(picture(40)));
        passport->setPerson(std::make_shared<DPerson>(person));
        folder->addDocuments({passport});
        bool saved = false;
        folder->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
        EditorHarness::waitFor([&] { return saved; });
        const auto storedPhoto = passport->person()->photo();
        auto edit = PersonEditor::create();
        local.present(edit, passport);
        EditorHarness::waitFor([&] { return edit->photo() != nullptr; });
        const auto photoField = edit->documentEdit()->person.photo.control();
        local.tap(*photoField);
        ASSERT_EQ(local.photoSheets.size(), 1u);
        EXPECT_EQ(local.photoSheets[0].size, (gfx::Size{198, 266}));
        // The stored photo is showing, so there is something to remove.
        EXPECT_TRUE(local.photoSheets[0].offerRemove);
        // The photo opens a sheet and must not take the focus as a text field does.
        EXPECT_FALSE(photoField->isFirstResponder());
        // The answer is given to the editor directly, in place of a choice made on the sheet.
        if (c.pick)
            edit->photoActionSheetDidPickPhoto(picture(60));
        else
            edit->photoActionSheetDidDestructPhoto();
        local.tapBarItem("Сохранить");
        EditorHarness::waitFor([&] { return !local.presenter->heard.empty(); });
        ASSERT_TRUE(passport->person());
        if (c.pick) {
            ASSERT_TRUE(passport->person()->photo());
            EXPECT_NE(passport->person()->photo(), storedPhoto);
            // A new image object is not enough: it must have been written along with the document.
            EXPECT_TRUE(passport->person()->photo()->isPersisted());
        } else {
            EXPECT_EQ(passport->person()->photo(), nullptr);
        }
    }
}

TEST_F(EditorTest, TheSheetOffersRemovalOnlyWhileAPhotoShows) {
    app.present(editor);
    app.tap(*editor->documentEdit()->person.photo.control());
    ASSERT_EQ(app.photoSheets.size(), 1u);
    // The new document has no photo yet, so removing one would make no sense.
    EXPECT_FALSE(app.photoSheets[0].offerRemove);
    editor->photoActionSheetDidPickPhoto(picture(30));
    app.tap(*editor->documentEdit()->person.photo.control());
    ASSERT_EQ(app.photoSheets.size(), 2u);
    // A picked photo counts at once, before anything is saved.
    EXPECT_TRUE(app.photoSheets[1].offerRemove);
    // Before the password cover, the sheet closes.
    editor->prepareForAskPassword();
    EXPECT_EQ(app.sheet->cancels, 1);
}

TEST_F(EditorTest, SuggestionsComeFromTheOtherDocumentsAndFollowTheTyping) {
    // Two of the three passports share a last name, which must be suggested only once.
    storePassport("Иванова", "Анна");
    storePassport("Иванова", "Мария");
    storePassport("Петрова", "Анна");
    app.present(editor);
    const auto last = field("Фамилия");
    app.tap(*last);
    const auto& strip = editor->autoFillOptionsView();
    ASSERT_TRUE(strip);
    const auto options = [&] {
        std::vector<std::string> texts;
        for (const auto& option : strip->options())
            texts.push_back(option.string() ? *option.string() : "?");
        return texts;
    };
    // Suggestions are gathered after the field takes the focus, so the list is empty at first.
    EditorHarness::waitFor([&] { return !strip->options().empty(); });
    EXPECT_EQ(options(), (std::vector<std::string>{"Иванова", "Петрова"}));
    // Directly above the edited field, in the form beside it, covering the row above.
    EXPECT_EQ(strip->superview(), last->superview());
    EXPECT_DOUBLE_EQ(strip->frame().maxY(), last->frame().y());
    // Two keys at once: the first request is cancelled, only the latest answer shows.
    app.host->typeText("П");
    app.host->typeText("е");
    // Waits for the exact list, because the strip may still hold the earlier answer and a check
    // that it is not empty would pass too soon.
    EditorHarness::waitFor([&] { return options() == std::vector<std::string>{"Петрова"}; });
    EXPECT_EQ(options(), (std::vector<std::string>{"Петрова"}));
    // A tap on a suggestion fills the field.
    app.tap(*strip->views()[0]);
    EXPECT_EQ(last->text(), "Петрова");
    // The combined Latin field suggests the joined Latin names, in capitals.
    for (int i = 0; i < 4; ++i)
        editor->toNextEdit();
    ASSERT_TRUE(field("NAME SURNAME")->isFirstResponder());
    EditorHarness::waitFor([&] { return !strip->options().empty(); });
    // All three passports hold the same Latin names, so one suggestion is left.
    EXPECT_EQ(options(), (std::vector<std::string>{"ANNA MARIA SMITH"}));
    // A field without suggestions empties the strip.
    editor->done();
    app.tap(*field("Название документа"));
    EXPECT_TRUE(strip->options().empty());
}

// A birth date suggestion stands over the row above the date only while it can still be taken:
// it goes as soon as the date's wheel turns to another day, and when the date is left.
TEST_F(EditorTest, ADateSuggestionGoesWhenTheDateChangesOrTheFieldIsLeft) {
    {
        auto passport = std::make_shared<model::DRuPassport>();
        passport->setName("Паспорт Ивановой");
        DPerson person;
        person.setLastName("Иванова");
        person.setBirthDate(*dates::gmtDateFromStringWithProtocolFormat("03.03.1987"));
        passport->setPerson(std::make_shared<DPerson>(person));
        app.folder()->addDocuments({passport});
        saveFolder();
    }
    app.present(editor);
    const auto window = app.host->window();
    const auto date = dvtest::ViewFinder(window).ofClass<DatePickerTextField>();
    ASSERT_TRUE(date);
    const auto& strip = editor->autoFillOptionsView();
    // The strip is a reference to the editor's own pointer, so it is tested for null first. A chip
    // counts as shown only with exactly one option, a visible strip and the expected title.
    const auto chipShown = [&] {
        return strip && strip->options().size() == 1 && strip->alpha() > 0 &&
               strip->titleForOption(strip->options()[0]) == "03 марта 1987";
    };
    const auto turnDay = [&] {
        const auto picker = dvtest::ViewFinder(window).ofClass<ui::DatePicker>();
        const auto& columns = picker->columns();
        // The day column is looked up, as its place among the wheels depends on the order the
        // picker uses.
        const auto day = static_cast<int>(
            std::find(columns.begin(), columns.end(), ui::DatePicker::Field::Day) - columns.begin());
        // Rows count from zero, so row 9 is the 10th, a day other than the suggested 3rd.
        dvtest::Driver(*app.host).pick(picker->wheels(), 9, day);
        EditorHarness::settle();
    };

    app.tap(*date);
    EditorHarness::settle();
    ASSERT_TRUE(EditorHarness::waitFor(chipShown));
    turnDay();
    EXPECT_EQ(date->text().substr(0, 2), "10");
    // No answer brings it back either.
    EXPECT_FALSE(EditorHarness::waitFor([&] { return !strip->options().empty(); }, 1));
    EXPECT_EQ(strip->alpha(), 0);

    // Offered again on the next visit (the day differs from the suggested one), gone when it ends.
    editor->done();
    app.tap(*date);
    EditorHarness::settle();
    ASSERT_TRUE(EditorHarness::waitFor(chipShown));
    editor->done();
    EditorHarness::settle();
    // Leaving the field must clear the options as well as hide the strip, so nothing old is there
    // on the next visit.
    EXPECT_FALSE(date->isFirstResponder());
    EXPECT_TRUE(strip->options().empty());
    EXPECT_EQ(strip->alpha(), 0);
}

TEST_F(EditorTest, AFailedSaveKeepsTheEditorOpenAndCancelLeavesTheDocumentAsStored) {
    const auto passport = storePassport("Смирнова", "Анна");
    app.present(editor, passport);
    field("Фамилия")->setText("Кузнецова");
    {
        // The guard covers just this save. When the block ends the store is whole again, with the
        // alert still on the screen.
        const auto broken = breakTheStore();
        app.tapBarItem("Сохранить");
        // A failed save reports nothing to the presenter, so the end of the busy state is the sign
        // that the answer has come.
        EditorHarness::waitFor([&] { return !editor->isBusy(); });
        EditorHarness::settle();
    }
    EXPECT_TRUE(app.presenter->heard.empty());
    EXPECT_EQ(EditorHarness::alertMessage(),
              LocalizedStringForKey("screens.documenteditor.save.failed.message"));
    EditorHarness::pressAlertButton("OK");
    // Everything typed is still there; the form takes touches again.
    EXPECT_EQ(field("Фамилия")->text(), "Кузнецова");
    // Touches are refused during a save, so a failure has to turn them on again or the form would
    // be stuck.
    EXPECT_TRUE(editor->view()->isUserInteractionEnabled());
    app.tapBarItem("Отмена");
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "cancel");
    // The typed name must not stay in the document in memory either, neither from the failed save
    // nor after the cancel.
    EXPECT_EQ(passport->person()->lastName(), "Смирнова");
}

TEST_F(EditorTest, AFailedSaveOfANewDocumentLeavesTheFolderAndASecondTryAddsItOnce) {
    app.present(editor);
    field("Фамилия")->setText("Орлова");
    {
        const auto broken = breakTheStore();
        app.tapBarItem("Добавить");
        EditorHarness::waitFor([&] { return !editor->isBusy(); });
    }
    EXPECT_TRUE(app.presenter->heard.empty());
    // The new document may not stay in the folder after the failure, or the second try would add
    // it twice.
    EXPECT_TRUE(app.folder()->documents().empty());
    EditorHarness::pressAlertButton("OK");
    // The store has been put back by now, so the same editor can save with what it still holds.
    app.tapBarItem("Добавить");
    waitHeard();
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.presenter->heard[0].what, "add");
    ASSERT_EQ(app.folder()->documents().size(), 1u);
    EXPECT_EQ(app.folder()->documents()[0]->person()->lastName(), "Орлова");
}

TEST_F(EditorTest, TheBarAndTheFormTakeNoTouchesUntilTheStoreAnswers) {
    app.present(editor);
    // Searches the navigation bar for the button's text and keeps the view, as the test needs a
    // point to tap and not just the action.
    const auto add = [&] {
        const auto top = app.host->window()->rootViewController();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top);
        return edittest::findText(stack->navigationBar(), "Добавить");
    }();
    ASSERT_TRUE(add);
    // Worked out once, before the first tap, so that both taps hit the same spot whatever the bar
    // does in between.
    const auto rect = add->convertRectToView(add->bounds(), nullptr);
    // Two quick taps: the second comes before the folder save has answered.
    app.host->tap(rect.center());
    // Still busy straight after the tap, which shows that the second one really falls into the
    // wait for the store.
    EXPECT_TRUE(editor->isBusy());
    app.host->tap(rect.center());
    waitHeard();
    // Lets a second add come through if one was started; only then do the counts of one mean
    // something.
    EditorHarness::settle();
    EXPECT_EQ(app.presenter->heard.size(), 1u);
    EXPECT_EQ(app.folder()->documents().size(), 1u);
}

TEST_F(EditorTest, CreatingWithoutAFolderSaysSoInsteadOfLosingTheDocument) {
    // Leaves the editor without a folder to add to, so the tap must end in an alert and not in a
    // report to the presenter.
    DorvellaServices::shared().defaultFolder = [] { return std::shared_ptr<model::DFolder>(); };
    app.present(editor);
    app.tapBarItem("Добавить");
    EditorHarness::settle();
    EXPECT_TRUE(app.presenter->heard.empty());
    EXPECT_EQ(EditorHarness::alertMessage(),
              LocalizedStringForKey("screens.documenteditor.no.folder.message"));
}

TEST_F(EditorTest, AFailedDeletePutsTheDocumentBackWhereItStood) {
    const auto first = storePassport("Первая", "А");
    // The middle one of three is deleted, because putting it back at either end would then show up
    // in the order.
    const auto middle = storePassport("Средняя", "Б");
    const auto last = storePassport("Последняя", "В");
    app.present(editor, middle);
    {
        const auto broken = breakTheStore();
        // The delete asks first; nothing is removed until the alert's "Да" is pressed.
        editor->askAndDeleteDocument();
        EditorHarness::pressAlertButton("Да");
        EditorHarness::waitFor([&] { return !editor->isBusy(); });
    }
    EXPECT_TRUE(app.presenter->heard.empty());
    EXPECT_EQ(EditorHarness::alertMessage(),
              LocalizedStringForKey("screens.documenteditor.delete.failed.message"));
    EditorHarness::pressAlertButton("OK");
    // Compares the pointers in order, so the same object must be back between its neighbours, not
    // a copy of it.
    EXPECT_EQ(app.folder()->documents(),
              (std::vector<std::shared_ptr<model::DDocument>>{first, middle, last}));
    EXPECT_TRUE(middle->isPersisted());
}

// A delete the disk has no room for says so, as a save does: the document stays, and the person
// knows what to put right.
TEST_F(EditorTest, ADeleteOnAFullDiskSaysTheDiskIsFull) {
    const auto passport = storePassport("Первая", "А");
    app.present(editor, passport);
    const auto context = app.folder()->context();
    ASSERT_TRUE(context);
    // Each write fails with ENOSPC, the system's code for a full disk, so the editor can tell this
    // failure from others and name the cause.
    context->store().setFileWriter([](const core::files::Path& path, core::ByteView) {
        return core::Status(core::Error::posix(ENOSPC, "write " + path.string()));
    });
    editor->askAndDeleteDocument();
    EditorHarness::pressAlertButton("Да");
    EditorHarness::waitFor([&] { return !editor->isBusy(); });
    // The usual atomic writer is put back once the delete has answered, so whatever is written
    // later goes to the disk again.
    context->store().setFileWriter([](const core::files::Path& path, core::ByteView bytes) {
        return core::files::writeFileAtomically(path, bytes);
    });
    EXPECT_TRUE(app.presenter->heard.empty());
    // The message is the general text of a failed delete, a space, and the text about the full
    // disk.
    EXPECT_EQ(EditorHarness::alertMessage(),
              LocalizedStringForKey("screens.documenteditor.delete.failed.message") + " " +
                  LocalizedStringForKey("errors.disk.full"));
    EditorHarness::pressAlertButton("OK");
    EXPECT_TRUE(passport->isPersisted());
}

} // namespace
