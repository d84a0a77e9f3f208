#pragma once

#include "platform/services/AnalyticsSink.h"
#include "platform/services/AnalyticsTracker.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

// Clients of the outside usage-tracking, crash-report and usage-session services. On this system
// they send nothing anywhere: they keep their settings, and hand every hit or call to a recording
// sink when a test has installed one.

namespace services {

// The usage-tracking client: one tracker per tracking identifier, the dispatch interval and the
// uncaught-exception flag.
class TrackingClient final {
public:
    static TrackingClient& shared();

    void setTrackUncaughtExceptions(bool on);
    bool tracksUncaughtExceptions() const;
    void setDispatchInterval(double seconds);
    double dispatchInterval() const;

    // The same identifier always gives the same tracker.
    std::shared_ptr<AnalyticsTracker> trackerWithTrackingId(const std::string& trackingId);

    // Where hits go; none (the default) records nothing.
    void setSink(std::shared_ptr<AnalyticsSink> sink);
    std::shared_ptr<AnalyticsSink> sink() const;

    // Forgets the trackers, the settings and the sink.
    void resetForTesting();

private:
    mutable std::mutex m_mutex;
    bool m_tracksUncaughtExceptions{false};
    double m_dispatchInterval{0};
    std::map<std::string, std::shared_ptr<AnalyticsTracker>> m_trackers;
    std::shared_ptr<AnalyticsSink> m_sink;
};

} // namespace services
