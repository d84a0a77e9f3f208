#pragma once

#include "platform/services/ServiceCallSink.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace services {

// The crash-reporting client: enabled once at start-up with the application's identifier.
class CrashReporter final {
public:
    static CrashReporter& shared();

    void enableWithAppId(const std::string& appId); // records "enable"
    bool isEnabled() const;
    std::optional<std::string> appId() const;

    void setSink(std::shared_ptr<ServiceCallSink> sink);
    void resetForTesting();

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_appId;
    std::shared_ptr<ServiceCallSink> m_sink;
};

} // namespace services
