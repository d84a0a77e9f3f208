#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "platform/core/Dates.h"

#include <cstdint>
#include <optional>

class Environment;

namespace model {

// How long the program may stay in the background before the password is asked again on return.
// The store keeps the number of minutes, not the code.
class PasswordGuardInterval final : public ZTEnum<PasswordGuardInterval> {
public:
    using ZTEnum::ZTEnum;
    static constexpr ZTEnumEntry kTable[] = {
        {0, "Сразу"}, {1, "1 минута"}, {2, "2 минуты"}, {3, "3 минуты"}, {4, "5 минут"},
    };

    // The value for 0, 1, 2, 3 or 5 minutes; null for any other number.
    static Pointer fromMinutes(std::int64_t minutes);
    // 0, 1, 2, 3, 5 by code; a code outside the table counts as 0.
    int toMinutes() const;
    double toSeconds() const { return toMinutes() * 60.0; }

    // Expired when the time in the background is at least the interval.
    bool isExpiredAfterSeconds(double secondsInBackground) const;
    // By the wall clock, from the moment the program went to the background. A moment in the
    // future means the clock was set back; the time away is then unknown and counts as expired.
    bool isExpiredForDate(core::Date date) const;
    // By the monotonic time noted on entering the background, which setting the clock back cannot
    // shorten; by the wall date when only that is known; expired when neither is.
    bool isExpiredSinceLastBackground(const Environment& environment) const;
};

} // namespace model
