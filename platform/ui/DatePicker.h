#pragma once

#include "platform/core/Dates.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The date picker in date mode: wheels of day, month and year in the order and with the month
// names of its locale ("ru": 5 | января | 2014). Setting the date tells nobody; when a user's
// turn settles the date takes the picked day (keeping its time of day) and the control sends
// ValueChanged. Days past the end of the month turn back to its last day.
class DatePicker : public Control {
public:
    static constexpr int kFirstYear = 1800;
    static constexpr int kLastYear = 2200;

    static std::shared_ptr<DatePicker> create(const gfx::Rect& frame = {}) { return make<DatePicker>(frame); }
    void init() override;

    core::Date date() const { return m_date; }
    void setDate(core::Date date, bool animated = false);
    const std::string& localeIdentifier() const { return m_locale; }
    // Month names and the order of the wheels follow the locale.
    void setLocaleIdentifier(const std::string& locale);

    // The wheel column of each field, for tests and the arrow keys.
    enum class Field { Day, Month, Year };
    const std::vector<Field>& columns() const { return m_columns; }
    const std::shared_ptr<PickerView>& wheels() const { return m_wheels; }

    bool keyDown(const KeyPress& press) override;
    void layoutSubviews() override;

protected:
    explicit DatePicker(const gfx::Rect& frame = {});

private:
    class Wheels;
    void userPicked();
    void showDate(bool animated);
    int column(Field field) const;

    std::shared_ptr<PickerView> m_wheels;
    std::shared_ptr<Wheels> m_adapter;
    core::Date m_date{core::Date::now()};
    std::string m_locale{"ru"};
    std::vector<std::string> m_monthNames;
    std::vector<Field> m_columns{Field::Day, Field::Month, Field::Year};
};

} // namespace ui
