/*
 * Appends copies of hits under one mutex and returns the list as a copy, so later hits or a clear
 * leave it unchanged.
 */
#include "platform/services/RecordingAnalyticsSink.h"

namespace services {

void RecordingAnalyticsSink::recordHit(const AnalyticsHit& hit) {
    std::lock_guard lock(m_mutex);
    m_hits.push_back(hit);
}

std::vector<AnalyticsHit> RecordingAnalyticsSink::hits() const {
    std::lock_guard lock(m_mutex);
    return m_hits;
}

void RecordingAnalyticsSink::clear() {
    std::lock_guard lock(m_mutex);
    m_hits.clear();
}

} // namespace services
