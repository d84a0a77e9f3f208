#pragma once

#include "foundation/EditTextField.h"
#include "foundation/PickerTextFieldDelegate.h"
#include "platform/core/Dates.h"
#include "platform/ui/DatePicker.h"

#include <memory>
#include <optional>

class DatePickerTextField;

// The date field's own delegate: passes every question to the screen (the outer delegate) and
// forgets the date when the field is cleared.
class DatePickerTextFieldDelegate final : public PickerTextFieldDelegate {
public:
    explicit DatePickerTextFieldDelegate(DatePickerTextField& field) : m_field(field) {}
    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) { m_outer = std::move(outer); }
    std::shared_ptr<ui::TextFieldDelegate> outerDelegate() const { return m_outer.lock(); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    // The field tells the outer delegate itself (after its start of editing).
    void textFieldDidBeginEditing(ui::TextField&) override {}
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;

private:
    DatePickerTextField& m_field; // the field owns its delegate
    std::weak_ptr<ui::TextFieldDelegate> m_outer;
};

// The field of every date of a document: a date picker (shared by all date fields) instead of
// a keyboard; the text is the picked day as "dd MMMM yyyy" in the picker's language, and dates go
// in and out as midnight GMT of the day. It offers no edit menu. It attaches itself to the shared
// picker only while it is being edited.
class DatePickerTextField : public EditTextField {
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

    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) {
        m_proxy->setOuterDelegate(std::move(outer));
    }
    // The next start of editing picks nothing into an empty field (reached by previous/next).
    bool nextTimeDisablePickValueOnBeginEdit() const { return m_skipPick; }
    void setNextTimeDisablePickValueOnBeginEdit(bool skip) { m_skipPick = skip; }
    void setPickerBackgroundColor(const gfx::Color& color);
    const std::shared_ptr<ui::DatePicker>& picker() const { return m_picker; }

    // Delay of the pick after the start of editing.
    static constexpr double kPickDelay = 0.05;

protected:
    explicit DatePickerTextField(std::shared_ptr<ui::DatePicker> picker);

private:
    void editingDidBegin();
    void pickerValueChanged();
    std::string pickerText(core::Date date, const core::ZoneName& zone) const;

    std::shared_ptr<ui::DatePicker> m_picker;
    std::shared_ptr<DatePickerTextFieldDelegate> m_proxy;
    std::optional<core::Date> m_date; // midnight of the day in the device's zone, or the picked moment
    bool m_skipPick{false};
};
