/*
 * Tests the password screens as a user meets them: keys and taps go in through the harness, and
 * the checks read the input, the state, the views and what the actions received. The PIN tests
 * share a fixture that pushes a PIN screen and records its submits, and they centre on the delay
 * between the fourth digit and the submit. Two tests cover the return key and length limits of the
 * master-password and hint screens. The last one measures where the hint alert's card stands
 * relative to the question and the keyboard, before and after a turn of the device.
 */
#include "PasswordTestSupport.h"
#include "app/AbsPasswordEditView.h"
#include "app/PasswordView.h"
#include "app/DigitPasswordEditView.h"
#include "app/MultiLinePasswordEditView.h"
#include "app/PasswordViewControllerEmptyState.h"
#include "app/PasswordViewControllerInvalidState.h"
#include "app/PasswordViewControllerNonEmptyState.h"
#include "app/SingleLinePasswordEditView.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/EditTextView.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using apptest::ActionLog;
using apptest::ScreenHarness;

// None stands for a missing state or one of another type, so a comparison with a real state fails
// instead of crashing.
enum class State { None, Empty, NonEmpty, Invalid };

State stateOf(const PasswordViewController& screen) {
    const auto* s = screen.state().get();
    if (dynamic_cast<const PasswordViewControllerEmptyState*>(s))
        return State::Empty;
    if (dynamic_cast<const PasswordViewControllerNonEmptyState*>(s))
        return State::NonEmpty;
    if (dynamic_cast<const PasswordViewControllerInvalidState*>(s))
        return State::Invalid;
    return State::None;
}

// Gives null when the bar has no right item, as on an idle PIN screen. Fetch it again after a
// change of state, because busy puts another item in its place.
std::shared_ptr<ui::BarButtonItem> rightItem(PasswordViewController& screen) {
    const auto& items = screen.navigationItem()->rightBarButtonItems();
    return items.empty() ? nullptr : items.front();
}

// Writes one sign per place, an underscore for an empty one, so the PIN "12" reads as two bullets
// and "__". Missing or surplus labels show up as a wrong length.
std::string shownDigits(const DigitPasswordEditView& view) {
    std::string shown;
    for (const auto& label : view.digitLabels())
        shown += label->text().empty() ? "_" : label->text();
    return shown;
}

// Every test starts from an empty, idle PIN screen on the phone, already pushed, with its actions
// recorded in the log.
class PinScreen : public ::testing::Test {
protected:
    // The actions are attached before the push, so no submit can go unrecorded. If the cast fails,
    // the fatal assertion in SetUp keeps the test body from running, and the tests may use digits
    // without a check.
    void SetUp() override {
        screen = PasswordViewController::pinPasswordViewController();
        log.attach(*screen);
        harness.push(screen);
        digits = std::dynamic_pointer_cast<DigitPasswordEditView>(screen->editView());
        ASSERT_TRUE(digits);
    }

    // Before the harness, which runs what is still pending (a fourth digit's submit) as it goes.
    ActionLog log;
    ScreenHarness harness{gfx::Idiom::Phone};
    std::shared_ptr<PasswordViewController> screen;
    std::shared_ptr<DigitPasswordEditView> digits;
};

TEST_F(PinScreen, TypedDigitsShowAsBulletsAndTheFourthSubmitsAfterADelay) {
    EXPECT_TRUE(digits->hiddenTextField()->isFirstResponder()) << "the PIN takes the keyboard at once";
    EXPECT_EQ(stateOf(*screen), State::Empty);
    harness.host().typeText("12");
    EXPECT_EQ(screen->input(), "12");
    EXPECT_EQ(stateOf(*screen), State::NonEmpty);
    EXPECT_EQ(shownDigits(*digits), "\u2022\u2022__");
    EXPECT_TRUE(digits->lines()[2]->isHidden() == false && digits->lines()[1]->isHidden());
    harness.host().typeText("34");
    EXPECT_TRUE(log.positives.empty()) << "the submit waits 0.1 s";
    // The two waits bracket the delay of 0.1 s: after 0.05 s nothing may have been submitted, and
    // after 0.05 + 0.1 = 0.15 s the PIN must have arrived.
    ScreenHarness::settle(0.05);
    EXPECT_TRUE(log.positives.empty());
    ScreenHarness::settle(0.1);
    EXPECT_EQ(log.positives, std::vector<std::string>{"1234"});
}

TEST_F(PinScreen, ADeleteWithinTheDelayLeavesTheShortPinUnsubmitted) {
    // Nothing settles between the fourth digit and the delete, so the submit is still pending when
    // the PIN drops to three digits. Having reached four once is not enough; the delete has to
    // stop it.
    harness.host().typeText("1234");
    harness.host().pressKey(host::Key::Backspace);
    EXPECT_EQ(screen->input(), "123");
    ScreenHarness::settle(0.5);
    EXPECT_TRUE(log.positives.empty()) << "three digits are never submitted";
    harness.host().typeText("9");
    ScreenHarness::settle(0.5);
    // Comparing the whole list also shows that the first PIN did not arrive late and that the
    // second was submitted once.
    EXPECT_EQ(log.positives, std::vector<std::string>{"1239"});
}

// The lock calls a PIN change or a restore off by taking its screens away: a fourth digit typed
// just before must not submit from the screen that is gone, or the work it starts runs behind the
// PIN screen.
TEST_F(PinScreen, AScreenTakenAwayWithinTheDelaySubmitsNothing) {
    harness.host().typeText("1234");
    // Popped without animation, so the screen is gone before the delay ends. The fixture still
    // holds a pointer to it, so the submit has to be stopped by the removal and not by the
    // screen's destruction.
    harness.navigation()->popViewController(false);
    ScreenHarness::settle(0.5);
    EXPECT_TRUE(log.positives.empty());
}

TEST_F(PinScreen, OnlyAsciiDigitsAndNoFifthDigitReachTheScreen) {
    struct Case {
        const char* typed;
        const char* input;
    };
    // The rows add up on one screen: after "12" the mixed "x9" gives "129", which leaves one
    // place, so only the 5 of "5678" gets in.
    const Case cases[] = {
        {"a", ""},        // a letter
        {"\u0663", ""},   // an Arabic-Indic three is no ASCII digit
        {"12", "12"},     // digits pass
        {"x9", "129"},    // the keyboard keeps the digit of a mixed text
        {"5678", "1295"}, // a long paste is cut to the places left
        {"0", "1295"},    // a fifth digit is refused
    };
    for (const auto& c : cases) {
        harness.host().typeText(c.typed);
        EXPECT_EQ(screen->input(), c.input) << "after typing " << c.typed;
    }
    EXPECT_EQ(shownDigits(*digits), "\u2022\u2022\u2022\u2022");
}

// Follows a rejection and the way out of it. Setting invalid clears the digits, and the next key
// changes the state but not the flag, so code that needs to know what the screen shows must ask
// the state and not invalid().
TEST_F(PinScreen, RejectionClearsTheInputAndTypingAgainLeavesIt) {
    screen->setInvalidHint("my cat");
    harness.host().typeText("12");
    screen->setInvalid(true);
    EXPECT_EQ(stateOf(*screen), State::Invalid);
    EXPECT_EQ(screen->input(), "");
    EXPECT_EQ(shownDigits(*digits), "____");
    EXPECT_FALSE(digits->placeholderLabel()->isHidden()) << "the rejection text shows under the places";
    EXPECT_TRUE(digits->hintButton()) << "an account with a hint gets the hint button";
    harness.host().typeText("7");
    EXPECT_EQ(stateOf(*screen), State::NonEmpty);
    EXPECT_TRUE(screen->invalid()) << "the flag stays; only the state moves on";
    EXPECT_TRUE(digits->placeholderLabel()->isHidden());
    EXPECT_FALSE(digits->hintButton());
    harness.host().pressKey(host::Key::Backspace);
    EXPECT_EQ(stateOf(*screen), State::Empty) << "back to the plain placeholder, not the rejection";
}

TEST_F(PinScreen, BusyShowsTheSpinnerAndDropsKeysAndSubmits) {
    harness.host().typeText("1234");
    // Busy starts within the delay of the fourth digit, so a submit is already on its way and must
    // be dropped when its time comes.
    screen->setBusy(true);
    ScreenHarness::settle(0.5);
    EXPECT_TRUE(log.positives.empty()) << "a check in progress is not started again";
    const auto item = rightItem(*screen);
    ASSERT_TRUE(item) << "the spinner shows even where the right button is hidden";
    EXPECT_TRUE(item->customView());
    harness.host().pressKey(host::Key::Backspace);
    EXPECT_EQ(screen->input(), "1234") << "keys are dropped while busy";
    screen->setBusy(false);
    screen->setInvalid(true);
    EXPECT_FALSE(rightItem(*screen)) << "the PIN screen has no right button";
    EXPECT_EQ(screen->input(), "");
}

// The minimum length of 1 guards both ways to confirm: with an empty field the button is off and
// the return key does nothing.
TEST(PasswordScreen, ReturnKeySubmitsOnlyFromTheMinimumLength) {
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::masterPasswordViewController();
    ActionLog log;
    log.attach(*screen);
    harness.push(screen);
    auto edit = std::dynamic_pointer_cast<SingleLinePasswordEditView>(screen->editView());
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->textField()->isFirstResponder());
    ASSERT_TRUE(rightItem(*screen));
    EXPECT_FALSE(rightItem(*screen)->isEnabled()) << "an empty master password cannot be confirmed";
    harness.host().pressKey(host::Key::Return);
    EXPECT_TRUE(log.positives.empty()) << "nor by the return key";
    harness.host().typeText("s3cret");
    EXPECT_TRUE(rightItem(*screen)->isEnabled());
    EXPECT_EQ(edit->textField()->text(), "\u2022\u2022\u2022\u2022\u2022\u2022");
    // No settling follows, unlike with the PIN: the return key must submit during the key press
    // itself.
    harness.host().pressKey(host::Key::Return);
    EXPECT_EQ(log.positives, std::vector<std::string>{"s3cret"});
}

TEST(PasswordScreen, HintScreenTakesAnEmptyHintAndCutsALongPaste) {
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = PasswordViewController::hintPasswordViewController();
    ActionLog log;
    log.attach(*screen);
    harness.push(screen);
    auto edit = std::dynamic_pointer_cast<MultiLinePasswordEditView>(screen->editView());
    ASSERT_TRUE(edit);
    ASSERT_TRUE(rightItem(*screen));
    EXPECT_TRUE(rightItem(*screen)->isEnabled()) << "an empty hint may be confirmed";
    // 84 characters leave one place under the maximum of 85, so of "bcd" only the "b" is taken,
    // and the "e" after it is refused.
    harness.host().typeText(std::string(84, 'a'));
    harness.host().typeText("bcd");
    EXPECT_EQ(screen->input(), std::string(84, 'a') + "b") << "cut to 85";
    harness.host().typeText("e");
    EXPECT_EQ(core::text::length(screen->input()), 85u);
    EXPECT_EQ(edit->textView()->text(), screen->input()) << "the hint shows in clear";
    harness.host().pressKey(host::Key::Return);
    ASSERT_EQ(log.positives.size(), 1u);
    EXPECT_EQ(log.positives.front(), screen->input()) << "return confirms and inserts no line break";
}

} // namespace

namespace {
namespace hint_alert {

// The card of the alert on screen, in window coordinates.
gfx::Rect shownCardFrame() {
    // With no alert up the result is the null rectangle, which the caller's isEmpty() check turns
    // into a failure.
    const auto alert = ui::AlertBase::visibleAlert();
    if (!alert)
        return gfx::Rect::null();
    // The cast is unchecked, so this helper may be used only while the visible alert shows its
    // content in an AlertCardView.
    const auto& card = static_cast<ui::AlertCardView&>(*alert->shownView());
    return card.convertRectToView(card.cardFrame(), nullptr);
}

TEST(PasswordScreen, HintAlertLeavesTheRejectedFieldInSightOnTheTablet) {
    struct Case {
        const char* what;
        gfx::Idiom idiom;
        bool pin;
        bool landscape;
        // The card stands between the field and the keyboard: there is room for it there.
        bool aboveTheKeyboard;
    };
    // The flags after the idiom are PIN, landscape and card above the keyboard. Only the master
    // password in portrait on the tablet expects the card in the gap; the other tablet rows ask
    // only that it stay inside the window and off the question.
    const Case cases[] = {
        {"master password, tablet portrait", gfx::Idiom::Pad, false, false, true},
        // Too little room between the field and the keyboard: the card goes over the keyboard.
        {"master password, tablet landscape", gfx::Idiom::Pad, false, true, false},
        {"PIN, tablet portrait", gfx::Idiom::Pad, true, false, false},
        {"PIN, tablet landscape", gfx::Idiom::Pad, true, true, false},
        // The phone's keyboard leaves no room beside the field: the card stays in the middle.
        {"master password, phone", gfx::Idiom::Phone, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenHarness harness{c.idiom};
        auto screen = c.pin ? PasswordViewController::pinPasswordViewController()
                            : PasswordViewController::masterPasswordViewController();
        screen->setAnnotation("Введите пароль, чтобы открыть документы");
        screen->setInvalidHint("Кличка первой собаки");
        screen->setPositive([](const std::shared_ptr<PasswordViewController>&) {});
        harness.push(screen);
        harness.setLandscape(c.landscape);
        screen->setInvalid(true);
        ScreenHarness::settle(0.5);
        // The common base of the edit views gives the hint button and the readable frame, so the
        // same steps serve the PIN and the master password.
        const auto edit = std::dynamic_pointer_cast<AbsPasswordEditView>(screen->editView());
        ASSERT_TRUE(edit && edit->hintButton());
        harness.user().tap(edit->hintButton());
        ScreenHarness::settle(0.5);
        const gfx::Rect card = shownCardFrame();
        ASSERT_FALSE(card.isEmpty()) << "the hint shows";
        const gfx::Rect window = harness.window()->bounds();
        // On the phone only the vertical centre is checked; the question, the keyboard and the
        // turn are left to the tablet rows.
        if (c.idiom == gfx::Idiom::Phone) {
            EXPECT_DOUBLE_EQ(card.midY(), window.midY());
            continue;
        }
        const auto view = screen->passwordView();
        // Everything is converted to window coordinates before it is compared. The question must
        // contain both the field and the annotation, so a single intersection test then covers the
        // two.
        const gfx::Rect question = view->convertRectToView(view->questionFrame(), nullptr);
        EXPECT_TRUE(question.contains(edit->convertRectToView(edit->readableFrame(), nullptr)));
        EXPECT_TRUE(question.contains(view->convertRectToView(view->annotationLabel()->frame(), nullptr)));
        EXPECT_FALSE(card.intersects(question)) << "the annotation, the field and its line stay in sight";
        EXPECT_TRUE(window.contains(card));
        auto& band = harness.window()->keyboardBand();
        EXPECT_EQ(band.isVisible(), !c.pin) << "the master password keeps its keyboard";
        if (c.aboveTheKeyboard) {
            EXPECT_GE(card.y(), question.maxY()) << "below the field";
            EXPECT_LE(card.maxY(), band.frame().y()) << "above the keyboard";
        }
        // Turned with the card up, the card finds its place again beside the moved field.
        harness.setLandscape(!c.landscape);
        ScreenHarness::settle(0.5);
        // Both rectangles are read again, because the turn moves the field as well as the card and
        // the frames measured above no longer hold.
        EXPECT_FALSE(shownCardFrame().intersects(view->convertRectToView(view->questionFrame(), nullptr)))
            << "after the turn";
    }
}

} // namespace hint_alert
} // namespace
