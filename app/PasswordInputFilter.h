#pragma once

#include "platform/core/Text.h"

#include <optional>
#include <string>
#include <string_view>

// The rule every password edit view applies to a proposed change of its shown text before the
// screen hears of it. A change is dropped while busy; with a maximum, nothing is added to a text
// that has reached it, and a replacement that would pass it is cut to what still fits (whole
// characters); a digits-only view takes ASCII digits only. Deletions always pass.
class PasswordInputFilter final {
public:
    struct Limits {
        int maximumLength{0}; // 0: none
        bool digitsOnly{false};
        bool busy{false};
    };

    // The replacement to hand on, or nullopt when the change is dropped.
    static std::optional<std::string> admit(std::string_view currentText, core::text::Range range,
                                            std::string_view replacement, const Limits& limits);
    static bool isAsciiDigits(std::string_view text);
};
