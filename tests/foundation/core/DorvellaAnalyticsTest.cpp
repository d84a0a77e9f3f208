/*
 * Checks what the analytics wrapper sends to the shared tracking client. A recording sink is
 * installed in the client, the wrapper is called with screen names and labels, and the recorded
 * hits are compared field by field. The screen name is state kept on the tracker: a screen view
 * sets it and later events carry it. Both the client and the shared analytics instance outlive a
 * single test, so the fixture resets them.
 */
#include "foundation/core/DorvellaAnalytics.h"

#include "platform/services/AnalyticsHit.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/TrackingClient.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using services::AnalyticsHit;

class DorvellaAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::TrackingClient::shared().resetForTesting();
        // Installed after the reset, so the client starts clean and then records into this test's
        // own sink.
        services::TrackingClient::shared().setSink(m_sink);
    }
    void TearDown() override {
        // The shared instance is static and would otherwise be seen by the next test, which may
        // expect none.
        DorvellaAnalytics::setSharedAnalytics(nullptr);
        services::TrackingClient::shared().resetForTesting();
    }

    std::shared_ptr<services::RecordingAnalyticsSink> m_sink =
        std::make_shared<services::RecordingAnalyticsSink>();
};

TEST_F(DorvellaAnalyticsTest, SetsUpTheClientAndOneTracker) {
    // Constructing the wrapper is enough to configure the shared client; no further call is made
    // before the checks.
    const DorvellaAnalytics analytics("tracking-1");
    const auto& client = services::TrackingClient::shared();
    EXPECT_TRUE(client.tracksUncaughtExceptions());
    EXPECT_DOUBLE_EQ(client.dispatchInterval(), 60.0);
    ASSERT_NE(analytics.tracker(), nullptr);
    EXPECT_EQ(analytics.tracker()->trackingId(), "tracking-1");
    // The tracker is registered with the client under its id, so a lookup returns the same object
    // and not a second one.
    EXPECT_EQ(services::TrackingClient::shared().trackerWithTrackingId("tracking-1"), analytics.tracker());
}

TEST_F(DorvellaAnalyticsTest, RecordsTheWholeVocabulary) {
    DorvellaAnalytics analytics("tracking-1");
    std::vector<AnalyticsHit> expected;
    // Stays nullopt until a screen is shown. After the first loop it holds the last screen name,
    // which the events in the next two loops are expected to repeat.
    std::optional<std::string> screen;
    for (const auto name : analytics::kScreenNames) {
        analytics.trackViewDidAppear(name);
        screen = std::string(name);
        // A screen view has an empty category and action, and no label or value.
        expected.push_back(
            {AnalyticsHit::Kind::ScreenView, "tracking-1", screen, "", "", std::nullopt, std::nullopt});
    }
    for (const auto label : analytics::kButtonLabels) {
        analytics.trackButtonTapEventWithLabel(label);
        expected.push_back({AnalyticsHit::Kind::Event, "tracking-1", screen, "UIAction", "ButtonTap",
                            std::string(label), std::nullopt});
    }
    for (const auto label : analytics::kCreateDocumentLabels) {
        analytics.trackCreateDocumentEventWithLabel(label);
        expected.push_back({AnalyticsHit::Kind::Event, "tracking-1", screen, "UIAction", "CreateDocument",
                            std::string(label), std::nullopt});
    }
    EXPECT_EQ(m_sink->hits(), expected);
    // Guards the size of the vocabulary: 7 screens, 6 buttons and 17 create labels, 30 in all.
    // Adding a name to one of the lists means updating these numbers.
    EXPECT_EQ(expected.size(), 7u + 6u + 17u);

    // Every name and label is told apart from every other.
    std::set<std::string_view> distinct;
    distinct.insert(analytics::kScreenNames.begin(), analytics::kScreenNames.end());
    distinct.insert(analytics::kButtonLabels.begin(), analytics::kButtonLabels.end());
    distinct.insert(analytics::kCreateDocumentLabels.begin(), analytics::kCreateDocumentLabels.end());
    // One set takes all three lists, so a label repeated within a list or shared between two would
    // leave fewer than 30 entries.
    EXPECT_EQ(distinct.size(), expected.size());
}

TEST_F(DorvellaAnalyticsTest, EachScreenViewFollowsItsOwnScreenName) {
    DorvellaAnalytics analytics("tracking-1");
    analytics.trackViewDidAppear(analytics::kScreenSettings);
    analytics.trackViewDidAppear(analytics::kScreenSecuritySettings);
    // An event sent right after two screen views shows which name the tracker kept: the later one.
    analytics.trackButtonTapEventWithLabel(analytics::kButtonChangePasswordInSettings);

    const auto hits = m_sink->hits();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].kind, AnalyticsHit::Kind::ScreenView);
    EXPECT_EQ(hits[0].screenName, "Settings");
    EXPECT_EQ(hits[1].kind, AnalyticsHit::Kind::ScreenView);
    EXPECT_EQ(hits[1].screenName, "SecuritySettings");
    // The screen name stays set on the tracker for later hits.
    EXPECT_EQ(hits[2].screenName, "SecuritySettings");
    EXPECT_EQ(analytics.tracker()->screenName(), "SecuritySettings");
}

TEST_F(DorvellaAnalyticsTest, EventsNeverCarryAValueAndPassAMissingLabelThrough) {
    DorvellaAnalytics analytics("tracking-1");
    analytics.trackButtonTapEventWithLabel(std::nullopt);
    analytics.trackCreateDocumentEventWithLabel(std::nullopt);
    // An empty label is a value of its own and must arrive as "", not turn into a missing one.
    analytics.trackButtonTapEventWithLabel("");
    // Labels are not limited to the fixed vocabulary; this text arrives unchanged.
    analytics.trackCreateDocumentEventWithLabel("Create 42");

    const auto hits = m_sink->hits();
    ASSERT_EQ(hits.size(), 4u);
    for (const auto& hit : hits) {
        EXPECT_EQ(hit.kind, AnalyticsHit::Kind::Event);
        EXPECT_EQ(hit.category, "UIAction");
        EXPECT_EQ(hit.value, std::nullopt);
    }
    EXPECT_EQ(hits[0].label, std::nullopt);
    EXPECT_EQ(hits[1].label, std::nullopt);
    EXPECT_EQ(hits[1].action, "CreateDocument");
    EXPECT_EQ(hits[2].label, "");
    EXPECT_EQ(hits[3].label, "Create 42");
}

TEST_F(DorvellaAnalyticsTest, SharedInstanceIsReplacedAndTheEarlierOneReleased) {
    EXPECT_EQ(DorvellaAnalytics::sharedAnalytics(), nullptr);
    auto first = std::make_shared<DorvellaAnalytics>("tracking-1");
    // Watches the object without keeping it alive.
    std::weak_ptr<DorvellaAnalytics> watch = first;
    // Moving gives up the local share. Had it been copied, first would keep the object alive and
    // the expired check below would fail.
    DorvellaAnalytics::setSharedAnalytics(std::move(first));
    EXPECT_EQ(DorvellaAnalytics::sharedAnalytics(), watch.lock());

    DorvellaAnalytics::setSharedAnalytics(std::make_shared<DorvellaAnalytics>("tracking-1"));
    EXPECT_TRUE(watch.expired());
    DorvellaAnalytics::sharedAnalytics()->trackViewDidAppear(analytics::kScreenDocumentsList);
    // One hit: replacing the instance records nothing, and the new instance reports through the
    // same client and sink even with the same tracking id.
    ASSERT_EQ(m_sink->hits().size(), 1u);
    EXPECT_EQ(m_sink->hits()[0].screenName, "DocumentsList");
}

} // namespace
