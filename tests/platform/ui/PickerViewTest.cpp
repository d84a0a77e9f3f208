#include "platform/ui/PickerView.h"

#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/FontSystem.h"
#include "platform/host/Host.h"
#include "platform/ui/Animator.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Two wheels: ten numbered rows and three coloured row views of 54 points.
class Rows : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::vector<std::pair<int, int>> picks;
    int viewsMade{0}, viewsReused{0};
    bool customViews{false};

    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRows(ui::PickerView&, int component) override { return component == 0 ? 10 : 3; }
    std::string titleForRow(ui::PickerView&, int row, int) override { return "Ряд " + std::to_string(row); }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override {
        if (!customViews || component != 1)
            return nullptr;
        if (reusing)
            ++viewsReused;
        else
            ++viewsMade;
        auto view = reusing ? reusing : ui::View::create();
        view->setTag(100 + row);
        return view;
    }
    double rowHeight(ui::PickerView&, int component) override {
        return component == 1 && customViews ? 54 : 32;
    }
    void didSelectRow(ui::PickerView&, int row, int component) override {
        picks.emplace_back(row, component);
    }
};

class PickerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::KeyboardBand::setInstant(true);
        host.window()->addSubview(picker);
        picker->setDataSource(rows);
        picker->setDelegate(rows);
        loop.runUntilIdle();
    }
    void TearDown() override {
        ui::KeyboardBand::setInstant(false);
        loop.resetForTesting();
    }
    // A point on a wheel, `rowsDown` rows below the middle band.
    gfx::Point onWheel(int component, double rowsDown) const {
        const gfx::Rect column = picker->componentRect(component);
        return picker->convertPointToView(
            {column.x() + column.width() / 2, 108 + rowsDown * picker->rowHeight(component)}, nullptr);
    }
    void drag(int component, double fromRows, double toRows) {
        host.mouseDown(onWheel(component, fromRows));
        for (int i = 1; i <= 4; ++i)
            host.mouseDragged(onWheel(component, fromRows + (toRows - fromRows) * i / 4));
        host.mouseUp(onWheel(component, toRows));
        loop.runFor(1); // no double click with the next press
    }

    core::RunLoop& loop = core::RunLoop::main();
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    std::shared_ptr<ui::PickerView> picker = ui::PickerView::create(gfx::Rect(0, 300, 320, 216));
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
};

TEST_F(PickerViewTest, UserTurnsSettleOnARowAndAreToldCodeIsNot) {
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRows(0), 10);
    picker->selectRow(4, 0);
    picker->selectRow(99, 1); // clamped
    loop.runUntilIdle();
    EXPECT_EQ(picker->selectedRow(0), 4);
    EXPECT_EQ(picker->selectedRow(1), 2);
    EXPECT_TRUE(rows->picks.empty());

    struct Case {
        const char* name;
        std::function<void()> act;
        int row0, row1;
        std::vector<std::pair<int, int>> picks;
    };
    const Case cases[] = {
        {"dragging up by two rows and a bit", [&] { drag(0, 0, -2.3); }, 6, 2, {{6, 0}}},
        {"dragging past the end stops at the last row", [&] { drag(0, 0, -9); }, 9, 2, {{9, 0}}},
        {"a click one row above the middle", [&] { host.tap(onWheel(0, -1)); }, 8, 2, {{8, 0}}},
        {"a drag that comes back tells nothing", [&] { drag(0, 0, 0.2); }, 8, 2, {}},
        {"the mouse wheel, one row a notch", [&] { host.wheel(onWheel(1, 0), 0, -40); }, 8, 1, {{1, 1}}},
        {"half a notch is not yet a row", [&] { host.wheel(onWheel(1, 0), 0, -20); }, 8, 1, {}},
        {"the second half is", [&] { host.wheel(onWheel(1, 0), 0, -20); }, 8, 0, {{0, 1}}},
    };
    for (const auto& c : cases) {
        rows->picks.clear();
        c.act();
        // The pick is told on a later turn, never inside the gesture.
        loop.runUntilIdle();
        EXPECT_EQ(picker->selectedRow(0), c.row0) << c.name;
        EXPECT_EQ(picker->selectedRow(1), c.row1) << c.name;
        EXPECT_EQ(rows->picks, c.picks) << c.name;
    }
}

TEST_F(PickerViewTest, ArrowKeysTurnTheWheelOfTheFieldWhoseInputViewItIs) {
    auto field = ui::TextField::create(gfx::Rect(0, 40, 320, 44));
    host.window()->addSubview(field);
    picker->removeFromSuperview();
    field->setInputView(picker);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(picker->superview(), host.window()->keyboardBand().view());
    for (auto key : {ui::Key::Down, ui::Key::Down, ui::Key::Up}) {
        host.pressKey(key);
        loop.runUntilIdle();
    }
    EXPECT_EQ(picker->selectedRow(0), 1);
    EXPECT_EQ(rows->picks, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {1, 0}}));
    // Keys within one turn are told once, where the wheel ends; past the first row nothing turns.
    rows->picks.clear();
    host.pressKey(ui::Key::Down);
    host.pressKey(ui::Key::Up);
    host.pressKey(ui::Key::Up);
    host.pressKey(ui::Key::Up);
    loop.runUntilIdle();
    EXPECT_EQ(picker->selectedRow(0), 0);
    EXPECT_EQ(rows->picks, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(PickerViewTest, CustomRowViewsAreReusedAsTheWheelTurns) {
    rows->customViews = true;
    picker->reloadAllComponents();
    loop.runUntilIdle();
    host.render();
    const int made = rows->viewsMade;
    EXPECT_GE(made, 3);
    auto middle = picker->viewForRow(0, 1);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->tag(), 100);
    EXPECT_EQ(middle->frame().height(), 54);
    EXPECT_NEAR(middle->frame().y() + 27, 108, 0.5);
    // Reloading hands every view back for reuse instead of making new ones.
    picker->reloadComponent(1);
    host.render();
    EXPECT_EQ(rows->viewsMade, made);
    EXPECT_GE(rows->viewsReused, 3);
    // The row views never take the touch from the wheel.
    host.tap(onWheel(1, 1));
    loop.runUntilIdle();
    EXPECT_EQ(picker->selectedRow(1), 1);
}

TEST_F(PickerViewTest, ATurningWheelDrawsItsRowsInAFewSizesAndAtRestInTheSameAsEver) {
    auto& fonts = gfx::FontSystem::shared();
    const auto rowSizes = [&] {
        std::set<double> sizes;
        for (const auto& font : fonts.usedFonts())
            if (font.name() == "HelveticaNeue")
                sizes.insert(font.pointSize());
        return sizes;
    };
    host.render();
    const auto before = rowSizes();
    // At rest the rows shrink by 8 % a row away from the middle, to 70 %.
    for (const int away : {0, 1, 2, 3, 4})
        EXPECT_TRUE(before.count(21 * std::max(0.7, 1 - 0.08 * away))) << away;
    // A slow drag over three rows, a frame drawn at each of its 120 steps.
    host.mouseDown(onWheel(0, 0));
    for (int i = 1; i <= 120; ++i) {
        host.mouseDragged(onWheel(0, -3.0 * i / 120));
        host.render();
    }
    host.mouseUp(onWheel(0, -3));
    loop.runFor(1);
    host.render();
    std::set<double> added;
    for (const double size : rowSizes())
        if (!before.count(size))
            added.insert(size);
    // Eighths of a row over the distances that still shrink (to 3.75 rows): 30 sizes at most;
    // a size for every row of every frame would be hundreds.
    EXPECT_LE(added.size(), 30u);
    EXPECT_EQ(picker->selectedRow(0), 3);
}

TEST_F(PickerViewTest, AWheelTurnsOntoItsRowWithTheBlockAnimations) {
    ui::Animator::main().resetForTesting(); // no frame left over from another test's clock
    rows->customViews = true;
    picker->reloadAllComponents();
    loop.runUntilIdle();
    // The row's centre on screen, relative to the middle band, in rows.
    const auto shownOffset = [&](int row) {
        picker->layoutIfNeeded();
        const auto view = picker->viewForRow(row, 1);
        return view ? (view->frame().midY() - 108) / 54 : 99.0;
    };
    EXPECT_NEAR(shownOffset(0), 0, 1e-9);

    // A click picks at once, and the wheel turns there in its own time.
    host.tap(onWheel(1, 1));
    EXPECT_EQ(picker->selectedRow(1), 1);
    loop.runFor(ui::PickerView::kSettleDuration / 2);
    const double halfway = shownOffset(1);
    EXPECT_GT(halfway, 0.05);                                           // still below the band,
    EXPECT_LT(halfway, 1);                                              // yet on its way
    EXPECT_EQ(rows->picks, (std::vector<std::pair<int, int>>{{1, 1}})); // the pick is told at once
    loop.runFor(ui::PickerView::kSettleDuration);
    EXPECT_NEAR(shownOffset(1), 0, 1e-9);

    // From code without animation the wheel stands at once; with it, it turns.
    picker->selectRow(2, 1, false);
    EXPECT_NEAR(shownOffset(2), 0, 1e-9);
    picker->selectRow(0, 1, true);
    EXPECT_LT(shownOffset(0), -0.5); // row 0 still stands above the band
    loop.runFor(1);
    EXPECT_NEAR(shownOffset(0), 0, 1e-9);
}

class DatePickerTest : public PickerViewTest {};

TEST_F(DatePickerTest, WheelsFollowTheLocaleAndOnlyUserChangesAreTold) {
    core::locale::setDeviceTimeZoneForTesting("Europe/Moscow");
    auto dates = ui::DatePicker::create(gfx::Rect(0, 300, 320, 216));
    picker->removeFromSuperview();
    host.window()->addSubview(dates);
    using Field = ui::DatePicker::Field;
    struct Case {
        const char* locale;
        std::vector<Field> columns;
        std::string march;
    };
    const Case cases[] = {
        {"ru", {Field::Day, Field::Month, Field::Year}, "марта"},
        {"uk", {Field::Day, Field::Month, Field::Year}, "березня"},
        {"en", {Field::Month, Field::Day, Field::Year}, "March"},
    };
    for (const auto& c : cases) {
        dates->setLocaleIdentifier(c.locale);
        EXPECT_EQ(dates->columns(), c.columns) << c.locale;
        const int month = c.columns[0] == Field::Month ? 0 : 1;
        EXPECT_EQ(dates->wheels()->numberOfRows(month), 12);
        EXPECT_EQ(dates->wheels()->titleForRow(2, month), c.march) << c.locale;
    }
    dates->setLocaleIdentifier("ru");

    int told = 0;
    dates->addAction([&](ui::Control&) { ++told; }, ui::ControlEvent::ValueChanged);
    // 30 January 2014, 15:00 in Moscow.
    const core::Date start = core::dateFromComponents({2014, 1, 30, 15, 0, 0});
    dates->setDate(start);
    loop.runUntilIdle();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(dates->wheels()->selectedRow(0), 29);
    EXPECT_EQ(dates->wheels()->selectedRow(2), 2014 - ui::DatePicker::kFirstYear);

    // One month on by a drag on the month wheel: 30 February turns back to the 28th.
    const gfx::Rect monthColumn = dates->wheels()->componentRect(1);
    const gfx::Point middle =
        dates->convertPointToView({monthColumn.x() + monthColumn.width() / 2, 108}, nullptr);
    host.mouseDown(middle);
    host.mouseDragged({middle.x, middle.y - 20});
    host.mouseDragged({middle.x, middle.y - 32});
    host.mouseUp({middle.x, middle.y - 32});
    loop.runUntilIdle();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(core::dateComponents(dates->date()), (core::DateComponents{2014, 2, 28, 15, 0, 0}));
    EXPECT_EQ(dates->wheels()->selectedRow(0), 27);

    // Removing every action leaves nobody to tell.
    dates->removeTarget(nullptr, ui::ControlEvent::AllEvents);
    loop.runFor(1);
    host.tap({middle.x, middle.y + 32});
    loop.runUntilIdle();
    EXPECT_EQ(core::dateComponents(dates->date()).month, 3);
    EXPECT_EQ(told, 1);
    core::locale::setDeviceTimeZoneForTesting(std::nullopt);
}

TEST_F(DatePickerTest, TheDaysTheShownMonthLacksAreUnavailableAndFollowTheWheels) {
    auto dates = ui::DatePicker::create(gfx::Rect(0, 300, 320, 216));
    picker->removeFromSuperview();
    host.window()->addSubview(dates);
    const auto& wheels = *dates->wheels();
    const auto availableDays = [&] {
        int days = 0;
        for (int row = 0; row < wheels.numberOfRows(0); ++row)
            days += wheels.isRowEnabled(row, 0) ? 1 : 0;
        return days;
    };
    const struct {
        core::DateComponents day;
        int days;
    } cases[] = {
        {{2026, 4, 10, 12, 0, 0}, 30}, {{2026, 5, 10, 12, 0, 0}, 31}, {{2026, 2, 1, 12, 0, 0}, 28},
        {{2024, 2, 1, 12, 0, 0}, 29},  {{1900, 2, 1, 12, 0, 0}, 28},  {{2000, 2, 1, 12, 0, 0}, 29},
    };
    for (const auto& c : cases) {
        dates->setDate(core::dateFromComponents(c.day));
        loop.runUntilIdle();
        EXPECT_EQ(availableDays(), c.days) << c.day.year << "-" << c.day.month;
        EXPECT_TRUE(wheels.isRowEnabled(c.days - 1, 0)) << "the month's last day";
        EXPECT_EQ(wheels.isRowEnabled(30, 0), c.days == 31) << "the 31st";
        for (int month = 0; month < 12; ++month)
            EXPECT_TRUE(wheels.isRowEnabled(month, 1)) << "every month can be had";
    }
    // The user turns the month wheel from May to April: the 31st is out of reach at once.
    dates->setDate(core::dateFromComponents({2026, 5, 10, 12, 0, 0}));
    loop.runUntilIdle();
    const gfx::Rect monthColumn = wheels.componentRect(1);
    const gfx::Point middle =
        dates->convertPointToView({monthColumn.x() + monthColumn.width() / 2, 108}, nullptr);
    host.tap({middle.x, middle.y - 32});
    loop.runUntilIdle();
    EXPECT_EQ(core::dateComponents(dates->date()).month, 4);
    EXPECT_EQ(availableDays(), 30);
}

} // namespace
