#pragma once

#include "platform/services/ServiceCallSink.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace services {

// The usage-session client: a session started once at start-up with the application's key.
class UsageSession final {
public:
    static UsageSession& shared();

    void startSessionWithKey(const std::string& key); // records "startSession"
    bool isStarted() const;
    std::optional<std::string> key() const;

    void setSink(std::shared_ptr<ServiceCallSink> sink);
    void resetForTesting();

private:
    mutable std::mutex m_mutex;
    std::optional<std::string> m_key;
    std::shared_ptr<ServiceCallSink> m_sink;
};

} // namespace services
