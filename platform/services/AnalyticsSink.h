#pragma once

#include "platform/services/AnalyticsHit.h"

namespace services {

// Where the tracking client hands its hits.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void recordHit(const AnalyticsHit& hit) = 0;
};

} // namespace services
