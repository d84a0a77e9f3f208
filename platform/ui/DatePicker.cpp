/*
 * Shows a date on three wheels and turns the user's picks back into a date. The locale gives the
 * month names and the column order, and the adapter finds the field of a column through that
 * order. A date set by code goes through showDate to the wheels; a pick comes back through
 * didSelectRow to userPicked, which limits the day, stores the date and sends ValueChanged. init
 * must run before a new date or locale is set, since both work on the wheels it builds.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <string>

namespace ui {

namespace {

// The month runs from 1 to 12 and is not checked. Century years are leap only when divisible by
// 400: February has 28 days in 1900 and 29 in 2000.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The order of day, month and year in the locale's long date pattern ("d MMMM y" for ru).
std::vector<DatePicker::Field> columnOrder(const std::string& locale) {
    const std::string pattern = core::bestDatePattern("yMMMMd", locale);
    std::vector<std::pair<std::size_t, DatePicker::Field>> found;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Letters between apostrophes are literal text, so the d of 'de' is no day field. A
        // doubled apostrophe flips the flag twice and changes nothing.
        if (c == '\'')
            quoted = !quoted;
        if (quoted)
            continue;
        const auto field = c == 'd'               ? std::optional(DatePicker::Field::Day)
                           : c == 'M' || c == 'L' ? std::optional(DatePicker::Field::Month)
                           : c == 'y'             ? std::optional(DatePicker::Field::Year)
                                                  : std::nullopt;
        // Only the first letter of each field counts: "MMMM d, y" gives Month at 0, Day at 5 and
        // Year at 8.
        if (field && std::none_of(found.begin(), found.end(), [&](auto& f) { return f.second == *field; }))
            found.emplace_back(i, *field);
    }
    // Each field needs its own column, so a pattern that lacks one falls back to day, month, year.
    if (found.size() != 3)
        return {DatePicker::Field::Day, DatePicker::Field::Month, DatePicker::Field::Year};
    std::vector<DatePicker::Field> order;
    for (const auto& f : found)
        order.push_back(f.second);
    return order;
}

} // namespace

// The picker's wheels: rows and titles of the three fields, and the user's picks.
class DatePicker::Wheels final : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Wheels(DatePicker& owner) : m_owner(owner) {}

    int numberOfComponents(PickerView&) override { return 3; }
    int numberOfRows(PickerView&, int component) override {
        switch (m_owner.m_columns[component]) {
        case Field::Day:
            // The count stays at 31 in every month, so a row is always the day minus one;
            // isRowEnabled marks the days a month lacks.
            return 31;
        case Field::Month:
            return 12;
        case Field::Year:
            return kLastYear - kFirstYear + 1;
        }
        return 0;
    }
    std::string titleForRow(PickerView&, int row, int component) override {
        switch (m_owner.m_columns[component]) {
        case Field::Day:
            return std::to_string(row + 1);
        case Field::Month:
            // Guards against a locale that gives fewer than twelve names.
            return row < static_cast<int>(m_owner.m_monthNames.size()) ? m_owner.m_monthNames[row]
                                                                       : std::string();
        case Field::Year:
            return std::to_string(kFirstYear + row);
        }
        return {};
    }
    double componentWidth(PickerView& picker, int component) override {
        const double width = picker.bounds().width();
        switch (m_owner.m_columns[component]) {
        case Field::Day:
            return std::round(width * 0.18);
        case Field::Year:
            return std::round(width * 0.26);
        case Field::Month:
            return 0;
        }
        return 0;
    }
    double rowHeight(PickerView&, int) override { return 32; }
    // The days the month on the wheels lacks (the 31st of April, the 30th of February).
    bool isRowEnabled(PickerView& picker, int row, int component) override {
        if (m_owner.m_columns[component] != Field::Day)
            return true;
        const int year = kFirstYear + picker.selectedRow(m_owner.column(Field::Year));
        const int month = picker.selectedRow(m_owner.column(Field::Month)) + 1;
        // Rows count from 0, so in April row 29 (the 30th) passes and row 30 does not. A month
        // below 1 would index before the table in daysInMonth, so it is let through first.
        return month < 1 || row < daysInMonth(year, month);
    }
    void didSelectRow(PickerView&, int, int) override { m_owner.userPicked(); }

private:
    DatePicker& m_owner; // the picker owns this object and the wheels that call it
};

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) {}

void DatePicker::init() {
    Control::init();
    if (bounds().height() == 0)
        setBounds({0, 0, bounds().width(), PickerView::kDefaultHeight});
    // Names and columns are set before the wheels get their data source, because the adapter
    // answers from them.
    m_monthNames = core::monthNames(m_locale, core::MonthNameStyle::format);
    m_columns = columnOrder(m_locale);
    m_adapter = std::make_shared<Wheels>(*this);
    m_wheels = PickerView::create(bounds());
    m_wheels->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_wheels);
    m_wheels->setDataSource(m_adapter);
    m_wheels->setDelegate(m_adapter);
    showDate(false);
}

int DatePicker::column(Field field) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == field)
            return static_cast<int>(i);
    return 0;
}

void DatePicker::setDate(core::Date date, bool animated) {
    m_date = date;
    showDate(animated);
}

void DatePicker::setLocaleIdentifier(const std::string& locale) {
    if (locale == m_locale)
        return;
    m_locale = locale;
    m_monthNames = core::monthNames(m_locale, core::MonthNameStyle::format);
    m_columns = columnOrder(m_locale);
    // The reload comes after the new order and before the selection: a column that held 31 days
    // may now hold 401 years.
    m_wheels->reloadAllComponents();
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    const core::DateComponents day = core::dateComponents(m_date);
    // Rows count from 0: 5 January 2014 selects rows 4, 0 and 214.
    m_wheels->selectRow(day.day - 1, column(Field::Day), animated);
    m_wheels->selectRow(day.month - 1, column(Field::Month), animated);
    m_wheels->selectRow(day.year - kFirstYear, column(Field::Year), animated);
    m_wheels->setNeedsDisplay(); // the days the month lacks
}

void DatePicker::userPicked() {
    core::DateComponents picked = core::dateComponents(m_date);
    picked.year = kFirstYear + m_wheels->selectedRow(column(Field::Year));
    picked.month = m_wheels->selectedRow(column(Field::Month)) + 1;
    // Turning the month from 31 January 2014 to February gives a last day of 28, so the day
    // becomes 28 and its wheel turns back from row 30 to row 27.
    const int lastDay = daysInMonth(picked.year, picked.month);
    picked.day = std::min(m_wheels->selectedRow(column(Field::Day)) + 1, lastDay);
    const core::Date date = core::dateFromComponents(picked);
    // A day past the month's end turns back to its last day.
    if (m_wheels->selectedRow(column(Field::Day)) + 1 != picked.day)
        m_wheels->selectRow(picked.day - 1, column(Field::Day), true);
    m_wheels->setNeedsDisplay(); // another month lacks other days
    // A turn that ends on the same date sends nothing. Otherwise the date is stored before the
    // send, so a listener that calls date() reads the new one.
    if (date == m_date)
        return;
    m_date = date;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

bool DatePicker::keyDown(const KeyPress& press) {
    const bool arrow =
        press.key == Key::Up || press.key == Key::Down || press.key == Key::Left || press.key == Key::Right;
    return arrow ? m_wheels->keyDown(press) : Control::keyDown(press);
}

void DatePicker::layoutSubviews() {
    Control::layoutSubviews();
    m_wheels->setFrame(bounds());
}

} // namespace ui
