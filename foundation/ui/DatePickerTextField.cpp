/*
 * Lets a person edit a day through a date picker that several fields share. Starting to edit
 * clears the picker's targets, attaches this field, loads its day into the picker and, after a
 * short delay, fills an empty field with the picker's date; later changes of the picker update
 * text and date and are reported as picks. The held date lives in the device's zone while callers
 * hand in and get back midnight GMT, so setDate and date convert in opposite directions.
 */
#include "foundation/ui/DatePickerTextField.h"

#include "foundation/core/DateExtensions.h"
#include "platform/core/RunLoop.h"

namespace {

constexpr const char* kFieldFormat = "dd MMMM yyyy";

} // namespace

// -- the field ---------------------------------------------------------------------------------

DatePickerTextField::DatePickerTextField(std::shared_ptr<ui::DatePicker> picker)
    : AbsPickerTextField(gfx::Rect()), m_picker(std::move(picker)) {}

DatePickerTextField::~DatePickerTextField() {
    // The shared picker outlives the field: it must never call a field that is gone.
    if (m_picker)
        m_picker->removeTarget(this, ui::ControlEvent::AllEvents);
}

void DatePickerTextField::init() {
    AbsPickerTextField::init();
    setInputView(m_picker);
    // Weak, because the field itself stores this action: a strong pointer would make the field
    // keep itself alive.
    std::weak_ptr<View> weak = weak_from_this();
    addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<DatePickerTextField>(weak.lock()))
                self->editingDidBegin();
        },
        ui::ControlEvent::EditingDidBegin);
}

std::string DatePickerTextField::pickerText(core::Date date, const core::ZoneName& zone) const {
    return dates::stringWithFormat(date, kFieldFormat, zone, m_picker->localeIdentifier());
}

std::optional<core::Date> DatePickerTextField::date() const {
    if (!m_date)
        return std::nullopt;
    // The held day's midnight GMT, read back with the fixed protocol locale whatever the device's.
    const core::Date gmt = dates::dateByChangeLocalTimeZoneToTimeZoneNamed(*m_date, core::kGmtZoneName);
    return dates::gmtDateFromStringWithProtocolFormat(dates::gmtStringWithProtocolFormat(gmt));
}

void DatePickerTextField::setDate(std::optional<core::Date> value) {
    if (!value) {
        m_date.reset();
        return;
    }
    m_date = dates::dateByChangeTimeZoneToLocal(*value, core::kGmtZoneName);
    // The text comes from the incoming GMT value, not from m_date: east of Greenwich the converted
    // date read in GMT would show the day before.
    setText(pickerText(*value, core::kGmtZoneName));
    m_picker->setDate(*m_date, false);
}

PickerValue DatePickerTextField::object() const {
    const auto day = date();
    return day ? PickerValue(*day) : PickerValue();
}

void DatePickerTextField::setObject(const PickerValue& value) {
    if (const core::Date* day = value.date())
        setDate(*day);
}

void DatePickerTextField::setPickerBackgroundColor(const gfx::Color& color) {
    m_picker->setBackgroundColor(color);
}

void DatePickerTextField::editingDidBegin() {
    // From now on the shared picker reports only to this field.
    m_picker->removeTarget(nullptr, ui::ControlEvent::AllEvents);
    std::weak_ptr<View> weak = weak_from_this();
    m_picker->addAction(
        [weak](ui::Control&) {
            if (auto self = std::static_pointer_cast<DatePickerTextField>(weak.lock()))
                self->pickerValueChanged();
        },
        ui::ControlEvent::ValueChanged);
    // An empty field opens the picker at the current moment, but m_date stays unset until a pick
    // or the delayed fill below.
    m_picker->setDate(m_date.value_or(core::Date::now()), false);
    const auto tellBegin = [weak] {
        auto self = std::static_pointer_cast<DatePickerTextField>(weak.lock());
        if (!self)
            return;
        if (auto outer = self->outerDelegate())
            outer->textFieldDidBeginEditing(*self);
    };
    if (takeSkipPick()) {
        if (!m_date) {
            tellBegin();
            return;
        }
    }
    core::RunLoop::main().postAfter(kPickDelay, [weak, tellBegin] {
        auto self = std::static_pointer_cast<DatePickerTextField>(weak.lock());
        if (!self)
            return;
        // Both must be empty: setDate with none keeps the text, and a field that still shows text
        // is not filled over.
        if (!self->m_date && self->isEmpty()) {
            self->setText(self->pickerText(self->m_picker->date(), std::nullopt));
            self->m_date = self->m_picker->date();
        }
        tellBegin();
    });
}

void DatePickerTextField::pickerValueChanged() {
    setText(pickerText(m_picker->date(), std::nullopt));
    // Stored before the report, because object() reads the day back from m_date.
    m_date = m_picker->date();
    reportPick(object());
}
