#pragma once

#include "platform/services/ServiceCall.h"

namespace services {

// Where the crash-report and usage-session clients hand their calls.
class ServiceCallSink {
public:
    virtual ~ServiceCallSink() = default;
    virtual void recordCall(const ServiceCall& call) = 0;
};

} // namespace services
