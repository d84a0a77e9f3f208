/*
 * Holds tracking settings, a cache of trackers and an optional sink, with one mutex guarding them.
 * Each method locks only for its own read or write, so two calls in a row are not atomic together.
 */
#include "platform/services/TrackingClient.h"

namespace services {

TrackingClient& TrackingClient::shared() {
    static TrackingClient client;
    return client;
}

void TrackingClient::setTrackUncaughtExceptions(bool on) {
    std::lock_guard lock(m_mutex);
    m_tracksUncaughtExceptions = on;
}

bool TrackingClient::tracksUncaughtExceptions() const {
    std::lock_guard lock(m_mutex);
    return m_tracksUncaughtExceptions;
}

void TrackingClient::setDispatchInterval(double seconds) {
    std::lock_guard lock(m_mutex);
    m_dispatchInterval = seconds;
}

double TrackingClient::dispatchInterval() const {
    std::lock_guard lock(m_mutex);
    return m_dispatchInterval;
}

std::shared_ptr<AnalyticsTracker> TrackingClient::trackerWithTrackingId(const std::string& trackingId) {
    std::lock_guard lock(m_mutex);
    // operator[] inserts an empty pointer for an identifier seen for the first time, so the test
    // below creates the tracker once and later calls find it.
    auto& tracker = m_trackers[trackingId];
    if (!tracker)
        tracker.reset(new AnalyticsTracker(*this, trackingId));
    return tracker;
}

void TrackingClient::setSink(std::shared_ptr<AnalyticsSink> sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

std::shared_ptr<AnalyticsSink> TrackingClient::sink() const {
    // The returned copy keeps the sink alive for the caller even if it is replaced meanwhile.
    std::lock_guard lock(m_mutex);
    return m_sink;
}

void TrackingClient::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_tracksUncaughtExceptions = false;
    m_dispatchInterval = 0;
    m_trackers.clear();
    m_sink.reset();
}

} // namespace services
