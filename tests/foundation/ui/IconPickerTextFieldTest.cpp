/*
 * Drives a picker field in a hosted window and checks that its text, its value and the icon at its
 * left change together. Before each test the fixture puts the field in the window and gives it a
 * picker and a delegate; the delegate records the values it is told of and can refuse a clear. The
 * icon is read through the width of the left view: 30, 32 or 34 points for codes 0, 1 and 2, plus
 * 12 for the container.
 */
#include "foundation/ui/IconPickerTextField.h"

#include "FieldTestSupport.h"
#include "foundation/core/ZTEnumObject.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardBand.h"

#include <gtest/gtest.h>

namespace {
namespace icon_picker_text_field {

class Editor : public PickerTextFieldDelegate {
public:
    std::vector<PickerValue> picks;
    bool allowClear{true};
    bool textFieldShouldClear(ui::TextField&) override { return allowClear; }
    void pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) override {
        picks.push_back(value);
    }
};

class IconPickerTextFieldTest : public fieldtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.window()->addSubview(field);
        field->setOuterDelegate(editor);
        field->setPicker(std::make_shared<fieldtest::MarkPicker>(2));
        field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    }
    static std::shared_ptr<const ZTEnumObject> colour(int code) {
        return fieldtest::Mark::allObjects()[code];
    }
    // Answers 0 when there is no left view, so a missing view shows as a failed width and not as a
    // null dereference.
    double leftWidth() const { return field->leftView() ? field->leftView()->frame().width() : 0; }

    std::shared_ptr<IconPickerTextField> field = IconPickerTextField::create({0, 40, 320, 44});
    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
};

TEST_F(IconPickerTextFieldTest, ATapPicksSilentlyATurnTellsAndTheIconStandsAtTheLeft) {
    // Starting to edit an empty field takes the first row at once, yet the delegate's list must
    // stay empty: only a turn of the picker is reported.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "Красная");
    EXPECT_EQ(field->iconObject(), colour(0));
    EXPECT_EQ(leftWidth(), 30 + 12); // the icon in its container
    EXPECT_TRUE(editor->picks.empty());
    EXPECT_FALSE(field->canPerformAction(ui::EditAction::Paste));

    host.pressKey(ui::Key::Down);
    loop.runUntilIdle();
    EXPECT_EQ(field->text(), "Синяя");
    EXPECT_EQ(editor->picks, (std::vector<PickerValue>{PickerValue(colour(1))}));
    EXPECT_EQ(leftWidth(), 32 + 12);

    field->setObject(PickerValue());
    EXPECT_FALSE(field->object());
    EXPECT_EQ(leftWidth(), Theme::dorvellaControlPadding()); // the icon went, the padding came back
    // A value of another type is not kept: the object stays empty, as it was after the empty value
    // above.
    field->setObject(PickerValue("not an enumeration"));
    EXPECT_FALSE(field->object());
}

TEST_F(IconPickerTextFieldTest, ClearingForgetsTheValueAsWellAsThePicture) {
    field->setObject(PickerValue(colour(2)));
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->clearButton());

    editor->allowClear = false; // refused: text, value and icon stay
    field->clear();
    EXPECT_EQ(field->text(), "Золотая");
    EXPECT_EQ(field->object(), PickerValue(colour(2)));
    EXPECT_EQ(leftWidth(), 34 + 12);

    editor->allowClear = true;
    field->clear();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->object()); // an emptied field no longer saves the old colour
    EXPECT_EQ(leftWidth(), Theme::dorvellaControlPadding());
}

TEST_F(IconPickerTextFieldTest, AFieldReachedByPreviousNextStaysEmptyOnce) {
    // The flag is spent by the first start of editing. After the resign, the second start takes
    // colour 0 as usual.
    field->setNextTimeDisablePickValueOnBeginEdit(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->object());
    ASSERT_TRUE(field->resignFirstResponder());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "Красная");
}

} // namespace icon_picker_text_field
} // namespace
