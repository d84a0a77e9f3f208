/*
 * Checks the single-line edit field through its public state and through real input: taps, keys
 * and shortcuts sent by the host. Two stacked fields stand in the window, so that focusing the
 * second takes the focus from the first. The clear button and the disclosure arrow compete for the
 * same place at the right edge, and many of the checks follow which of them exists as focus, text
 * and mode change. Geometry is read after a layout pass, since positions are settled there.
 */
#include "foundation/ui/EditTextField.h"

#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {
namespace edit_text_field {

// Answers the field's question whether it may clear and counts how often it was asked, so a test
// can tell a refusal from a tap that never arrived.
class Screen : public ui::TextFieldDelegate {
public:
    bool allowClear{true};
    int clearAsked{0};
    bool textFieldShouldClear(ui::TextField&) override {
        ++clearAsked;
        return allowClear;
    }
};

class EditTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.window()->addSubview(field);
        host.window()->addSubview(other);
    }
    // Layout comes first so that the buttons have their frames, then the loop finishes what is
    // queued. Call it before reading a frame or working out a point to tap.
    void settle() {
        field->layoutIfNeeded();
        loop.runUntilIdle();
    }

    core::RunLoop& loop = core::RunLoop::main();
    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    host::Host& host = platform.host();
    std::shared_ptr<EditTextField> field = EditTextField::create({0, 40, 320, 44});
    std::shared_ptr<EditTextField> other = EditTextField::create({0, 84, 320, 44});
};

TEST_F(EditTextFieldTest, StartsInTheHouseLook) {
    EXPECT_EQ(field->font(), Theme::fontWithSize(16));
    EXPECT_EQ(field->textColor(), Theme::blueTintColor());
    EXPECT_EQ(field->placeholderColor(), Theme::textFieldPlaceholderColor());
    EXPECT_TRUE(field->isHighlightColorDisabled());
    EXPECT_TRUE(field->isCaretVisible());
    EXPECT_EQ(field->clearButtonMode(), EditTextFieldClearButtonMode::Never);
    // The text starts at the control padding.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), Theme::dorvellaControlPadding());
    field->setPlaceholder("Фамилия");
    ASSERT_TRUE(field->attributedPlaceholder());
    EXPECT_EQ(field->attributedPlaceholder()->attributesAt(0).color, Theme::textFieldPlaceholderColor());
    // Without a colour there is no attributed placeholder, although the placeholder text is still
    // set.
    field->setPlaceholderColor(std::nullopt);
    EXPECT_FALSE(field->attributedPlaceholder());
}

TEST_F(EditTextFieldTest, TheClearButtonShowsOnlyWhileEditingANonEmptyText) {
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->clearButton()); // empty
    host.typeText("Я");
    ASSERT_TRUE(field->clearButton());
    EXPECT_EQ(field->clearButton()->superview(), field);
    settle();
    // Its centred 19-point picture ends at the padding from the right edge, under the arrow's place.
    EXPECT_EQ(field->clearButton()->frame(), gfx::Rect((44 - 19) / 2.0 + (320 - 44 - 18), 0, 44, 44));
    // The text area gives the button its 44 points.
    EXPECT_EQ(field->editingRectForBounds(field->bounds()).width(), 320 - 18 - 44);
    host.pressKey(ui::Key::Backspace);
    EXPECT_FALSE(field->clearButton());
    host.typeText("ab");
    ASSERT_TRUE(field->clearButton());
    // The text is still "ab" here, so it is the loss of focus that removes the button, not an
    // empty field.
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->clearButton()); // resigning removes it in any case
    EXPECT_EQ(field->text(), "ab");

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->clearButton()); // focusing a non-empty text
    field->setClearButtonMode(EditTextFieldClearButtonMode::Never);
    EXPECT_FALSE(field->clearButton()); // at once
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    // Emptying the text from code removes the button just as deleting by key does, while the field
    // keeps the focus.
    field->setText("");
    EXPECT_FALSE(field->clearButton());
}

TEST_F(EditTextFieldTest, TappingClearAsksTheDelegate) {
    auto screen = std::make_shared<Screen>();
    field->setDelegate(screen);
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    int changes = 0;
    field->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvent::EditingChanged);
    ASSERT_TRUE(field->becomeFirstResponder());
    host.typeText("Киев");
    // Typing has raised the count, so it starts again from zero and what follows measures clearing
    // alone.
    changes = 0;
    settle();
    // The point is worked out once and kept for both taps, because a granted clear removes the
    // button and leaves nothing to ask for its centre.
    const gfx::Point button = field->convertPointToView(field->clearButton()->center(), nullptr);

    screen->allowClear = false;
    host.tap(button);
    loop.runUntilIdle();
    EXPECT_EQ(screen->clearAsked, 1);
    EXPECT_EQ(field->text(), "Киев");
    EXPECT_TRUE(field->clearButton());

    screen->allowClear = true;
    host.tap(button);
    loop.runUntilIdle();
    EXPECT_EQ(screen->clearAsked, 2);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->clearButton());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(changes, 0);  // clearing is no typing
    // The clear is a step that can be undone: the shortcut brings back the whole text, not its
    // last letter.
    host.pressControl('z'); // a click on the button by mistake is taken back
    EXPECT_EQ(field->text(), "Киев");

    field->setDelegate({});
    host.typeText("x");
    field->clear(); // no delegate: clears
    EXPECT_EQ(field->text(), "");
}

TEST_F(EditTextFieldTest, TheArrowStepsAsideForTheClearButtonWhileEditing) {
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    field->setDisclosureIndicatorVisible(true);
    field->setText("Москва");
    ASSERT_TRUE(field->disclosureIndicatorImageView());
    EXPECT_FALSE(field->clearButton());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->disclosureIndicatorImageView());
    EXPECT_TRUE(field->clearButton());
    // The wish for an arrow is kept apart from the arrow's image view. The view goes while the
    // clear button has the place, and the kept wish brings it back when editing ends.
    EXPECT_TRUE(field->disclosureIndicatorVisible()); // still wanted
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_TRUE(field->disclosureIndicatorImageView());
    EXPECT_FALSE(field->clearButton());
    field->setDisclosureIndicatorVisible(false);
    EXPECT_FALSE(field->disclosureIndicatorImageView());

    // Without clear-button mode the arrow stays while editing.
    other->setDisclosureIndicatorVisible(true);
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_TRUE(other->disclosureIndicatorImageView());
}

TEST_F(EditTextFieldTest, TheArrowIsCentredInTheHeightTheSeparatorsLeave) {
    struct Case {
        bool topHidden, bottomHidden;
        double centreY;
    };
    // Just the bottom separator shifts the arrow: it takes one point, so the centre is (44 - 1) /
    // 2 = 21.5, and 22 when it is hidden. The top separator makes no difference in either state.
    for (const Case c : {Case{false, false, 22 - 0.5}, Case{false, true, 22}, Case{true, false, 22 - 0.5},
                         Case{true, true, 22}}) {
        SCOPED_TRACE(testing::Message()
                     << "top hidden " << c.topHidden << ", bottom hidden " << c.bottomHidden);
        field->setTopSeparatorHidden(c.topHidden);
        field->setBottomSeparatorHidden(c.bottomHidden);
        field->setDisclosureIndicatorVisible(true);
        // The field is reused from case to case, so it is marked for layout explicitly; otherwise
        // settle() could find nothing to do and the arrow would keep the previous case's place.
        field->setNeedsLayout();
        settle();
        const auto& arrow = field->disclosureIndicatorImageView();
        ASSERT_TRUE(arrow);
        EXPECT_DOUBLE_EQ(arrow->center().y, c.centreY);
        EXPECT_DOUBLE_EQ(arrow->frame().x() + arrow->frame().width(), 320 - 18);
        EXPECT_EQ(arrow->frame().size, (gfx::Size{8, 13}));
    }
}

TEST_F(EditTextFieldTest, TheValueIsTheTextAndOnlyAStringSetsIt) {
    field->setText("Иванов");
    EXPECT_EQ(field->object(), PickerValue("Иванов"));
    // A number and an empty value are both ignored. In particular, an empty value does not clear
    // the text.
    field->setObject(PickerValue(42));
    field->setObject(PickerValue());
    EXPECT_EQ(field->text(), "Иванов");
    field->setObject(PickerValue("Петров"));
    EXPECT_EQ(field->text(), "Петров");
}

TEST_F(EditTextFieldTest, ACaretCanBeHiddenOrShortened) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setCaretHeight(22);
    const gfx::Rect caret = field->caretRectForPosition(0);
    // The shortened caret is centred in the 44-point field: (44 - 22) / 2 = 11.
    EXPECT_EQ(caret.y(), 11);
    EXPECT_EQ(caret.height(), 22);
    EXPECT_GT(caret.width(), 0);
    field->setCaretVisible(false);
    // Hiding the caret means an empty rectangle for its position; focus and typing are unaffected,
    // as the next lines show.
    EXPECT_EQ(field->caretRectForPosition(0), gfx::Rect());
    host.typeText("still types");
    EXPECT_EQ(field->text(), "still types");
}

TEST_F(EditTextFieldTest, PaddingsAndTheLeftPicture) {
    field->setTextLeftPadding(0);
    // A padding of zero leaves no left view at all, while the padding of 24 below comes with one.
    EXPECT_FALSE(field->leftView());
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), 0);
    field->setTextRightPadding(30);
    EXPECT_EQ(field->textRectForBounds(field->bounds()).width(), 320 - 30);

    field->setTextLeftPadding(24);
    const auto picture = gfx::imageNamed("clearButton");
    ASSERT_TRUE(picture);
    field->setLeftImage(picture);
    ASSERT_TRUE(field->leftView());
    // The left view is the picture's 19 points plus 12 of space, 31 in all. That replaces the
    // padding of 24 as the start of the text for as long as the picture is set.
    EXPECT_EQ(field->leftView()->frame().size, (gfx::Size{19 + 12, 19}));
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), 19 + 12);
    field->setLeftImage(nullptr); // the stored padding comes back
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), 24);

    // Tapping the picture focuses the field.
    field->setLeftImage(picture, 20, 20);
    settle();
    // The tap lands at half the field's height, 12 points from its left edge.
    host.tap(field->convertPointToView({2 + 10, 22}, nullptr));
    loop.runUntilIdle();
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(EditTextFieldTest, ABlockGovernsTheEditMenu) {
    field->setText("Серия 4510");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setSelectedRange({0, 5});
    EXPECT_TRUE(field->canPerformAction(ui::EditAction::Copy));
    // While set, the block decides alone: copying is refused although there is a selection that
    // could be copied a moment ago.
    field->setCanPerformActionBlock(
        [](const ZTTextField&, ui::EditAction action) { return action == ui::EditAction::SelectAll; });
    EXPECT_FALSE(field->canPerformAction(ui::EditAction::Copy));
    // The shortcut obeys the block as the menu does, so the pasteboard stays without a string.
    host.pressControl('c');
    EXPECT_EQ(services::Pasteboard::general().string(), std::nullopt);
    host.pressControl('a');
    // Ranges count characters, not bytes: five letters, a space and four digits make 10, though
    // the Cyrillic letters take two bytes each in UTF-8.
    EXPECT_EQ(field->selectedRange().length, 10u);
    field->setCanPerformActionBlock(nullptr); // the field decides again
    host.pressControl('c');
    EXPECT_EQ(services::Pasteboard::general().string(), "Серия 4510");
}

} // namespace edit_text_field
} // namespace
