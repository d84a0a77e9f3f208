/*
 * Turns a tracker's calls into hits: sendScreenView() and sendEvent() fill in what is theirs, and
 * send() adds the identifier and screen name before passing the hit to the client's sink, if there
 * is one.
 */
#include "platform/services/AnalyticsTracker.h"

#include "platform/services/AnalyticsSink.h"
#include "platform/services/TrackingClient.h"

namespace services {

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
    if (!sink)
        return;
    hit.trackingId = m_trackingId;
    // The name is read at sending time under screenName()'s own lock, so send() must be entered
    // without m_mutex held.
    hit.screenName = screenName();
    sink->recordHit(hit);
}

} // namespace services
