#pragma once

#include <optional>
#include <string>

namespace services {

// One hit as the tracking client would send it.
struct AnalyticsHit {
    enum class Kind { ScreenView, Event };

    Kind kind{Kind::ScreenView};
    std::string trackingId;
    // The tracker's screen-name field at the moment of sending.
    std::optional<std::string> screenName;
    // Events only.
    std::string category;
    std::string action;
    std::optional<std::string> label;
    std::optional<long long> value;

    bool operator==(const AnalyticsHit&) const = default;
};

} // namespace services
