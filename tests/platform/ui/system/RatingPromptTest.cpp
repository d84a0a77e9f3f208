/*
 * Drives a rating prompt through counted uses and simulated days, checking when it falls due, what
 * its alert's buttons lead to and what a later version inherits. Each test builds a Runs, whose
 * defaults and clock go into every prompt made from it, so making another prompt stands for a
 * restart or an update. Time moves only when a test adds to that clock. Alerts are reached through
 * the visible one, after the harness has settled.
 */
#include "platform/ui/system/RatingPrompt.h"

#include "platform/core/Defaults.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {

using services::RatingPrompt;
using services::RatingPromptSettings;

constexpr double kDay = 24 * 60 * 60;
constexpr const char* kStore = "https://store.example/app/dorvella?action=write-review";
// The button test repeats these three button titles as literals, so a changed title must be
// changed there too.
const services::RatingPromptTexts kTexts{"Оцените приложение", "Нравится?", "Оценить", "Напомнить позже",
                                         "Нет, спасибо"};

// The prompt of one version over defaults that outlive it (as the program's do across runs),
// on a clock the test moves.
struct Runs {
    // Comes first because members are initialised in order and the defaults' path needs the
    // harness's data directory.
    dvtest::HostHarness harness;
    std::shared_ptr<core::Defaults> defaults =
        std::make_shared<core::Defaults>(harness.dataDirectory() / "defaults.json");
    double now = 1.7e9;
    std::shared_ptr<services::RecordingUrlOpener> opener = std::make_shared<services::RecordingUrlOpener>();

    // The opener is shared by the whole process; the destructor clears it so that it doesn't stay
    // installed past this Runs.
    Runs() { services::UrlOpener::setShared(opener); }
    ~Runs() { services::UrlOpener::setShared(nullptr); }

    // The clock captures this Runs, so a prompt must not ask the time once its Runs is gone.
    std::shared_ptr<RatingPrompt> run(const std::string& version, RatingPromptSettings settings = {}) {
        return RatingPrompt::create(defaults, version, settings, [this] { return now; });
    }
    // `uses` uses spread over `days` days.
    void use(RatingPrompt& prompt, int uses, double days) {
        // Each use is recorded before the clock moves: 3 uses over 10 days fall at days 0, 3.33
        // and 6.67, and the clock ends at day 10.
        for (int i = 0; i < uses; ++i) {
            prompt.recordUse();
            now += days * kDay / uses;
        }
    }
    static std::shared_ptr<ui::AlertView> alert() {
        return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    }
};

TEST(RatingPrompt, AsksOnlyAfterEnoughUsesAndDays) {
    // Rows on both sides of the two thresholds: two uses fail even after 30 days, three fail at
    // 9.9 days, and three at exactly 10 pass.
    const struct {
        int uses;
        double days;
        bool due;
    } cases[] = {
        {1, 30, false}, {2, 30, false}, {3, 9.9, false}, {3, 10, true}, {7, 40, true},
    };
    for (const auto& c : cases) {
        Runs runs;
        const auto prompt = runs.run("1.0");
        // The days count from the first use on.
        prompt->recordUse();
        runs.now += c.days * kDay;
        for (int i = 1; i < c.uses; ++i)
            prompt->recordUse();
        EXPECT_EQ(prompt->isDue(), c.due) << c.uses << " uses over " << c.days << " days";
    }
}

TEST(RatingPrompt, TheCountSurvivesARestartAndANewVersionStartsItOver) {
    Runs runs;
    runs.use(*runs.run("1.0"), 2, 12);
    const auto restarted = runs.run("1.0");
    EXPECT_EQ(restarted->uses(), 2);
    restarted->recordUse();
    EXPECT_TRUE(restarted->isDue());

    const auto updated = runs.run("1.1");
    EXPECT_EQ(updated->uses(), 0);
    EXPECT_FALSE(updated->isDue());
    updated->recordUse();
    updated->recordUse();
    updated->recordUse();
    // The clock stands 12 days past 1.0's first use, but at zero days for 1.1.
    EXPECT_FALSE(updated->isDue()) << "the new version's days start at its first use";
    runs.now += 10 * kDay;
    EXPECT_TRUE(updated->isDue());
}

TEST(RatingPrompt, TheAlertsButtonsRateDeclineOrPutOff) {
    const struct {
        const char* button;
        bool opensStore;
        bool asksAgainThisVersion; // after another 10 days and 3 uses
        bool asksAgainNextVersion;
        bool asksAgainNextVersionWithoutRepeats;
    } cases[] = {
        {"Оценить", true, false, true, false},
        {"Нет, спасибо", false, false, true, false},
        {"Напомнить позже", false, true, true, true},
    };
    for (const auto& c : cases) {
        Runs runs;
        const auto prompt = runs.run("1.0");
        runs.use(*prompt, 3, 10);
        ASSERT_TRUE(prompt->showIfDue(kTexts, kStore)) << c.button;
        dvtest::HostHarness::settle();
        const auto alert = Runs::alert();
        ASSERT_TRUE(alert) << c.button;
        EXPECT_EQ(alert->title(), kTexts.title);
        EXPECT_EQ(alert->message(), kTexts.message);
        EXPECT_FALSE(prompt->showIfDue(kTexts, kStore)) << "one alert at a time";
        // Found by title, so the order of the buttons doesn't matter here.
        alert->pressButton(alert->indexOfButtonWithTitle(c.button));
        dvtest::HostHarness::settle();
        EXPECT_FALSE(Runs::alert()) << c.button;
        EXPECT_EQ(runs.opener->openedURLs(),
                  c.opensStore ? std::vector<std::string>{kStore} : std::vector<std::string>{})
            << c.button;
        EXPECT_FALSE(prompt->isDue()) << c.button << ": not straight away";
        // Enough uses and days to fall due again, so only the button's answer can still hold the
        // prompt back.
        runs.use(*prompt, 3, 10);
        EXPECT_EQ(prompt->isDue(), c.asksAgainThisVersion) << c.button;

        // Separate version names make "3.0" start its own count instead of going on with that of
        // "2.0".
        for (const bool repeats : {true, false}) {
            RatingPromptSettings settings;
            settings.promptAgainForEachNewVersion = repeats;
            const auto next = runs.run(repeats ? "2.0" : "3.0", settings);
            runs.use(*next, 3, 10);
            EXPECT_EQ(next->isDue(), repeats ? c.asksAgainNextVersion : c.asksAgainNextVersionWithoutRepeats)
                << c.button << (repeats ? " asked again per version" : " asked once for all versions");
        }
    }
}

TEST(RatingPrompt, NothingShowsBeforeItIsDue) {
    Runs runs;
    const auto prompt = runs.run("1.0");
    // The days suffice here; one missing use holds the alert back.
    runs.use(*prompt, 2, 20);
    EXPECT_FALSE(prompt->showIfDue(kTexts, kStore));
    dvtest::HostHarness::settle();
    EXPECT_FALSE(Runs::alert());
}

} // namespace
