/*
 * Follows a picker field's value between its wheel, its text and the screen's delegate. Starting
 * to edit takes the wheel's current row without telling anyone, while a turn of the wheel is
 * reported to the delegate and to the field's own callback. The tests turn the wheel with arrow
 * keys sent through the host and run the loop before they look at the result.
 */
#include "foundation/ui/PickerTextField.h"

#include "FieldTestSupport.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/KeyboardBand.h"

#include <gtest/gtest.h>

namespace {
namespace picker_text_field {

// Records the reported picks in order and answers whether the field may be cleared.
class Editor : public PickerTextFieldDelegate {
public:
    std::vector<PickerValue> picks;
    bool allowClear{true};
    bool textFieldShouldClear(ui::TextField&) override { return allowClear; }
    void pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) override {
        picks.push_back(value);
    }
};

class PickerTextFieldTest : public fieldtest::WindowTest {
protected:
    void SetUp() override {
        // The base fixture goes first; the field is then placed on its window.
        WindowTest::SetUp();
        host.window()->addSubview(field);
        field->setOuterDelegate(editor);
    }
    // With the not-set title the wheel gains a row 0 and the countries move down by one: "Россия"
    // is row 1 and "Украина" row 2.
    void use(bool notSetRow) {
        auto picker = std::make_shared<EnumPicker>(std::vector<PickerValue>{"Россия", "Украина", "Беларусь"});
        if (notSetRow)
            picker->setNotSetOptionTitle("Не выбрано");
        field->setPicker(picker);
    }

    std::shared_ptr<PickerTextField> field = PickerTextField::create(gfx::Rect(0, 40, 320, 44));
    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
};

TEST_F(PickerTextFieldTest, ATapPicksTheWheelsRowSilentlyATurnTellsTheScreen) {
    use(false);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "Россия");
    EXPECT_EQ(field->object(), PickerValue("Россия"));
    EXPECT_TRUE(editor->picks.empty());
    int picked = 0;
    field->setDidPickObject([&](const PickerValue&) { ++picked; });
    // One row down from row 0 lands on "Украина", and both listeners hear of it once.
    host.pressKey(ui::Key::Down); // the wheel, through the field
    loop.runUntilIdle();
    EXPECT_EQ(field->text(), "Украина");
    EXPECT_EQ(editor->picks, (std::vector<PickerValue>{"Украина"}));
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(field->canPerformAction(ui::EditAction::Copy));

    // Nothing keeps text and wheel; a value without a row moves the wheel nowhere.
    field->setObject({});
    EXPECT_EQ(field->text(), "Украина");
    EXPECT_EQ(field->pickerView()->selectedRow(0), 1);
    field->setObject(PickerValue("Молдова"));
    EXPECT_EQ(field->object(), PickerValue("Молдова"));
    EXPECT_EQ(field->pickerView()->selectedRow(0), 1);
    EXPECT_EQ(field->text(), ""); // no row and no not-set title: no title

    // Clearing: refused keeps the value; allowed forgets it.
    field->setObject(PickerValue("Беларусь"));
    editor->allowClear = false;
    // Asks the field's own delegate, whose answer follows the outer editor's. Only a yes drops the
    // value.
    EXPECT_FALSE(field->delegate().lock()->textFieldShouldClear(*field));
    EXPECT_EQ(field->object(), PickerValue("Беларусь"));
    editor->allowClear = true;
    EXPECT_TRUE(field->delegate().lock()->textFieldShouldClear(*field));
    EXPECT_FALSE(field->object());
}

TEST_F(PickerTextFieldTest, TheNotSetRowLeavesTheFieldEmptyUntilChosenAndPreviousNextPicksNothing) {
    use(true);
    field->setNextTimeDisablePickValueOnBeginEdit(true);
    // Row 2 holds a real country, so the field stays empty because of the flag and not because of
    // the row.
    field->pickerView()->selectRow(2, 0);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEmpty()); // reached by previous/next: nothing picked
    ASSERT_TRUE(field->resignFirstResponder());
    field->pickerView()->selectRow(0, 0);
    ASSERT_TRUE(field->becomeFirstResponder()); // the flag was used up; the not-set row picks nothing
    EXPECT_TRUE(field->isEmpty());
    // Down picks "Россия" and Up returns to the not-set row. Chosen by a turn, that row shows its
    // title, yet the value stays empty and an empty pick is reported.
    host.pressKey(ui::Key::Down);
    loop.runUntilIdle();
    host.pressKey(ui::Key::Up);
    loop.runUntilIdle();
    EXPECT_EQ(field->text(), "Не выбрано");
    EXPECT_FALSE(field->object());
    EXPECT_EQ(editor->picks, (std::vector<PickerValue>{"Россия", PickerValue()}));
}

} // namespace picker_text_field
} // namespace
