#include "app/AskPasswordSequence.h"

#include "AppScreenTestSupport.h"
#include "app/PasswordViewController.h"
#include "model/account/DAccount.h"
#include "model/account/DSettings.h"
#include "model/account/Domain.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/mount.h>
#include <thread>

namespace {

using apptest::StackHarness;

// A PIN account in a registry of its own, and the sequence run on a stack with an operation the
// test answers by hand.
class AskPassword : public ::testing::Test {
protected:
    void SetUp() override {
        domain = model::Domain::create(stack.dataDirectory());
        bool done = false;
        domain->signUpWithPassword(model::PPassword::pinPassword("4321", "cat"),
                                   [&](std::optional<bool>, std::optional<core::Error>) { done = true; });
        wait([&] { return done; });
        account = domain->signedInAccount();
        ASSERT_TRUE(account);
    }
    void TearDown() override {
        domain->queue()->drain();
        StackHarness::settle();
    }
    static void wait(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            core::RunLoop::main().runFor(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Runs the sequence with an operation whose answers the test gives through `answer`.
    void start(bool busy = true) {
        sequence.setHint(account->passwordHint());
        sequence.setBusyDuringPasswordOperation(busy);
        sequence.performWithInitiator(
            stack.stackRoot(), account,
            [this](const std::shared_ptr<model::DAccount>&, const std::string& password,
                   AskPasswordSequence::Result result) {
                typed.push_back(password);
                pending = std::move(result);
            },
            false, [this](bool success) { completions.push_back(success); });
        StackHarness::settle();
        screen = std::dynamic_pointer_cast<PasswordViewController>(stack.navigation()->topViewController());
        ASSERT_TRUE(screen);
    }
    void type(const std::string& pin) {
        stack.host().typeText(pin);
        StackHarness::settle(0.2);
    }
    void answer(std::optional<bool> correct, std::optional<core::Error> error = std::nullopt) {
        ASSERT_TRUE(pending);
        auto result = std::move(pending);
        pending = nullptr;
        result(correct, std::move(error));
        // A failure is kept off the main thread before it shows.
        core::BackgroundPool::shared().waitUntilIdle();
        StackHarness::settle();
    }

    StackHarness stack;
    std::shared_ptr<model::Domain> domain;
    std::shared_ptr<model::DAccount> account;
    AskPasswordSequence sequence;
    std::shared_ptr<PasswordViewController> screen;
    AskPasswordSequence::Result pending;
    std::vector<std::string> typed;
    std::vector<bool> completions;
};

TEST_F(AskPassword, TheScreenFollowsTheAccountsKindOfPasswordAndCannotBeCancelled) {
    sequence.setAnnotation("annotation");
    sequence.setPlaceholder("placeholder");
    start();
    EXPECT_EQ(screen->maximumInputLength(), 4) << "a PIN account gets the PIN screen";
    EXPECT_TRUE(screen->negativeButtonHidden());
    EXPECT_EQ(screen->annotation(), "annotation");
    EXPECT_EQ(screen->placeholder(), "placeholder");
    EXPECT_EQ(screen->invalidHint(), "cat");
}

TEST_F(AskPassword, OnlyGenuineMismatchesCountAndTheyAreKeptWithTheAccount) {
    start();
    struct Step {
        std::optional<bool> correct;
        std::optional<core::Error> error;
        int attempts; // kept with the account afterwards
        bool invalid; // the screen shows a rejection
        bool alert;   // the user is told of a failure to check
    };
    const Step steps[] = {
        {false, std::nullopt, 1, true, false},
        {std::nullopt, core::Error("PStoreErrorDomain", 5), 1, false, true}, // unreadable store
        {false, core::Error("PStoreErrorDomain", 5), 1, false, true},        // a "no" with an error
        {false, std::nullopt, 2, true, false},
    };
    for (const auto& step : steps) {
        screen->setInvalid(false);
        type("1111");
        answer(step.correct, step.error);
        EXPECT_EQ(account->failedPasswordAttempts(), step.attempts);
        EXPECT_EQ(screen->invalid(), step.invalid);
        EXPECT_FALSE(screen->busy());
        EXPECT_EQ(ui::AlertBase::visibleAlert() != nullptr, step.alert);
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->pressButton(0);
        StackHarness::settle();
    }
    type("4321");
    answer(true);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(account->failedPasswordAttempts(), 0) << "the right password clears the count";
    EXPECT_TRUE(screen->busy()) << "the screen stays busy while the caller moves on";
}

TEST_F(AskPassword, ASecondSubmitWhileTheCheckRunsIsIgnored) {
    start(false); // the resume check shows no busy state
    screen->setInput("1111");
    screen->positiveButtonTap();
    screen->positiveButtonTap();
    EXPECT_EQ(typed.size(), 1u);
    answer(false);
    EXPECT_EQ(account->failedPasswordAttempts(), 1) << "one check, one failure";
}

// The failure is written off the main thread (a disk busy with other work must not hold the
// screen's frames and keys up), yet shows only once kept, and an attempt typed while it is written
// waits its turn: each attempt counts once, one check at a time.
TEST_F(AskPassword, AFailureShowsOnlyOnceKeptOffTheMainThreadAndTheNextAttemptWaitsForIt) {
    start(false);
    // Every worker of the shared pool held, so that the write waits.
    auto& pool = core::BackgroundPool::shared();
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    for (unsigned i = 0; i < pool.threadCount(); ++i)
        pool.async([&] {
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
        });
    const auto release = [&] {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        pool.waitUntilIdle();
        StackHarness::settle();
    };

    type("1111");
    if (!pending) {
        release();
        FAIL() << "no check started";
    }
    auto result = std::move(pending);
    pending = nullptr;
    result(false, std::nullopt);
    StackHarness::settle();
    EXPECT_FALSE(screen->invalid()) << "not shown before it is kept";
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
    type("2222");
    EXPECT_EQ(typed, std::vector<std::string>{"1111"}) << "no second check while the first is kept";
    EXPECT_FALSE(pending);

    release();
    EXPECT_EQ(account->failedPasswordAttempts(), 1);
    EXPECT_TRUE(screen->invalid());
    EXPECT_EQ(typed, (std::vector<std::string>{"1111", "2222"})) << "then the waiting attempt, once";
    answer(false);
    EXPECT_EQ(account->failedPasswordAttempts(), 2);
    type("4321");
    answer(true);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
}

TEST_F(AskPassword, TheHintShowsAtTheThirdFailureOfTheRunOnly) {
    start();
    for (int failure = 1; failure <= 4; ++failure) {
        type("1111");
        answer(false);
        EXPECT_EQ(ui::AlertBase::visibleAlert() != nullptr, failure == 3) << "failure " << failure;
        if (auto alert = ui::AlertBase::visibleAlert())
            alert->pressButton(0);
        StackHarness::settle();
    }
}

TEST_F(AskPassword, SelfDestructionWaitsForTheErasureAndRetriesAFailedOne) {
    bool written = false;
    account->settings()->setSelfDestructionEnabled(
        true, [&](bool ok, std::optional<core::Error>) { written = ok; });
    wait([&] { return written; });
    ASSERT_TRUE(written);
    const auto directory = account->accountURL();
    // Nine failures in an earlier run.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(account->recordFailedPasswordAttempt().ok());
    start();
    // A file system mounted inside the account cannot be removed: the erasure fails.
    const auto images = directory / model::DAccount::kImagesDirectoryName;
    if (::mount("tmpfs", images.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=65536") != 0)
        GTEST_SKIP() << "this process may not mount a tmpfs";
    type("1111");
    answer(false);
    wait([&] { return ui::AlertBase::visibleAlert() != nullptr; });
    const auto alert = ui::AlertBase::visibleAlert();
    // Wherever the erasure got to, the mount goes now so that the repeat can finish.
    const auto names = core::files::listNames(domain->accountsURL());
    ASSERT_TRUE(names.ok());
    for (const auto& name : *names)
        ::umount2((domain->accountsURL() / name / model::DAccount::kImagesDirectoryName).c_str(), MNT_DETACH);
    ASSERT_TRUE(alert) << "a failed erasure is shown";
    EXPECT_TRUE(completions.empty()) << "and not reported as done";
    EXPECT_TRUE(domain->accounts()->empty()) << "the half-erased account is no longer offered";
    alert->pressButton(1); // repeat
    wait([&] { return !completions.empty(); });
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(core::files::exists(directory));
    EXPECT_TRUE(core::files::listNames(domain->accountsURL())->empty()) << "nothing of it is left";
    EXPECT_EQ(stack.host().window()->rootViewController(), stack.navigation());
}

} // namespace
