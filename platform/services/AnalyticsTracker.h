#pragma once

#include "platform/services/AnalyticsHit.h"

#include <mutex>
#include <optional>
#include <string>

namespace services {

class TrackingClient;

// The tracker of one tracking identifier. Its screen-name field stays set for later hits.
class AnalyticsTracker final {
public:
    const std::string& trackingId() const { return m_trackingId; }

    void setScreenName(std::optional<std::string> name);
    std::optional<std::string> screenName() const;

    // An application-view hit for the current screen name.
    void sendScreenView();
    void sendEvent(std::string category, std::string action, std::optional<std::string> label,
                   std::optional<long long> value);

private:
    friend class TrackingClient;
    AnalyticsTracker(TrackingClient& client, std::string trackingId)
        : m_client(client), m_trackingId(std::move(trackingId)) {}

    void send(AnalyticsHit hit);

    TrackingClient& m_client;
    const std::string m_trackingId;
    mutable std::mutex m_mutex;
    std::optional<std::string> m_screenName;
};

} // namespace services
