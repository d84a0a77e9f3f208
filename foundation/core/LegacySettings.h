#pragma once

#include <optional>
#include <string>

// The older release's settings, made once at launch (reads the old password at that moment). The
// older store's reader gives them; the start screens read them.
class LegacySettings {
public:
    virtual ~LegacySettings() = default;
    virtual std::optional<std::string> password() const = 0;
};
