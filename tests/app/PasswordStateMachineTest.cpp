/*
 * Checks the password screen as a state machine, then the presets it is built from and the filter
 * its input passes. The transition test runs one master-password screen through a table of actions
 * and, after each, compares the state object, the positive button, the shown text, its font and
 * the hint button. The presets test compares the ready-made screens with a table and tries the
 * factories that take a password type. The filter test needs no screen: it passes text, range,
 * replacement and limits straight to admit().
 */
#include "PasswordTestSupport.h"
#include "app/PasswordEditViews.h"
#include "app/PasswordInputFilter.h"
#include "app/PasswordViewControllerEmptyState.h"
#include "app/PasswordViewControllerInvalidState.h"
#include "app/PasswordViewControllerNonEmptyState.h"
#include "app/SingleLinePasswordEditView.h"
#include "foundation/ui/EditTextField.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using apptest::ScreenHarness;

// Reads the state from the dynamic type of the state object. A null state or another type gives
// '?', which no row of the table expects, so it fails the comparison instead of passing for one of
// the three.
char stateLetter(const PasswordViewController& screen) {
    const auto* s = screen.state().get();
    if (dynamic_cast<const PasswordViewControllerEmptyState*>(s))
        return 'E';
    if (dynamic_cast<const PasswordViewControllerNonEmptyState*>(s))
        return 'N';
    if (dynamic_cast<const PasswordViewControllerInvalidState*>(s))
        return 'I';
    return '?';
}

// One step on a loaded master-password screen (minimum 1, secure), and what the screen shows
// after it: the state, the positive button, the edit view's text and font, the hint button.
struct Step {
    const char* action; // "type:x", "delete", "invalid", "valid", "hint:x", "busy", "idle", "background"
    char state;
    // True only for an item that is enabled and has no custom view, so the spinner counts as
    // disabled whatever its own flag says.
    bool positiveEnabled;
    const char* shown;
    // In the table 40 goes with bullets and 15 with an empty field, so the size tells typed text
    // from the placeholder.
    double fontSize;
    bool hintButton;
};

// Both prefixes are five characters long, so substr(5) yields the argument: "type:bc" types "bc",
// and "hint:" sets an empty hint. An action that matches no branch does nothing, so a misspelled
// one is noticed only if its row expects something to change.
void apply(ScreenHarness& harness, PasswordViewController& screen, const std::string& action) {
    if (action.rfind("type:", 0) == 0)
        harness.host().typeText(action.substr(5));
    else if (action == "delete")
        harness.host().pressKey(host::Key::Backspace);
    else if (action == "invalid")
        screen.setInvalid(true);
    else if (action == "valid")
        screen.setInvalid(false);
    else if (action.rfind("hint:", 0) == 0)
        screen.setInvalidHint(action.substr(5));
    else if (action == "busy")
        screen.setBusy(true);
    else if (action == "idle")
        screen.setBusy(false);
    else if (action == "background")
        screen.didEnterIntoBackground();
}

TEST(PasswordStates, TransitionsAndWhatEachStateShows) {
    // The rows share one screen and each starts where the row before it ended, so adding, removing
    // or moving a row can change what later rows must expect. For example "type:a" and then
    // "type:bc" give three bullets, and the two deletes after them leave one.
    const Step steps[] = {
        {"type:a", 'N', true, "\u2022", 40, false},
        {"type:bc", 'N', true, "\u2022\u2022\u2022", 40, false},
        {"delete", 'N', true, "\u2022\u2022", 40, false},
        {"delete", 'N', true, "\u2022", 40, false},
        {"delete", 'E', false, "", 15, false},      // empty again: the placeholder
        {"invalid", 'I', false, "", 15, false},     // no hint: no hint button
        {"hint:", 'I', false, "", 15, false},       // an empty hint shows none
        {"hint:дача", 'I', false, "", 15, true},    // a hint shows it at once
        {"hint:", 'I', false, "", 15, true},        // and it is never hidden here
        {"type:x", 'N', true, "\u2022", 40, false}, // typing again leaves the rejection
        {"delete", 'E', false, "", 15, false},      // the plain placeholder, not the rejection
        {"type:pw", 'N', true, "\u2022\u2022", 40, false},
        {"busy", 'N', false, "\u2022\u2022", 40, false}, // the spinner stands for the button
        {"idle", 'N', true, "\u2022\u2022", 40, false},
        {"invalid", 'I', false, "", 15, false}, // busy off, then invalid: stays off
        {"valid", 'E', false, "", 15, false},
        {"type:z", 'N', true, "\u2022", 40, false},
        {"hint:дача", 'N', true, "\u2022", 40, false},
        {"background", 'E', false, "", 15, false}, // leaving the application clears it
        {"invalid", 'I', false, "", 15, true},
        {"background", 'I', false, "", 15, true}, // a rejection stays
    };
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::masterPasswordViewController();
    screen->setPositive([](const std::shared_ptr<PasswordViewController>&) {});
    harness.push(screen);
    auto edit = std::dynamic_pointer_cast<SingleLinePasswordEditView>(screen->editView());
    ASSERT_TRUE(edit);
    EXPECT_EQ(stateLetter(*screen), 'E');
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        apply(harness, *screen, step.action);
        EXPECT_EQ(stateLetter(*screen), step.state);
        const auto& items = screen->navigationItem()->rightBarButtonItems();
        // The spinner takes the place of the positive button, so there is one right item in the
        // busy row as well.
        ASSERT_EQ(items.size(), 1u);
        const bool enabled = items.front()->isEnabled() && !items.front()->customView();
        EXPECT_EQ(enabled, step.positiveEnabled);
        // The text is compared only while the screen is idle; state, button, font and hint button
        // are compared in the busy row too.
        if (!screen->busy()) {
            EXPECT_EQ(edit->textField()->text(), step.shown);
        }
        EXPECT_DOUBLE_EQ(edit->textField()->font()->pointSize(), step.fontSize);
        EXPECT_EQ(edit->hintButton() != nullptr, step.hintButton);
    }
}

// Rejecting while busy and then ending busy rebuilds the button without regard to the rejection.
// The table above ends busy first and finds the button off, so code that wants it off after a
// failed check must call setBusy(false) before setInvalid(true).
TEST(PasswordStates, BusyOffAfterInvalidRebuildsAnEnabledButtonAsTheOrderWarns) {
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::masterPasswordViewController();
    harness.push(screen);
    harness.host().typeText("pw");
    screen->setBusy(true);
    screen->setInvalid(true);
    screen->setBusy(false);
    const auto& items = screen->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items.front()->isEnabled()) << "the reverse order leaves the rebuilt button on";
}

TEST(PasswordStates, ClearTextOnTheHintScreen) {
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::hintPasswordViewController();
    harness.push(screen);
    harness.host().typeText("Дача");
    EXPECT_EQ(stateLetter(*screen), 'N');
    EXPECT_EQ(screen->input(), "Дача") << "the hint is kept as typed";
}

TEST(PasswordStates, PresetsTable) {
    // The harness comes before the table, whose initialisers create the screens. Its default
    // language is Russian, which the expected texts below are written in.
    ScreenHarness harness{gfx::Idiom::Phone};
    struct Preset {
        const char* name;
        std::shared_ptr<PasswordViewController> screen;
        bool positiveHidden;
        const char* annotation;
        bool secure;
        ui::ReturnKeyType returnKey;
        // A maximum of 0 means no limit, not an empty field: the master password has 1 and 0 and
        // still takes text.
        int minimum, maximum;
        // Set only for the two PIN presets, where minimum and maximum are both 4, so reaching the
        // maximum always makes a complete input.
        bool automatic;
    };
    const Preset presets[] = {
        {"master", PasswordViewController::masterPasswordViewController(), false, "", true,
         ui::ReturnKeyType::Next, 1, 0, false},
        {"pin", PasswordViewController::pinPasswordViewController(), true, "", true, ui::ReturnKeyType::Next,
         4, 4, true},
        {"repeat master", PasswordViewController::repeatMasterPasswordViewController(), false,
         "Повторите пароль для подтверждения", true, ui::ReturnKeyType::Next, 1, 0, false},
        {"repeat pin", PasswordViewController::repeatPinPasswordViewController(), true,
         "Повторите пароль для подтверждения", true, ui::ReturnKeyType::Next, 4, 4, true},
        {"hint", PasswordViewController::hintPasswordViewController(), false,
         "Подсказка поможет вспомнить пароль. Её можно оставить пустой.", false, ui::ReturnKeyType::Done, 0,
         85, false},
    };
    for (const auto& p : presets) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.screen);
        EXPECT_EQ(p.screen->positiveButtonHidden(), p.positiveHidden);
        EXPECT_EQ(p.screen->negativeButtonTitle(), "Отмена");
        EXPECT_EQ(p.screen->annotation(), p.annotation);
        EXPECT_EQ(p.screen->secure(), p.secure);
        EXPECT_EQ(p.screen->returnKeyType(), p.returnKey);
        EXPECT_EQ(p.screen->minimumInputLength(), p.minimum);
        EXPECT_EQ(p.screen->maximumInputLength(), p.maximum);
        EXPECT_EQ(p.screen->automaticPositiveActionWhenMaximumInput(), p.automatic);
        EXPECT_EQ(p.screen->invalidPlaceholder(), "Неверный пароль");
        EXPECT_TRUE(p.screen->editView());
        EXPECT_FALSE(p.screen->customInputView()) << "the pad is the tablet's only";
    }
    // Type 0 gives the master-password screens and type 1 the PIN screens, as the lengths below
    // show. A type outside these gives null, so a caller with an unchecked number must test the
    // result before using it.
    EXPECT_FALSE(PasswordViewController::passwordViewControllerWithPasswordType(2));
    EXPECT_FALSE(PasswordViewController::repeatPasswordViewControllerWithPasswordType(-1));
    EXPECT_EQ(PasswordViewController::passwordViewControllerWithPasswordType(1)->maximumInputLength(), 4);
    EXPECT_EQ(PasswordViewController::repeatPasswordViewControllerWithPasswordType(0)->minimumInputLength(),
              1);
}

// The filter every edit view puts in front of the screen.
TEST(PasswordInputFilter, Table) {
    using Limits = PasswordInputFilter::Limits;
    struct Case {
        const char* current;
        // Start and length of the part being replaced: {2, 0} inserts after the second character,
        // {1, 1} with an empty replacement deletes the second one.
        core::text::Range range;
        const char* replacement;
        // In order: the maximum length with 0 for none, whether only ASCII digits pass, and
        // whether the screen is busy.
        Limits limits;
        // nullopt refuses the change, while an empty string admits a deletion; the two must not be
        // confused.
        std::optional<std::string> admitted;
    };
    // The room left is the maximum less the current length plus the length replaced. "1" with a
    // maximum of 4 leaves 3, so "23456" is cut to "234"; replacing both digits of "12" leaves 4,
    // so "98765" becomes "9876". The emoji counts as two units: alone it fits the room of 2 after
    // "ab", but behind "x" only one unit is left, so it is dropped whole.
    const Case cases[] = {
        {"12", {2, 0}, "3", {4, true, false}, "3"},
        {"12", {2, 0}, "3", {4, true, true}, std::nullopt},       // busy drops everything
        {"12", {1, 1}, "", {4, true, true}, std::nullopt},        // deletions too
        {"1234", {4, 0}, "5", {4, true, false}, std::nullopt},    // full: nothing more
        {"1234", {3, 1}, "", {4, true, false}, ""},               // a delete passes when full
        {"", {0, 0}, "", {4, true, false}, ""},                   // a delete on nothing too
        {"12", {2, 0}, "a", {4, true, false}, std::nullopt},      // letters are no digits
        {"12", {2, 0}, "\u0661", {4, true, false}, std::nullopt}, // nor other scripts' digits
        {"1", {1, 0}, "23456", {4, true, false}, "234"},          // cut to the room left
        {"12", {0, 2}, "98765", {4, true, false}, "9876"},        // a replacement frees room
        {"abc", {3, 0}, "def", {0, false, false}, "def"},         // no limit
        {"ab", {2, 0}, "x\U0001F600y", {4, false, false}, "x"},   // never half a character
        {"ab", {2, 0}, "\U0001F600", {4, false, false}, "\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " + " + c.replacement);
        EXPECT_EQ(PasswordInputFilter::admit(c.current, c.range, c.replacement, c.limits), c.admitted);
    }
}

} // namespace
