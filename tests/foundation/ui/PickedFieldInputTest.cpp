/*
 * Checks that a field whose value comes from a wheel cannot be changed by text input. Four kinds
 * of field are crossed with seven kinds of input, 28 runs in all. Each run puts a fresh field on
 * the window, starts editing, records its text and value, sends the input through the host and
 * expects both to be unchanged.
 */
#include "FieldTestSupport.h"
#include "foundation/core/ZTEnumObject.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/YearPicker.h"
#include "platform/core/Dates.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/KeyboardBand.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
namespace picked_field_input {

using fieldtest::Mark;

// The screen's delegate, as an editor is: it lets every change through.
class Editor : public PickerTextFieldDelegate {};

// A picked field of each kind, already holding a value as its wheel would have put there.
struct Kind {
    const char* name;
    // Makes a new field on each call, so no run sees what an earlier one did to its field.
    std::function<std::shared_ptr<AbsPickerTextField>()> make;
};

const Kind kKinds[] = {
    {"date",
     [] {
         auto field = DatePickerTextField::create(ui::DatePicker::create());
         // Midnight GMT on 15 December 2026; the zone is named so that the instant does not depend
         // on the machine's own.
         field->setDate(core::dateFromComponents({2026, 12, 15, 0, 0, 0}, core::kGmtZoneName));
         return std::shared_ptr<AbsPickerTextField>(field);
     }},
    {"value list",
     [] {
         auto field = PickerTextField::create();
         field->setPicker(std::make_shared<EnumPicker>(
             std::vector<PickerValue>{PickerValue("МВД"), PickerValue("ФМС"), PickerValue("ГИБДД")}));
         // The middle row of three, so input that threw the wheel back to its first row would show
         // up as a change.
         field->setObject(PickerValue("ФМС"));
         return std::shared_ptr<AbsPickerTextField>(field);
     }},
    {"year",
     [] {
         auto field = PickerTextField::create();
         field->setPicker(std::make_shared<YearPicker>(YearPicker::YearRange{1990, 40}));
         field->setObject(PickerValue(2004));
         return std::shared_ptr<AbsPickerTextField>(field);
     }},
    {"icon",
     [] {
         auto field = IconPickerTextField::create();
         field->setPicker(std::make_shared<fieldtest::MarkPicker>());
         // The second mark, not the first, for the same reason as in the value list.
         field->setObject(PickerValue(Mark::allObjects()[1]));
         return std::shared_ptr<AbsPickerTextField>(field);
     }},
};

class PickedFieldInputTest : public fieldtest::WindowTest {
protected:
    // The field on the window, being edited, with what its wheel put there.
    std::shared_ptr<AbsPickerTextField> edited(const Kind& kind) {
        // The field joins the window and gets its delegate before it takes focus. The checks are
        // EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
        // function that returns the field.
        auto field = kind.make();
        field->setFrame(gfx::Rect(0, 40, 320, 44));
        field->setOuterDelegate(editor);
        host.window()->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder()) << kind.name;
        loop.runFor(1);
        EXPECT_FALSE(field->text().empty()) << kind.name;
        return field;
    }

    std::shared_ptr<Editor> editor = std::make_shared<Editor>();
};

TEST_F(PickedFieldInputTest, KeysPastesAndCompositionsLeaveTextAndValueAsTheWheelSetThem) {
    struct Input {
        const char* name;
        std::function<void(host::Host&)> send;
    };
    const Input inputs[] = {
        {"typed digits", [](host::Host& h) { h.typeText("7654321"); }},
        {"typed letters", [](host::Host& h) { h.typeText("abc ыв"); }},
        {"backspace", [](host::Host& h) { h.pressKey(ui::Key::Backspace); }},
        {"delete at the start",
         [](host::Host& h) {
             // Home moves the caret to the front first, since Delete at the end of the text would
             // have nothing to remove and would prove nothing.
             h.pressKey(ui::Key::Home);
             h.pressKey(ui::Key::Delete);
         }},
        {"paste",
         [](host::Host& h) {
             // The pasted text is itself a date, so the date field is offered something plausible
             // and must still refuse it.
             services::Pasteboard::general().setString("01.01.1970");
             h.pressControl('v');
         }},
        {"composition", [](host::Host& h) { h.markedText("ni", 2); }},
        {"composition committed",
         [](host::Host& h) {
             // The marked text is an unfinished composition; typing the final character is what
             // commits it.
             h.markedText("ni", 2);
             h.typeText("你");
         }},
    };
    for (const auto& kind : kKinds) {
        for (const auto& input : inputs) {
            const auto field = edited(kind);
            // Read after editing has begun, so a change made by taking focus is not blamed on the
            // input.
            const std::string text = field->text();
            const PickerValue value = field->object();
            input.send(host);
            loop.runFor(0.5);
            EXPECT_EQ(field->text(), text) << kind.name << ", " << input.name;
            EXPECT_EQ(field->object(), value) << kind.name << ", " << input.name;
            // An unfinished composition must not linger as marked text, even when the field's text
            // looks right.
            EXPECT_EQ(field->markedText(), "") << kind.name << ", " << input.name;
            // Gives up focus and leaves the window, so that the next run's keys reach only the new
            // field.
            field->resignFirstResponder();
            field->removeFromSuperview();
        }
    }
}

} // namespace picked_field_input
} // namespace
