#include "PasswordTestSupport.h"
#include "app/DigitPasswordEditView.h"
#include "app/DorvellaNumberPadButton.h"
#include "app/DorvellaNumberPadInputView.h"
#include "app/MultiLinePasswordEditView.h"
#include "app/PasswordView.h"
#include "app/SingleLinePasswordEditView.h"
#include "foundation/ui/EditTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

using apptest::ActionLog;
using apptest::ScreenHarness;

::testing::AssertionResult near(const gfx::Rect& actual, const gfx::Rect& expected) {
    const double eps = 0.01;
    if (std::abs(actual.x() - expected.x()) < eps && std::abs(actual.y() - expected.y()) < eps &&
        std::abs(actual.width() - expected.width()) < eps &&
        std::abs(actual.height() - expected.height()) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", " << actual.height()
           << ") instead of (" << expected.x() << ", " << expected.y() << ", " << expected.width() << ", "
           << expected.height() << ")";
}

// The phone: the annotation under the bars, the pale block below it, and in the block the edit
// view whose middle line sits in the middle of what the keyboard band leaves free, its top at most
// 27.5 points down.
TEST(PasswordViewLayout, PhoneCentresTheEditViewInWhatTheKeyboardLeaves) {
    struct Case {
        const char* name;
        bool tallScreen;
        gfx::Rect annotation, block, edit;
    };
    // Top guide 64 (status band and bar); the phone band is 216 high.
    const Case cases[] = {
        {"568 points", true, {16, 64, 288, 106}, {0, 170, 320, 398}, {15, 27.5, 290, 154.5}},
        // 480 points: the free part is 94, so the middle line (22) goes to 47 and the top to 25.
        {"480 points", false, {16, 64, 288, 106}, {0, 170, 320, 310}, {15, 25, 290, 69}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness harness{gfx::Idiom::Phone};
        if (!c.tallScreen) {
            harness.host().window()->setFrame({0, 0, 320, 480});
            harness.navigation()->view()->setFrame({0, 0, 320, 480});
        }
        auto screen = PasswordViewController::pinPasswordViewController();
        harness.push(screen);
        const auto view = screen->passwordView();
        ASSERT_TRUE(view);
        view->layoutIfNeeded();
        EXPECT_TRUE(near(view->annotationLabel()->frame(), c.annotation));
        EXPECT_TRUE(near(view->inputBlockView()->frame(), c.block));
        EXPECT_TRUE(near(screen->editView()->frame(), c.edit));
        EXPECT_EQ(screen->editView()->superview(), view->inputBlockView());
        EXPECT_DOUBLE_EQ(screen->editView()->alpha(), 1) << "shown once the keyboard is up";
    }
}

// The tablet: the pad at 82 % of the height (it is shorter than 40 % of it), the annotation and
// the PIN centred as one block in what the pad leaves above its keys; in landscape the same rule.
TEST(PasswordViewLayout, TabletPlacesThePadAndCentresTheBlockAboveIt) {
    struct Case {
        const char* name;
        bool landscape;
        gfx::Rect pad;
        double keyboardHeight;
    };
    const Case cases[] = {
        {"portrait", false, {224.5, 1024 * 0.82 - 297, 319, 297}, 1024 - (1024 * 0.82 - 297) - 21},
        {"landscape", true, {352.5, 768 * 0.82 - 297, 319, 297}, 768 - (768 * 0.82 - 297) - 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness harness{gfx::Idiom::Pad};
        if (c.landscape)
            harness.host().turnDevice(true);
        auto screen = PasswordViewController::pinPasswordViewController();
        harness.push(screen);
        const auto view = screen->passwordView();
        ASSERT_TRUE(view);
        view->layoutIfNeeded();
        ASSERT_TRUE(view->customInputView()) << "the tablet PIN comes with the digit pad";
        EXPECT_TRUE(near(view->customInputView()->frame(), c.pad));
        EXPECT_NEAR(view->keyboardHeight(), c.keyboardHeight, 0.01);
        const auto edit = screen->editView()->frame();
        EXPECT_DOUBLE_EQ(edit.width(), PasswordView::kEditWidthIpad);
        EXPECT_DOUBLE_EQ(edit.midX(), view->bounds().width() / 2);
        // No annotation: the block is the edit view's two halves (44) plus the gap (52), centred
        // between the top guide and the pad's keys.
        const double top = view->topLayoutGuideLength();
        const double free = view->bounds().height() - top - c.keyboardHeight;
        const double margin = (free - 96) / 2;
        EXPECT_NEAR(edit.y(), top + margin + 52, 0.01);
        EXPECT_DOUBLE_EQ(screen->editView()->alpha(), 1) << "with the pad the PIN shows at once";
    }
}

TEST(NumberPad, TwelveKeysInFourRowsOfThree) {
    auto pad = DorvellaNumberPadInputView::create();
    EXPECT_EQ(pad->sizeThatFits({1000, 1000}), (gfx::Size{319, 297}));
    pad->setFrame({0, 0, 419, 297});
    pad->layoutIfNeeded();
    struct Key {
        const char* title;
        const char* subtitle;
        const char* character;
        gfx::Rect frame;
    };
    const Key keys[] = {{"1", " ", "1", {63, 21, 89, 48}},      {"2", "ABC", "2", {165, 21, 89, 48}},
                        {"3", "DEF", "3", {267, 21, 89, 48}},   {"4", "GHI", "4", {63, 90, 89, 48}},
                        {"5", "JKL", "5", {165, 90, 89, 48}},   {"6", "MNO", "6", {267, 90, 89, 48}},
                        {"7", "PQRS", "7", {63, 159, 89, 48}},  {"8", "TUV", "8", {165, 159, 89, 48}},
                        {"9", "WXYZ", "9", {267, 159, 89, 48}}, {" ", " ", "", {63, 228, 89, 48}},
                        {"0", "", "0", {165, 228, 89, 48}},     {"", "", "<", {267, 228, 89, 48}}};
    ASSERT_EQ(pad->buttons().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto& button = *pad->buttons()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(button.keyTitleLabel()->text(), keys[i].title);
        EXPECT_EQ(button.keySubtitleLabel()->text(), keys[i].subtitle);
        EXPECT_EQ(button.character(), keys[i].character);
        EXPECT_TRUE(near(button.frame(), keys[i].frame));
    }
    // Digits with letters stand on one baseline; the 0 is centred.
    const auto& one = *pad->buttons()[0];
    const auto& two = *pad->buttons()[1];
    const auto& zero = *pad->buttons()[10];
    for (const auto* key : {&one, &two, &zero})
        const_cast<DorvellaNumberPadButton*>(key)->layoutIfNeeded();
    EXPECT_NEAR(one.keyTitleLabel()->frame().y() + one.keyTitleLabel()->firstBaselineY(), 28, 0.01);
    EXPECT_NEAR(two.keyTitleLabel()->frame().y() + two.keyTitleLabel()->firstBaselineY(), 28, 0.01);
    EXPECT_NEAR(zero.keyTitleLabel()->frame().midY(), 24, 0.01);
}

// A field with a recording delegate, as the digit view's hidden field is typed by the pad.
class Recorder : public ui::TextFieldDelegate {
public:
    bool answer{false};
    std::vector<std::pair<core::text::Range, std::string>> asked;
    bool textFieldShouldChangeCharacters(ui::TextField&, core::text::Range range,
                                         const std::string& text) override {
        asked.emplace_back(range, text);
        return answer;
    }
};

TEST(NumberPad, KeysTypeThroughTheFieldsFilter) {
    auto pad = DorvellaNumberPadInputView::create();
    auto field = ui::TextField::create();
    auto recorder = std::make_shared<Recorder>();
    field->setDelegate(recorder);
    pad->setTextField(field);
    const auto& keys = pad->buttons();
    pad->buttonTap(*keys[11]);
    pad->buttonTap(*keys[9]);
    EXPECT_TRUE(recorder->asked.empty()) << "backspace on nothing and the blank key do nothing";
    pad->buttonTap(*keys[4]);
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked[0].first, (core::text::Range{0, 0}));
    EXPECT_EQ(recorder->asked[0].second, "5");
    EXPECT_EQ(field->text(), "") << "a refusal leaves the field alone";
    recorder->answer = true;
    pad->buttonTap(*keys[4]);
    pad->buttonTap(*keys[10]);
    EXPECT_EQ(field->text(), "50");
    pad->buttonTap(*keys[11]);
    EXPECT_EQ(recorder->asked.back().first, (core::text::Range{1, 1}));
    EXPECT_EQ(recorder->asked.back().second, "");
    EXPECT_EQ(field->text(), "5");
}

// On the tablet the PIN field takes the focus without a keyboard band; the pad's keys and the
// physical keyboard both type through the same filter.
TEST(TabletPin, PadAndKeyboardTypeTheSameWayWithoutABand) {
    ScreenHarness harness{gfx::Idiom::Pad};
    auto screen = PasswordViewController::pinPasswordViewController();
    ActionLog log;
    log.attach(*screen);
    harness.push(screen);
    auto digits = std::dynamic_pointer_cast<DigitPasswordEditView>(screen->editView());
    ASSERT_TRUE(digits);
    EXPECT_TRUE(digits->hiddenTextField()->isFirstResponder());
    EXPECT_FALSE(ZFKeyboardObserver::sharedKeyboardObserver().keyboardXShow()) << "no band comes up";
    const auto pad =
        std::dynamic_pointer_cast<DorvellaNumberPadInputView>(screen->passwordView()->customInputView());
    ASSERT_TRUE(pad);
    auto tapKey = [&](std::size_t index) {
        const auto& key = *pad->buttons()[index];
        harness.host().tap(key.convertPointToView(key.bounds().center(), nullptr));
    };
    tapKey(0);
    tapKey(9); // the blank key
    harness.host().typeText("x2");
    tapKey(11);
    tapKey(2);
    EXPECT_EQ(screen->input(), "13");
    harness.host().typeText("4");
    EXPECT_EQ(screen->input(), "134");
    tapKey(4);
    EXPECT_EQ(screen->input(), "1345");
    tapKey(6);
    harness.host().typeText("6");
    EXPECT_EQ(screen->input(), "1345") << "a fifth digit never arrives";
    ScreenHarness::settle(0.2);
    EXPECT_EQ(log.positives, std::vector<std::string>{"1345"});
}

} // namespace
