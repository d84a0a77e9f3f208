/*
 * Stores the session key and reports each start to an optional sink. A session counts as started
 * once a key is held, even an empty one.
 */
#include "platform/services/UsageSession.h"

namespace services {

UsageSession& UsageSession::shared() {
    static UsageSession session;
    return session;
}

void UsageSession::startSessionWithKey(const std::string& key) {
    // The sink is copied under the lock and called after its release, so a sink that calls back
    // into this object cannot deadlock.
    std::shared_ptr<ServiceCallSink> sink;
    {
        std::lock_guard lock(m_mutex);
        m_key = key;
        sink = m_sink;
    }
    if (sink)
        sink->recordCall({"startSession", key});
}

bool UsageSession::isStarted() const {
    std::lock_guard lock(m_mutex);
    return m_key.has_value();
}

std::optional<std::string> UsageSession::key() const {
    std::lock_guard lock(m_mutex);
    return m_key;
}

void UsageSession::setSink(std::shared_ptr<ServiceCallSink> sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void UsageSession::resetForTesting() {
    std::lock_guard lock(m_mutex);
    m_key.reset();
    m_sink.reset();
}

} // namespace services
