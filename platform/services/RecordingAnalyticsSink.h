#pragma once

#include "platform/services/AnalyticsHit.h"
#include "platform/services/AnalyticsSink.h"

#include <mutex>
#include <vector>

namespace services {

// Keeps every hit for a test to read.
class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void recordHit(const AnalyticsHit& hit) override;
    std::vector<AnalyticsHit> hits() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<AnalyticsHit> m_hits;
};

} // namespace services
