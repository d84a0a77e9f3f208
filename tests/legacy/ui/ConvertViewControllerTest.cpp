// The conversion screen: when it checks, what it shows, and where it goes afterwards.

#include "legacy/ui/ConvertViewController.h"

#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/Theme.h"
#include "legacy/core/ConversionTestSupport.h"
#include "platform/core/Bundle.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <future>

namespace {

using namespace conversion_testing;
using legacy::ConvertViewController;
using State = ConvertViewController::State;

// Runs the screen in a phone window with the main loop on a manual clock, so waits of 5, 20 or 120
// seconds pass only through runFor, while loading and conversion use real threads. The two kinds
// of progress are waited for separately: clock time with runFor, thread work with pumpUntil.
class ConvertScreenTest : public ConversionTest {
protected:
    void SetUp() override {
        ConversionTest::SetUp();
        core::RunLoop::main().useManualClock();
        Environment::setSharedEnvironment(nullptr);
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        // The program's bundle: its string tables, and its display name as the title.
        core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
        window = ui::Window::create(gfx::Screen::main().bounds());
        window->makeKeyAndVisible();
        auto& screens = DorvellaScreens::shared();
        // The factory is shared by the whole process, so the previous one is kept for TearDown.
        // The replacement captures this and remembers the controller it made, which lets a test
        // compare the top of the navigation stack with it.
        savedMakeDocumentsList = screens.makeDocumentsList;
        screens.makeDocumentsList = [this] {
            documentsList = DorvellaViewController::create();
            return documentsList;
        };
    }

    void TearDown() override {
        // The gate opens first: while it is shut, the store's load queue sits in released.wait(),
        // and the wait for the queues below could not finish. It is null in tests that do not hold
        // the loading.
        if (gate) {
            gate->set_value();
            gate.reset();
        }
        // A test may have stopped before the screen made its old data, so both pointers are
        // checked. The queues are drained while the screen still owns the old data.
        if (screen && screen->oldData())
            screen->oldData()->documentList()->coreDataController()->waitForQueues();
        DorvellaScreens::shared().makeDocumentsList = savedMakeDocumentsList;
        core::Bundle::setMainResourcesDirectory(std::nullopt);
        navigation.reset();
        screen.reset();
        window.reset();
        ConversionTest::TearDown();
    }

    // The screen pushed over a root screen, as the start sequence does; `holdLoading` keeps the old
    // store's load queue busy until the test lets it go.
    void showScreen(bool enableICloud, bool holdLoading = false) {
        defaults = std::make_shared<core::Defaults>(scratch.path() / "defaults.json");
        defaults->setBool(enableICloud, legacy::Settings::kEnableICloudKey);
        settings = std::make_shared<legacy::Settings>(keychain, kBundleIdentifier, defaults);
        ConvertViewController::Parts parts;
        // The screen calls this, not the fixture. The blocking task is queued before the screen
        // gets the list, so load work queued later on finds the queue already held.
        parts.makeOldData = [this, holdLoading] {
            auto oldData = legacy::AppDocumentList::create(oldDocuments(), passwords, nullptr);
            if (holdLoading) {
                gate = std::make_shared<std::promise<void>>();
                // The task owns its own shared future, since a plain one is move-only and makes
                // the lambda impossible to copy. get_future may be called once per promise, so
                // each held list gets a new promise.
                oldData->documentList()->coreDataController()->storeLoadQueue().async(
                    [released = gate->get_future().share()] { released.wait(); });
            }
            return oldData;
        };
        parts.settings = settings;
        parts.account = account;
        parts.record = record;
        screen = ConvertViewController::create(std::move(parts));
        navigation = DorvellaNavigationController::create(DorvellaViewController::create());
        window->setRootViewController(navigation);
        core::RunLoop::main().runFor(0.5);
        navigation->pushViewController(screen, false);
        // This half second already counts towards the screen's first interval and its time limit;
        // the tests below choose their steps with it in mind.
        core::RunLoop::main().runFor(0.5);
    }

    // Real threads load and convert; the manual clock only moves when a test says so.
    void waitForLoading() {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(
            pumpUntil([&] { return screen->oldData() && screen->oldData()->isFullLoadedWithScans(); }));
    }
    void waitForEnd() {
        ASSERT_TRUE(pumpUntil([&] { return screen->state() == State::done; }, domain.get()));
        // The state becomes done before the move to the next screen has played out, so one more
        // second of clock time runs before navigation is examined.
        core::RunLoop::main().runFor(1);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DorvellaNavigationController> navigation;
    std::shared_ptr<ConvertViewController> screen;
    std::shared_ptr<DorvellaViewController> documentsList;
    std::shared_ptr<core::Defaults> defaults;
    // Set once makeOldData has run with holdLoading; TearDown fulfils and clears it.
    std::shared_ptr<std::promise<void>> gate;
    decltype(DorvellaScreens::makeDocumentsList) savedMakeDocumentsList{"ConvertViewControllerTest.saved"};
};

// An iCloud setting and the seconds expected between checks with it.
struct TimerCase {
    bool iCloud;
    double interval;
};

class ConvertScreenTimerTest : public ConvertScreenTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(ConvertScreenTimerTest, TheFirstCheckComesOneIntervalAfterAppearingThenTheListFollows) {
    const auto c = GetParam();
    showScreen(c.iCloud);
    EXPECT_EQ(screen->state(), State::loading);
    EXPECT_EQ(screen->checkInterval(), std::optional<double>(c.interval));
    EXPECT_TRUE(screen->navigationItem()->hidesBackButton());
    EXPECT_FALSE(screen->shouldAskPasswordOnResume());
    ASSERT_TRUE(screen->hasProgressHUD());
    EXPECT_EQ(screen->progressHUD()->detailsLabelText(), "Оптимизируем\nDorvella");

    // Loaded well before the first check: nothing happens until it comes.
    waitForLoading();
    // With a 5-second interval the clock stands at 0.5 + 4.0 = 4.5 seconds after the push, just
    // short of the check. The next second takes it to 5.5 and past it.
    core::RunLoop::main().runFor(c.interval - 1.0);
    EXPECT_EQ(screen->state(), State::loading);
    EXPECT_TRUE(core::files::exists(oldStoreFile()));
    core::RunLoop::main().runFor(1.0);
    // Only leaving the loading state is certain here: the conversion runs on real threads, so
    // which later state is seen depends on their speed.
    EXPECT_NE(screen->state(), State::loading);
    EXPECT_FALSE(screen->checkInterval());

    waitForEnd();
    ASSERT_TRUE(screen->outcome());
    EXPECT_EQ(screen->outcome()->kind, legacy::ConversionJob::Outcome::Kind::converted);
    EXPECT_FALSE(screen->hasProgressHUD());
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
    EXPECT_EQ(navigation->topViewController(), documentsList);
    EXPECT_EQ(accountDocuments().size(), manifest["documents"].size());
    // The old store goes only after a successful conversion; the same file was still there just
    // before the first check.
    EXPECT_FALSE(core::files::exists(oldStoreFile()));
}

INSTANTIATE_TEST_SUITE_P(ICloudOffAndOn, ConvertScreenTimerTest,
                         ::testing::Values(TimerCase{false, 5.0}, TimerCase{true, 20.0}));

TEST_F(ConvertScreenTest, LoadingThatDoesNotEndGivesUpAfterTwoMinutesKeepingTheOldData) {
    showScreen(/*enableICloud=*/false, /*holdLoading=*/true);
    // Half a second from showScreen plus 119 makes 119.5 seconds, still loading with the 5-second
    // checks in force. One second more passes the limit of 120.
    core::RunLoop::main().runFor(119.0);
    EXPECT_EQ(screen->state(), State::loading);
    EXPECT_EQ(screen->checkInterval(), std::optional<double>(5.0));
    core::RunLoop::main().runFor(1.0);
    EXPECT_EQ(screen->state(), State::done);
    ASSERT_TRUE(screen->outcome());
    EXPECT_EQ(screen->outcome()->kind, legacy::ConversionJob::Outcome::Kind::failed);
    EXPECT_FALSE(screen->hasProgressHUD());

    // The user is told, and the documents list follows the alert.
    core::RunLoop::main().runFor(1.0);
    const auto alert = ui::AlertBase::visibleAlert();
    ASSERT_TRUE(alert);
    // The list must wait for the alert's button, so it is not on top yet.
    EXPECT_NE(navigation->topViewController(), documentsList);
    alert->pressButton(0);
    core::RunLoop::main().runFor(1.0);
    EXPECT_EQ(navigation->topViewController(), documentsList);

    // Nothing of the old data went, and the next sign-in is to try again.
    EXPECT_TRUE(accountDocuments().empty());
    EXPECT_TRUE(core::files::exists(oldStoreFile()));
    EXPECT_TRUE(core::files::exists(oldScans()));
    EXPECT_TRUE(keychainItemExists());
    EXPECT_TRUE(legacy::ConversionJob::isPending(record, *account));
}

TEST_F(ConvertScreenTest, PictureOfTheScreenWhileLoading) {
    showScreen(/*enableICloud=*/false, /*holdLoading=*/true);
    Theme::setNavigationControllerStyleDefault(*navigation);
    // Only 1.5 seconds have passed since the push, well before the first check at 5, and the load
    // queue is held, so the picture shows a steady loading state.
    core::RunLoop::main().runFor(1.0);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), "convert-screen-loading-iphone", 12));
}

} // namespace
