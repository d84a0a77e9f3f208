/*
 * Converts single values between the model and stored JSON. Readers take the pointer valueForKey
 * returns and accept null, so a missing key and a value of the wrong kind both end in "nothing"
 * (false for a bool) rather than an exception. Dates pass through a pair of functions that keep
 * only the GMT day, so the time of day is lost on writing.
 */
#include "model/store/PSerializer.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

namespace model {

std::optional<PSerializer::Json> PSerializer::transformValue(const Json& value) {
    // false, 0 and [] are not among the empty values and are kept.
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()) ||
        (value.is_object() && value.empty()))
        return std::nullopt;
    return value;
}

void PSerializer::serializeDate(std::optional<double> secondsSince1970, std::string_view key,
                                Json& dictionary) {
    if (secondsSince1970)
        dictionary[std::string(key)] = gmtStringWithProtocolFormat(*secondsSince1970);
}

const PSerializer::Json* PSerializer::valueForKey(const Json& dictionary, std::string_view key) {
    if (!dictionary.is_object())
        return nullptr;
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || found->is_null())
        return nullptr;
    // Points into the dictionary itself, so it is valid only while that entry exists unchanged.
    return &*found;
}

std::optional<std::string> PSerializer::deserializeString(const Json* value) {
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().empty())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<double> PSerializer::deserializeNumber(const Json* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<long long> PSerializer::deserializeInteger(const Json* value) {
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    if (value->is_number_float()) {
        // A number outside the range of long long has no integer value here (the cast would be
        // undefined).
        const double number = value->get<double>();
        // LLONG_MAX has no exact double and would round up to 2^63, so the limit is 2^63 itself
        // and the upper test below excludes it, while -2^63 is allowed.
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        if (!std::isfinite(number) || number < -kLimit || number >= kLimit)
            return std::nullopt;
        // The cast drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3.
        return static_cast<long long>(number);
    }
    // The library keeps non-negative parsed integers as unsigned; one above LLONG_MAX would come
    // out of get<long long>() as a negative number.
    if (value->is_number_unsigned() &&
        value->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        return std::nullopt;
    return value->get<long long>();
}

bool PSerializer::deserializeBool(const Json* value) {
    if (value == nullptr)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0.0;
    return false;
}

std::optional<double> PSerializer::deserializeDate(const Json* value) {
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return gmtDateFromStringWithProtocolFormat(value->get_ref<const std::string&>());
}

std::string PSerializer::gmtStringWithProtocolFormat(double secondsSince1970) {
    using namespace std::chrono;
    // floor rather than truncation matters before 1970: -1 second gives day -1, 31.12.1969, where
    // truncation would give day 0, 01.01.1970.
    const auto days = static_cast<long long>(std::floor(secondsSince1970 / 86400.0));
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

std::optional<double> PSerializer::gmtDateFromStringWithProtocolFormat(std::string_view text) {
    using namespace std::chrono;
    // The exact length check also makes the fixed positions read below valid.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // Only plain digits pass, so signs and spaces such as " 1.02.2000" are refused.
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto dayNumber = number(0, 2);
    const auto monthNumber = number(3, 2);
    const auto yearNumber = number(6, 4);
    if (!dayNumber || !monthNumber || !yearNumber)
        return std::nullopt;
    const year_month_day date{year{*yearNumber}, month{static_cast<unsigned>(*monthNumber)},
                              day{static_cast<unsigned>(*dayNumber)}};
    // Refuses days the calendar lacks: 29.02.2023 fails, 29.02.2024 passes.
    if (!date.ok())
        return std::nullopt;
    // Whole days since 1970 times 86400: "02.01.1970" gives 86400, and "31.12.1969" gives -86400.
    return static_cast<double>(sys_days{date}.time_since_epoch().count()) * 86400.0;
}

} // namespace model
