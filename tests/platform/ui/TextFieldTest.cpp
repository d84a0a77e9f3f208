/*
 * Drives a real text field in a test host by keys, taps, pasteboard and input method, and checks
 * text, selection, delegate questions and drawing. User actions enter through the host, pass the
 * delegate's filter and, once accepted, change the text and fire the change event; text set from
 * code skips filter and event. Table-driven tests replay lists of steps on one field, setting the
 * text and focusing before each case and resigning after it so that no undo step carries over. The
 * last tests count text layouts and compare caret positions and rendered pixels. Time moves only
 * when a test runs the loop's manual clock.
 */
#include "platform/ui/TextField.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/TextLayout.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "support/ImageDifference.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ui::TextRange;

const std::string kFamily = "👨\u200D👩\u200D👧"; // 8 units, one character
// Three bytes in UTF-8 but two units in UTF-16, and ranges count the latter: backspacing it after
// "x" asks about {1, 2}.
const std::string kAcuteE = "e\xCC\x81";       // e + combining acute

// Records every question and answers as told.
class FilterDelegate : public ui::TextFieldDelegate {
public:
    struct Asked {
        TextRange range;
        std::string replacement;
        // Lets whole vectors of questions be compared at once, so a missing, extra or reordered
        // question fails as well as a wrong one.
        friend bool operator==(const Asked&, const Asked&) = default;
    };
    std::vector<Asked> asked;
    // Left empty, it allows every change.
    std::function<bool(TextRange, const std::string&)> allow;
    bool allowBegin{true}, allowEnd{true}, allowReturn{true};
    int returns{0};
    std::vector<std::string> events;

    bool textFieldShouldChangeCharacters(ui::TextField&, TextRange range, const std::string& text) override {
        // Logged before the answer is worked out, so refused changes show up in asked too.
        asked.push_back({range, text});
        return !allow || allow(range, text);
    }
    bool textFieldShouldBeginEditing(ui::TextField&) override {
        events.push_back("should-begin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(ui::TextField&) override { events.push_back("did-begin"); }
    bool textFieldShouldEndEditing(ui::TextField&) override {
        events.push_back("should-end");
        return allowEnd;
    }
    void textFieldDidEndEditing(ui::TextField&) override { events.push_back("did-end"); }
    bool textFieldShouldReturn(ui::TextField&) override {
        ++returns;
        return allowReturn;
    }
};

// Makes gtest print questions readably when a comparison fails. It has to stay in the namespace of
// FilterDelegate, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const FilterDelegate::Asked& asked) {
    return out << "{" << asked.range.location << "," << asked.range.length << " \"" << asked.replacement
               << "\"}";
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        // With a manual clock the time between two taps is what the test says, which decides
        // whether they count as a double click.
        loop.useManualClock();
        services::Pasteboard::general().resetForTesting();
        field->setFont(gfx::Font("HelveticaNeue", 16));
        // The field sits at the window's origin, so its own coordinates can be used directly as
        // window points for taps and drags.
        host.window()->addSubview(field);
        field->setDelegate(delegate);
        // Counts the change events; the refusal and undo tests reset the counter just before the
        // part they measure.
        field->addAction([this](ui::Control&) { ++changes; }, ui::ControlEvent::EditingChanged);
    }
    void TearDown() override {
        services::Pasteboard::general().resetForTesting();
        loop.resetForTesting();
    }

    // Focus by a click at the field's right end (the caret goes to the end of a short text).
    void focus() {
        loop.runFor(1); // no double click with the last tap
        host.tap({300, 22});
        // A failed ASSERT in a helper returns only from the helper; the calling test goes on.
        ASSERT_TRUE(field->isFirstResponder());
    }

    core::RunLoop& loop = core::RunLoop::main();
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    std::shared_ptr<ui::TextField> field = ui::TextField::create(gfx::Rect(0, 0, 320, 44));
    std::shared_ptr<FilterDelegate> delegate = std::make_shared<FilterDelegate>();
    int changes{0};
};

// Each step is one user action through the host.
enum class Act {
    Type,
    Backspace,
    Delete,
    Left,
    Right,
    ShiftLeft,
    ShiftRight,
    Home,
    ShiftEnd,
    CtrlLeft,
    Paste,
    Cut,
    SelectAll,
    Undo,
    Redo,  // Ctrl+Shift+Z
    RedoY, // Ctrl+Y
};
struct Step {
    Act act;
    // Read for Type and Paste only; the default lets the other steps be written as a bare act.
    std::string text{};
};

// Turns one step into host input, so every step takes the same route as a real key press instead
// of calling the field's own methods.
void perform(host::Host& host, const Step& step) {
    switch (step.act) {
    case Act::Type:
        host.typeText(step.text);
        break;
    case Act::Backspace:
        host.pressKey(ui::Key::Backspace);
        break;
    case Act::Delete:
        host.pressKey(ui::Key::Delete);
        break;
    case Act::Left:
        host.pressKey(ui::Key::Left);
        break;
    case Act::Right:
        host.pressKey(ui::Key::Right);
        break;
    case Act::ShiftLeft:
        host.pressKey(ui::Key::Left, true);
        break;
    case Act::ShiftRight:
        host.pressKey(ui::Key::Right, true);
        break;
    case Act::Home:
        host.pressKey(ui::Key::Home);
        break;
    case Act::ShiftEnd:
        host.pressKey(ui::Key::End, true);
        break;
    case Act::CtrlLeft:
        // The flags of a key press stand in the order control, then shift: here control alone, for
        // Redo below both.
        host.key({ui::Key::Left, 0, true, false, false});
        break;
    case Act::Paste:
        // Fills the pasteboard first and then presses Ctrl+V, so a Paste step doesn't depend on
        // what an earlier Cut or test left there.
        services::Pasteboard::general().setString(step.text);
        host.pressControl('v');
        break;
    case Act::Cut:
        host.pressControl('x');
        break;
    case Act::SelectAll:
        host.pressControl('a');
        break;
    case Act::Undo:
        host.pressControl('z');
        break;
    case Act::Redo:
        // Shift has to be given along with control here, which is why this step builds the whole
        // key press and Undo doesn't.
        host.key({ui::Key::Character, 'z', true, true, false});
        break;
    case Act::RedoY:
        host.pressControl('y');
        break;
    }
}

TEST_F(TextFieldTest, UserEditsGoThroughTheFilterInUtf16Ranges) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        std::vector<FilterDelegate::Asked> asked;
        std::string text;
        TextRange selection;
    };
    // Expected questions give the range before the edit, the expected selection the caret after
    // it. For the paste over a selection, Ctrl+Left goes from 11 to 5, Shift+End selects {5, 6},
    // and the seven letters put in its place leave the caret at 12. In the pasted paragraph the
    // pair \r\n becomes one space, not two, and the delegate is already shown the flattened text.
    const Case cases[] = {
        {"typing appends at the caret",
         "Про",
         {{Act::Type, "сп"}, {Act::Type, "ект"}},
         {{{3, 0}, "сп"}, {{5, 0}, "ект"}},
         "Проспект",
         {8, 0}},
        {"insert in the middle", "Кив", {{Act::Left}, {Act::Type, "ї"}}, {{{2, 0}, "ї"}}, "Київ", {3, 0}},
        {"backspace takes a whole emoji", "a" + kFamily, {{Act::Backspace}}, {{{1, 8}, ""}}, "a", {1, 0}},
        {"backspace keeps the accent with its letter",
         "x" + kAcuteE,
         {{Act::Backspace}},
         {{{1, 2}, ""}},
         "x",
         {1, 0}},
        {"delete forward at the end asks nothing", "ab", {{Act::Delete}}, {}, "ab", {2, 0}},
        {"delete forward over an emoji",
         kFamily + "b",
         {{Act::Home}, {Act::Delete}},
         {{{0, 8}, ""}},
         "b",
         {0, 0}},
        {"backspace at the start asks nothing", "ab", {{Act::Home}, {Act::Backspace}}, {}, "ab", {0, 0}},
        {"shift selects by characters, typing replaces it",
         "abcd",
         {{Act::ShiftLeft}, {Act::ShiftLeft}, {Act::Type, "Я"}},
         {{{2, 2}, "Я"}},
         "abЯ",
         {3, 0}},
        {"paste over a selection",
         "Иван Петров",
         {{Act::CtrlLeft}, {Act::ShiftEnd}, {Act::Paste, "Сидоров"}},
         {{{5, 6}, "Сидоров"}},
         "Иван Сидоров",
         {12, 0}},
        {"a pasted paragraph comes in as one line, each break and tab a space",
         "",
         {{Act::Paste, "УФМС\r\nпо району\tХамовники\nв ЦАО\rМосквы\u2028и\u2029области"}},
         {{{0, 0}, "УФМС по району Хамовники в ЦАО Москвы и области"}},
         "УФМС по району Хамовники в ЦАО Москвы и области",
         {47, 0}},
        {"a typed line break is a space too", "a", {{Act::Type, "\nb"}}, {{{1, 0}, " b"}}, "a b", {3, 0}},
        {"cut through the filter", "abc", {{Act::ShiftLeft}, {Act::Cut}}, {{{2, 1}, ""}}, "ab", {2, 0}},
        {"select all and type",
         "старый",
         {{Act::SelectAll}, {Act::Type, "новый"}},
         {{{0, 6}, "новый"}},
         "новый",
         {5, 0}},
        {"an arrow collapses a selection to its side",
         "abcd",
         {{Act::ShiftLeft}, {Act::ShiftLeft}, {Act::Right}},
         {},
         "abcd",
         {4, 0}},
    };
    for (const auto& c : cases) {
        field->setText(c.start);
        focus();
        // Drops the questions of the previous case, since the delegate is shared by them all.
        delegate->asked.clear();
        for (const auto& step : c.steps)
            perform(host, step);
        EXPECT_EQ(delegate->asked, c.asked) << c.name;
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->selectedRange(), c.selection) << c.name;
        // Ends the editing, so the next case starts with a new one. The ASSERT stops the loop, as
        // later cases would run on a field in the wrong state.
        ASSERT_TRUE(field->resignFirstResponder());
    }
}

TEST_F(TextFieldTest, CtrlZTakesBackTheUsersEditsStepByStepAndRedoMakesThemAgain) {
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        std::string text;
        // After an undo this is the selection from before the edit, not merely a caret: a replaced
        // select-all comes back as {0, 6}.
        TextRange selection;
    };
    // In the case of single steps, "ab" grows to "abc", the caret goes left to 2 and "x" makes
    // "abxc". The first undo gives "abc", the second "ab", and the third finds nothing. In the
    // Ctrl+Y case two undos go from "a" through "ab" to "a", and two redos follow the same way
    // forward, ending on the "a" that the backspace left.
    const Case cases[] = {
        {"a run of typing is one step",
         "Иван",
         {{Act::Type, "о"}, {Act::Type, "в"}, {Act::Undo}},
         "Иван",
         {4, 0}},
        {"typed over a select-all: the old value comes back selected",
         "Петров",
         {{Act::SelectAll}, {Act::Type, "Сидоров"}, {Act::Undo}},
         "Петров",
         {0, 6}},
        {"a caret moved ends the run",
         "ab",
         {{Act::Type, "c"}, {Act::Left}, {Act::Type, "x"}, {Act::Undo}},
         "abc",
         {2, 0}},
        {"steps go back one by one to the start and no further",
         "ab",
         {{Act::Type, "c"}, {Act::Left}, {Act::Type, "x"}, {Act::Undo}, {Act::Undo}, {Act::Undo}},
         "ab",
         {2, 0}},
        {"each backspace is a step", "abc", {{Act::Backspace}, {Act::Backspace}, {Act::Undo}}, "ab", {2, 0}},
        {"a cut comes back with its selection",
         "Иван Петров",
         {{Act::CtrlLeft}, {Act::ShiftEnd}, {Act::Cut}, {Act::Undo}},
         "Иван Петров",
         {5, 6}},
        {"a paste is taken back", "Иван ", {{Act::Paste, "Петров"}, {Act::Undo}}, "Иван ", {5, 0}},
        {"Ctrl+Shift+Z makes the step again",
         "a",
         {{Act::Type, "bc"}, {Act::Undo}, {Act::Redo}},
         "abc",
         {3, 0}},
        {"so does Ctrl+Y",
         "a",
         {{Act::Type, "b"}, {Act::Backspace}, {Act::Undo}, {Act::Undo}, {Act::RedoY}, {Act::RedoY}},
         "a",
         {1, 0}},
        {"a new edit drops what was to redo",
         "a",
         {{Act::Type, "b"}, {Act::Undo}, {Act::Type, "c"}, {Act::Redo}},
         "ac",
         {2, 0}},
        {"nothing to undo in a fresh editing", "Москва", {{Act::Undo}}, "Москва", {6, 0}},
    };
    for (const auto& c : cases) {
        field->setText(c.start);
        focus();
        for (const auto& step : c.steps)
            perform(host, step);
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->selectedRange(), c.selection) << c.name;
        // Undo steps end with the editing. Without this, an undo in the next case could reach back
        // into this one.
        ASSERT_TRUE(field->resignFirstResponder());
    }
}

TEST_F(TextFieldTest, AnUndoIsAUsersEditTheFilterHearsAndTheStepsEndWithTheEditing) {
    field->setText("12");
    focus();
    host.typeText("3");
    delegate->asked.clear();
    changes = 0;
    host.pressControl('z');
    EXPECT_EQ(field->text(), "12");
    // The undo reaches the filter as one replacement of the whole text, {0, 3} by "12", and not as
    // the deletion of the "3". A filter that judges the replacement alone therefore sees the full
    // old value.
    EXPECT_EQ(delegate->asked, (std::vector<FilterDelegate::Asked>{{{0, 3}, "12"}}));
    EXPECT_EQ(changes, 1);

    // A refused edit and text set from code are no steps.
    host.typeText("4");
    // Refuses only this letter, because the undo further down must itself pass the filter with
    // "12".
    delegate->allow = [](TextRange, const std::string& text) { return text != "ж"; };
    host.typeText("ж");
    field->setText("999");
    host.pressControl('z');
    // The step remembers the text from before "4" was typed, so the undo restores "12" even though
    // "999" was set in between.
    EXPECT_EQ(field->text(), "12");

    // Focused again, the field has nothing to take back.
    host.typeText("5");
    ASSERT_TRUE(field->resignFirstResponder());
    focus();
    host.pressControl('z');
    // The "5" was typed in the previous editing, so its step is gone and the text stays.
    EXPECT_EQ(field->text(), "125");
}

TEST_F(TextFieldTest, ARefusedChangeLeavesTextAndCaretAndSendsNoEvent) {
    field->setText("1234");
    focus();
    // Moves the caret from 4 to 3, so that a refusal which sent it to the end would be noticed.
    host.pressKey(ui::Key::Left);
    changes = 0;
    delegate->allow = [](TextRange, const std::string& text) {
        // Looks at the replacement only. An empty one has no character outside the digits and
        // passes, so deletions would be allowed.
        return text.find_first_not_of("0123456789") == std::string::npos;
    };
    host.typeText("ж");
    services::Pasteboard::general().setString("Київ");
    host.pressControl('v');
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    EXPECT_EQ(changes, 0);
    host.typeText("5");
    // The digit goes in at 3, the place the caret kept through the two refusals.
    EXPECT_EQ(field->text(), "12354");
    EXPECT_EQ(changes, 1);

    // Text set from code asks nobody and sends nothing; the caret goes to the end.
    delegate->asked.clear();
    field->setText("Ёж");
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
}

TEST_F(TextFieldTest, LettersTypedOnTheDesktopKeyboardFollowTheFieldsCapitalisation) {
    using ui::Capitalization;
    struct Case {
        Capitalization type;
        std::string start; // the caret at its end
        std::vector<Step> steps;
        std::string text;
    };
    // Only typed letters are raised: "ab", a pasted "cd" and a typed "e" give "ABcdE". Words
    // raises the first letter of a word and leaves the rest as typed, so "мАрИя" becomes "МАрИя",
    // and letters that continue an existing word stay small. Sentences changes nothing here.
    const Case cases[] = {
        {Capitalization::AllCharacters, "", {{Act::Type, "петрова"}}, "ПЕТРОВА"},
        {Capitalization::AllCharacters, "", {{Act::Type, "petrova anna"}}, "PETROVA ANNA"},
        {Capitalization::AllCharacters, "АБ", {{Act::Type, "ё12-ї"}}, "АБЁ12-Ї"},
        {Capitalization::AllCharacters, "", {{Act::Type, "ПеТ"}}, "ПЕТ"},
        // Pasted text is the user's own: it stays as it was copied.
        {Capitalization::AllCharacters, "", {{Act::Paste, "Сидоров"}}, "Сидоров"},
        {Capitalization::AllCharacters,
         "",
         {{Act::Type, "ab"}, {Act::Paste, "cd"}, {Act::Type, "e"}},
         "ABcdE"},
        {Capitalization::Words, "", {{Act::Type, "ингосстрах агент"}}, "Ингосстрах Агент"},
        {Capitalization::Words, "", {{Act::Type, "ivan"}, {Act::Type, " petrov"}}, "Ivan Petrov"},
        {Capitalization::Words, "Иван", {{Act::Type, "ович"}}, "Иванович"},
        {Capitalization::Words, "Иван ", {{Act::Type, "иванович"}}, "Иван Иванович"},
        {Capitalization::Words, "", {{Act::Type, "мАрИя"}}, "МАрИя"},
        // Typed in the middle: the letter after the space starts a word.
        {Capitalization::Words, "Анна ", {{Act::Left}, {Act::Type, " с"}}, "Анна С "},
        {Capitalization::Sentences, "", {{Act::Type, "петрова"}}, "петрова"},
        {Capitalization::None, "", {{Act::Type, "petrova"}}, "petrova"},
    };
    for (const auto& c : cases) {
        field->setCapitalization(c.type);
        field->setText(c.start);
        focus();
        for (const auto& step : c.steps)
            perform(host, step);
        EXPECT_EQ(field->text(), c.text)
            << "typed into \"" << c.start << "\" with capitalisation " << static_cast<int>(c.type);
        ASSERT_TRUE(field->resignFirstResponder());
    }
}

TEST_F(TextFieldTest, TheOnScreenKeyboardsLettersKeepTheCaseItsShiftGaveThem) {
    field->setCapitalization(ui::Capitalization::AllCharacters);
    focus();
    // The on-screen keyboard sends its keys as they are: unshifted, a small letter.
    host.window()->sendText("а");
    // Goes in as desktop typing, which does follow the field's capitalisation: the same kind of
    // small letter arrives as a capital.
    host.typeText("б");
    EXPECT_EQ(field->text(), "аБ");
}

TEST_F(TextFieldTest, InputMethodCompositionIsShownThenCommittedThroughTheFilter) {
    field->setText("до ");
    focus();
    host.markedText("при", 3);
    EXPECT_EQ(field->text(), "до "); // a composition is no edit yet
    EXPECT_EQ(field->markedText(), "при");
    EXPECT_TRUE(delegate->asked.empty());
    host.markedText("приве", 5);
    host.textInput("привет");
    // One question for the whole composition, asked at the commit with the final text and the
    // caret's range; the two intermediate states were never offered to the filter.
    EXPECT_EQ(delegate->asked, (std::vector<FilterDelegate::Asked>{{{3, 0}, "привет"}}));
    EXPECT_EQ(field->text(), "до привет");
    EXPECT_EQ(field->markedText(), "");

    // A refused commit drops the composition and leaves the text.
    delegate->allow = [](TextRange, const std::string&) { return false; };
    host.markedText("ещё", 3);
    host.textInput("ещё");
    EXPECT_EQ(field->text(), "до привет");
    EXPECT_EQ(field->markedText(), "");
}

TEST_F(TextFieldTest, FocusFollowsTheDelegateAndTheMouseSelects) {
    delegate->allowBegin = false;
    host.tap({100, 22});
    EXPECT_FALSE(field->isFirstResponder());
    // A refusal stops at the question: no did-begin follows, and no should-end or did-end either.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should-begin"}));
    delegate->allowBegin = true;
    // Cleared so that the next check sees only the events of the successful attempt.
    delegate->events.clear();

    field->setText("Иван Петрович Сидоров");
    focus();
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should-begin", "did-begin"}));

    // A double click selects the word under it; a drag selects from where it began.
    const gfx::Rect middle = field->selectionRectsForRange({5, 8}).at(0);
    // The middle of the word at {5, 8}, measured from the field's own layout so that the test
    // doesn't depend on letter widths.
    const gfx::Point inMiddle{middle.x() + middle.width() / 2, 22};
    // Keeps the tap made by focus() apart; the two taps that follow without any time between them
    // then count as a double click and not as the end of a triple one.
    loop.runFor(1);
    host.tap(inMiddle);
    host.tap(inMiddle);
    EXPECT_EQ(field->selectedRange(), (TextRange{5, 8}));
    loop.runFor(1);
    // Pressed and released one point inside the word's edges, where the nearest caret positions
    // are 5 and 13, its two ends.
    host.mouseDown({middle.x() + 1, 22});
    host.mouseDragged({middle.x() + middle.width() - 1, 22});
    host.mouseUp({middle.x() + middle.width() - 1, 22});
    EXPECT_EQ(field->selectedRange(), (TextRange{5, 8}));
    host.pressControl('c');
    EXPECT_EQ(services::Pasteboard::general().string(), "Петрович");

    // Return asks the delegate; the field stays first either way.
    host.pressKey(ui::Key::Return);
    EXPECT_EQ(delegate->returns, 1);

    delegate->allowEnd = false;
    // The field stays first responder when the delegate says no. The question was still logged,
    // which is why the events are cleared before the second attempt.
    EXPECT_FALSE(field->resignFirstResponder());
    delegate->allowEnd = true;
    delegate->events.clear();
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should-end", "did-end"}));
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextFieldTest, SecureEntryOffersNoCopyAndHiddenFieldsStillType) {
    field->setSecureTextEntry(true);
    field->setText("секрет");
    focus();
    services::Pasteboard::general().setString("before");
    host.pressControl('a');
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 6}));
    host.pressControl('c');
    host.pressControl('x');
    // Neither copy nor cut reached the pasteboard, and the refused cut left the text in place too.
    EXPECT_EQ(services::Pasteboard::general().string(), "before");
    EXPECT_EQ(field->text(), "секрет");
    // The select-all still holds all six letters, so this one character replaces them.
    host.typeText("1");
    EXPECT_EQ(field->text(), "1");
    host.pressControl('z'); // a password keeps no earlier text to bring back
    EXPECT_EQ(field->text(), "1");

    // A hidden field with no band still becomes first and takes typing.
    field->setHidden(true);
    field->setShowsInputBand(false);
    ASSERT_TRUE(field->resignFirstResponder());
    // Focus is taken by a direct call here, not by a tap, as the field is hidden.
    ASSERT_TRUE(field->becomeFirstResponder());
    host.typeText("234");
    EXPECT_EQ(field->text(), "1234");
    EXPECT_FALSE(field->showsInputBand());
}

// Words of a big paste, Latin and Cyrillic, repeated to about `units` UTF-16 units.
std::string pastedText(std::size_t units) {
    const std::string words = "Lorem ipsum dolor sit amet, Быстрая бурая лиса прыгает. ";
    std::string text;
    // Counts UTF-8 bytes, in which a Cyrillic letter takes two. Whole copies of the phrase are
    // added, so the result may run past the limit but never ends inside a character.
    while (text.size() < units)
        text += words;
    return text;
}

// Shaping a huge text is what makes a frame slow: the field lays it out again only when the text,
// the font or the width changes, never for a frame, a redraw or a view over it.
TEST_F(TextFieldTest, AHugeTextIsLaidOutAgainOnlyWhenItOrTheFieldChanges) {
    const std::string huge = pastedText(200000);
    // Lies over the middle of the field, from 10 to 30 of its 44 points, so adding and removing it
    // touches the field's area without changing the field.
    auto cover = ui::View::create(gfx::Rect(0, 10, 320, 20));
    cover->setBackgroundColor(gfx::Color::white());
    struct Step {
        const char* name;
        std::function<void()> act;
        // Layouts expected from the action and the one frame rendered after it.
        std::uint64_t layouts;
    };
    // The order matters, since each step starts from the state the one before left: the editing
    // steps need the focus step, and that one needs the huge text. Changes of text, width or focus
    // cost a layout; bare frames, redraws and the cover cost none.
    const Step steps[] = {
        {"text set at rest (the whole and its start cut)", [&] { field->setText(huge); }, 2},
        {"frame at rest", [] {}, 0},
        {"redraw at rest", [&] { field->setNeedsDisplay(); }, 0},
        {"cover", [&] { host.window()->addSubview(cover); }, 0},
        {"uncover", [&] { cover->removeFromSuperview(); field->setNeedsDisplay(); }, 0},
        {"narrower at rest (the start cut again)", [&] { field->setFrame({0, 0, 310, 44}); }, 1},
        {"focus", [&] { focus(); }, 1},
        {"frame editing", [] {}, 0},
        {"caret blink", [&] { field->setNeedsDisplay(); }, 0},
        {"key", [&] { host.typeText("x"); }, 1},
        {"frame after the key", [&] { field->setNeedsDisplay(); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Draws whatever the previous step left pending, so that it isn't counted against this
        // one.
        host.render();
        const std::uint64_t before = gfx::TextLayout::builtCount();
        step.act();
        // Rendered before the count is read, so layouts put off until drawing are counted as well.
        host.render();
        EXPECT_EQ(gfx::TextLayout::builtCount() - before, step.layouts);
    }
    // One byte more for the typed "x": the huge text was kept in full although only its start is
    // shown at rest.
    EXPECT_EQ(field->text().size(), huge.size() + 1);
}

// The caret is found once for each shown text and kept between frames: after a change that leaves
// it at the same index (a letter typed in place of another, the font, bullets, the text set from
// code) it stands where a new field showing the same text puts it, not where it stood.
TEST_F(TextFieldTest, TheCaretKeptBetweenFramesFollowsEveryChangeOfTheText) {
    focus();
    // Leaves the caret at index 2, where each change below must put it again: "ab" becomes "aW",
    // then "ii", and two bullets stand for two letters. With the index unchanged, only the look of
    // the text can move the caret.
    field->insertText("ab");
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a wider letter in place of the last", [&] { field->deleteBackward(); field->insertText("W"); }},
        {"a larger font", [&] { field->setFont(gfx::Font("HelveticaNeue", 22)); }},
        {"text of the same length set from code", [&] { field->setText("ii"); }},
        {"bullets", [&] { field->setSecureTextEntry(true); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Draws the old text first, so that there is a caret position from an earlier frame that
        // could wrongly be kept.
        host.render();
        ASSERT_EQ(field->selectedRange().location, 2u);
        const gfx::Rect before = field->caretRectForPosition(2);
        c.change();
        host.render();
        ASSERT_EQ(field->selectedRange().location, 2u);
        // A field that has never shown anything else, given the same frame, font, secure entry and
        // text, serves as the reference.
        const auto fresh = ui::TextField::create(field->frame());
        fresh->setFont(*field->font());
        fresh->setSecureTextEntry(field->isSecureTextEntry());
        fresh->setText(field->text());
        const gfx::Rect after = field->caretRectForPosition(2);
        // Makes sure that the change really moves the caret; otherwise the comparison with the new
        // field would also pass for a stale position.
        EXPECT_NE(after.x(), before.x());
        EXPECT_EQ(after, fresh->caretRectForPosition(2));
    }
}

// A long text at rest is cut from its start alone; what shows is what the whole text cut shows.
TEST_F(TextFieldTest, ALongTextAtRestShowsAsTheWholeTextCut) {
    // The second text is chosen to be hard to cut: accents, joined emoji and changes of writing
    // direction all lie near the place where the line ends.
    const std::string texts[] = {
        pastedText(9000),
        // combining marks, a family emoji, right-to-left words
        [] {
            std::string t;
            while (t.size() < 9000)
                t += kAcuteE + "te " + kFamily + " שלום עולם " + "ﻣﺮﺣﺒﺎ abc ";
            return t;
        }(),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        // Well past the field's width, yet short enough to be cut whole.
        std::size_t end = 3000;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Stepping back over them puts the
        // end on a character's first byte, at most three steps away, so the shortened text stays
        // valid.
        while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        const std::string shorter = text.substr(0, end);
        field->setText(text);
        // The field is never focused in this test, so it is drawn at rest; the crop is exactly its
        // frame, at a scale of 1.
        const auto whole = host.render()->cropped({0, 0, 320, 44});
        field->setText(shorter);
        const auto start = host.render()->cropped({0, 0, 320, 44});
        // Zero allowed difference: text beyond what fits must not change a single pixel, the
        // ellipsis included.
        EXPECT_EQ(dvtest::largestDifference(*whole, *start), 0);
    }
}

} // namespace
