/*
 * Drives the screens for the master password, the PIN and the hint with simulated typing,
 * shortcuts and taps, and checks what reaches the input, the pasteboard and the screen's owner.
 * Keystrokes go to the view that has the focus, which a pushed screen gives to its own field, so
 * the tests push before they type. The master password sits in a single-line field, the PIN in a
 * hidden field behind its places, and the hint in a text view of several lines. Most table-driven
 * tests build a new harness for each row, so no text or focus carries over.
 */
#include "PasswordTestSupport.h"
#include "app/DigitPasswordEditView.h"
#include "app/MultiLinePasswordEditView.h"
#include "app/SingleLinePasswordEditView.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/EditTextView.h"
#include "platform/core/Text.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using apptest::ActionLog;
using apptest::ScreenHarness;

enum class Kind { Master, Pin, Hint };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Master:
        return "master";
    case Kind::Pin:
        return "PIN";
    case Kind::Hint:
        return "hint";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point here when a kind is added.
    return "?";
}

std::shared_ptr<PasswordViewController> screenOf(Kind kind) {
    switch (kind) {
    case Kind::Master:
        return PasswordViewController::masterPasswordViewController();
    case Kind::Pin:
        return PasswordViewController::pinPasswordViewController();
    case Kind::Hint:
        return PasswordViewController::hintPasswordViewController();
    }
    return nullptr;
}

bool offers(const std::vector<ui::EditAction>& actions, ui::EditAction action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

TEST(PasswordEditFields, EditMenuAndPastePerKind) {
    struct Case {
        Kind kind;
        const char* typed;
        const char* pasteboard;
        bool offersAnything;
        const char* inputAfterPaste;
    };
    // In the first PIN row the x is dropped from the paste, 2, 3 and 4 fill the three free places
    // after the typed 1, and 5, 6 and 7 find no room. In the second row no digit is left to paste,
    // so "12" stays.
    const Case cases[] = {
        // A password is never pasted in.
        {Kind::Master, "s3cret", "stolen", false, "s3cret"},
        // The PIN's hidden field takes a paste, through the digit filter and the four places.
        {Kind::Pin, "1", "2x34567", true, "1234"},
        {Kind::Pin, "12", "abc", true, "12"},
        // The hint is the user's own text, cut at its maximum.
        {Kind::Hint, "Dog", " name", true, "Dog name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " + " + c.pasteboard);
        ScreenHarness harness{gfx::Idiom::Phone};
        services::Pasteboard::general().setString(c.pasteboard);
        auto screen = screenOf(c.kind);
        harness.push(screen);
        harness.host().typeText(c.typed);
        const auto offered = harness.host().window()->editMenu().offeredActions();
        EXPECT_EQ(!offered.empty(), c.offersAnything);
        EXPECT_EQ(offers(offered, ui::EditAction::Paste), c.offersAnything);
        harness.host().pressControl('v');
        EXPECT_EQ(screen->input(), c.inputAfterPaste);
    }
}

TEST(PasswordEditFields, MasterPasswordIsNeverCopiedOrCut) {
    ScreenHarness harness{gfx::Idiom::Phone};
    services::Pasteboard::general().setString("kept");
    auto screen = PasswordViewController::masterPasswordViewController();
    harness.push(screen);
    harness.host().typeText("s3cret");
    auto edit = std::dynamic_pointer_cast<SingleLinePasswordEditView>(screen->editView());
    ASSERT_TRUE(edit);
    auto& menu = harness.host().window()->editMenu();
    // The host taps in window coordinates, so the field's bounds are converted first. The tap
    // lands 40 points in from the left edge, at mid height.
    const auto field = edit->textField()->convertRectToView(edit->textField()->bounds(), nullptr);
    harness.host().doubleTap(gfx::Point{field.x() + 40, field.midY()});
    ScreenHarness::settle();
    EXPECT_TRUE(edit->textField()->isFirstResponder());
    EXPECT_FALSE(menu.isVisible()) << "a double tap offers no menu";
    // The order matters: select all comes first, so that copy and cut would have the whole
    // password to take if the field let them.
    for (const char shortcut : {'a', 'c', 'x'})
        harness.host().pressControl(shortcut);
    EXPECT_TRUE(menu.offeredActions().empty());
    EXPECT_EQ(services::Pasteboard::general().string(), std::string("kept")) << "nothing copied out";
    EXPECT_EQ(screen->input(), "s3cret") << "nothing cut";
}

// The PIN's places are typed into a hidden field that holds the bullets the screen shows: selected
// whole, they must neither be copied nor cut, whether by the shortcuts or from the edit menu, and
// what the person had on the pasteboard stays there.
TEST(PasswordEditFields, PinIsNeverCopiedOrCut) {
    // Both modes are needed: the field holds bullets in one and the real digits in the other, and
    // neither may reach the pasteboard.
    for (const bool secure : {true, false}) {
        SCOPED_TRACE(secure ? "bullets" : "digits shown");
        ScreenHarness harness{gfx::Idiom::Phone};
        services::Pasteboard::general().setString("kept");
        auto screen = PasswordViewController::pinPasswordViewController();
        screen->setSecure(secure);
        harness.push(screen);
        harness.host().typeText("12");
        auto edit = std::dynamic_pointer_cast<DigitPasswordEditView>(screen->editView());
        ASSERT_TRUE(edit);
        // The shortcuts below act on the focused view. Without the focus here, the checks that
        // nothing was copied or cut would pass for the wrong reason.
        ASSERT_TRUE(edit->hiddenTextField()->isFirstResponder());
        harness.host().pressControl('a');
        ASSERT_FALSE(edit->hiddenTextField()->text().empty());
        // Lengths are compared in the units of text ranges, not in bytes. A bullet takes several
        // bytes in UTF-8, so the string's size() would be larger than the selection for the same
        // two places.
        EXPECT_EQ(edit->hiddenTextField()->selectedRange().length,
                  core::text::length(edit->hiddenTextField()->text()))
            << "the whole PIN is selected";
        const auto offered = harness.host().window()->editMenu().offeredActions();
        EXPECT_FALSE(offers(offered, ui::EditAction::Copy));
        EXPECT_FALSE(offers(offered, ui::EditAction::Cut));
        // Sends the copy straight to the window, past the menu's list. False means that nothing
        // carried it out, so leaving the action off the menu is not the only barrier.
        EXPECT_FALSE(harness.host().window()->sendEditAction(ui::EditAction::Copy));
        for (const char shortcut : {'c', 'x'})
            harness.host().pressControl(shortcut);
        EXPECT_EQ(services::Pasteboard::general().string(), std::string("kept")) << "nothing copied out";
        EXPECT_EQ(screen->input(), "12") << "nothing cut";
    }
}

// The hint view refuses every edit and hands it to the screen, which sets the text: a cut still
// puts what it took on the pasteboard.
TEST(PasswordEditFields, HintCutTakesItsTextToThePasteboard) {
    ScreenHarness harness{gfx::Idiom::Phone};
    services::Pasteboard::general().setString("earlier");
    auto screen = PasswordViewController::hintPasswordViewController();
    harness.push(screen);
    harness.host().typeText("Другое");
    harness.host().pressControl('a');
    harness.host().pressControl('x');
    EXPECT_EQ(screen->input(), "");
    EXPECT_EQ(services::Pasteboard::general().string(), std::string("Другое"));
    // Two pastes in a row show that the first leaves a caret behind its text and no selection;
    // otherwise the second would replace the word instead of doubling it.
    harness.host().pressControl('v');
    harness.host().pressControl('v');
    EXPECT_EQ(screen->input(), "ДругоеДругое");
}

// The hint field shows three lines; the screen sets each typed text itself, and the line being
// typed must stay in sight however long the hint grows (a very long word wraps by letters).
TEST(PasswordEditFields, HintLongerThanItsFieldKeepsTheLineBeingTypedInSight) {
    // The first text contains a word too long for one line, which has to break between letters;
    // the second wraps at its spaces.
    const char* const cases[] = {
        "Девичья фамилия матери бабушки по линии отца; Достопримечательностьвысокогорного селения",
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen",
    };
    for (const char* typed : cases) {
        SCOPED_TRACE(typed);
        ScreenHarness harness{gfx::Idiom::Phone};
        auto screen = PasswordViewController::hintPasswordViewController();
        harness.push(screen);
        auto edit = std::dynamic_pointer_cast<MultiLinePasswordEditView>(screen->editView());
        ASSERT_TRUE(edit);
        const auto& view = edit->textView();
        harness.host().typeText(typed);
        ScreenHarness::settle();
        // If the text fitted, the caret would be in sight without any scrolling and the checks
        // below would prove nothing.
        ASSERT_GT(view->contentHeight(), view->bounds().height()) << "the hint must outgrow its field";
        const auto caret = view->caretRectForPosition(view->selectedRange().location);
        EXPECT_EQ(view->selectedRange().location, core::text::length(screen->input()));
        // The limits are those of the visible field, from 0 to its height, so the caret's
        // rectangle counts from the visible top and not from the start of the text. A field that
        // failed to scroll would put it below the lower edge.
        EXPECT_GE(caret.y(), 0);
        EXPECT_LE(caret.maxY(), view->bounds().height());
        // Deleting back to one line brings its start back in sight.
        harness.host().pressControl('a');
        harness.host().pressKey(ui::Key::Backspace);
        harness.host().typeText("Dog");
        ScreenHarness::settle();
        EXPECT_EQ(screen->input(), "Dog");
        // An offset left over from the long hint would keep the single short line above the
        // visible part.
        EXPECT_DOUBLE_EQ(view->contentOffsetY(), 0);
    }
}

TEST(PasswordEditFields, KeyboardOfEachKindShowsItsReturnKeyAndCapitals) {
    struct Case {
        Kind kind;
        ui::KeyboardType keyboard;
        ui::ReturnKeyType returnKey;
        ui::Capitalization capitals;
    };
    const Case cases[] = {
        {Kind::Master, ui::KeyboardType::Default, ui::ReturnKeyType::Next, ui::Capitalization::None},
        {Kind::Pin, ui::KeyboardType::NumberPad, ui::ReturnKeyType::Next, ui::Capitalization::None},
        {Kind::Hint, ui::KeyboardType::Default, ui::ReturnKeyType::Done, ui::Capitalization::Sentences},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        ScreenHarness harness{gfx::Idiom::Phone};
        auto screen = screenOf(c.kind);
        harness.push(screen);
        // The traits are read from whichever view took the focus, since that is the one the
        // keyboard serves. This covers the PIN's hidden field and the hint's text view alike.
        const auto first = harness.host().window()->firstResponder();
        ASSERT_TRUE(first);
        const auto traits = first->textInputTraits();
        EXPECT_EQ(traits.keyboardType, c.keyboard);
        EXPECT_EQ(traits.returnKeyType, c.returnKey);
        if (c.kind != Kind::Pin) { // the number pad has no letters
            EXPECT_EQ(traits.capitalization, c.capitals);
        }
    }
}

TEST(PasswordEditFields, ReturnKeySubmitsFromTheMinimumOnly) {
    struct Case {
        Kind kind;
        const char* typed;
        std::vector<std::string> submitted;
    };
    // An empty list means that Return submitted nothing, while a list with one empty string means
    // that an empty text was submitted once. So the empty master password is held back and the
    // empty hint goes through.
    const Case cases[] = {
        {Kind::Master, "", {}},       {Kind::Master, "a", {"a"}},
        {Kind::Pin, "123", {}}, // three digits are no PIN
        {Kind::Hint, "", {""}}, // an empty hint may be confirmed
        {Kind::Hint, "Cat", {"Cat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " '" + c.typed + "'");
        ScreenHarness harness{gfx::Idiom::Phone};
        auto screen = screenOf(c.kind);
        ActionLog log;
        // Attached before the push, so that no submission can be missed.
        log.attach(*screen);
        harness.push(screen);
        harness.host().typeText(c.typed);
        harness.host().pressKey(host::Key::Return);
        ScreenHarness::settle();
        EXPECT_EQ(log.positives, c.submitted);
        EXPECT_EQ(screen->input(), c.typed) << "no line break, nothing lost";
    }
}

TEST(PasswordEditFields, MasterCaretIsShorterThanTheLineAndCentred) {
    struct Case {
        const char* typed;
        double fontSize; // the bullets are large, the placeholder small
    };
    const Case cases[] = {{"", 15}, {"pw", 40}, {"correct horse battery", 40}};
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::masterPasswordViewController();
    harness.push(screen);
    auto edit = std::dynamic_pointer_cast<SingleLinePasswordEditView>(screen->editView());
    ASSERT_TRUE(edit);
    const auto& field = edit->textField();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All rows share one screen, so the text of the row before must go first; otherwise the
        // third row would be typed after "pw".
        screen->setInput("");
        harness.host().typeText(c.typed);
        // The font changes with the content: 15 points while the field is empty and 40 from the
        // first character on. The caret must keep its height and its place in both.
        ASSERT_DOUBLE_EQ(field->font()->pointSize(), c.fontSize);
        const auto caret = field->caretRectForPosition(field->text().size());
        EXPECT_DOUBLE_EQ(caret.height(), SingleLinePasswordEditView::kCaretHeight);
        EXPECT_DOUBLE_EQ(caret.y(), (field->bounds().height() - caret.height()) / 2);
        EXPECT_GT(caret.width(), 0);
    }
}

TEST(PasswordEditFields, BusySpinnerTakesTheScreenStyle) {
    struct Case {
        int style;
        gfx::Color colour;
    };
    const Case cases[] = {{0, gfx::Color::white()}, {1, gfx::Color::black()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ScreenHarness harness{gfx::Idiom::Phone};
        auto screen = PasswordViewController::masterPasswordViewController();
        screen->setStyle(c.style);
        harness.push(screen);
        harness.host().typeText("pw");
        screen->setBusy(true);
        const auto& items = screen->navigationItem()->rightBarButtonItems();
        // Calling front() on an empty vector is undefined, so the count is asserted before the
        // item is used. While the screen is busy, the one item on the right carries the spinner as
        // its custom view.
        ASSERT_EQ(items.size(), 1u);
        auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(items.front()->customView());
        ASSERT_TRUE(spinner);
        EXPECT_TRUE(spinner->isAnimating());
        EXPECT_EQ(spinner->color(), c.colour);
        screen->setBusy(false);
        // The count stays at one when the work ends: an item without a custom view takes the
        // spinner's place, so the bar is not left empty.
        ASSERT_EQ(screen->navigationItem()->rightBarButtonItems().size(), 1u);
        EXPECT_FALSE(screen->navigationItem()->rightBarButtonItems().front()->customView());
    }
}

} // namespace
