#include "AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Files.h"

#include <gtest/gtest.h>

namespace {

using model::DAccount;
using model::Domain;
using model::PPassword;

class AccountErasureTest : public accounttest::DomainTest {};

TEST_F(AccountErasureTest, DeletionLeavesNothingAndNeverShowsAHalfErasedAccount) {
    const auto account = signUp(PPassword::pinPassword("2580"));
    ASSERT_NE(account, nullptr);
    const auto directory = account->accountURL();
    ASSERT_TRUE(account->deleteWithError().ok());
    EXPECT_FALSE(core::files::exists(directory));
    const auto names = core::files::listNames(domain->accountsURL());
    ASSERT_TRUE(names.ok());
    EXPECT_TRUE(names->empty()) << "no renamed leftover stays behind";
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST_F(AccountErasureTest, AnErasureCutShortIsNotListedAndIsFinishedLater) {
    const auto kept = signUp(PPassword::pinPassword("1111"));
    const auto doomed = signUp(PPassword::pinPassword("2222"));
    ASSERT_TRUE(kept && doomed);
    // The process ended right after the rename: the store is still whole under the new name.
    const auto renamed =
        domain->accountsURL() / ("." + doomed->accountURL().filename().string() + Domain::kDeletingSuffix);
    ASSERT_TRUE(core::files::move(doomed->accountURL(), renamed).ok());
    ASSERT_TRUE(core::files::isFile(renamed / "ob"));

    auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    ASSERT_EQ(accounts->size(), 1u) << "a half-erased account is never offered";
    EXPECT_EQ(accounts->front()->accountURL(), kept->accountURL());

    ASSERT_TRUE(domain->finishInterruptedDeletions().ok());
    EXPECT_FALSE(core::files::exists(renamed));
    EXPECT_TRUE(core::files::isFile(kept->accountURL() / "ob")) << "other accounts are not touched";
    // A directory without a readable header that is not marked stays untouched (a damaged account).
    const auto damaged = domain->accountsURL() / "DAMAGED";
    ASSERT_TRUE(core::files::createDirectories(damaged).ok());
    ASSERT_TRUE(domain->finishInterruptedDeletions().ok());
    EXPECT_TRUE(core::files::isDirectory(damaged));
}

TEST_F(AccountErasureTest, ALeftoverOfAnEarlierErasureDoesNotStopTheNextOne) {
    const auto account = signUp(PPassword::pinPassword("3333"));
    ASSERT_NE(account, nullptr);
    const auto leftover =
        domain->accountsURL() / ("." + account->accountURL().filename().string() + Domain::kDeletingSuffix);
    ASSERT_TRUE(core::files::createDirectories(leftover / "im").ok());
    ASSERT_TRUE(account->deleteWithError().ok());
    EXPECT_FALSE(core::files::exists(leftover));
    EXPECT_FALSE(core::files::exists(account->accountURL()));
}

} // namespace
