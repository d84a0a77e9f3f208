/*
 * Keeps the settings of three in-process service clients and passes what they are asked to send to
 * an optional sink. A tracker builds a hit, send() adds the tracker's identifier and current
 * screen name, and the sink set on the TrackingClient receives it; CrashReporter and UsageSession
 * hand their own sinks a ServiceCall instead. Without a sink the hit or call is dropped, so a sink
 * must be set before the calls it is to see. Each object's lock guards its own fields and is
 * released before a sink is called.
 */
#include "platform/services/Analytics.h"

namespace services {

void RecordingAnalyticsSink::recordHit(const AnalyticsHit& hit) {
    std::lock_guard lock(m_mutex);
    m_hits.push_back(hit);
}

std::vector<AnalyticsHit> RecordingAnalyticsSink::hits() const {
    std::lock_guard lock(m_mutex);
    // The copy is made while the lock is held, so the caller can walk it while other threads go on
    // recording.
    return m_hits;
}

void RecordingAnalyticsSink::clear() {
    std::lock_guard lock(m_mutex);
    m_hits.clear();
}

void AnalyticsTracker::setScreenName(std::optional<std::string> name) {
    std::lock_guard lock(m_mutex);
    m_screenName = std::move(name);
}

std::optional<std::string> AnalyticsTracker::screenName() const {
    std::lock_guard lock(m_mutex);
    return m_screenName;
}

void AnalyticsTracker::sendScreenView() {
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::ScreenView;
    send(std::move(hit));
}

void AnalyticsTracker::sendEvent(std::string category, std::string action, std::optional<std::string> label,
                                 std::optional<long long> value) {
    AnalyticsHit hit;
    hit.kind = AnalyticsHit::Kind::Event;
    hit.category = std::move(category);
    hit.action = std::move(action);
    hit.label = std::move(label);
    hit.value = value;
    send(std::move(hit));
}

void AnalyticsTracker::send(AnalyticsHit hit) {
    const auto sink = m_client.sink();
    // The local shared_ptr keeps the sink alive through recordHit() even if setSink() replaces it
    // meanwhile.
    if (!sink)
        return;
    hit.trackingId = m_trackingId;
    // screenName() takes m_mutex itself, so send() must not hold it here.
    hit.screenName = screenName();
    sink->recordHit(hit);
}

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
    // The lookup inserts an empty pointer for an unknown identifier, which the next step fills.
    // Both happen under one lock, so two threads asking at once get the same tracker.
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
    std::lock_guard lock(m_mutex);
    return m_sink;
}

void TrackingClient::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_tracksUncaughtExceptions = false;
    m_dispatchInterval = 0;
    // A tracker that a caller still holds lives on, but the next lookup of its identifier makes a
    // new one with no screen name.
    m_trackers.clear();
    m_sink.reset();
}

void RecordingServiceCallSink::recordCall(const ServiceCall& call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
}

std::vector<ServiceCall> RecordingServiceCallSink::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::enableWithAppId(const std::string& appId) {
    std::shared_ptr<ServiceCallSink> sink;
    {
        std::lock_guard lock(m_mutex);
        m_appId = appId;
        sink = m_sink;
    }
    // Called with m_mutex released, so a sink may ask isEnabled() or appId() from within
    // recordCall(). A second enabling replaces the identifier and is recorded again.
    if (sink)
        sink->recordCall({"enable", appId});
}

bool CrashReporter::isEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_appId.has_value();
}

std::optional<std::string> CrashReporter::appId() const {
    std::lock_guard lock(m_mutex);
    return m_appId;
}

void CrashReporter::setSink(std::shared_ptr<ServiceCallSink> sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void CrashReporter::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_appId.reset();
    m_sink.reset();
}

UsageSession& UsageSession::shared() {
    static UsageSession session;
    return session;
}

void UsageSession::startSessionWithKey(const std::string& key) {
    std::shared_ptr<ServiceCallSink> sink;
    {
        std::lock_guard lock(m_mutex);
        m_key = key;
        sink = m_sink;
    }
    // For key "k" the sink gets {"startSession", "k"}; m_key is set by then, so isStarted() reads
    // true inside the sink.
    if (sink)
        sink->recordCall({"startSession", key});
}

bool UsageSession::isStarted() const {
    std::lock_guard lock(m_mutex);
    return m_key.has_value();
}

std::optional<std::string> UsageSession::key() const {
    std::lock_guard lock(m_mutex);
    return m_key;
}

void UsageSession::setSink(std::shared_ptr<ServiceCallSink> sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void UsageSession::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_key.reset();
    m_sink.reset();
}

} // namespace services
