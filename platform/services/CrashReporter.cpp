/*
 * Keeps the identifier and the sink under one mutex; an enabling made before a sink is set is not
 * replayed to it.
 */
#include "platform/services/CrashReporter.h"

namespace services {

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
    // Called unlocked, so a sink may call back into the reporter without deadlock; the local copy
    // keeps it alive if setSink replaces it.
    if (sink)
        sink->recordCall({"enable", appId});
}

bool CrashReporter::isEnabled() const {
    std::lock_guard lock(m_mutex);
    // An empty identifier still counts as enabled.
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

} // namespace services
