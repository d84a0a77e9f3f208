#pragma once

#include "platform/services/ServiceCall.h"
#include "platform/services/ServiceCallSink.h"

#include <mutex>
#include <vector>

namespace services {

// Keeps every call for a test to read.
class RecordingServiceCallSink final : public ServiceCallSink {
public:
    void recordCall(const ServiceCall& call) override;
    std::vector<ServiceCall> calls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<ServiceCall> m_calls;
};

} // namespace services
