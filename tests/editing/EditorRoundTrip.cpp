/*
 * Drives an editor through a save and a reload from a table of rows and reports each difference as
 * a test failure. A run opens the editor through the document type's template, finds each row's
 * control, performs its gesture and taps the save button. It then loads the account again through
 * separate model objects, compares the stored values and reopens the editor on the loaded document
 * to compare what the controls show. Filling a form for pictures uses the same finding and
 * driving, and a row that fails does not stop the rows after it.
 */
#include "EditorRoundTrip.h"

#include "EditingTestSupport.h"
#include "editing/EditingWiring.h"
#include "foundation/core/DateExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/SettingsButton.h"
#include "model/account/DAccount.h"
#include "model/documents/DDocument.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace edittest {

std::string describe(const std::optional<std::string>& value) {
    return value ? *value : kNone;
}

// Only the GMT day is kept: two moments of one day read the same, so a row does not check the time
// of day.
std::string describe(const std::optional<core::Date>& value) {
    return value ? dates::gmtStringWithProtocolFormat(*value) : kNone;
}

std::string describe(const std::shared_ptr<const ZTEnumObject>& value) {
    return value ? std::to_string(value->code()) : kNone;
}

RoundTripRow typedRow(std::string control, std::string value, StoredReader stored,
                      std::optional<std::string> shown) {
    auto shownText = shown.value_or(value);
    return {.control = std::move(control),
            .value = value,
            .stored = std::move(stored),
            .expectedStored = value,
            .shownOnReopen = std::move(shownText)};
}

std::vector<RoundTripRow> joined(std::initializer_list<std::vector<RoundTripRow>> parts) {
    std::vector<RoundTripRow> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

RoundTripRow dateRow(std::string control, std::string day, StoredReader stored, std::string shown) {
    // The same string turns the wheels and is compared with describe()'s text of the stored date,
    // so it has to be in that exact form, as 02.11.1991 with its leading zero.
    return {.control = std::move(control),
            .gesture = Gesture::PickDate,
            .value = day,
            .stored = std::move(stored),
            .expectedStored = day,
            .shownOnReopen = std::move(shown)};
}

// A plain number or a C string passed to describe() lands here, because the language prefers the
// built-in conversion to bool over building an optional. A getter has to answer a std::string or
// an optional to be read as text or as a number.
std::string describe(bool value) {
    return value ? "yes" : "no";
}

std::string describe(const std::optional<long>& value) {
    return value ? std::to_string(*value) : kNone;
}

namespace {

const char* gestureName(Gesture gesture) {
    switch (gesture) {
    case Gesture::Type:
        return "type";
    case Gesture::Retype:
        return "retype";
    case Gesture::Paste:
        return "paste";
    case Gesture::PickTitle:
        return "pick";
    case Gesture::PickDate:
        return "pick date";
    case Gesture::Tap:
        return "tap";
    case Gesture::Toggle:
        return "toggle";
    case Gesture::None:
        return "leave";
    }
    return "?";
}

std::string rowName(const RoundTripRow& row) {
    return "\"" + row.control + "\"#" + std::to_string(row.occurrence) + " (" + gestureName(row.gesture) +
           " " + row.value + ")";
}

bool hasPlaceholder(const ui::View& view, const std::string& text) {
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view))
        return field->placeholder() == text;
    if (const auto* textView = dynamic_cast<const EditTextView*>(&view))
        return textView->placeholder() == text;
    return false;
}

// A row or button titled with the text.
bool controlShowsTitle(const ui::View& view, const std::string& text) {
    if (const auto* row = dynamic_cast<const SettingsButton*>(&view))
        return row->title() == text;
    if (const auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle() == text;
    return false;
}

// A label showing the text, not a button's own title.
bool labelShowsTitle(const ui::View& view, const std::string& text) {
    // Only the direct parent is tested, so a label nested deeper in a button still counts. A label
    // without a parent counts too, as the cast of null gives null.
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->text() == text && !dynamic_cast<const ui::Button*>(view.superview().get());
    return false;
}

// The editor the template showed: the top of the stack on the phone, of the form sheet on the tablet.
std::shared_ptr<EditDocumentViewController> shownEditor(EditorHarness& app) {
    auto top = app.host->window()->rootViewController()->topPresentedController();
    if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top))
        top = stack->topViewController();
    return std::dynamic_pointer_cast<EditDocumentViewController>(top);
}

int dateColumn(const ui::DatePicker& picker, ui::DatePicker::Field field) {
    // The position is looked up because the picker decides the order of its columns. With day,
    // month, year the year gives 2; a field the picker lacks gives the number of columns.
    const auto& columns = picker.columns();
    return static_cast<int>(std::find(columns.begin(), columns.end(), field) - columns.begin());
}

void pickDate(dvtest::Driver& user, EditorHarness& app, const std::string& value) {
    // A value that cannot be parsed is thrown as ViewNotFound, the exception the callers catch, so
    // it is reported against its row and the next row still runs.
    const auto date = dates::gmtDateFromStringWithProtocolFormat(value);
    if (!date)
        throw dvtest::ViewNotFound("the date " + value + " is not dd.MM.yyyy");
    const auto picker = dvtest::ViewFinder(app.host->window()).ofClass<ui::DatePicker>();
    const auto wheels = picker->wheels();
    // Year and month first, so that a 29th or 31st is not turned back by a shorter month.
    user.pickTitle(wheels, dates::gmtYear(*date), dateColumn(*picker, ui::DatePicker::Field::Year));
    // Months and days are picked by row index from 0, so 15.03.2012 turns the month wheel to row 2
    // and the day wheel to row 14.
    user.pick(wheels, std::stoi(dates::gmtMonthNumber(*date)) - 1,
              dateColumn(*picker, ui::DatePicker::Field::Month));
    user.pick(wheels, std::stoi(dates::gmtDayNumber(*date)) - 1,
              dateColumn(*picker, ui::DatePicker::Field::Day));
}

// Taps Done on the keyboard bar while a keyboard or wheel is up, as a user does before reaching
// a row or button the band covers.
void closeKeyboard(dvtest::Driver& user, EditorHarness& app, const EditDocumentViewController& editor) {
    const auto& bar = editor.keyboardAccessoryInputView();
    if (!app.host->window()->keyboardBand().isVisible() || !bar || !bar->window())
        return;
    user.tap(dvtest::ViewFinder(bar).text(LocalizedStringForKey("option.done")));
}

void drive(dvtest::Driver& user, EditorHarness& app, const EditDocumentViewController& editor,
           const std::shared_ptr<ui::View>& control, const RoundTripRow& row) {
    // A switch or a button may lie under a keyboard left up by an earlier row. A tap on a text
    // field needs no closing first, because the tap itself moves the focus there.
    if (row.gesture == Gesture::Toggle ||
        (row.gesture == Gesture::Tap && !dynamic_cast<ui::TextField*>(control.get())))
        closeKeyboard(user, app, editor);
    switch (row.gesture) {
    case Gesture::Type:
        user.type(control, row.value);
        break;
    case Gesture::Retype:
        // The tap comes first because the Ctrl+A is given to the host, not to a control, and so
        // acts on whichever field has the focus.
        user.tap(control);
        app.host->pressControl('a');
        user.type(control, row.value);
        break;
    case Gesture::Paste:
        user.paste(control, row.value);
        break;
    case Gesture::PickTitle:
        user.tap(control);
        user.pickTitle(dvtest::ViewFinder(app.host->window()).ofClass<ui::PickerView>(), row.value);
        break;
    case Gesture::PickDate:
        user.tap(control);
        pickDate(user, app, row.value);
        break;
    case Gesture::Tap:
        user.tap(control);
        break;
    case Gesture::Toggle:
        user.toggle(dvtest::ViewFinder(control).ofClass<ui::Switch>());
        break;
    case Gesture::None:
        break;
    }
}

// The account as a new run of the program loads it: a registry and an account object of its own
// over the same directory, signed in with the harness's PIN.
struct FreshLoad {
    std::shared_ptr<model::Domain> domain;
    std::shared_ptr<model::DAccount> account;

    // ASSERT macros cannot be used in a constructor, so a failure is recorded and account stays
    // null, which document() then answers with null.
    explicit FreshLoad(EditorHarness& app) {
        domain = model::Domain::create(app.dataDirectory());
        auto opened = model::DAccount::initWithURL(app.account()->accountURL(), domain);
        if (!opened.ok()) {
            ADD_FAILURE() << "the account does not open afresh";
            return;
        }
        // Signing in answers through a callback, perhaps after the call has returned. The optional
        // tells "no answer yet" from a refusal, and an answer without a flag counts as a refusal.
        std::optional<bool> signedIn;
        (*opened)->signInWithPassword("1357", [&](std::optional<bool> ok, std::optional<core::Error>) {
            signedIn = ok.value_or(false);
        });
        EditorHarness::waitFor([&] { return signedIn.has_value(); });
        if (signedIn.value_or(false))
            account = *opened;
        else
            ADD_FAILURE() << "the account does not sign in afresh";
    }
    // Work still queued is finished here while account and domain are alive: the members are
    // destroyed only after this body, account first.
    ~FreshLoad() {
        if (domain) {
            domain->queue()->drain();
            domain->secondaryQueue()->drain();
        }
    }
    // The stored document of the folder at the index of the default folder's documents.
    std::shared_ptr<model::DDocument> document(std::size_t index) const {
        // Each missing link, from an account that did not open to an index past the end, gives
        // null, so the runner's assertion reports it instead of the test crashing.
        const auto user = account ? account->user() : nullptr;
        if (!user || user->folders().empty() || user->folders().front()->documents().size() <= index)
            return nullptr;
        return user->folders().front()->documents()[index];
    }
};

} // namespace

std::shared_ptr<ui::View> findRowControl(const std::shared_ptr<ui::View>& form, const RoundTripRow& row) {
    const dvtest::ViewFinder finder(form);
    // The kinds are tried in order and the first with a match settles the list; occurrence counts
    // from 0 within that list alone. Occurrence 1 of "Имя" gives null where one field has that
    // placeholder, even if a label reads the same.
    auto found = finder.all([&](const ui::View& view) { return hasPlaceholder(view, row.control); });
    if (found.empty())
        found = finder.all([&](const ui::View& view) { return controlShowsTitle(view, row.control); });
    // A block title may read like its row's title: the row is the control.
    if (found.empty())
        found = finder.all([&](const ui::View& view) { return labelShowsTitle(view, row.control); });
    return row.occurrence < static_cast<int>(found.size()) ? found[row.occurrence] : nullptr;
}

std::string shownValue(const ui::View& control) {
    if (const auto* row = dynamic_cast<const SettingsButton*>(&control))
        if (row->switchControl())
            return row->isSwitchOn() ? "on" : "off";
    if (const auto* field = dynamic_cast<const ui::TextField*>(&control))
        return field->text();
    if (const auto* textView = dynamic_cast<const EditTextView*>(&control))
        return textView->text();
    return dvtest::shownText(control);
}

void expectFieldShapes(const std::shared_ptr<ui::View>& form, std::span<const FieldShape> shapes) {
    for (const auto& shape : shapes) {
        SCOPED_TRACE("\"" + shape.placeholder + "\"#" + std::to_string(shape.occurrence));
        const auto field = std::dynamic_pointer_cast<InputMaskTextField>(
            findRowControl(form, {.control = shape.placeholder, .occurrence = shape.occurrence}));
        if (!field) {
            ADD_FAILURE() << "no typed field";
            continue;
        }
        EXPECT_EQ(field->traits().keyboardType, shape.keyboard);
        // The alternative held by the limit chooses the check: a number is a length without a
        // mask, a text is a mask, and an empty limit means neither a mask nor a positive length.
        if (const auto* length = std::get_if<long>(&shape.limit)) {
            EXPECT_EQ(field->inputLength(), *length);
            EXPECT_EQ(field->inputMask(), std::nullopt);
        } else if (const auto* mask = std::get_if<std::string>(&shape.limit)) {
            EXPECT_EQ(field->inputMask(), *mask);
        } else {
            EXPECT_EQ(field->inputMask(), std::nullopt);
            EXPECT_LE(field->inputLength(), 0);
        }
        // Compared as yes or no: with capitals false, any setting but AllCharacters passes.
        EXPECT_EQ(field->traits().capitalization == ui::Capitalization::AllCharacters, shape.capitals);
    }
}

void fillFromRows(EditorHarness& app, const EditDocumentViewController& editor,
                  std::span<const RoundTripRow> rows) {
    auto user = dvtest::Driver(*app.host);
    for (const auto& row : rows) {
        SCOPED_TRACE(rowName(row));
        const auto control = findRowControl(editor.editView(), row);
        if (!control) {
            ADD_FAILURE() << "the form has no such control";
            continue;
        }
        try {
            drive(user, app, editor, control, row);
        } catch (const dvtest::ViewNotFound& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
}

void runEditorRoundTrip(long typeCode, std::span<const RoundTripRow> rows, RoundTripOptions options) {
    SCOPED_TRACE("type " + std::to_string(typeCode) + ", " + options.language +
                 (options.idiom == gfx::Idiom::Pad ? " tablet" : " phone"));
    EditorHarness app(options.idiom, options.language);
    // The program's wiring, the editor services kept as the harness's fakes.
    const EditorServices fakes = EditorServices::shared();
    editing::wireScreens();
    EditorServices::shared() = fakes;
    const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(typeCode);
    ASSERT_TRUE(documentTemplate) << "no template";
    documentTemplate->presentCreateDocumentEditor(app.presenter);
    EditorHarness::settle();
    auto editor = shownEditor(app);
    ASSERT_TRUE(editor) << "the template showed no editor";
    auto user = dvtest::Driver(*app.host);

    for (const auto& row : rows) {
        SCOPED_TRACE(rowName(row));
        const auto control = findRowControl(editor->editView(), row);
        if (!control) {
            ADD_FAILURE() << "the form has no such control; it shows "
                          << ::testing::PrintToString(dvtest::ViewFinder(editor->editView()).texts());
            continue;
        }
        try {
            drive(user, app, *editor, control, row);
        } catch (const dvtest::ViewNotFound& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
    const auto& add = editor->navigationItem()->rightBarButtonItems();
    ASSERT_FALSE(add.empty());
    user.tap(*add.front());
    // Saving may finish later than the tap, so the presenter's first message is awaited. Exactly
    // one is expected, and if it is not "add" the failure quotes the alert's text.
    EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    ASSERT_EQ(app.presenter->heard.size(), 1u);
    ASSERT_EQ(app.presenter->heard[0].what, "add") << EditorHarness::alertMessage();
    // The position in the live folder is what finds the document again in the fresh load, where
    // the objects are different ones. Both have to list the documents in the same order.
    const auto documents = app.folder()->documents();
    const auto index = std::find(documents.begin(), documents.end(), app.presenter->heard[0].document);
    ASSERT_NE(index, documents.end());
    // The first editor is closed, and this function's hold on it released, before a second one is
    // shown. Otherwise shownEditor() could find the old form and the reopening would prove
    // nothing.
    templates::DocumentTemplate::dismissEditor(editor);
    editor.reset();
    EditorHarness::settle();

    // Declared after app and so destroyed before it: the queues of the fresh load are drained
    // while the harness still stands.
    const FreshLoad fresh(app);
    const auto readBack = fresh.document(static_cast<std::size_t>(index - documents.begin()));
    ASSERT_TRUE(readBack) << "the saved document is not in the account read afresh";
    // The same object would mean that memory was compared, not what was written to disk.
    ASSERT_NE(readBack, app.presenter->heard[0].document);
    EXPECT_EQ(readBack->documentType()->code(), typeCode);
    if (options.savedDocument)
        *options.savedDocument = readBack;
    // Rows without a reader are checked only by what the reopened form shows.
    for (const auto& row : rows) {
        if (row.stored) {
            EXPECT_EQ(row.stored(*readBack), row.expectedStored) << "stored by " << rowName(row);
        }
    }

    documentTemplate->presentEditDocumentEditor(readBack, app.presenter, nullptr);
    EditorHarness::settle();
    const auto reopened = shownEditor(app);
    ASSERT_TRUE(reopened) << "the template showed no editor for the saved document";
    ASSERT_FALSE(reopened->isCreateMode());
    // Each row is compared here, so one that leaves shownOnReopen unset expects an empty text.
    for (const auto& row : rows) {
        const auto control = findRowControl(reopened->editView(), row);
        if (!control) {
            ADD_FAILURE() << "the reopened form has no " << rowName(row);
            continue;
        }
        EXPECT_EQ(shownValue(*control), row.shownOnReopen) << "reopened " << rowName(row);
    }
    reopened->cancel();
    EditorHarness::settle();
}

void runEditorRoundTripOnEveryLook(long typeCode, std::span<const RoundTripRow> rows) {
    // A fatal assertion ends only the run it happens in, so the other looks are still tried. The
    // tablet run uses the default language.
    for (const char* language : {"ru", "uk"})
        runEditorRoundTrip(typeCode, rows, {.language = language});
    runEditorRoundTrip(typeCode, rows, {.idiom = gfx::Idiom::Pad});
}

} // namespace edittest
