/*
 * Checks that deleting an account removes its directory and the plain copies made from it, also
 * when the erasure is cut short. Deletion has two stages: a rename within the accounts directory
 * to a dotted name with Domain::kDeletingSuffix, which takes the account out of the listing, and
 * then the removal of the contents. The tests stop it before the rename, right after it, or during
 * the removal. Unfinished work is completed by finishInterruptedDeletions or by calling
 * deleteWithError again. PlainCopiesErasureTest adds mail and print copies to the same fixture.
 */
#include "AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "platform/core/Files.h"
#include "support/FileTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    // The raw directory names are read because domain->accounts() leaves out renamed directories
    // and so could not reveal a leftover.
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
    // A directory named X becomes ".X" followed by the suffix. Its files are all still there, as
    // the check for "ob" shows, so the name alone marks it as being erased.
    ASSERT_TRUE(core::files::move(doomed->accountURL(), renamed).ok());
    ASSERT_TRUE(core::files::isFile(renamed / "ob"));

    auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    ASSERT_EQ(accounts->size(), 1u) << "a half-erased account is never offered";
    EXPECT_EQ(accounts->front()->accountURL(), kept->accountURL());

    // Goes by the marked name: the renamed directory is removed, while the kept account beside it
    // keeps its header file.
    ASSERT_TRUE(domain->finishInterruptedDeletions().ok());
    EXPECT_FALSE(core::files::exists(renamed));
    EXPECT_TRUE(core::files::isFile(kept->accountURL() / "ob")) << "other accounts are not touched";
    // A directory without a readable header that is not marked stays untouched (a damaged account).
    const auto damaged = domain->accountsURL() / "DAMAGED";
    ASSERT_TRUE(core::files::createDirectories(damaged).ok());
    ASSERT_TRUE(domain->finishInterruptedDeletions().ok());
    EXPECT_TRUE(core::files::isDirectory(damaged));
}

// Plain copies an account made for the desktop (mail, printed scans) as they lie in the data
// directory: its own folders, and the shared ones of older builds.
class PlainCopiesErasureTest : public AccountErasureTest {
protected:
    // Creates the parent folders first, as the copy folders need not exist yet. The tests look
    // only at paths, so the content does not matter. A failed assertion returns from this helper
    // alone.
    static void put(const std::filesystem::path& file) {
        ASSERT_TRUE(core::files::createDirectories(file.parent_path()).ok());
        ASSERT_TRUE(core::files::writeFileAtomically(file, std::string_view("card 4276 1234")).ok());
    }
    // The copies of one account, and of older builds.
    void makeCopies(const std::filesystem::path& accountURL) {
        put(DAccount::outboxURLWithAccountURL(accountURL) / "A.eml");
        put(DAccount::outboxURLWithAccountURL(accountURL) / "A.eml.taken");
        put(DAccount::printURLWithAccountURL(accountURL) / "Dorvella-1.pdf");
        // The shared folders hang off the documents directory, not off an account, so nothing in
        // them tells whose copies they hold.
        for (const auto& shared : Domain::sharedCopyFolders(documents.path()))
            put(shared / "old-copy");
    }
    // Every name left under the documents directory, relative to it.
    std::vector<std::string> everything() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(documents.path()))
            names.push_back(std::filesystem::relative(entry.path(), documents.path()).string());
        // Directory iteration has no fixed order; sorting makes the result comparable with an
        // expected list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PlainCopiesErasureTest, TheAccountsCopiesGoWithItAndOtherAccountsKeepTheirs) {
    const auto kept = signUp(PPassword::pinPassword("1111"));
    const auto doomed = signUp(PPassword::pinPassword("2222"));
    ASSERT_TRUE(kept && doomed);
    makeCopies(doomed->accountURL());
    // The kept account gets a copy in its own outbox only, so its survival is told apart from the
    // loss of the shared folders.
    put(DAccount::outboxURLWithAccountURL(kept->accountURL()) / "K.eml");
    ASSERT_TRUE(doomed->deleteWithError().ok());
    // Searching for the directory name anywhere in the path also catches a renamed leftover, since
    // ".X" plus the suffix still contains X.
    for (const auto& name : everything())
        EXPECT_EQ(name.find(doomed->accountURL().filename().string()), std::string::npos) << name;
    for (const auto& shared : Domain::sharedCopyFolders(documents.path()))
        EXPECT_FALSE(core::files::exists(shared)) << "whose they were is not known: they go too";
    EXPECT_TRUE(core::files::isFile(DAccount::outboxURLWithAccountURL(kept->accountURL()) / "K.eml"));
}

TEST_F(PlainCopiesErasureTest, AnErasureCutShortTakesTheCopiesAtTheNextStart) {
    const auto doomed = signUp(PPassword::pinPassword("2222"));
    ASSERT_NE(doomed, nullptr);
    makeCopies(doomed->accountURL());
    // The process ended right after the rename out of the listing.
    ASSERT_TRUE(domain->setAccountDirectoryAside(doomed->accountURL()).ok());
    ASSERT_TRUE(domain->finishInterruptedDeletions().ok());
    // The accounts directory itself remains, now empty; the outbox, print and shared folders must
    // all be gone, not merely emptied.
    EXPECT_EQ(everything(), std::vector<std::string>{"Accounts"}) << "nothing of the account is left";
}

TEST_F(AccountErasureTest, ALeftoverOfAnEarlierErasureDoesNotStopTheNextOne) {
    const auto account = signUp(PPassword::pinPassword("3333"));
    ASSERT_NE(account, nullptr);
    const auto leftover =
        domain->accountsURL() / ("." + account->accountURL().filename().string() + Domain::kDeletingSuffix);
    // The leftover sits at the very name the coming rename wants. The "im" folder makes it
    // non-empty, and a plain rename cannot replace a non-empty directory.
    ASSERT_TRUE(core::files::createDirectories(leftover / "im").ok());
    ASSERT_TRUE(account->deleteWithError().ok());
    EXPECT_FALSE(core::files::exists(leftover));
    EXPECT_FALSE(core::files::exists(account->accountURL()));
}

TEST_F(AccountErasureTest, ADeletionThatCannotStartLeavesTheAccountSignedInAndWhole) {
    const auto account = signUp(PPassword::pinPassword("4444"));
    ASSERT_NE(account, nullptr);
    const auto directory = account->accountURL();
    const auto user = account->user();
    ASSERT_NE(user, nullptr);
    core::Status deleted;
    {
        // The accounts directory takes no rename: nothing may be taken from the account.
        testing_support::makeReadOnly(domain->accountsURL());
        const testing_support::ScopedPermissionChecks checks;
        deleted = account->deleteWithError();
        // Write access comes back before the checks, as the second deletion further down needs the
        // same rename to succeed.
        std::filesystem::permissions(domain->accountsURL(), std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(deleted.ok()) << "the failure is reported";
    EXPECT_EQ(domain->signedInAccount(), account) << "still signed in";
    // The same user object is still in place, so the failed deletion did not sign the account out
    // and in again.
    EXPECT_EQ(account->user(), user);
    EXPECT_NE(account->settings(), nullptr);
    EXPECT_TRUE(core::files::isFile(directory / "ob"));
    const auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    EXPECT_EQ(accounts->size(), 1u);
    // The account still works: a right password opens it, and a later deletion goes through.
    const auto again = account->signInWithPassword("4444");
    // The result has two levels: ok() says that the attempt ran without an error, and the value
    // says whether the password opened the account.
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(*again);
    ASSERT_TRUE(account->deleteWithError().ok());
    EXPECT_FALSE(core::files::exists(directory));
}

TEST_F(AccountErasureTest, AnErasureThatStopsAfterTheRenameEndsTheAccountAndARepeatFinishesIt) {
    const auto account = signUp(PPassword::pinPassword("5555"));
    ASSERT_NE(account, nullptr);
    const auto directory = account->accountURL();
    // A picture directory whose entries cannot be removed.
    const auto pictures = DAccount::imageStoreURLWithAccountURL(directory);
    ASSERT_TRUE(core::files::createDirectories(pictures).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(pictures / "stuck", std::string("x")).ok());
    core::Status deleted;
    {
        // Removing "stuck" needs write permission on the picture directory, whereas the rename
        // depends on the accounts directory, which stays writable. The first stage therefore
        // succeeds and the second stops.
        testing_support::makeReadOnly(pictures);
        const testing_support::ScopedPermissionChecks checks;
        deleted = account->deleteWithError();
    }
    EXPECT_FALSE(deleted.ok()) << "the erasure that stopped is reported";
    // Once the rename is done the account is over, even though an error is reported; a failure
    // before the rename leaves it signed in.
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    EXPECT_FALSE(account->isSignedIn());
    EXPECT_FALSE(core::files::exists(directory));
    const auto accounts = domain->accounts();
    ASSERT_TRUE(accounts.has_value());
    EXPECT_TRUE(accounts->empty()) << "the leftover is never offered as an account";
    const auto names = core::files::listNames(domain->accountsURL());
    ASSERT_TRUE(names.ok());
    ASSERT_EQ(names->size(), 1u) << "the leftover stays until a repeat or the next start";
    // The leftover's new name is taken from the listing, and the picture directory inside it gets
    // its write permission back so that a repeat can empty it.
    std::filesystem::permissions(domain->accountsURL() / names->front() / DAccount::kImagesDirectoryName,
                                 std::filesystem::perms::owner_all);
    // The same object can finish the work although it is signed out and its original directory no
    // longer exists.
    EXPECT_TRUE(account->deleteWithError().ok()) << "a repeat finishes it";
    const auto after = core::files::listNames(domain->accountsURL());
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(after->empty());
}

} // namespace
