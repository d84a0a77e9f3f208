#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Clients of the outside usage-tracking, crash-report and usage-session services. On this system
// they send nothing anywhere: they keep their settings, and hand every hit or call to a recording
// sink when a test has installed one.

namespace services {

// One hit as the tracking client would send it.
struct AnalyticsHit {
    enum class Kind { ScreenView, Event };

    Kind kind{Kind::ScreenView};
    std::string trackingId;
    // The tracker's screen-name field at the moment of sending.
    std::optional<std::string> screenName;
    // Events only.
    std::string category;
    std::string action;
    std::optional<std::string> label;
    std::optional<long long> value;

    bool operator==(const AnalyticsHit&) const = default;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void recordHit(const AnalyticsHit& hit) = 0;
};

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void recordHit(const AnalyticsHit& hit) override;
    std::vector<AnalyticsHit> hits() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<AnalyticsHit> m_hits;
};

class TrackingClient;

// The tracker of one tracking identifier. Its screen-name field stays set for later hits.
class AnalyticsTracker final {
public:
    const std::string& trackingId() const { return m_trackingId; }

    void setScreenName(std::optional<std::string> name);
    std::optional<std::string> screenName() const;

    // An application-view hit for the current screen name.
    void sendScreenView();
    void sendEvent(std::string category, std::string action, std::optional<std::string> label,
                   std::optional<long long> value);

private:
    friend class TrackingClient;
    AnalyticsTracker(TrackingClient& client, std::string trackingId)
        : m_client(client), m_trackingId(std::move(trackingId)) {}

    void send(AnalyticsHit hit);

    TrackingClient& m_client;
    const std::string m_trackingId;
    mutable std::mutex m_mutex;
    std::optional<std::string> m_screenName;
};

// The usage-tracking client: one tracker per tracking identifier, the dispatch interval and the
// uncaught-exception flag.
class TrackingClient final {
public:
    static TrackingClient& shared();

    void setTrackUncaughtExceptions(bool on);
    bool tracksUncaughtExceptions() const;
    void setDispatchInterval(double seconds);
    double dispatchInterval() const;

    // The same identifier always gives the same tracker.
    std::shared_ptr<AnalyticsTracker> trackerWithTrackingId(const std::string& trackingId);

    // Where hits go; none (the default) records nothing.
    void setSink(std::shared_ptr<AnalyticsSink> sink);
    std::shared_ptr<AnalyticsSink> sink() const;

    // Forgets the trackers, the settings and the sink.
    void resetForTesting();

private:
    mutable std::mutex m_mutex;
    bool m_tracksUncaughtExceptions{false};
    double m_dispatchInterval{0};
    std::map<std::string, std::shared_ptr<AnalyticsTracker>> m_trackers;
    std::shared_ptr<AnalyticsSink> m_sink;
};

// One call made on the crash-report or usage-session client.
struct ServiceCall {
    std::string operation;
    std::string argument;

    bool operator==(const ServiceCall&) const = default;
};

class ServiceCallSink {
public:
    virtual ~ServiceCallSink() = default;
    virtual void recordCall(const ServiceCall& call) = 0;
};

class RecordingServiceCallSink final : public ServiceCallSink {
public:
    void recordCall(const ServiceCall& call) override;
    std::vector<ServiceCall> calls() const;

private:
    mutable std::mutex m_mutex;
    std::vector<ServiceCall> m_calls;
};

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
