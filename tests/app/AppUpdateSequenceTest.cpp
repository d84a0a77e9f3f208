#include "app/AppUpdateSequence.h"

#include "AppScreenTestSupport.h"
#include "FakeFirstRunScreen.h"
#include "platform/services/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "templates/DocumentPackageManager.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using apptest::FakeFirstRunScreen;
using apptest::StackHarness;

// The update offer over a template host that has nothing: every install fails.
class UpdateOffer : public ::testing::Test {
protected:
    void SetUp() override {
        FakeFirstRunScreen::install();
        services::Reachability::setShared(std::make_shared<services::FakeReachability>(true));
        templates::DocumentTemplateInstaller::Options options;
        options.hostBaseURL = "file://" + (stack.dataDirectory() / "no-host").string();
        manager = templates::DocumentPackageManager::create(options);
        AppUpdateSequence::performWithInitiator(stack.stackRoot(), manager, [this] { ++completions; });
        StackHarness::settle();
        step1 = std::dynamic_pointer_cast<FakeFirstRunScreen>(stack.navigation()->topViewController());
        ASSERT_TRUE(step1);
    }
    // The harness empties the first-run slot at its end, after the run's last answers.
    void TearDown() override {
        services::Reachability::setShared(nullptr);
    }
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

} // namespace
