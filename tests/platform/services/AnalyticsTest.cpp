/*
 * Tests the tracking client, the crash reporter and the usage session through recording sinks that
 * keep what they are handed. All three are process-wide shared objects, so the fixture has to put
 * them back between tests. Trackers come from the client by identifier, and a hit goes to
 * whichever sink the client has at the moment of sending. The crash reporter and the usage session
 * each take a service call sink of their own.
 */
#include "platform/services/AnalyticsHit.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RecordingServiceCallSink.h"
#include "platform/services/ServiceCall.h"
#include "platform/services/TrackingClient.h"
#include "platform/services/UsageSession.h"

#include <gtest/gtest.h>

namespace {

using services::AnalyticsHit;

class AnalyticsClientTest : public ::testing::Test {
protected:
    // Just the client is reset beforehand. The start-call test expects the crash reporter and the
    // usage session to be off when it begins, and relies on TearDown for that.
    void SetUp() override { services::TrackingClient::shared().resetForTesting(); }
    void TearDown() override {
        services::TrackingClient::shared().resetForTesting();
        services::CrashReporter::shared().resetForTesting();
        services::UsageSession::shared().resetForTesting();
    }
};

TEST_F(AnalyticsClientTest, OneTrackerPerTrackingIdentifier) {
    auto& client = services::TrackingClient::shared();
    const auto first = client.trackerWithTrackingId("UA-1");
    EXPECT_EQ(client.trackerWithTrackingId("UA-1"), first);
    EXPECT_NE(client.trackerWithTrackingId("UA-2"), first);
    EXPECT_EQ(first->trackingId(), "UA-1");
}

TEST_F(AnalyticsClientTest, RecordsNothingUntilASinkIsInstalled) {
    auto& client = services::TrackingClient::shared();
    const auto tracker = client.trackerWithTrackingId("UA-1");
    // With no sink the two hits below are dropped, but the name is state of the tracker and is
    // kept: the first hit recorded later carries "Before".
    tracker->setScreenName("Before");
    tracker->sendScreenView();
    tracker->sendEvent("UIAction", "ButtonTap", "lost", std::nullopt);

    auto sink = std::make_shared<services::RecordingAnalyticsSink>();
    client.setSink(sink);
    tracker->sendScreenView();
    // One hit and not three: what was sent before the sink came is not held back and delivered
    // afterwards.
    ASSERT_EQ(sink->hits().size(), 1u);
    EXPECT_EQ(sink->hits()[0].screenName, "Before");

    // A null sink switches recording off again. The old sink stays alive through the local
    // pointer, so its count can still be read and must remain 1.
    client.setSink(nullptr);
    tracker->sendScreenView();
    EXPECT_EQ(sink->hits().size(), 1u);
}

TEST_F(AnalyticsClientTest, HitsCarryTheScreenNameSetAtSendingTime) {
    auto& client = services::TrackingClient::shared();
    auto sink = std::make_shared<services::RecordingAnalyticsSink>();
    client.setSink(sink);
    const auto tracker = client.trackerWithTrackingId("UA-7");

    // Sent before a name is set. Setting "Settings" afterwards must not reach back into this hit,
    // so hits[0] has no screen name while hits[1] and hits[2] do.
    tracker->sendScreenView();
    tracker->setScreenName("Settings");
    tracker->sendScreenView();
    tracker->sendEvent("UIAction", "ButtonTap", std::nullopt, 5);

    const auto hits = sink->hits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].screenName, std::nullopt);
    EXPECT_EQ(hits[1].kind, AnalyticsHit::Kind::ScreenView);
    EXPECT_EQ(hits[1].screenName, "Settings");
    EXPECT_EQ(hits[2].kind, AnalyticsHit::Kind::Event);
    EXPECT_EQ(hits[2].screenName, "Settings");
    EXPECT_EQ(hits[2].trackingId, "UA-7");
    EXPECT_EQ(hits[2].label, std::nullopt);
    EXPECT_EQ(hits[2].value, 5);
}

TEST_F(AnalyticsClientTest, KeepsItsDispatchSettings) {
    auto& client = services::TrackingClient::shared();
    EXPECT_FALSE(client.tracksUncaughtExceptions());
    client.setTrackUncaughtExceptions(true);
    client.setDispatchInterval(60.0);
    EXPECT_TRUE(client.tracksUncaughtExceptions());
    EXPECT_DOUBLE_EQ(client.dispatchInterval(), 60.0);
}

TEST_F(AnalyticsClientTest, CrashReporterAndUsageSessionRecordTheirStartCalls) {
    auto sink = std::make_shared<services::RecordingServiceCallSink>();
    auto& crash = services::CrashReporter::shared();
    auto& usage = services::UsageSession::shared();
    EXPECT_FALSE(crash.isEnabled());
    EXPECT_FALSE(usage.isStarted());

    crash.setSink(sink);
    usage.setSink(sink);
    crash.enableWithAppId("crash-app");
    usage.startSessionWithKey("usage-key");

    EXPECT_TRUE(crash.isEnabled());
    EXPECT_EQ(crash.appId(), "crash-app");
    EXPECT_TRUE(usage.isStarted());
    EXPECT_EQ(usage.key(), "usage-key");
    // Both services write into the same sink, so this compares the order of the calls across them
    // as well as their names and arguments.
    const std::vector<services::ServiceCall> expected{{"enable", "crash-app"}, {"startSession", "usage-key"}};
    EXPECT_EQ(sink->calls(), expected);
}

} // namespace
