#pragma once

#include <concepts>
#include <cstdint>

namespace core {

// A number as the phone's number objects hold it: a whole number or a floating-point one, read
// back as either. Two numbers are equal when their values are (1 equals 1.0).
class Number final {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Number(T value)
        : m_integer(static_cast<std::int64_t>(value)), m_isInteger(true) {}
    constexpr Number(double value) : m_double(value), m_isInteger(false) {}
    Number(bool) = delete; // say fromBool(), so a flag never becomes 1.0 by accident
    // A yes/no flag kept as the number 1 or 0, as the phone does.
    static constexpr Number fromBool(bool value) { return Number(value ? 1 : 0); }

    constexpr bool isInteger() const { return m_isInteger; }
    // A floating-point value is truncated toward zero (and clamped to the 64-bit range).
    constexpr std::int64_t integerValue() const {
        if (m_isInteger)
            return m_integer;
        if (!(m_double == m_double))
            return 0;
        if (m_double >= 9223372036854775807.0)
            return INT64_MAX;
        if (m_double <= -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<std::int64_t>(m_double);
    }
    constexpr double doubleValue() const { return m_isInteger ? static_cast<double>(m_integer) : m_double; }
    constexpr bool boolValue() const { return m_isInteger ? m_integer != 0 : m_double != 0; }

    friend constexpr bool operator==(const Number& a, const Number& b) {
        if (a.m_isInteger && b.m_isInteger)
            return a.m_integer == b.m_integer;
        return a.doubleValue() == b.doubleValue();
    }

private:
    std::int64_t m_integer{0};
    double m_double{0};
    bool m_isInteger{true};
};

} // namespace core
