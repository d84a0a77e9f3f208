/*
 * Tests the two-row strip of suggestion buttons that stands above the field being edited. SetUp()
 * ties the strip to a field and a listener, and place() gives it options and waits until it has
 * come to rest. After that the tests read the buttons from views(), which follow the order of the
 * options whatever row they stand in. A tap takes the option into the edited control, reports it
 * to the delegate and hides the strip. The last test counts text measurements to show that buttons
 * are kept between answers.
 */
#include "editing/EditAutoFillOptionsView.h"

#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScrollView.h"
#include "support/CountingTextMeasurer.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {

// Only the field is added to the form here. The strip is given a size but no parent, as it has to
// put itself beside its edit control when options arrive; the tests check that its superview is
// the form.
class AutoFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        form->addSubview(field);
        field->setFrame({0, 200, 320, 44});
        strip->setFrame({0, 0, 320, 88});
        strip->setDelegate(listener);
        strip->setEditControl(field);
    }
    // Keeps each reported option, so a test can tell one report from two.
    struct Listener : EditAutoFillOptionsViewDelegate {
        std::vector<PickerValue> chosen;
        void editAutoFillOptionsViewDidAutoFillOption(EditAutoFillOptionsView&,
                                                      const PickerValue& option) override {
            chosen.push_back(option);
        }
    };
    // Runs the loop for half a second so that showing or hiding is finished before alpha is read,
    // then forces the layout so that the button frames are final.
    void place(std::vector<PickerValue> options) {
        strip->setOptions(std::move(options));
        loop.runFor(0.5);
        strip->layoutIfNeeded();
    }
    // First, so that the views below are made on its loop and go before it puts things back.
    dvtest::HostHarness platform;
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::View> form = ui::View::create({0, 0, 320, 600});
    std::shared_ptr<InputMaskTextField> field = InputMaskTextField::create();
    std::shared_ptr<EditAutoFillOptionsView> strip = EditAutoFillOptionsView::create();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST(AutoFillLayoutFunction, TheMostFrequentValueStandsNearestTheField) {
    const auto place = EditAutoFillOptionsView::layoutFunctionWithRowCount(2);
    const struct {
        int row;
        std::size_t column;
        std::size_t option;
    } table[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 2}, {1, 1, 3}, {0, 2, 4}, {1, 2, 5}, {0, 7, 14}, {1, 7, 15}};
    for (const auto& t : table)
        EXPECT_EQ(place(t.row, t.column), t.option) << t.row << "," << t.column;
}

TEST_F(AutoFillTest, RowsOfOneAndThreeOptions) {
    const struct {
        std::vector<PickerValue> options;
        // The row (0 upper, 1 lower) of each option, in option order.
        std::vector<int> rows;
    } cases[] = {
        {{"Анна"}, {1}},
        {{"Анна", "Мария", "Ольга"}, {1, 0, 0}},
        {{"Анна", "Мария", "Ольга", "Ирина", "Вера"}, {1, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.size());
        // The cases share one strip, so each one also checks that the buttons of the previous
        // answer are gone.
        place(c.options);
        ASSERT_EQ(strip->views().size(), c.options.size());
        // The right edge reached so far in each row. With five names "Анна" and "Ирина" share the
        // lower row while "Мария", "Ольга" and "Вера" follow one another in the upper one.
        std::vector<double> rowEnd(2, 0);
        for (std::size_t i = 0; i < c.options.size(); ++i) {
            const auto& frame = strip->views()[i]->frame();
            EXPECT_DOUBLE_EQ(frame.y(), 44.0 * c.rows[i]) << i;
            EXPECT_DOUBLE_EQ(frame.height(), 44) << i;
            // Buttons of a row follow one another without gaps, in option order.
            EXPECT_DOUBLE_EQ(frame.x(), rowEnd[c.rows[i]]) << i;
            rowEnd[c.rows[i]] = frame.maxX();
            EXPECT_EQ(strip->views()[i]->currentTitle(), *c.options[i].string());
        }
        // The rows scroll together, so the longer one sets the width of the content.
        EXPECT_DOUBLE_EQ(strip->scrollView()->contentSize().width, std::max(rowEnd[0], rowEnd[1]));
        // The strip stands right above the field and shows.
        EXPECT_EQ(strip->superview(), form);
        EXPECT_DOUBLE_EQ(strip->frame().maxY(), 200);
        EXPECT_DOUBLE_EQ(strip->alpha(), 1);
    }
}

TEST_F(AutoFillTest, ALongSuggestionIsCutToFourFifthsOfTheStrip) {
    place({std::string(200, 'W'), "Ok"});
    // The limit is 320 * 0.8 = 256 points; the short title next to it must keep its own smaller
    // width.
    EXPECT_DOUBLE_EQ(strip->views()[0]->frame().width(), 320 * 0.8);
    EXPECT_LT(strip->views()[1]->frame().width(), 320 * 0.8);
}

TEST_F(AutoFillTest, AnEmptyAnswerHidesTheStripWhichStaysInPlace) {
    place({"Анна"});
    place({});
    EXPECT_TRUE(strip->views().empty());
    EXPECT_EQ(strip->superview(), form);
    EXPECT_DOUBLE_EQ(strip->alpha(), 0);
}

TEST_F(AutoFillTest, DatesReadInTheDocumentLanguageInGmt) {
    // The date is built in GMT and has to be read in GMT, or a zone to the west would show 13
    // March.
    const auto date = core::dateFromComponents({1980, 3, 14}, std::string(core::kGmtZoneName));
    const struct {
        const char* language;
        const char* title;
    } cases[] = {{"ru", "14 марта 1980"}, {"uk", "14 березня 1980"}};
    for (const auto& c : cases) {
        strip->setLanguage(c.language);
        EXPECT_EQ(strip->titleForOption(date), c.title);
    }
    EXPECT_EQ(strip->titleForOption("Тверь"), "Тверь");
}

TEST_F(AutoFillTest, ATapWritesTheOptionIntoTheFieldAndHides) {
    place({"Анна", "Мария"});
    strip->optionTap(*strip->views()[1]);
    EXPECT_EQ(field->text(), "Мария");
    // Read without running the loop in between: the tap itself must already leave the strip at
    // zero.
    EXPECT_DOUBLE_EQ(strip->alpha(), 0);
    ASSERT_EQ(listener->chosen.size(), 1u);
    EXPECT_EQ(listener->chosen[0], PickerValue("Мария"));
}

TEST_F(AutoFillTest, ATappedDateSetsTheDateFieldsDate) {
    const auto dateField = DatePickerTextField::create(ui::DatePicker::create());
    form->addSubview(dateField);
    dateField->setFrame({0, 300, 320, 44});
    // Moves the strip from the text field of SetUp() to a date field, which must receive the date
    // as a value and not just its title as text.
    strip->setEditControl(dateField);
    strip->setLanguage("ru");
    const auto date = core::dateFromComponents({1980, 3, 14}, std::string(core::kGmtZoneName));
    place({date});
    strip->optionTap(*strip->views()[0]);
    EXPECT_EQ(dateField->date(), date);
    EXPECT_EQ(dateField->text(), "14 марта 1980");
}

// Typing narrows and widens the same suggestions: a title keeps its button and its measured
// width, so an answer of titles shown before measures no text, and the widths stay the same.
TEST_F(AutoFillTest, ATitleShownBeforeIsNotMeasuredAgain) {
    const auto measurer = std::make_shared<dvtest::CountingTextMeasurer>();
    // Has to be in place before the first answer, as the count taken after it is the base for the
    // later comparisons.
    const dvtest::SharedTextMeasurer inPlace(measurer);
    const std::vector<PickerValue> all{"Иванова", "Петрова", "Попова", "Сидорова"};
    place(all);
    const int first = measurer->measured;
    EXPECT_GT(first, 0);
    std::vector<double> widths;
    for (const auto& button : strip->views())
        widths.push_back(button->frame().width());
    const auto petrova = strip->views()[1];
    place({"Петрова", "Попова"});
    // The same button object moves from index 1 to index 0, so buttons are matched by title and
    // not by position.
    EXPECT_EQ(strip->views()[0], petrova);
    place(all);
    // Neither the narrower answer nor the full one after it may have measured a title again.
    EXPECT_EQ(measurer->measured, first);
    ASSERT_EQ(strip->views().size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_DOUBLE_EQ(strip->views()[i]->frame().width(), widths[i]) << i;
        // Buttons left out of the narrower answer must be back in the scroll view, not merely back
        // in the list.
        EXPECT_EQ(strip->views()[i]->superview(), strip->scrollView()) << i;
    }
    // A new title is measured; two options of one title get two buttons.
    place({"Петрова", "Кузнецова", "Кузнецова"});
    EXPECT_GT(measurer->measured, first);
    ASSERT_EQ(strip->views().size(), 3u);
    // Keeping buttons by title must not give one button to two options, or views() would no longer
    // match the options one to one.
    EXPECT_NE(strip->views()[1], strip->views()[2]);
    EXPECT_EQ(strip->views()[2]->currentTitle(), "Кузнецова");
    strip->optionTap(*strip->views()[2]);
    ASSERT_EQ(listener->chosen.size(), 1u);
    EXPECT_EQ(listener->chosen[0], PickerValue("Кузнецова"));
}

} // namespace
