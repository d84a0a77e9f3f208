#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace model {

// The security settings kept in the plain header of the store file.
class PSettings final {
public:
    // A new account's settings: guard interval 0 minutes, self-destruction on.
    PSettings() = default;
    // Takes what the dictionary holds: a missing interval stays empty, a missing flag reads as off.
    static core::Result<PSettings> initWithDictionary(const nlohmann::json& dictionary);
    // The interval (omitted when empty) and the flag as a JSON boolean (always).
    nlohmann::json toDictionary() const;

    // Minutes: 0, 1, 2, 3 or 5 when written by this program; a header may hold any number, kept
    // whole so that one matching no interval is never cut down into one that does.
    std::optional<std::int64_t> passwordGuardInterval() const { return m_passwordGuardInterval; }
    void setPasswordGuardInterval(std::optional<std::int64_t> minutes) { m_passwordGuardInterval = minutes; }
    bool selfDestructionEnabled() const { return m_selfDestructionEnabled; }
    void setSelfDestructionEnabled(bool enabled) { m_selfDestructionEnabled = enabled; }

    bool operator==(const PSettings&) const = default;

private:
    std::optional<std::int64_t> m_passwordGuardInterval{0};
    bool m_selfDestructionEnabled{true};
};

} // namespace model
