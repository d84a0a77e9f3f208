/*
 * Pins down the fixed set of guard intervals and the rule for when one has run out. Lookup by
 * minutes is tested without a clock; the expiry tests freeze the wall clock at kNow so that ages
 * are exact. Expiry by a plain date uses wall time alone, while expiry since the last background
 * stay follows a monotonic clock that the test moves by hand.
 */
#include "model/account/PasswordGuardInterval.h"

#include "AccountTestSupport.h"
#include "foundation/core/Environment.h"
#include "platform/core/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Defaults.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using model::PasswordGuardInterval;

// A code is not a number of minutes: they agree up to 3, but code 4 means 5 minutes, or 300
// seconds.
TEST(PasswordGuardInterval, TableOfCodesMinutesAndNamesInDisplayOrder) {
    struct Row {
        int code;
        int minutes;
        const char* name;
    };
    const Row rows[] = {
        {0, 0, "Сразу"}, {1, 1, "1 минута"}, {2, 2, "2 минуты"}, {3, 3, "3 минуты"}, {4, 5, "5 минут"}};
    const auto& all = PasswordGuardInterval::allObjects();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(all[i]->code(), rows[i].code);
        EXPECT_EQ(all[i]->name(), rows[i].name);
        EXPECT_EQ(all[i]->toMinutes(), rows[i].minutes);
        EXPECT_DOUBLE_EQ(all[i]->toSeconds(), rows[i].minutes * 60.0);
        EXPECT_EQ(PasswordGuardInterval::fromMinutes(rows[i].minutes), all[i]) << "the cached value itself";
    }
}

TEST(PasswordGuardInterval, MinutesThatMatchNoIntervalGiveNone) {
    // 4 is a code but no interval's minutes, 300 is five minutes in seconds, and 4294967296 is
    // 2^32, which would turn into 0 and match the immediate interval if it were cut to 32 bits.
    for (const long long minutes : {4LL, 6LL, 10LL, -1LL, 300LL, 4294967296LL})
        EXPECT_EQ(PasswordGuardInterval::fromMinutes(minutes), nullptr) << minutes;
    EXPECT_EQ(PasswordGuardInterval::fromMinutes(5)->code(), 4);
}

class GuardIntervalExpiry : public ::testing::Test {
protected:
    void SetUp() override { core::WallClock::setFixedForTesting(kNow); }
    // The fixed time is shared by the whole process, so it must be undone for later tests.
    void TearDown() override { core::WallClock::resetForTesting(); }
    static constexpr double kNow = 1'700'000'000.0;
};

TEST_F(GuardIntervalExpiry, ByWallDateAtLeastTheIntervalHasPassed) {
    struct Case {
        int minutes;
        double secondsAgo;
        bool expired;
    };
    // The limit itself counts as expired: for 5 minutes, 299 seconds is too short and 300 is
    // enough.
    const Case cases[] = {
        {1, 60, true},
        {1, 59, false},
        {1, 61, true},
        {0, 0, true},
        {0, 0.5, true},
        {5, 299, false},
        {5, 300, true},
        {3, 179.9, false},
        {2, 3600, true},
        // A date in the future: the clock was set back while away, so the time away is unknown.
        {5, -10, true},
        {0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " min, " << c.secondsAgo << " s ago");
        const auto interval = PasswordGuardInterval::fromMinutes(c.minutes);
        ASSERT_NE(interval, nullptr);
        // A negative age gives a future date: -10 becomes kNow + 10.
        EXPECT_EQ(interval->isExpiredForDate(core::Date(kNow - c.secondsAgo)), c.expired);
    }
}

TEST_F(GuardIntervalExpiry, MonotonicTimeInTheBackgroundWinsOverAWallClockSetBack) {
    // Created first and so removed last, after the environment and the defaults that use its path.
    auto data = std::make_unique<accounttest::TemporaryDirectory>();
    auto defaults = std::make_shared<core::Defaults>(data->path() / "defaults.json");
    auto bundle = std::make_shared<const core::Bundle>(data->path());
    auto clock = std::make_shared<core::ManualClock>();
    Environment environment(defaults, bundle, {}, nullptr, clock);
    const auto oneMinute = PasswordGuardInterval::fromMinutes(1);
    const auto now = PasswordGuardInterval::fromMinutes(0);

    EXPECT_TRUE(oneMinute->isExpiredSinceLastBackground(environment)) << "never away: ask";

    environment.setLastBackgroundDate(kNow);
    // 30 seconds is short of one minute, but enough for the zero interval.
    clock->advance(30);
    EXPECT_FALSE(oneMinute->isExpiredSinceLastBackground(environment));
    EXPECT_TRUE(now->isExpiredSinceLastBackground(environment));

    // Two minutes away, but the wall clock was put back an hour meanwhile.
    clock->advance(90);
    // The monotonic clock now shows 30 + 90 = 120 seconds away, although the wall clock reads an
    // hour before the departure.
    core::WallClock::setFixedForTesting(kNow - 3600);
    EXPECT_TRUE(oneMinute->isExpiredSinceLastBackground(environment));

    // The other way: the wall clock jumped ahead, the real stay was short.
    environment.setLastBackgroundDate(kNow - 3600);
    core::WallClock::setFixedForTesting(kNow + 7200);
    // Setting the date again restarts the measurement, so only these 10 seconds count. By wall
    // dates the stay would be 3600 + 7200 = 10,800 seconds and the interval would have expired.
    clock->advance(10);
    EXPECT_FALSE(oneMinute->isExpiredSinceLastBackground(environment));
}

} // namespace
