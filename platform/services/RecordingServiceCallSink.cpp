/*
 * Appends calls in arrival order under one mutex; reading returns a copy that later calls leave
 * unchanged.
 */
#include "platform/services/RecordingServiceCallSink.h"

namespace services {

void RecordingServiceCallSink::recordCall(const ServiceCall& call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
}

std::vector<ServiceCall> RecordingServiceCallSink::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

} // namespace services
