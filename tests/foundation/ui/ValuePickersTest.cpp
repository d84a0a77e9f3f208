/*
 * Checks the data behind picker wheels: rows, indexes, titles and values for enum, month, year and
 * icon pickers. Most checks call the picker directly and pass a wheel only because the data source
 * methods require one. Kind provides three entries whose codes equal their positions, and several
 * expected indexes rely on that. Small recorders act as delegates and store what a pick reports.
 * The icon picker is also shown in a hosted window and tapped, to check row layout and selection
 * together.
 */
#include "foundation/ui/EnumPicker.h"
#include "foundation/ui/IconTextPicker.h"
#include "foundation/ui/IconTextRowView.h"
#include "foundation/ui/MonthPicker.h"
#include "foundation/ui/YearPicker.h"
#include "platform/core/Dates.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {
namespace value_pickers {

// Entries are listed in code order from 0, so a code is also the index in allObjects(); reordering
// the table would break the numbers expected below.
class Kind final : public ZTEnum<Kind> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {{0, "Паспорт"}, {1, "Загранпаспорт"}, {2, "Права"}};
};

std::vector<PickerValue> kinds() {
    std::vector<PickerValue> values;
    for (const auto& kind : Kind::allObjects())
        values.emplace_back(kind);
    return values;
}

TEST(EnumPicker, RowsIndexesAndTitlesWithAndWithoutTheNotSetRow) {
    // The two pickers hold the same values. Setting a not-set title is what adds row 0 to the
    // second and moves its values down by one.
    EnumPicker plain(kinds());
    EnumPicker withNone(kinds());
    withNone.setNotSetOptionTitle("Не выбрано");
    const auto first = Kind::allObjects()[0];
    const auto third = Kind::allObjects()[2];

    struct Case {
        const char* name;
        int actual, expected;
    };
    auto wheel = ui::PickerView::create();
    // The results are computed while this table is built, and the loop only compares them. "Права"
    // is third in the list, index 2, so with the extra row its title is at 3. As a bare string
    // value it is not found, because a string never equals the enum entry of the same name.
    const Case cases[] = {
        {"rows without", plain.numberOfRows(*wheel, 0), 3},
        {"rows with", withNone.numberOfRows(*wheel, 0), 4},
        {"first value without", plain.indexOfValue(first), 0},
        {"first value with", withNone.indexOfValue(first), 1},
        {"nothing without", plain.indexOfValue({}), -1},
        {"nothing with", withNone.indexOfValue({}), 0},
        {"a value not listed", withNone.indexOfValue(PickerValue("Права")), -1},
        {"not-set title", withNone.indexOfTitle("Не выбрано"), 0},
        {"a title", withNone.indexOfTitle("Права"), 3},
        {"an unknown title", withNone.indexOfTitle("Виза"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    EXPECT_TRUE(withNone.isNotSetRow(0));
    EXPECT_FALSE(plain.isNotSetRow(0));
    // The not-set row has a title but an empty value, so an empty value alone does not tell it
    // from an index out of range; isNotSetRow() does.
    EXPECT_FALSE(withNone.valueAtIndex(0));
    EXPECT_EQ(withNone.titleAtIndex(0), "Не выбрано");
    EXPECT_EQ(withNone.valueAtIndex(3), PickerValue(third));
    // Four rows are numbered 0 to 3, so 4 is the first index past the end.
    EXPECT_FALSE(withNone.valueAtIndex(4)); // past the list
    EXPECT_FALSE(withNone.valueAtIndex(-1));
    // Without a not-set row an empty value has no title, which is reported as nullopt and not as
    // an empty string.
    EXPECT_EQ(plain.titleForValue({}), std::nullopt);
    EXPECT_EQ(withNone.titleForValue({}), "Не выбрано");
    EXPECT_FALSE(withNone.valueForTitle("Виза"));
    EXPECT_EQ(withNone.valueForTitle("Загранпаспорт"), PickerValue(Kind::allObjects()[1]));
    // Strings and numbers name themselves; anything else has no title.
    EXPECT_EQ(plain.stringMappingForValue(PickerValue("МВД")), "МВД");
    EXPECT_EQ(plain.stringMappingForValue(PickerValue(-12)), "-12");
    EXPECT_EQ(plain.stringMappingForValue({}), "");
}

// Keeps each pick as row, title and value, in the order in which they arrive.
class PickRecorder : public EnumPickerDelegate {
public:
    std::vector<std::tuple<int, std::string, PickerValue>> picks;
    void pickerViewDidSelectRow(ui::PickerView&, int row, const std::string& title,
                                const PickerValue& value) override {
        picks.emplace_back(row, title, value);
    }
};

TEST(EnumPicker, TransformedTitlesShowOnTheWheelOnly) {
    auto picker = std::make_shared<EnumPicker>(kinds());
    picker->setNotSetOptionTitle("Не выбрано");
    // The function reads the enum object of the value. The not-set row keeps its own title
    // untransformed, as the check for row 0 shows.
    picker->setTransformTitles([](const PickerValue& v) { return "«" + v.enumObject()->name() + "»"; });
    auto recorder = std::make_shared<PickRecorder>();
    picker->setDelegate(recorder);
    auto wheel = ui::PickerView::create();
    // The arguments are row, then component; the same order applies to didSelectRow() below.
    EXPECT_EQ(picker->titleForRow(*wheel, 1, 0), "«Паспорт»");
    EXPECT_EQ(picker->titleForRow(*wheel, 0, 0), "Не выбрано");
    EXPECT_EQ(picker->titleAtIndex(1), "Паспорт");
    EXPECT_EQ(picker->indexOfTitle("«Паспорт»"), -1);
    // The delegate gets the plain title, not the decorated one, so it can be passed back to
    // indexOfTitle() or valueForTitle().
    picker->didSelectRow(*wheel, 1, 0);
    picker->didSelectRow(*wheel, 0, 0);
    ASSERT_EQ(recorder->picks.size(), 2u);
    EXPECT_EQ(std::get<1>(recorder->picks[0]), "Паспорт");
    EXPECT_EQ(std::get<2>(recorder->picks[0]), PickerValue(Kind::allObjects()[0]));
    EXPECT_EQ(std::get<1>(recorder->picks[1]), "Не выбрано");
    EXPECT_FALSE(std::get<2>(recorder->picks[1]));
}

TEST(ValuePickers, MonthsAndYears) {
    MonthPicker months("ru");
    auto wheel = ui::PickerView::create();
    ASSERT_EQ(months.numberOfRows(*wheel, 0), 12);
    EXPECT_EQ(months.titleAtIndex(0), "январь (1)");
    EXPECT_EQ(months.titleAtIndex(11), "декабрь (12)");
    // Month values count from 0 while the number in the title counts from 1: value 0 is "январь
    // (1)". Value 12 is therefore already out of range.
    EXPECT_EQ(months.valueAtIndex(0), PickerValue(0));
    EXPECT_EQ(months.indexOfValue(PickerValue(4)), 4);
    EXPECT_EQ(months.indexOfValue(PickerValue(12)), -1);
    EXPECT_EQ(months.titleForValue(PickerValue(13)), std::nullopt);
    EXPECT_EQ(MonthPicker("uk").titleAtIndex(2), "березень (3)");

    // The range of the year 2014: 1913 to 2113.
    YearPicker years({1913, 201});
    EXPECT_EQ(years.numberOfRows(*wheel, 0), 201);
    EXPECT_EQ(years.titleAtIndex(0), "1913");
    EXPECT_EQ(years.titleAtIndex(200), "2113");
    EXPECT_EQ(years.indexOfValue(PickerValue(2014)), 101);
    // A year before the range has no row and no title: the index is negative, not a huge number.
    EXPECT_EQ(years.indexOfYear(1900), -13);
    // indexOfYear() gives the plain difference, 1900 - 1913 = -13, while indexOfValue() turns a
    // year before the range into the usual -1.
    EXPECT_EQ(years.indexOfValue(PickerValue(1900)), -1);
    EXPECT_EQ(years.titleForValue(PickerValue(1900)), std::nullopt);
    // A year after it is still named by its number.
    EXPECT_EQ(years.titleForValue(PickerValue(2150)), "2150");
    // The default range grows by one row a year: for 2014 it is 2014 - 1813 = 201, the count used
    // above.
    EXPECT_EQ(YearPicker().count(), core::currentYear() - 1813);
}

// A picker over the Kind entries with icons of different widths, so that the layout check depends
// on the icon of its own row.
class Colours : public IconTextPicker {
public:
    std::vector<Object> objects() const override {
        return {Kind::allObjects().begin(), Kind::allObjects().end()};
    }
    std::shared_ptr<const gfx::Image> iconForObject(const Object& object) const override {
        // The width follows the code: 30, 32 and 34 pixels, which at scale 1 are also points. The
        // test below uses the 32 of code 1.
        return object ? gfx::Image::create(30 + 2 * object->code(), 20, 1) : nullptr;
    }
    std::optional<std::string> titleForObject(const Object& object) const override {
        return object ? std::optional(object->name()) : std::nullopt;
    }
};

// Reads the code from the object, so it expects a pick to carry one and would not cope with null.
class ObjectRecorder : public IconTextPickerDelegate {
public:
    std::vector<std::pair<int, int>> picks; // code, index
    void pickerViewDidSelectObject(ui::PickerView&, const std::shared_ptr<const ZTEnumObject>& object,
                                   int index) override {
        picks.emplace_back(object->code(), index);
    }
};

TEST(ValuePickers, IconRowsAreLaidOutAfterTheirIconAndReused) {
    auto& loop = core::RunLoop::main();
    {
        // The harness lives in its own block, so the host is gone before the test function ends.
        const dvtest::HostHarness platform({gfx::Idiom::Phone, "ru", false, 1});
        host::Host& host = platform.host();
        // The test holds the picker and the recorder for as long as the wheel uses them; one
        // picker object serves as both data source and delegate.
        auto colours = std::make_shared<Colours>();
        auto recorder = std::make_shared<ObjectRecorder>();
        colours->setDelegate(recorder);
        auto wheel = ui::PickerView::create(gfx::Rect(0, 300, 320, 216));
        host.window()->addSubview(wheel);
        wheel->setDataSource(colours);
        wheel->setDelegate(colours);
        // Rendering lays out the wheel, so that the view for row 1 exists when it is asked for.
        host.render();
        EXPECT_EQ(wheel->rowHeight(0), 54);
        auto row = std::dynamic_pointer_cast<IconTextRowView>(wheel->viewForRow(1, 0));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->label()->text(), "Загранпаспорт");
        // The label starts 20 points after a 32-point icon and leaves 40 points of the row free.
        EXPECT_EQ(row->label()->frame().x(), row->imageView()->frame().x() + 32 + 20);
        // The width gives up the 32 of the icon and the 40 left free: a row 320 wide would have a
        // label of 248.
        EXPECT_EQ(row->label()->frame().width(), row->bounds().width() - 32 - 40);
        EXPECT_EQ(colours->indexOfObject(Kind::allObjects()[2]), 2);
        EXPECT_EQ(colours->indexOfObject(nullptr), -1);

        // The wheel is 216 high, so its selected row is centred at 108. One row height of 54
        // further down is row 1, since row 0 is selected at first.
        host.tap(wheel->convertPointToView({160, 108 + 54}, nullptr));
        loop.runUntilIdle();
        // A single pick is reported, with code 1 and index 1, after the loop has finished the
        // wheel's movement.
        EXPECT_EQ(recorder->picks, (std::vector<std::pair<int, int>>{{1, 1}}));
        // The base class supplies no objects of its own, so it shows an empty wheel until
        // objects() is overridden.
        EXPECT_EQ(IconTextPicker().numberOfRows(*wheel, 0), 0);
    }
}

} // namespace value_pickers
} // namespace
