/*
 * Checks how a masked or length-limited field reshapes, cuts or refuses what the user puts in.
 * Keys, pastes and undo go through the host to the focused field, so each test must make the field
 * first responder before it types; stored values go in through the setters instead. One large
 * table covers the editing rules, and the tests after it cover values without their literals, the
 * visible counter near a length limit, and the delegate that is asked before a change. The fixture
 * builds a new platform and field for each test, but the table's cases all share one field.
 */
#include "foundation/ui/InputMaskTextField.h"

#include "foundation/ui/Theme.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/Label.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {
namespace input_mask_text_field {

using ui::TextRange;

// Sixteen digit places and three literal spaces, so a full text is 19 characters long.
const std::string kCard = "nnnn nnnn nnnn nnnn";

class Screen : public ui::TextFieldDelegate {
public:
    bool allow{true};
    int asked{0};
    bool textFieldShouldChangeCharacters(ui::TextField&, TextRange, const std::string&) override {
        // Counted before the answer, so refused changes count as well.
        ++asked;
        return allow;
    }
};

class InputMaskTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { host.window()->addSubview(field); }
    // Goes by the pasteboard and Ctrl+V, the way a user's paste arrives, so the field can treat it
    // as one change and filter it. It overwrites what the general pasteboard held.
    void paste(const std::string& text) {
        services::Pasteboard::general().setString(text);
        host.pressControl('v');
    }
    core::RunLoop& loop = core::RunLoop::main();
    // Must stay above the host reference and the field: members are built in this order, and
    // host() is called on the finished harness.
    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    host::Host& host = platform.host();
    std::shared_ptr<InputMaskTextField> field = InputMaskTextField::create(gfx::Rect(0, 0, 320, 44));
};

enum class Act { Type, Backspace, Left, Paste, Place, Undo };
// The defaults keep the table short: Backspace and Undo need neither text nor position, and Place
// passes an empty text only to reach the position after it.
struct Step {
    Act act;
    std::string text{};
    // Read by Place alone: the caret goes before the character at this offset. In "1234 5678"
    // offset 5 is just after the space, so Backspace there meets the literal.
    std::size_t at{0};
};

// Each case sets up the field, plays its steps and compares the final text. The common rule is
// that new input may be cut or refused but never drives out characters already there: with the
// caret at 2 in a full card number, a typed 0 leaves all sixteen digits as they were.
TEST_F(InputMaskTextFieldTest, TypingPastingAndDeletingKeepTheShapeAndPushNothingOut) {
    struct Case {
        const char* name;
        std::optional<std::string> mask;
        long length;
        bool allowDisable;
        ui::KeyboardType keyboard;
        std::string start;
        std::vector<Step> steps;
        std::string text;
    };
    // The keyboard type decides what a paste may bring in. Under this one "12ab 34-56" is reduced
    // to 123456, which the card mask then shows as "1234 56".
    const auto pad = ui::KeyboardType::NumberPad;
    // Keeps plus, brackets, hyphens and spaces but drops letters and the full stop, so "доб.5"
    // leaves just the 5. With a length of 15, "+380 56 716 11 31" stops after the space that
    // follows 11, which is the fifteenth character.
    const auto phone = ui::KeyboardType::PhonePad;
    // No filter by kind of character shows here, so these cases test the length limit itself. With
    // a limit of 4, "XYZ" pasted between a and b finds two free places and gives "aXYb".
    const auto letters = ui::KeyboardType::Default;
    // The full card text. A seventeenth digit is refused, unless the case allows the mask to be
    // switched off: then the literals go and 17 bare digits stand, until a Backspace brings back
    // this form.
    const std::string sixteen = "1234 5678 9012 3456";
    // Two kinds of limit cases are easy to misread. Length is not counted in visible letters: the
    // emoji takes two places, so with a limit of 3 it fits after "a" but not after "ab", and the x
    // behind it is not taken in its stead. An "e" with a combining accent also needs two places
    // and stays out whole when one is free. Undo works on whole changes: after 5 and 6 are typed
    // behind "1234", one Ctrl+Z removes both digits and the space that came with them.
    const Case cases[] = {
        {"four digits, no space yet",
         kCard,
         0,
         false,
         pad,
         "",
         {{Act::Type, "1"}, {Act::Type, "2"}, {Act::Type, "3"}, {Act::Type, "4"}},
         "1234"},
        {"the space comes with the fifth", kCard, 0, false, pad, "1234", {{Act::Type, "5"}}, "1234 5"},
        {"a trailing literal stays", kCard, 0, false, pad, "1234 5", {{Act::Backspace}}, "1234 "},
        {"then the digit goes", kCard, 0, false, pad, "1234 5", {{Act::Backspace}, {Act::Backspace}}, "1234"},
        {"deleting a literal between groups changes nothing",
         kCard,
         0,
         false,
         pad,
         "1234 5678",
         {{Act::Place, "", 5}, {Act::Backspace}},
         "1234 5678"},
        {"eight pasted digits", kCard, 0, false, pad, "", {{Act::Paste, "12345678"}}, "1234 5678"},
        {"Ctrl+Z takes a paste back whole",
         kCard,
         0,
         false,
         pad,
         "12",
         {{Act::Paste, "345678"}, {Act::Undo}},
         "12"},
        {"Ctrl+Z takes the digit back with the space it brought",
         kCard,
         0,
         false,
         pad,
         "1234",
         {{Act::Type, "5"}, {Act::Type, "6"}, {Act::Undo}},
         "1234"},
        {"a seventeenth digit at the end is refused",
         kCard,
         0,
         false,
         pad,
         sixteen,
         {{Act::Type, "7"}},
         sixteen},
        {"a digit in the middle of a full mask pushes nothing out",
         kCard,
         0,
         false,
         pad,
         sixteen,
         {{Act::Place, "", 2}, {Act::Type, "0"}},
         sixteen},
        {"past the mask without literals",
         kCard,
         0,
         true,
         pad,
         sixteen,
         {{Act::Type, "7"}},
         "12345678901234567"},
        {"back to sixteen brings the literals back",
         kCard,
         0,
         true,
         pad,
         "12345678901234567",
         {{Act::Backspace}},
         sixteen},
        {"a typed space after four digits", kCard, 0, false, letters, "1234", {{Act::Type, " "}}, "1234 "},
        {"a long paste keeps what fits",
         kCard,
         0,
         false,
         pad,
         "1234 5678 9012",
         {{Act::Paste, "34567890"}},
         "1234 5678 9012 3456"},
        {"Cyrillic into a digit field is refused", kCard, 0, false, pad, "12", {{Act::Paste, "Київ"}}, "12"},
        {"a paste keeps the digits the pad could type",
         kCard,
         0,
         false,
         pad,
         "",
         {{Act::Paste, "12ab 34-56"}},
         "1234 56"},
        {"a phone number keeps its typed grouping",
         std::nullopt,
         0,
         false,
         phone,
         "",
         {{Act::Type, "+380 56 716"}, {Act::Type, " "}, {Act::Type, "11-31"}},
         "+380 56 716 11-31"},
        {"a pasted phone number keeps its brackets, not its letters",
         std::nullopt,
         0,
         false,
         phone,
         "",
         {{Act::Paste, "+7 (495) 123-45-67 доб.5"}},
         "+7 (495) 123-45-67 5"},
        {"a phone number stops at the field's length",
         std::nullopt,
         15,
         false,
         phone,
         "",
         {{Act::Type, "+380 56 716 11 31"}},
         "+380 56 716 11 "},
        {"a fourth letter is refused", std::nullopt, 3, false, letters, "abc", {{Act::Type, "d"}}, "abc"},
        {"a letter in the middle of a full field pushes nothing out",
         std::nullopt,
         3,
         false,
         letters,
         "abc",
         {{Act::Place, "", 1}, {Act::Type, "x"}},
         "abc"},
        {"a long paste keeps its start",
         std::nullopt,
         3,
         false,
         letters,
         "",
         {{Act::Paste, "abcdef"}},
         "abc"},
        {"a paste in the middle keeps what fits",
         std::nullopt,
         4,
         false,
         letters,
         "ab",
         {{Act::Place, "", 1}, {Act::Paste, "XYZ"}},
         "aXYb"},
        {"an emoji never splits across the limit",
         std::nullopt,
         3,
         false,
         letters,
         "ab",
         {{Act::Paste, "👍x"}},
         "ab"},
        {"an emoji that fits", std::nullopt, 3, false, letters, "a", {{Act::Paste, "👍x"}}, "a👍"},
        {"a letter keeps its accent or stays out",
         std::nullopt,
         2,
         false,
         letters,
         "a",
         {{Act::Type, "e\xCC\x81"}},
         "a"},
        {"an input method's commit keeps what fits",
         std::nullopt,
         3,
         false,
         letters,
         "ab",
         {{Act::Type, "вгд"}},
         "abв"},
        {"no limit at 0", std::nullopt, 0, false, letters, "abc", {{Act::Type, "defgh"}}, "abcdefgh"},
    };
    for (const auto& c : cases) {
        // The field is shared by all cases, so mask, length, switch and keyboard are set every
        // time; one left out would carry over from the case before. The start text goes in last,
        // under the rules of its own case.
        field->setInputMask(c.mask);
        field->setInputLength(c.length);
        field->setAllowDisableMaskAfterTextExceedsLength(c.allowDisable);
        field->setKeyboardType(c.keyboard);
        field->setTextDirectly(c.start);
        // A field without focus would make every later step meaningless, so this stops the whole
        // test, while a wrong text below fails its own case and lets the others run.
        ASSERT_TRUE(field->becomeFirstResponder()) << c.name;
        for (const auto& step : c.steps) {
            switch (step.act) {
            case Act::Type:
                // The string is handed over in one call, so a longer one stands for an input
                // method's commit: "вгд" after "ab" with a limit of 3 leaves "abв".
                host.typeText(step.text);
                break;
            case Act::Backspace:
                host.pressKey(ui::Key::Backspace);
                break;
            case Act::Left:
                host.pressKey(ui::Key::Left);
                break;
            case Act::Paste:
                paste(step.text);
                break;
            case Act::Place:
                // A range of length 0 is a caret, so the next step inserts or deletes there and
                // replaces nothing.
                field->setSelectedRange({step.at, 0});
                break;
            case Act::Undo:
                host.pressControl('z');
                break;
            }
        }
        EXPECT_EQ(field->text(), c.text) << c.name;
        // Ends this case's editing so that the next one starts it anew under its own settings.
        ASSERT_TRUE(field->resignFirstResponder());
    }
}

TEST_F(InputMaskTextFieldTest, StoredValuesGoInWithoutLiteralsAndComeOutWithout) {
    field->setInputMask(kCard);
    // The setter puts the literals in itself: 16 bare digits become 19 characters, and
    // textWithoutMask() takes the three spaces out again.
    field->setText("1234567890123456");
    EXPECT_EQ(field->text(), "1234 5678 9012 3456");
    EXPECT_EQ(field->textWithoutMask(), "1234567890123456");
    // Works out the text a change would give and leaves the field alone, as the next check shows.
    // Offset 19 is the end of the full text, so the 7 has no place left and the answer is the text
    // unchanged.
    EXPECT_EQ(field->textAfterChangeCharactersInRange({19, 0}, "7"), "1234 5678 9012 3456");
    EXPECT_EQ(field->text(), "1234 5678 9012 3456");

    // Only the given literals go: the military ID keeps its other marks.
    field->setInputMask("NN-nnnnnnn");
    field->setTextDirectly("NN-1234567");
    EXPECT_EQ(field->textWithoutMaskCharacters(core::text::CharacterSet::fromCharacters("-")), "NN1234567");
    // Taking the mask away leaves the text as it is, and with no mask there are no literals to
    // remove: the hyphen stays.
    field->setInputMask(std::nullopt);
    EXPECT_EQ(field->textWithoutMask(), "NN-1234567");
}

TEST_F(InputMaskTextFieldTest, ALengthLimitStopsInputVisibly) {
    // "Кем выдано" of the old licence: 30 places.
    field->setInputLength(30);
    // Finds the counter as the first label among the field's direct subviews, after finishing any
    // pending layout, and answers null when there is none. It searches anew on each call, since
    // the counter comes and goes with editing.
    const auto counter = [&]() -> std::shared_ptr<ui::Label> {
        field->layoutIfNeeded();
        for (const auto& view : field->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
                return label;
        return nullptr;
    };
    // Exactly 30 characters, so the limit is reached and only the lack of editing keeps the
    // counter away.
    field->setText("ГИБДД 7801 по Санкт-Петербургу");
    EXPECT_FALSE(counter()) << "no counter while the field is not edited";

    field->setText("");
    ASSERT_TRUE(field->becomeFirstResponder());
    for (const char* key : {"ОТДЕЛЕНИЕ ", "ГИБДД ", "ПО ", "РОСТОВСКОЙ"}) // 29 in all
        host.typeText(key);
    ASSERT_TRUE(counter()) << "near the limit the count shows";
    EXPECT_EQ(counter()->text(), "29/30");
    EXPECT_EQ(counter()->textColor(), Theme::grayTextColor());
    // The space is the thirtieth character and is taken; the letter after it is the one refused.
    // The refusal, not the full count, is what the red colour is checked against.
    host.typeText(" ");
    host.typeText("О");
    EXPECT_EQ(field->text(), "ОТДЕЛЕНИЕ ГИБДД ПО РОСТОВСКОЙ ") << "the 31st letter is not taken";
    ASSERT_TRUE(counter());
    EXPECT_EQ(counter()->text(), "30/30");
    EXPECT_EQ(counter()->textColor(), Theme::darkRedColor()) << "a refused key shows";
    EXPECT_TRUE(field->inputRefusedForLength());
    // The text stops short of the counter, so both read.
    EXPECT_LE(field->textRectForBounds(field->bounds()).maxX(), counter()->frame().x());
    // Deleting makes room again and the warning goes.
    host.pressKey(ui::Key::Backspace);
    EXPECT_EQ(counter()->text(), "29/30");
    EXPECT_EQ(counter()->textColor(), Theme::grayTextColor());
    // One place is free and the paste has five characters, so only its leading space goes in. A
    // cut paste warns just as a refused key does.
    paste(" ОБЛ.");
    EXPECT_EQ(field->text(), "ОТДЕЛЕНИЕ ГИБДД ПО РОСТОВСКОЙ ") << "a paste keeps what fits";
    EXPECT_EQ(counter()->text(), "30/30");
    EXPECT_EQ(counter()->textColor(), Theme::darkRedColor()) << "and shows that the rest was left out";
    // The end of editing removes the counter and also resets the refusal, so neither is left for
    // the next time the field is edited.
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(counter());
    EXPECT_FALSE(field->inputRefusedForLength());

    // Far from the limit, and in masked fields, there is no counter.
    field->setText("КОРОТКО");
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(counter());
    ASSERT_TRUE(field->resignFirstResponder());
    // The length of 30 set at the top is still in force here; the mask is added to it.
    field->setInputMask(kCard);
    field->setText("1234567890123456");
    ASSERT_TRUE(field->becomeFirstResponder());
    host.typeText("7");
    EXPECT_FALSE(counter());
}

TEST_F(InputMaskTextFieldTest, TheScreenIsAskedFirstAndAnswersForTheRest) {
    auto screen = std::make_shared<Screen>();
    field->setOuterDelegate(screen);
    field->setInputMask(kCard);
    ASSERT_TRUE(field->becomeFirstResponder());
    for (const char* digit : {"1", "2", "3", "4"})
        host.typeText(digit);
    // One question for each typed digit.
    EXPECT_EQ(screen->asked, 4);
    // The 5 would fit the mask, so the unchanged text shows that the delegate's refusal wins, and
    // that the literal space does not slip in without its digit.
    screen->allow = false;
    host.typeText("5");
    EXPECT_EQ(field->text(), "1234");
    // Without an outer delegate every question is answered yes.
    auto lone = InputMaskTextField::create();
    ui::TextField& plain = *lone;
    // Built directly on a field that has no outer delegate, so the answers are its own defaults.
    // It is declared after the field it refers to and is therefore destroyed first.
    InputMaskDelegate own(*lone);
    EXPECT_TRUE(own.textFieldShouldBeginEditing(plain));
    EXPECT_TRUE(own.textFieldShouldEndEditing(plain));
    EXPECT_TRUE(own.textFieldShouldClear(plain));
    EXPECT_TRUE(own.textFieldShouldReturn(plain));
}

} // namespace input_mask_text_field
} // namespace
