#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "platform/core/Dates.h"

#include <concepts>
#include <memory>
#include <string>
#include <variant>

// A value a picker offers: nothing (the not-set row), an enumeration value, a string, a number
// (a month index, a year) or a day (the date field's midnight GMT). Two values are equal when they are of the
// same kind and equal as that kind; enumeration values compare by their class and code.
class PickerValue {
public:
    PickerValue() = default;
    PickerValue(std::shared_ptr<const ZTEnumObject> object);
    template <typename T>
    requires std::derived_from<T, ZTEnumObject> PickerValue(std::shared_ptr<const T> object)
        : PickerValue(std::shared_ptr<const ZTEnumObject>(std::move(object))) {}
    PickerValue(std::string text) : m_value(std::move(text)) {}
    PickerValue(const char* text) : m_value(std::string(text)) {}
    PickerValue(long long number) : m_value(number) {}
    PickerValue(int number) : m_value(static_cast<long long>(number)) {}
    PickerValue(core::Date date) : m_value(date) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(m_value); }
    explicit operator bool() const { return !isNone(); }
    std::shared_ptr<const ZTEnumObject> enumObject() const;
    const std::string* string() const { return std::get_if<std::string>(&m_value); }
    const long long* number() const { return std::get_if<long long>(&m_value); }
    const core::Date* date() const { return std::get_if<core::Date>(&m_value); }

    friend bool operator==(const PickerValue& a, const PickerValue& b);

private:
    std::variant<std::monostate, std::shared_ptr<const ZTEnumObject>, std::string, long long, core::Date>
        m_value;
};
