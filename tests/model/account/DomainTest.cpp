#include "model/account/Domain.h"

#include "AccountTestSupport.h"
#include "foundation/ErrorExtensions.h"
#include "model/account/DAccount.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;

class DomainTest : public accounttest::DomainTest {};

TEST_F(DomainTest, AFirstLaunchCreatesTheAccountsDirectoryAndListsNoAccount) {
    EXPECT_EQ(domain->accountsURL(), documents.path() / "Accounts");
    EXPECT_EQ(domain->backupURL(), documents.path() / "Backup");
    EXPECT_TRUE(core::files::isDirectory(domain->accountsURL()));
    const auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    EXPECT_TRUE(accounts->empty());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    EXPECT_NE(domain->queue(), domain->secondaryQueue());
}

TEST_F(DomainTest, AnAccountsDirectoryThatCannotBeListedGivesNone) {
    ASSERT_TRUE(core::files::removeAll(domain->accountsURL()).ok());
    ASSERT_TRUE(
        core::files::writeFileAtomically(domain->accountsURL(), std::string_view("not a directory")).ok());
    EXPECT_FALSE(domain->accounts().has_value());
}

TEST_F(DomainTest, SignUpLaysOutTheAccountAndSignsItIn) {
    const auto account = signUp(PPassword::pinPassword("2580", "год"));
    ASSERT_NE(account, nullptr);

    const auto name = account->accountURL().filename().string();
    EXPECT_EQ(account->accountURL().parent_path(), domain->accountsURL());
    EXPECT_TRUE(core::isUuidString(name));
    EXPECT_EQ(name, core::text::uppercase(name)) << "upper-case hexadecimal digits";
    EXPECT_TRUE(core::files::isFile(account->accountURL() / "ob"));
    EXPECT_TRUE(core::files::isDirectory(account->accountURL() / "im"));
    EXPECT_EQ(imageFileCount(account), 0u);
    EXPECT_EQ(DAccount::storeURLWithAccountURL(account->accountURL()), account->accountURL() / "ob");
    EXPECT_EQ(DAccount::imageStoreURLWithAccountURL(account->accountURL()), account->accountURL() / "im");

    EXPECT_EQ(account->passwordType(), PPassword::pin);
    EXPECT_EQ(account->passwordHint(), "год");
    const auto user = account->user();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->ref(), model::PProtocol::userRef());
    ASSERT_EQ(user->folders().size(), 1u);
    const auto folder = user->folders().front();
    EXPECT_EQ(folder->ref(), model::PProtocol::defaultFolderRef());
    EXPECT_EQ(folder->name(), "Все документы");
    EXPECT_TRUE(folder->documents().empty());
    ASSERT_NE(account->settings(), nullptr);
    EXPECT_EQ(account->settings()->passwordGuardInterval()->code(), 0);
    EXPECT_TRUE(account->settings()->selfDestructionEnabled());

    // What a new run sees: one account, by its header only.
    const auto listed = domain->accounts();
    ASSERT_TRUE(listed && listed->size() == 1u);
    EXPECT_EQ(listed->front()->accountURL(), account->accountURL());
    EXPECT_EQ(listed->front()->passwordType(), PPassword::pin);
    EXPECT_EQ(listed->front()->passwordHint(), "год");
    EXPECT_EQ(listed->front()->user(), nullptr);
}

TEST_F(DomainTest, ListingSkipsEntriesWithoutAReadableHeader) {
    const auto pin = signUp(PPassword::pinPassword("1111"));
    const auto master = signUp(PPassword::masterPassword("correct horse", "лошадь"));
    const auto accounts = domain->accountsURL();
    ASSERT_TRUE(core::files::createDirectories(accounts / core::makeUuidString() / "im").ok());
    const auto damaged = accounts / core::makeUuidString();
    ASSERT_TRUE(core::files::createDirectories(damaged).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(damaged / "ob", std::string_view("{\"account\":")).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(accounts / "stray.txt", std::string_view("x")).ok());

    const auto listed = domain->accounts();
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 2u);
    for (const auto& account : *listed) {
        SCOPED_TRACE(account->accountURL().string());
        const auto& expected = account->accountURL() == pin->accountURL() ? pin : master;
        EXPECT_EQ(account->accountURL(), expected->accountURL());
        EXPECT_EQ(account->passwordType(), expected->passwordType());
        EXPECT_EQ(account->passwordHint(),
                  expected == pin ? std::nullopt : std::optional<std::string>("лошадь"));
        EXPECT_FALSE(account->isSignedIn());
    }
}

TEST_F(DomainTest, SignUpsRunInTurnAndEachSignsThePreviousOut) {
    Answer<std::optional<bool>> first, second;
    std::shared_ptr<DAccount> between;
    domain->signUpWithPassword(PPassword::pinPassword("1234"), first.recorder());
    domain->queue()->async([&] { between = domain->signedInAccount(); });
    domain->signUpWithPassword(PPassword::masterPassword("second"), second.recorder());
    settle();
    ASSERT_EQ(first.result, std::optional<bool>(true));
    ASSERT_EQ(second.result, std::optional<bool>(true));
    ASSERT_NE(between, nullptr) << "the first had finished before the second started";
    EXPECT_EQ(between->passwordType(), PPassword::pin);

    const auto signedIn = domain->signedInAccount();
    ASSERT_NE(signedIn, nullptr);
    EXPECT_NE(signedIn, between);
    EXPECT_EQ(signedIn->passwordType(), PPassword::master);
    EXPECT_FALSE(between->isSignedIn());
    EXPECT_EQ(between->statistics(), nullptr);
    EXPECT_NE(between->settings(), nullptr) << "the settings outlive the sign-out";
    EXPECT_EQ(domain->accounts()->size(), 2u);
}

TEST_F(DomainTest, ASignUpCancelledBeforeItStartsNeverRunsNorAnswers) {
    std::promise<void> release;
    auto gate = release.get_future().share();
    domain->queue()->async([gate] { gate.wait(); });
    Answer<std::optional<bool>> answer;
    auto operation = domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
    operation->cancel();
    release.set_value();
    settle();
    EXPECT_EQ(answer.calls, 0);
    EXPECT_TRUE(domain->accounts()->empty());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST_F(DomainTest, ASignUpCancelledWhileRunningRemovesTheNewAccount) {
    // The cancel has to land while the work runs; when it comes too late the account was made
    // normally, and the attempt is repeated.
    bool cancelledWhileRunning = false;
    for (int attempt = 0; attempt < 5 && !cancelledWhileRunning; ++attempt) {
        Answer<std::optional<bool>> answer;
        auto operation = domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
        while (!operation->isExecuting() && !operation->isFinished())
            std::this_thread::yield();
        operation->cancel();
        settle();
        ASSERT_EQ(answer.calls, 1);
        if (answer.result == std::optional<bool>(true)) {
            ASSERT_TRUE(domain->signedInAccount()->deleteWithError().ok());
            continue;
        }
        cancelledWhileRunning = true;
        EXPECT_FALSE(answer.result.has_value());
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, core::kUserCancelledErrorCode);
        EXPECT_EQ(domain->signedInAccount(), nullptr);
        EXPECT_TRUE(core::files::listNames(domain->accountsURL())->empty()) << "the new directory is gone";
    }
    EXPECT_TRUE(cancelledWhileRunning);
}

TEST_F(DomainTest, AFailedSignUpAnswersNoWithTheStorageError) {
    ASSERT_TRUE(core::files::removeAll(domain->accountsURL()).ok());
    ASSERT_TRUE(
        core::files::writeFileAtomically(domain->accountsURL(), std::string_view("blocks the way")).ok());
    Answer<std::optional<bool>> answer;
    domain->signUpWithPassword(PPassword::pinPassword("1234"), answer.recorder());
    settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, std::optional<bool>(false));
    ASSERT_TRUE(answer.error);
    EXPECT_FALSE(answer.error->isUserCancelled());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST(DomainErrors, CarryTheDomainAndTheCodeOnly) {
    for (const long code : {Domain::kICloudNotAvailable, Domain::kBackupNotFound,
                            Domain::kBackupPasswordRejected, Domain::kNetworkNotReachable}) {
        const auto error = Domain::errorWithCode(code);
        EXPECT_EQ(error.domain, "DErrorDomain");
        EXPECT_EQ(error.code, code);
        EXPECT_TRUE(error.userInfo.empty());
        EXPECT_TRUE(error.message.empty());
        EXPECT_FALSE(error.underlying);
    }
    EXPECT_EQ(Domain::kNetworkNotReachable, 4);
}

TEST(DomainShared, IsMadeOnceForTheWholeProcessFromAnyThread) {
    core::paths::ScopedDataDirectoryForTesting data;
    std::vector<std::shared_ptr<Domain>> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Domain::sharedDomain(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& domain : seen)
        EXPECT_EQ(domain, seen.front());
    EXPECT_EQ(Domain::sharedDomain(), seen.front());
}

} // namespace
