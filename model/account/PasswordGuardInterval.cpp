/*
 * Maps the stored minute count to the enum's code and back through one table, whose index is the
 * code, and decides whether an absence was long enough to ask for the password again. The checks
 * end in isExpiredAfterSeconds once they have a usable time; a negative or unknown time counts as
 * expired.
 */
#include "model/account/PasswordGuardInterval.h"

#include "foundation/core/Environment.h"

#include <array>

namespace model {

namespace {

// Minutes by code.
constexpr std::array<int, 5> kMinutes{0, 1, 2, 3, 5};

} // namespace

PasswordGuardInterval::Pointer PasswordGuardInterval::fromMinutes(std::int64_t minutes) {
    for (std::size_t code = 0; code < kMinutes.size(); ++code) {
        if (kMinutes[code] == minutes)
            return objectForCode(static_cast<std::int64_t>(code));
    }
    return nullptr;
}

int PasswordGuardInterval::toMinutes() const {
    const int value = code();
    if (value < 0 || value >= static_cast<int>(kMinutes.size()))
        return 0;
    return kMinutes[static_cast<std::size_t>(value)];
}

bool PasswordGuardInterval::isExpiredAfterSeconds(double secondsInBackground) const {
    // Code 4 gives 300 seconds: 299.9 is not expired, 300 is. Code 0 expires even after 0 seconds.
    return secondsInBackground >= toSeconds();
}

bool PasswordGuardInterval::isExpiredForDate(core::Date date) const {
    const double elapsed = core::Date::now().secondsSince1970() - date.secondsSince1970();
    if (elapsed < 0)
        return true;
    return isExpiredAfterSeconds(elapsed);
}

bool PasswordGuardInterval::isExpiredSinceLastBackground(const Environment& environment) const {
    if (const auto seconds = environment.secondsSinceLastBackground())
        return *seconds < 0 || isExpiredAfterSeconds(*seconds);
    if (const auto date = environment.lastBackgroundDate())
        return isExpiredForDate(core::Date(*date));
    return true;
}

} // namespace model
