/*
 * Drives two date fields that share one wheel picker and checks their text, their dates and the
 * calls their delegate hears. The fixture puts both fields into a host window with the same Editor
 * as outer delegate, so its records mix the calls of the two. Dates go in as midnight GMT while
 * the device zone is set to something else, which would expose a day shifted by the zone's offset.
 * Filling on focus and turning wheels finish in the run loop, so a test focuses or presses, runs
 * the loop and then looks.
 */
#include "foundation/ui/DatePickerTextField.h"

#include "FieldTestSupport.h"
#include "foundation/core/DateExtensions.h"
#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/KeyboardBand.h"

#include <gtest/gtest.h>

namespace {

class Editor : public PickerTextFieldDelegate {
public:
    // Holds the field's text at the moment of the call, so a fill that came after the notice would
    // show as a bare "began:".
    std::vector<std::string> heard;
    std::vector<PickerValue> picks;
    bool allowClear{true};
    void textFieldDidBeginEditing(ui::TextField& field) override { heard.push_back("began:" + field.text()); }
    bool textFieldShouldClear(ui::TextField&) override { return allowClear; }
    void pickerTextFieldDidPickObject(ui::TextField&, const PickerValue& value) override {
        picks.push_back(value);
    }
};

class DatePickerTextFieldTest : public fieldtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        picker->setLocaleIdentifier("ru");
        first->setFrame(gfx::Rect(0, 40, 320, 44));
        second->setFrame(gfx::Rect(0, 90, 320, 44));
        host.window()->addSubview(first);
        host.window()->addSubview(second);
        first->setOuterDelegate(editor);
        second->setOuterDelegate(editor);
    }
    void TearDown() override {
        // The zone override is not part of the fixture and would outlive it, so it is lifted here
        // for the next test.
        core::locale::setDeviceTimeZoneForTesting(std::nullopt);
        WindowTest::TearDown();
    }
    static core::Date gmtDay(int year, int month, int day) {
        return core::dateFromComponents({year, month, day, 0, 0, 0}, core::kGmtZoneName);
    }

    // Declared before the fields because members are initialised in this order and both fields are
    // created with it.
    std::shared_ptr<ui::DatePicker> picker = ui::DatePicker::create();
    std::shared_ptr<DatePickerTextField> first = DatePickerTextField::create(picker);
    std::shared_ptr<DatePickerTextField> second = DatePickerTextField::create(picker);
    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
};

TEST_F(DatePickerTextFieldTest, ADayGoesInAndComesOutAsMidnightGmtInEveryZone) {
    for (const char* zone : {"Europe/Moscow", "America/New_York", "Asia/Vladivostok", "GMT"}) {
        // Midnight GMT on 14 March 1985 is still the evening of the 13th in New York and already
        // morning in Vladivostok, so the text shows the 14th in both only if the GMT day is
        // carried over as a calendar day.
        core::locale::setDeviceTimeZoneForTesting(zone);
        first->setDate(gmtDay(1985, 3, 14));
        EXPECT_EQ(first->text(), "14 марта 1985") << zone;
        EXPECT_EQ(first->date(), gmtDay(1985, 3, 14)) << zone;
        EXPECT_EQ(core::dateComponents(picker->date()).day, 14) << zone;
    }
    // Other objects are ignored; forgetting the date keeps the text until the field is cleared.
    first->setObject(PickerValue("14.03.1985"));
    // An empty value does not remove the date either; that takes the setDate(std::nullopt) below.
    first->setObject(PickerValue());
    EXPECT_EQ(first->date(), gmtDay(1985, 3, 14));
    first->setDate(std::nullopt);
    EXPECT_EQ(first->date(), std::nullopt);
    EXPECT_EQ(first->text(), "14 марта 1985");
    EXPECT_FALSE(first->canPerformAction(ui::EditAction::Copy));
    EXPECT_FALSE(first->canPerformAction(ui::EditAction::Paste));
}

TEST_F(DatePickerTextFieldTest, ATapFillsAnEmptyFieldLaterAPreviousNextMoveDoesNot) {
    core::locale::setDeviceTimeZoneForTesting("Europe/Moscow");
    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isEmpty());
    EXPECT_TRUE(editor->heard.empty());
    // Just past the delay, so the postponed fill and the notice that follows it have both
    // happened.
    loop.runFor(DatePickerTextField::kPickDelay + 0.01);
    ASSERT_EQ(editor->heard.size(), 1u);
    EXPECT_FALSE(first->isEmpty());
    EXPECT_EQ(editor->heard[0], "began:" + first->text()); // told after the fill
    const core::DateComponents today = core::dateComponents(core::Date::now());
    EXPECT_EQ(first->date(), gmtDay(today.year, today.month, today.day));
    EXPECT_TRUE(editor->picks.empty()); // a fill is no pick

    // Reached through previous/next: stays empty, told at once, and only once.
    editor->heard.clear();
    // The flag serves one focus: it is used up by the next line and reads false at the end.
    second->setNextTimeDisablePickValueOnBeginEdit(true);
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_EQ(editor->heard, (std::vector<std::string>{"began:"}));
    loop.runFor(1);
    EXPECT_TRUE(second->isEmpty());
    EXPECT_FALSE(second->nextTimeDisablePickValueOnBeginEdit());
}

TEST_F(DatePickerTextFieldTest, TurningTheSharedPickerChangesOnlyTheEditedField) {
    core::locale::setDeviceTimeZoneForTesting("Asia/Vladivostok");
    first->setDate(gmtDay(2001, 5, 20));
    second->setDate(gmtDay(2010, 1, 31));
    ASSERT_TRUE(second->becomeFirstResponder());
    loop.runFor(1);
    // The arrow keys reach the picker through the field: the day wheel turns one day back.
    host.pressKey(ui::Key::Up);
    loop.runUntilIdle();
    EXPECT_EQ(second->text(), "30 января 2010");
    EXPECT_EQ(second->date(), gmtDay(2010, 1, 30));
    EXPECT_EQ(first->date(), gmtDay(2001, 5, 20));
    ASSERT_EQ(editor->picks.size(), 1u);
    EXPECT_EQ(editor->picks[0], PickerValue(*second->date()));

    // Clearing: refused keeps both text and date; allowed forgets the date.
    editor->allowClear = false;
    // Asks the field's own delegate, which passes on the editor's answer and forgets the date when
    // that answer is yes; Editor itself touches no date.
    EXPECT_FALSE(second->delegate().lock()->textFieldShouldClear(*second));
    EXPECT_TRUE(second->date().has_value());
    editor->allowClear = true;
    EXPECT_TRUE(second->delegate().lock()->textFieldShouldClear(*second));
    EXPECT_EQ(second->date(), std::nullopt);
}

TEST_F(DatePickerTextFieldTest, LeftAndRightGoFromWheelToWheelSoTheKeyboardSetsMonthAndYear) {
    core::locale::setDeviceTimeZoneForTesting("Europe/Moscow");
    second->setDate(gmtDay(2012, 2, 29));
    ASSERT_TRUE(second->becomeFirstResponder());
    loop.runFor(1);
    struct Step {
        std::vector<ui::Key> keys;
        const char* shown;
    };
    // The leap day stays a day of its month: a year without one shows its last day.
    const Step steps[] = {
        {{ui::Key::Right, ui::Key::Right, ui::Key::Down}, "28 февраля 2013"},
        {{ui::Key::Left, ui::Key::Up}, "28 января 2013"},
        {{ui::Key::Right, ui::Key::Right, ui::Key::Right, ui::Key::Up}, "28 января 2012"},
        {{ui::Key::Left, ui::Key::Left, ui::Key::Left, ui::Key::Down}, "29 января 2012"},
    };
    // Date and active wheel carry over from step to step. Two Rights go from day to month to year,
    // and Down makes 2012 into 2013, so 29 February becomes the 28th. Wheels do not wrap: in the
    // third step three Rights from the month stop at the year, and in the last three Lefts stop at
    // the day.
    for (const Step& step : steps) {
        for (const ui::Key key : step.keys)
            host.pressKey(key);
        loop.runUntilIdle();
        EXPECT_EQ(second->text(), step.shown);
    }
    EXPECT_EQ(second->date(), gmtDay(2012, 1, 29));
    EXPECT_EQ(editor->picks.back(), PickerValue(gmtDay(2012, 1, 29)));
}

} // namespace
