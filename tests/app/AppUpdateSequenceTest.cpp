#include "app/AppUpdateSequence.h"

#include "AppScreenTestSupport.h"
#include "FakeFirstRunScreen.h"
#include "platform/services/DownloadSessionEngine.h"
#include "platform/services/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "support/LoopbackHttpServer.h"
#include "templates/core/DocumentPackageManager.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using apptest::FakeFirstRunScreen;
using apptest::StackHarness;

// The update offer over a template host that has nothing: every install fails.
class UpdateOffer : public ::testing::Test {
protected:
    virtual std::string hostBaseURL() { return "file://" + (stack.dataDirectory() / "no-host").string(); }

    void SetUp() override {
        FakeFirstRunScreen::install();
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        templates::DocumentTemplateInstaller::Options options;
        options.hostBaseURL = hostBaseURL();
        manager = templates::DocumentPackageManager::create(options);
        AppUpdateSequence::performWithInitiator(stack.stackRoot(), manager, [this] { ++completions; });
        StackHarness::settle();
        step1 = std::dynamic_pointer_cast<FakeFirstRunScreen>(stack.navigation()->topViewController());
        ASSERT_TRUE(step1);
    }
    // The harness empties the first-run slot at its end, after the run's last answers.
    void TearDown() override { services::Reachability::setShared(nullptr); }
    static void waitFor(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            core::RunLoop::main().runFor(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    StackHarness stack;
    std::shared_ptr<templates::DocumentPackageManager> manager;
    std::shared_ptr<FakeFirstRunScreen> step1;
    int completions{0};
};

TEST_F(UpdateOffer, LaterSkipsBothPackages) {
    step1->tapBottom();
    StackHarness::settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stack.navigation()->topViewController(), step1) << "no second step";
}

TEST_F(UpdateOffer, AFailedInstallIsShownAndTheButtonsComeBack) {
    step1->tapTop();
    EXPECT_TRUE(step1->progressRunning()) << "the progress row while it downloads";
    waitFor([] { return ui::AlertBase::visibleAlert() != nullptr; });
    ASSERT_TRUE(ui::AlertBase::visibleAlert()) << "the failure is told";
    EXPECT_FALSE(step1->progressRunning()) << "the buttons are back";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(stack.navigation()->topViewController(), step1);
}

TEST_F(UpdateOffer, CancellingTheInstallBringsTheButtonsBackWithoutAMessage) {
    step1->tapTop();
    step1->tapCancel();
    // The cancelled run ends once its downloads have wound down on their own thread; none of it
    // may outlive the test.
    waitFor([this] { return manager->installingPackage() == nullptr; });
    ASSERT_EQ(manager->installingPackage(), nullptr);
    StackHarness::settle(1);
    EXPECT_FALSE(step1->progressRunning());
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "a cancel is not a failure";
    EXPECT_EQ(completions, 0);
}

// The update offer over a host that holds every request: an install stays under way until the
// program's end cuts it off.
class UpdateOfferAtTheQuit : public UpdateOffer {
protected:
    std::string hostBaseURL() override {
        host.hold();
        return host.baseURL();
    }

    testing_support::LoopbackHttpServer host{stack.dataDirectory()};
};

TEST_F(UpdateOfferAtTheQuit, AnInstallCutOffByTheQuitLeavesNothingAlive) {
    const std::weak_ptr<templates::DocumentPackageManager> weakManager = manager;
    const std::weak_ptr<FakeFirstRunScreen> weakStep1 = step1;
    step1->tapTop();
    ASSERT_TRUE(manager->installingPackage()) << "the install is under way";
    // The program's end: the screens and the application's objects go, then every download session
    // stops without a word to its installer, so the install never reports its end.
    stack.navigation()->popToRootViewController(false);
    StackHarness::settle();
    step1.reset();
    manager.reset();
    services::DownloadSessionEngine::endEverySession();
    StackHarness::settle();
    EXPECT_TRUE(weakStep1.expired()) << "the offer's screen is kept alive";
    EXPECT_TRUE(weakManager.expired()) << "the package manager is kept alive by the install's completion";
}

} // namespace
