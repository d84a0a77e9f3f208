/*
 * Turns screen views, button taps and document creations into hits on one tracker. The constructor
 * configures the client and takes the tracker from it, and both event methods meet in sendEvent,
 * which adds the common category. The shared slot is empty until setSharedAnalytics fills it, so
 * callers before that get a null pointer.
 */
#include "foundation/core/DorvellaAnalytics.h"

#include "foundation/core/EnvironmentSettings.h"

namespace {

std::shared_ptr<DorvellaAnalytics>& sharedSlot() {
    static std::shared_ptr<DorvellaAnalytics> shared;
    return shared;
}

} // namespace

void DorvellaAnalytics::setSharedAnalytics(std::shared_ptr<DorvellaAnalytics> analytics) {
    sharedSlot() = std::move(analytics);
}

std::shared_ptr<DorvellaAnalytics> DorvellaAnalytics::sharedAnalytics() {
    return sharedSlot();
}

DorvellaAnalytics::DorvellaAnalytics()
    : DorvellaAnalytics(EnvironmentSettings::fromBundle().analyticsTrackingId) {}

DorvellaAnalytics::DorvellaAnalytics(const std::string& trackingId, services::TrackingClient& client) {
    // These two settings belong to the client, so they also affect other users of the same client.
    client.setTrackUncaughtExceptions(true);
    client.setDispatchInterval(analytics::kDispatchIntervalSeconds);
    m_tracker = client.trackerWithTrackingId(trackingId);
}

void DorvellaAnalytics::trackViewDidAppear(std::string_view screenName) {
    m_tracker->setScreenName(std::string(screenName));
    m_tracker->sendScreenView();
}

void DorvellaAnalytics::trackButtonTapEventWithLabel(std::optional<std::string_view> label) {
    sendEvent(analytics::kActionButtonTap, label);
}

void DorvellaAnalytics::trackCreateDocumentEventWithLabel(std::optional<std::string_view> label) {
    sendEvent(analytics::kActionCreateDocument, label);
}

void DorvellaAnalytics::sendEvent(std::string_view action, std::optional<std::string_view> label) {
    std::optional<std::string> text;
    // The view is copied into an owned string. No label stays nullopt, while an empty label is
    // sent as an empty string.
    if (label)
        text.emplace(*label);
    m_tracker->sendEvent(std::string(analytics::kEventCategory), std::string(action), std::move(text),
                         std::nullopt);
}
