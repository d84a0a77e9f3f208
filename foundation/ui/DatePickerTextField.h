#pragma once

#include "foundation/ui/AbsPickerTextField.h"
#include "platform/core/Dates.h"
#include "platform/ui/DatePicker.h"

#include <memory>
#include <optional>

// The field of every date of a document: a date picker (shared by all date fields) instead of
// a keyboard; the text is the picked day as "dd MMMM yyyy" in the picker's language, and dates go
// in and out as midnight GMT of the day. It offers no edit menu. It attaches itself to the shared
// picker only while it is being edited.
class DatePickerTextField : public AbsPickerTextField {
public:
    static std::shared_ptr<DatePickerTextField> create(std::shared_ptr<ui::DatePicker> picker) {
        return ui::make<DatePickerTextField>(std::move(picker));
    }
    ~DatePickerTextField() override;
    void init() override;

    // Midnight GMT of the held day, or none.
    std::optional<core::Date> date() const;
    // A day as midnight GMT; none forgets the date and leaves the text.
    void setDate(std::optional<core::Date> date);
    PickerValue object() const override;
    // Takes only a date; anything else is ignored.
    void setObject(const PickerValue& value) override;

    void setPickerBackgroundColor(const gfx::Color& color);
    const std::shared_ptr<ui::DatePicker>& picker() const { return m_picker; }

    // Delay of the pick after the start of editing.
    static constexpr double kPickDelay = 0.05;

protected:
    explicit DatePickerTextField(std::shared_ptr<ui::DatePicker> picker);
    // The outer delegate hears of it after the field's own start of editing (and its pick).
    void editingBegan(ui::TextField&) override {}
    void forgetValue() override { setDate(std::nullopt); }

private:
    void editingDidBegin();
    void pickerValueChanged();
    std::string pickerText(core::Date date, const core::ZoneName& zone) const;

    std::shared_ptr<ui::DatePicker> m_picker;
    std::optional<core::Date> m_date; // midnight of the day in the device's zone, or the picked moment
};
