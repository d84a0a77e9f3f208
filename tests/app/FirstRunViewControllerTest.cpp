/*
 * Tests the first-run screen and its bottom button panel: how property changes reach the views,
 * how the panel fades between a buttons row and a progress row, where things sit on phone and
 * tablet, and how two full pages look as pictures. The panel tests share a fixture that runs real
 * fades on a manual clock, so each check depends on the time waited since the last request. They
 * tell the rows apart by which of the panel's subviews exist. The picture tests let the app's own
 * sequences push the screen, which requires a screen factory to be installed after the harness is
 * built and cleared afterwards.
 */
#include "app/FirstRunViewController.h"

#include "AppScreenTestSupport.h"
#include "PasswordTestSupport.h"
#include "app/AppStartSequence.h"
#include "app/AppUpdateSequence.h"
#include "app/FirstRunButtonPanelView.h"
#include "app/FirstRunView.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/ui/PictureTest.h"
#include "templates/core/DocumentPackageManager.h"

#include <gtest/gtest.h>

namespace {

using apptest::ScreenHarness;
using apptest::StackHarness;
using Properties = FirstRunScreen::Properties;

// The welcome screen as the first run shows it.
std::shared_ptr<FirstRunViewController> welcome() {
    // Neither the running flag nor a tap block is set here, so the screen opens on its buttons and
    // taps have nothing to run until a test adds them.
    auto screen = FirstRunViewController::create();
    screen->setTitle(LocalizedStringForKey("screens.start.title"));
    screen->setProperties([](Properties& p) {
        p[FirstRunViewController::kWelcomeAnnotationString] =
            LocalizedStringForKey("screens.start.annotation");
        p[FirstRunViewController::kWelcomeTopButtonIconImage] = gfx::imageNamed("firstRunSignUpIcon");
        p[FirstRunViewController::kWelcomeTopButtonTitleString] =
            LocalizedStringForKey("screens.start.button.title.1");
        p[FirstRunViewController::kWelcomeTopButtonFont] = Theme::lightFontWithSize(16);
        p[FirstRunViewController::kWelcomeBottomButtonIconImage] = gfx::imageNamed("firstRunSyncInIcon");
        p[FirstRunViewController::kWelcomeBottomTitleButtonString] =
            LocalizedStringForKey("screens.start.button.title.2");
        p[FirstRunViewController::kWelcomeBottomButtonFont] = Theme::lightFontWithSize(16);
    });
    return screen;
}

void setRunning(FirstRunScreen& screen, bool running) {
    // Assigns just the running key, so a test can switch rows without touching the texts, icons or
    // fonts set earlier.
    screen.setProperties(
        [running](Properties& p) { p[FirstRunViewController::kWelcomeProgressRunningBool] = running; });
}

// Which row the panel shows now: 'B' buttons, 'P' progress, 'X' both (a fade), '-' none.
char row(const FirstRunButtonPanelView& panel) {
    // A row counts as present when its whole set of views exists. Half a row therefore reads as
    // absent, and a panel holding one button and nothing else gives '-'.
    const bool buttons = panel.topButton() && panel.bottomButton();
    const bool progress =
        panel.progressIndicatorView() && panel.progressTitleLabel() && panel.progressCancelButton();
    return buttons && progress ? 'X' : buttons ? 'B' : progress ? 'P' : '-';
}

// Holds a pushed welcome screen and its panel. Tests start at the moment the opening fade begins,
// so those that need settled buttons first wait a second.
class FirstRunPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // Real fades on the manual clock: the timing is the point here.
        ui::Animator::main().setInstant(false);
        screen = welcome();
        // Real fades have to be switched on before this push, because loading the view starts the
        // buttons' fade. The push itself is not animated, which leaves the panel's timing as the
        // thing measured.
        harness.navigation()->pushViewController(screen, false);
        panel = screen->firstRunView()->buttonPanelView();
    }
    static void wait(double seconds) { ScreenHarness::settle(seconds); }

    // Declared first so that it is built before the screen and panel, and destroyed after both
    // have been released.
    ScreenHarness harness{gfx::Idiom::Phone};
    std::shared_ptr<FirstRunViewController> screen;
    std::shared_ptr<FirstRunButtonPanelView> panel;
};

// The clock has not moved since the push when the first checks run. The model alpha already holds
// the final value, so progress has to be read from the presentation alpha.
TEST_F(FirstRunPanel, AConfiguredScreenFadesItsButtonsInWhenItLoads) {
    ASSERT_TRUE(panel);
    EXPECT_EQ(row(*panel), 'B');
    EXPECT_DOUBLE_EQ(panel->topButton()->alpha(), 1) << "the model value is the fade's end";
    EXPECT_DOUBLE_EQ(panel->topButton()->presentationAlpha(), 0) << "the row starts invisible";
    wait(0.04);
    EXPECT_LT(panel->topButton()->presentationAlpha(), 0.01) << "after a 0.05 s delay";
    // Brings the total to 0.44 s, past the 0.05 s delay and the 0.25 s fade that end at about 0.30
    // s.
    wait(0.4);
    EXPECT_DOUBLE_EQ(panel->topButton()->presentationAlpha(), 1);
    EXPECT_FALSE(panel->isFading());
    EXPECT_EQ(*panel->topButton()->titleFont(), Theme::lightFontWithSize(16));
    EXPECT_TRUE(panel->topButton()->disclosureIndicatorVisible());
    EXPECT_FALSE(panel->topButton()->topSeparatorHidden());
    EXPECT_TRUE(panel->bottomButton()->topSeparatorHidden()) << "the rows share one separator";
}

// Each sequence of running flags, each after the given wait, and the row shown at the end.
TEST_F(FirstRunPanel, ASwitchAskedForDuringAFadeWaitsForIt) {
    struct Step {
        // Counted from the previous request, not from the start of the case.
        double waitBefore;
        bool running;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        char during; // right after the last request
        char end;
    };
    // A switch to progress takes about 0.30 s of fade plus a 0.15 s pause, so 0.45 s in all. A
    // request at 0.1 s lands in the fade and finds both rows ('X'). At 0.4 s it lands in the
    // pause: the buttons are gone and the new fade must wait, so 'P'. At 0.5 s the switch is over
    // and a new fade starts at once, giving 'X' again.
    const Case cases[] = {
        {"progress, then buttons inside the fade", {{1, true}, {0.1, false}}, 'X', 'B'},
        {"progress, then buttons after the fade", {{1, true}, {0.5, false}}, 'X', 'B'},
        {"progress and back and forth: only the last counts",
         {{1, true}, {0.1, false}, {0.05, true}},
         'X',
         'P'},
        {"buttons while already on buttons", {{1, false}}, 'B', 'B'},
        {"progress twice", {{1, true}, {0.1, true}}, 'X', 'P'},
        // The fade is over but the spinner waits: the buttons wait too, they never fade in
        // over a progress row that is still being finished.
        {"progress, then buttons in the pause before the spinner", {{1, true}, {0.4, false}}, 'P', 'B'},
        {"buttons, then progress inside the fade", {{1, true}, {1, false}, {0.1, true}}, 'X', 'P'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one panel, so each starts by returning to settled buttons. Two seconds
        // is enough for a running switch and the one waiting behind it.
        setRunning(*screen, false);
        wait(2);
        ASSERT_EQ(row(*panel), 'B');
        for (const auto& step : c.steps) {
            // The wait comes before the request, so no time passes between the last request and
            // the check of the row that follows the loop.
            wait(step.waitBefore);
            setRunning(*screen, step.running);
        }
        EXPECT_EQ(row(*panel), c.during);
        wait(2);
        EXPECT_EQ(row(*panel), c.end);
        EXPECT_FALSE(panel->isFading());
        // The spinner is looked at just for cases ending on progress, since a panel back on its
        // buttons need not have one.
        if (c.end == 'P') {
            EXPECT_DOUBLE_EQ(panel->progressIndicatorView()->alpha(), 1)
                << "the spinner shows once the fade is over";
        }
    }
}

TEST_F(FirstRunPanel, TheSpinnerShowsOnlyAfterTheFadeAndAPause) {
    // Lets the opening fade of the buttons finish, so that the times below count from the request
    // for progress.
    wait(1);
    setRunning(*screen, true);
    // The fade ends on a frame after 0.3 s; the pause before the spinner takes 0.15 s more.
    wait(0.05 + 0.25 + 0.05);
    EXPECT_EQ(row(*panel), 'P') << "the buttons went when the fade ended";
    EXPECT_DOUBLE_EQ(panel->progressIndicatorView()->alpha(), 0);
    // The pause counts as fading: at 0.35 s the rows have been exchanged, yet the panel reports
    // itself busy until the spinner is shown. The next wait reaches 0.50 s, past the 0.45 s mark.
    EXPECT_TRUE(panel->isFading());
    wait(0.15);
    EXPECT_DOUBLE_EQ(panel->progressIndicatorView()->alpha(), 1);
    EXPECT_FALSE(panel->isFading());
}

TEST_F(FirstRunPanel, SettingAgainChangesLogoAndTextButNotTheShownRow) {
    wait(1);
    // Kept to compare by identity later: the same pointer proves that the button was not rebuilt,
    // which an equal title alone would not.
    const auto firstTop = panel->topButton();
    screen->setProperties([](Properties& p) {
        p[FirstRunViewController::kWelcomeLogoImage] = gfx::imageNamed("bigLogoSync");
        p[FirstRunViewController::kWelcomeAnnotationString] = std::string("Другой текст");
        p[FirstRunViewController::kWelcomeTopButtonTitleString] = std::string("Другая кнопка");
    });
    const auto view = screen->firstRunView();
    EXPECT_EQ(view->logoImageView()->image(), gfx::imageNamed("bigLogoSync"));
    EXPECT_EQ(view->annotationLabel()->text(), "Другой текст");
    EXPECT_EQ(panel->topButton(), firstTop) << "the row stays as it was built";
    EXPECT_NE(panel->topButton()->title(), "Другая кнопка");
    // Checks the type held under the key, not its text; the label check above covers the text.
    EXPECT_TRUE(std::holds_alternative<std::string>(
        *screen->propertyForKey(FirstRunViewController::kWelcomeAnnotationString)));
}

TEST_F(FirstRunPanel, TapsRunTheirBlocksAndMissingBlocksDoNothing) {
    wait(1);
    // The blocks set below capture this local by reference, so they must not run once the test
    // body has returned.
    std::vector<std::string> heard;
    auto tapCentre = [&](const std::shared_ptr<ui::View>& view) {
        harness.user().tap(view);
        wait(0.5);
    };
    // Taps with no block set must be harmless and leave nothing behind. The cancel button gets the
    // same treatment further down, before its block is set.
    tapCentre(panel->topButton());
    tapCentre(panel->bottomButton());
    EXPECT_TRUE(heard.empty());
    // The block is handed the screen that was tapped. A different one would record "?" and fail
    // the final comparison.
    screen->setTopButtonTap(
        [&](const std::shared_ptr<FirstRunScreen>& s) { heard.push_back(s == screen ? "top" : "?"); });
    screen->setBottomButtonTap([&](const std::shared_ptr<FirstRunScreen>&) { heard.push_back("bottom"); });
    tapCentre(panel->topButton());
    tapCentre(panel->bottomButton());
    setRunning(*screen, true);
    // The cancel button belongs to the progress row, so the switch has to finish before it is
    // fetched and tapped.
    wait(1);
    tapCentre(panel->progressCancelButton());
    screen->setProgressCancelButtonTap([&](const std::shared_ptr<FirstRunScreen>& s) {
        heard.push_back("cancel");
        // Changes the row from inside the tap's own block, using the screen passed in; the panel
        // must accept this and end on the buttons.
        setRunning(*s, false);
    });
    tapCentre(panel->progressCancelButton());
    wait(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"top", "bottom", "cancel"}));
    EXPECT_EQ(row(*panel), 'B');
    EXPECT_FALSE(screen->shouldAskPasswordOnResume()) << "never covered on return";
}

// setProperties is never called here, so the values checked are the screen's own fallbacks,
// including buttons rather than progress when the running flag is missing.
TEST(FirstRunDefaults, NoKeysGiveTheLogoLightFontsAndTheButtons) {
    ScreenHarness harness{gfx::Idiom::Phone};
    auto screen = FirstRunViewController::create();
    harness.push(screen);
    const auto view = screen->firstRunView();
    EXPECT_EQ(view->logoImageView()->image(), gfx::imageNamed("bigLogo"));
    EXPECT_EQ(view->annotationLabel()->text(), "");
    const auto panel = view->buttonPanelView();
    EXPECT_EQ(row(*panel), 'B');
    EXPECT_EQ(*panel->topButton()->titleFont(), Theme::lightFontWithSize(16));
    EXPECT_EQ(*panel->bottomButton()->titleFont(), Theme::lightFontWithSize(16));
}

// The panel at the bottom of the pale block on the phone, a 320-point panel under the logo on the
// tablet; the progress row centred over its cancel button.
TEST(FirstRunLayout, PanelAndRowsInBothIdioms) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        ScreenHarness harness{idiom};
        auto screen = welcome();
        // Set before the push, so that the view loads with progress requested and the progress row
        // is there to measure.
        setRunning(*screen, true);
        harness.push(screen);
        const auto view = screen->firstRunView();
        view->layoutIfNeeded();
        const auto panel = view->buttonPanelView();
        // Converted to the screen view's coordinates, so that it can be compared with the logo and
        // the view's edges whatever the panel's parent is.
        const auto frame = panel->convertRectToView(panel->bounds(), view.get());
        const double top = view->topLayoutGuideLength();
        const auto annotation =
            view->annotationLabel()->convertRectToView(view->annotationLabel()->bounds(), view.get());
        const double logoBottom = view->logoImageView()->frame().maxY();
        EXPECT_DOUBLE_EQ(annotation.y(), logoBottom + (idiom == gfx::Idiom::Phone ? 15 : 30));
        EXPECT_DOUBLE_EQ(annotation.x(), FirstRunView::kAnnotationSideInset);
        EXPECT_DOUBLE_EQ(annotation.maxX(), view->bounds().width() - FirstRunView::kAnnotationSideInset);
        EXPECT_GT(annotation.height(), 0);
        if (idiom == gfx::Idiom::Phone) {
            // The panel's top is at 568 - 54 - 110 = 404, leaving 54 points below it. The 164 in
            // the next check is that same 54 + 110, so the logo takes half the height between the
            // top guide and the panel.
            EXPECT_EQ(frame, (gfx::Rect{0, 568 - 54 - 110, 320, 110}));
            EXPECT_DOUBLE_EQ(view->logoImageView()->frame().height(), (568 - top - 164) / 2);
        } else {
            // An x of 224 centres the 320-point panel on a 768-point width: (768 - 320) / 2. Its
            // height follows the logo here, not the bottom edge as on the phone.
            EXPECT_EQ(frame, (gfx::Rect{224, logoBottom + 194, 320, 110}));
            EXPECT_DOUBLE_EQ(view->logoImageView()->frame().y(), top + 105);
        }
        panel->layoutIfNeeded();
        // Measured inside the panel: 69 is (320 - 182) / 2, and the top is 35, which leaves 21
        // points below the button. The label must then end 11 points higher, at 24.
        EXPECT_EQ(panel->progressCancelButton()->frame(), (gfx::Rect{69, 110 - 21 - 44, 182, 44}));
        const auto label = panel->progressTitleLabel()->frame();
        const auto spinner = panel->progressIndicatorView()->frame();
        EXPECT_DOUBLE_EQ(label.maxY(), 110 - 21 - 44 - 11);
        EXPECT_DOUBLE_EQ(label.x() - spinner.maxX(), 11);
        EXPECT_DOUBLE_EQ(spinner.midY(), label.midY());
        // Takes the middle of the span from the spinner's left edge to the label's right edge, so
        // the pair is centred as one, not the label alone.
        EXPECT_NEAR(spinner.x() + (label.maxX() - spinner.x()) / 2, 160, 0.01) << "the pair is centred";
    }
}

// The welcome page as a fresh start shows it and the update offer while the Russian package
// downloads, each pushed by its sequence.
class FirstRunPictures : public ::testing::TestWithParam<std::tuple<gfx::Idiom, std::string>> {
protected:
    // After the harness, which starts every test with its slots empty.
    static void useRealFirstRunScreen() {
        // The sequences get their screen through this slot. The cast gives the lambda the base
        // pointer type that the slot deals in.
        FirstRunScreen::factory() = [] {
            return std::static_pointer_cast<FirstRunScreen>(FirstRunViewController::create());
        };
    }
    // The slot is global and would outlive the test; clearing it here also covers a test that
    // stopped at a failed assertion.
    void TearDown() override { FirstRunScreen::factory() = nullptr; }

    // Builds the reference picture's name, so each state, idiom and language has its own:
    // "welcome" on the phone in "ru" gives "firstrun-welcome-iphone-ru".
    static std::string name(const char* state) {
        const auto [idiom, language] = GetParam();
        return std::string("firstrun-") + state + (idiom == gfx::Idiom::Phone ? "-iphone-" : "-ipad-") +
               language;
    }
};

TEST_P(FirstRunPictures, Welcome) {
    const auto [idiom, language] = GetParam();
    apptest::StackHarness stack(idiom, language);
    useRealFirstRunScreen();
    AppStartSequence::create()->performWithInitiator(stack.stackRoot(), nullptr, false);
    // Gives the opening fade time to end, so that the picture shows the page at rest.
    StackHarness::settle(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<FirstRunViewController>(stack.navigation()->topViewController()));
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*stack.window(), 2), name("welcome")));
}

TEST_P(FirstRunPictures, UpdateWithProgress) {
    const auto [idiom, language] = GetParam();
    apptest::StackHarness stack(idiom, language);
    useRealFirstRunScreen();
    AppUpdateSequence::performWithInitiator(stack.stackRoot(), templates::DocumentPackageManager::create(),
                                            nullptr);
    StackHarness::settle();
    const auto step1 =
        std::dynamic_pointer_cast<FirstRunViewController>(stack.navigation()->topViewController());
    // The steps below dereference this, so the test stops here if the sequence put some other
    // screen on top.
    ASSERT_TRUE(step1);
    // What the install button sets before the download starts.
    step1->setProperties([](Properties& p) {
        p[FirstRunScreen::kWelcomeProgressTitleString] =
            LocalizedStringForKey("screens.update.1.activity.message");
        p[FirstRunScreen::kWelcomeProgressRunningBool] = true;
    });
    // Longer than the 0.45 s switch, so the picture has the spinner and no trace of the buttons.
    // The check after it makes sure the progress row was really built before anything is compared.
    StackHarness::settle(1);
    ASSERT_TRUE(step1->firstRunView()->buttonPanelView()->progressCancelButton());
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*stack.window(), 2), name("update-progress")));
}

// Runs both picture tests once for each idiom and language pair; the second helper supplies the
// readable suffix of the test names.
INSTANTIATE_TEST_SUITE_P(IdiomsAndLanguages, FirstRunPictures, apptest::idiomsAndLanguages(),
                         apptest::idiomAndLanguageName);

} // namespace
